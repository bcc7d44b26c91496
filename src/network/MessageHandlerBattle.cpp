/*
 * Turns the server's battle messages into changes to the combatant roster, the battle screen and
 * the shared shot, map and shop state. Battle start has the roster filled that the later handlers
 * address by slot, and it sets nextTurnFlag for the first next-turn message to consume. Handlers
 * that cannot work without a valid slot or a combatant go through rosterSlot and combatant, whose
 * exceptions end the message. Messages that start something visible (another player's walk, a
 * flight, a poison cloud, a shot) close the session's receive gate so that later messages wait for
 * it; the end of a battle or of training opens the gate again.
 */
#include "network/MessageHandler.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Equipment/PlayerEquip.h"
#include "codec/DataInputStream.h"
#include "coreLG/CCanvas.h"
#include "coreLG/TerrainMidlet.h"
#include "effect/GiftEffect.h"
#include "item/BM.h"
#include "item/Bullet.h"
#include "item/Item.h"
#include "item/TimeBomb.h"
#include "map/MM.h"
#include "model/AimAssist.h"
#include "model/CRes.h"
#include "model/GameSpeed.h"
#include "model/Language.h"
#include "model/PlayerInfo.h"
#include "model/QuickShot.h"
#include "network/Session_ME.h"
#include "network/ShotPath.h"
#include "player/CPlayer.h"
#include "player/PM.h"
#include "screen/AutoVipMenu.h"
#include "screen/CScreen.h"
#include "screen/ChangePlayerCSr.h"
#include "screen/GameScr.h"
#include "screen/MenuScr.h"
#include "screen/PrepareScr.h"
#include "screen/RoomListScr2.h"
#include "shop/ShopItem.h"

namespace {

using codec::DataInputStream;

// Closes the receive gate. It is set, not counted, so closing it twice still needs one opening,
// and whatever is being shown must set it back to 0 when it ends.
void holdGate() {
    Session_ME::receiveSynchronized = 1;
}

// The battle screen exists and is the current screen.
bool battleShowing() {
    // The null test comes first: without it, no battle screen and no current screen would compare
    // as equal.
    return CCanvas::gameScr && CCanvas::curScr == CCanvas::gameScr;
}

// The battle screen, which several handlers require.
GameScr& battleScreen() {
    // The exception ends the message in onMessage's failure guard, so callers can use the result
    // without a null test.
    if (!CCanvas::gameScr) throw std::logic_error("no battle screen");
    return *CCanvas::gameScr;
}

// Leaves the gate open while another screen is current, because the animations that would open it
// again belong to the battle screen.
void holdGateInBattle() {
    if (battleShowing()) holdGate();
}

// A server-supplied slot of the roster (the combatant may be absent).
int32_t rosterSlot(int32_t slot) {
    // Checks only the range against the roster's present size. A slot that passes may still be
    // empty, so callers that need the combatant itself use combatant().
    if (slot < 0 || static_cast<size_t>(slot) >= PM::p.size())
        throw std::out_of_range("roster slot " + std::to_string(slot));
    return slot;
}

// The combatant of a server-supplied slot; throws std::out_of_range for a slot outside the roster
// or an empty one.
CPlayer& combatant(int32_t slot) {
    // The local pointer ends with this function; the returned reference stays valid because the
    // roster still owns the combatant. Do not keep it past a change to that slot.
    const auto c = PM::at(rosterSlot(slot));
    if (!c) throw std::out_of_range("empty roster slot " + std::to_string(slot));
    return *c;
}

// A count the server sends before a table: refused when negative.
std::vector<int8_t> readBytes(DataInputStream& in) {
    // The count is a signed byte, so a table holds at most 127 entries. It is checked before the
    // vector is sized, since a negative value cast to size_t would ask for an enormous allocation.
    const int32_t n = MessageHandler::checkedCount(in, in.readByte());
    std::vector<int8_t> out(static_cast<size_t>(n));
    for (auto& v : out) v = in.readByte();
    return out;
}

// The name shown over a gift: the seated player of that slot in the room.
std::string nameOfSlot(int32_t slot) {
    const auto& room = PrepareScr::instance;
    // The slot is a seat in the room here, not a roster slot. A missing room, seat or player gives
    // an empty name instead of an exception, so the gift is still shown.
    if (!room || slot < 0 || slot >= static_cast<int32_t>(room->playerInfos.size())) return "";
    const auto& p = room->playerInfos[static_cast<size_t>(slot)];
    return p ? p->name : "";
}

}  // namespace

// Reads the complete payload into locals before it assigns anything, so a message that breaks off
// leaves the previous tables in force as one consistent set.
void MessageHandler::onConfig(int8_t, DataInputStream& in, IGameLogicHandler&) {
    auto wind = readBytes(in);
    // Each angle is a two-byte short, hence the minimum of 2: a count of 10 is refused unless 20
    // bytes remain.
    const int32_t nAngles = checkedCount(in, in.readByte(), 2);
    std::vector<int16_t> angles(static_cast<size_t>(nAngles));
    for (auto& a : angles) {
        a = in.readShort();
        CRes::out("MessageHandler debug: " + std::to_string(a));
    }
    auto power = readBytes(in);
    auto number = readBytes(in);
    const int8_t maxPlayer = in.readByte();
    // One count serves two byte tables that follow each other, so each entry costs two bytes
    // although each value is a single byte.
    const int32_t nb = checkedCount(in, in.readByte(), 2);
    std::vector<int8_t> mapBoss(static_cast<size_t>(nb)), boss(static_cast<size_t>(nb));
    for (auto& v : mapBoss) v = in.readByte();
    for (auto& v : boss) v = in.readByte();
    const int8_t numb = in.readByte();
    Bullet::BULLset_WIND_AFFECT = std::move(wind);
    // The copy has to come before the move in the next assignment; the other way round, angleLock
    // would receive an emptied vector.
    CPlayer::angleLock = angles;
    CPlayer::angleLockMain = std::move(angles);
    ChangePlayerCSr::power = std::move(power);
    ChangePlayerCSr::number = std::move(number);
    PM::MAX_PLAYER = maxPlayer;
    PrepareScr::mapBossID = std::move(mapBoss);
    PrepareScr::bossID = std::move(boss);
    PM::NUMB_PLAYER = numb;
    // The character and area screens are made anew over the new tables.
    CCanvas::changePScr = std::make_shared<ChangePlayerCSr>();
    CCanvas::roomListScr2 = std::make_shared<RoomListScr2>();
}

// Reads the seats and the optional 64-bit block first, then starts either a training round or a
// real battle, and last resets the state both share. The payload layout depends on trainingMode
// and currLevel, so both must already be right when this message arrives.
void MessageHandler::onBattleStart(int8_t, DataInputStream& in, IGameLogicHandler&) {
    CRes::out("battle start");
    if (PrepareScr::instance) PrepareScr::instance->bossInfos.clear();
    const bool training = GameScr::trainingMode;
    std::vector<int16_t> oppEquip;
    if (training)
        for (int i = 0; i < 5; ++i) oppEquip.push_back(in.readShort());
    const int8_t a = in.readByte();
    const int8_t turnTime = in.readByte();
    int32_t bonus = in.readUnsignedShort();
    // Level-7 areas send their seat count; elsewhere it is fixed at 8 and no byte is sent for it.
    const int32_t seats = PrepareScr::currLevel == 7 ? in.readByte() : 8;
    // Must stand before the vectors, whose size would otherwise come from a negative number cast
    // to size_t.
    if (seats < 0) throw std::out_of_range("seat count " + std::to_string(seats));
    // Per seat: x (-1 for an empty seat), then y and the starting hit points.
    std::vector<int16_t> xs(static_cast<size_t>(seats)), ys(xs.size()), hps(xs.size());
    for (int32_t i = 0; i < seats; ++i) {
        xs[i] = in.readShort();
        // An empty seat sends only its x, two bytes, while a taken one sends six. Eight seats with
        // three taken use 3 * 6 + 5 * 2 = 28 bytes; reading y for an empty seat would shift
        // everything after it.
        if (xs[i] != -1) {
            ys[i] = in.readShort();
            hps[i] = in.readShort();
        }
    }
    std::vector<int64_t> maxHp64;
    // 76 bytes are the tag (4), the bonus (8) and eight maxima (8 * 8). The length is tested
    // before readInt, so a payload without the block is not read past its end.
    if (!training && in.available() >= 76 && in.readInt() == MessageHandler::HP64_MAGIC) {
        const int64_t bonus64 = in.readLong();
        // The 64-bit bonus replaces the 16-bit one but is limited to the int range that initGame
        // gets: 3000000000 becomes 2147483647, and a negative bonus becomes 0.
        bonus = static_cast<int32_t>(std::clamp<int64_t>(bonus64, 0, std::numeric_limits<int32_t>::max()));
        for (int i = 0; i < 8; ++i) maxHp64.push_back(in.readLong());
    }
    // The screen may be absent because leaving a finished battle or training drops it.
    if (!CCanvas::gameScr) CCanvas::gameScr = std::make_shared<GameScr>();
    if (training) {
        if (CCanvas::menuScr) CCanvas::menuScr->doTraining(a, turnTime, xs, ys, hps, oppEquip);
    } else {
        // A combatant in every taken seat; the 64-bit maxima replace the start values.
        CCanvas::gameScr->initGame(a, turnTime, xs, ys, hps, bonus);
        // Has to follow initGame, which puts the combatants in their seats. The list is empty when
        // the message had no 64-bit block.
        PM::applyMaxHp64(maxHp64);
        CCanvas::gameScr->show(CCanvas::prepareScr);
    }
    // One unit of each slot item chosen in the room is used up.
    if (PrepareScr::instance) {
        const auto& cur = PrepareScr::instance->itemCur;
        // Room slots 4 to 7 stand for item kinds 12 to 15, so slot 6 uses up one unit of kind 12 +
        // 6 - 4 = 14. A negative entry means nothing was chosen there, and the stock stops at 0.
        for (size_t s = 4; s < 8 && s < cur.size(); ++s) {
            if (cur[s] < 0) continue;
            const int32_t kind = static_cast<int32_t>(12 + s - 4);
            if (const auto item = ShopItem::getI(kind)) item->num = std::max(0, item->num - 1);
        }
    }
    CCanvas::endDlg();
    BM::removeTornado();
    CScreen::isSetClip = false;
    // Makes the first next-turn message close whatever dialog is still open; see onNextTurn.
    MessageHandler::nextTurnFlag = true;
}

void MessageHandler::onMove(int8_t, DataInputStream& in, IGameLogicHandler&) {
    const int32_t slot = rosterSlot(in.readByte());
    const int16_t x = in.readShort();
    const int16_t y = in.readShort();
    CRes::out("=========================> rec move = " + std::to_string(x) + "_" + std::to_string(y));
    auto& c = combatant(slot);
    // The target is recorded even when no walk follows, so xToNow and yToNow hold the last
    // position the server named.
    c.xToNow = x;
    c.yToNow = y;
    // Must return before the gate is closed: a combatant already at the target makes no walk, so
    // no arrival would open the gate again.
    if (c.x == x && c.y == y) return;
    PM::movePlayer(slot, x, y);
    // Later messages wait until another player's walk has been shown (the walker releases the
    // gate on arrival).
    if (slot != GameScr::myIndex && !c.isRunSpeed) holdGate();
}

void MessageHandler::onHitPoints(int8_t, DataInputStream& in, IGameLogicHandler&) {
    const int32_t slot = in.readByte();
    // The basic form carries 16 bits, up to 65535; larger values come only in the tagged block,
    // which then overrides this one.
    int64_t hp = in.readUnsignedShort();
    const int8_t bar = in.readByte();
    int64_t maxHp = 0;
    // The block takes 20 bytes: the tag (4), the hit points (8) and the maximum (8). The length
    // test has to come first so that a short message is not read past its end.
    if (in.available() >= 20 && in.readInt() == MessageHandler::HP64_MAGIC) {
        hp = in.readLong();
        maxHp = in.readLong();
    }
    // In level-7 areas the slot is looked up among the combatants; elsewhere it is the roster
    // slot. No combatant there: nothing more happens.
    const auto seat = PrepareScr::currLevel == 7 ? PM::findPlayerByIndex(slot) : PM::at(slot);
    if (!seat) return;
    // Zero means that no maximum was sent, and the old one stays. It is set before updateHP so
    // that the update already sees the new maximum.
    if (maxHp > 0) seat->maxhp = maxHp;
    seat->updateHP(hp, bar);
}

// Builds one caption from a payload whose layout depends on the kind, and queues it as a floating
// effect. Only kind 2 also supplies an equipment piece; the others pass a null pointer.
void MessageHandler::onGift(int8_t, DataInputStream& in, IGameLogicHandler&) {
    // The value is not used, but the byte must be consumed or the slot and the kind would be read
    // one position too early.
    in.readByte();
    const int32_t slot = in.readByte();
    const int8_t kind = in.readByte();
    CRes::out("Gift= " + std::to_string(kind));
    const std::string name = nameOfSlot(slot);
    std::string text;
    std::shared_ptr<Equip> equip;
    switch (kind) {
        case 0:
            // The amount is unsigned, up to 65535. For a player An and an amount of 500 the
            // caption is "An: +500" followed by the currency word.
            text = name + ": +" + std::to_string(in.readUnsignedShort()) + Language::xu();
            break;
        case 1: {
            const int8_t type = in.readByte();
            const int8_t n = in.readByte();
            text = name + " : +" + std::to_string(n) + "x " + Item::nameOf(type);
            break;
        }
        case 2: {
            const int8_t glass = in.readByte();
            const int8_t type = in.readByte();
            const int16_t id = in.readShort();
            text = name + " : +" + in.readUTF();
            equip = PlayerEquip::getEquip(glass, type, id);
            break;
        }
        case 3:
            text = name + " : +" + std::to_string(in.readByte()) + "xp";
            break;
        case 4:
            text = "+ " + in.readUTF();
            break;
        default:
            // An unknown kind has an unknown layout, so nothing more is read and no effect is
            // queued.
            return;
    }
    GameScr::vGift.add(std::make_shared<GiftEffect>(std::move(text), std::move(equip)));
}

// The auto-fight settings. The item part at the end is optional: what was read of it is used and
// the rest keeps the start values.
void MessageHandler::onAutoFight(int8_t, DataInputStream& in, IGameLogicHandler&) {
    const bool vip = in.readByte() == 1;
    const int32_t days = in.readInt();
    const bool on = in.readByte() == 1;
    const int32_t hp = in.readByte();
    const int32_t items = in.readByte();
    const int32_t dame = in.readByte();
    const int32_t start = in.readByte();
    const int32_t target = in.readByte();
    const int32_t price7 = in.readInt();
    const int32_t price30 = in.readInt();
    const int32_t mode = in.readByte();
    const std::string msg = in.readUTF();
    // These start values stand for whatever the optional part does not deliver: a buy value of 1,
    // the default loadout and empty item lists.
    int32_t buy = 1;
    std::vector<int8_t> loadout = AutoVipMenu::defaultLoadout();
    std::vector<std::string> names;
    std::vector<int32_t> xu, luong, carry, have;
    // Has its own catch because the required settings above are already complete; letting the
    // exception reach onMessage would lose them too.
    try {
        buy = in.readByte();
        for (auto& v : loadout) v = in.readByte();
        // Unsigned, so 0 to 255 rows. All five lists are sized together before any row is read, so
        // they keep equal lengths when a row breaks off, and the unread rows stay empty or 0.
        const auto n = static_cast<size_t>(in.readUnsignedByte());
        names.resize(n);
        xu.resize(n);
        luong.resize(n);
        carry.resize(n);
        have.resize(n);
        for (size_t i = 0; i < n; ++i) {
            names[i] = in.readUTF();
            xu[i] = in.readInt();
            luong[i] = in.readInt();
            carry[i] = in.readByte();
            // With 99 sent and 250 counted locally the result is 250; a sent 40 stays 40 whatever
            // the local count is.
            have[i] = in.readByte();
            // One byte cannot carry a larger stock: the local count is taken when it is larger.
            if (have[i] >= 99) have[i] = std::max(have[i], ShopItem::countOf(static_cast<int32_t>(i)));
        }
    } catch (const std::exception& e) {
        CRes::warn(std::string("auto-fight items: ") + e.what());
    }
    // Both calls are made even when the item part broke off, with whatever was read up to that
    // point.
    AutoVipMenu::onItems(buy, std::move(loadout), std::move(names), std::move(xu), std::move(luong), std::move(carry),
                         std::move(have));
    AutoVipMenu::onData(vip, days, on, hp, items, dame, start, target, price7, price30, mode, msg);
}

// Shots of the battle (22) and of training (84).
void MessageHandler::onShot(int8_t, DataInputStream& in, IGameLogicHandler&) {
    // The lambda is handed to the decoder, which reports the shooter through it; only the own
    // player's shots reach GameSpeed.
    auto shot = std::make_shared<ShotPath>(ShotPath::decode(in, [](int8_t shooter) {
        if (shooter == GameScr::myIndex) GameSpeed::onFire();
    }));
    // Checked before the shared bullet state below is touched, so a shot with a bad slot changes
    // none of it.
    const int32_t shooter = rosterSlot(shot->shooter);
    // The angle and the force are optional; when one is absent, the value from before stays in
    // force.
    if (shot->bmAngle) BM::angle = *shot->bmAngle;
    if (shot->bmForce) BM::force = *shot->bmForce;
    BM::nOrbit = shot->nOrbit();
    // The x value decides for both coordinates: ShotPath has to fill dYLaser whenever it fills
    // dXLaser.
    if (shot->dXLaser) {
        Bullet::dXLaser = *shot->dXLaser;
        Bullet::dYLaser = *shot->dYLaser;
    }
    QuickShot::syncPos(shooter, shot->x, shot->y);
    const int32_t outcome = QuickShot::onServerFire(*shot);
    // Outcome 0 means that the shot still has to be played here, so the combatant must exist. If
    // it does not, the exception leaves before the gate is closed. Any other outcome leaves the
    // shooter alone, and 2 also leaves the gate open.
    if (outcome == 0) {
        auto& c = combatant(shooter);
        c.xToNow = shot->x;
        c.yToNow = shot->y;
        c.shoot(*shot);
    }
    // The shot's flight (played here, or the prediction's projectiles) holds the next message
    // until the shot manager ends the shot.
    if (outcome != 2) holdGateInBattle();
}

void MessageHandler::onItemLimits(int8_t, DataInputStream& in, IGameLogicHandler&) {
    // The array's own length decides how many bytes are read, since the message carries no count.
    // Values are stored as they arrive, so a short payload leaves the later limits as they were.
    for (auto& n : GameScr::num) n = in.readByte();
}

void MessageHandler::onTrainingMap(int8_t, DataInputStream& in, IGameLogicHandler&) {
    const int8_t map = in.readByte();
    MM::clearMaps();
    // The battle screen stops being current before the new terrain is built. This only switches
    // the current screen; show() is not called.
    if (battleShowing()) CCanvas::curScr = CCanvas::prepareScr;
    if (GameScr::mm) GameScr::mm->createMap(map);
    CCanvas::endDlg();
}

void MessageHandler::onTrainingLeft(int8_t, DataInputStream&, IGameLogicHandler&) {
    if (CCanvas::menuScr) CCanvas::menuScr->show();
    if (CCanvas::gameScr) {
        // The terrain is released while the screen still exists; after reset() the pointer is
        // null.
        CCanvas::gameScr->onClearMap();
        CCanvas::gameScr.reset();
    }
    // Undoes the false that onBattleStart set.
    CScreen::isSetClip = true;
    // Whatever was being shown ended with the battle screen, so nothing else would open a gate
    // that was still closed.
    Session_ME::receiveSynchronized = 0;
}

void MessageHandler::onPositionFix(int8_t, DataInputStream& in, IGameLogicHandler&) {
    const int32_t slot = rosterSlot(in.readByte());
    const int16_t x = in.readShort();
    const int16_t y = in.readShort();
    // Looked up before the position is changed, so an empty slot fails the message with nothing
    // moved. Unlike onMove, no walk is started and the gate is left alone.
    auto& c = combatant(slot);
    PM::updatePlayerXY(slot, x, y);
    c.xToNow = x;
    c.yToNow = y;
    c.bulletType = -1;
}

void MessageHandler::onFlight(int8_t, DataInputStream& in, IGameLogicHandler&) {
    const int32_t slot = rosterSlot(in.readByte());
    const int16_t x = in.readShort();
    const int16_t y = in.readShort();
    // Called only for its check: an empty slot has to throw here, before the flight starts and the
    // gate is closed.
    combatant(slot);
    PM::flyTo(slot, x, y);
    GameScr::followPlayer(slot);
    holdGateInBattle();
}

void MessageHandler::onNextTurn(int8_t, DataInputStream& in, IGameLogicHandler&) {
    const int32_t slot = rosterSlot(in.readByte());
    // Any shot prediction still open is cancelled before the turn passes on. The slot was
    // range-checked first, so a bad one cancels nothing.
    QuickShot::cancel();
    GameSpeed::onNextTurn();
    PM::setNextPlayer(static_cast<int8_t>(slot));
    // True only for the first turn after a battle start. Later turns skip this, so a dialog the
    // player opened during the battle stays open.
    if (MessageHandler::nextTurnFlag) {
        MessageHandler::nextTurnFlag = false;
        CCanvas::endDlg();
    }
}

void MessageHandler::onWind(int8_t, DataInputStream& in, IGameLogicHandler&) {
    const int8_t wx = in.readByte();
    const int8_t wy = in.readByte();
    GameScr::changeWind(wx, wy);
}

void MessageHandler::onItemUsed(int8_t, DataInputStream& in, IGameLogicHandler&) {
    const int32_t slot = rosterSlot(in.readByte());
    const int8_t item = in.readByte();
    CRes::err("=======> USED ITEM = " + std::to_string(item));
    combatant(slot).UseItem(item, true, 0);
}

void MessageHandler::onBattleOver(int8_t, DataInputStream& in, IGameLogicHandler&) {
    const int8_t result = in.readByte();
    const int8_t exBonus = in.readByte();
    const int32_t money = in.readInt();
    // The battle screen must exist but need not be the current one. Without it the message ends
    // here, and the ready marks and the gate are not touched.
    battleScreen().setWin(result, exBonus, money);
    if (PrepareScr::instance) {
        PrepareScr::instance->resetReady();
        PrepareScr::instance->readyDelay = 5;
    }
    // The battle has ended, so the messages after its result must not wait for an animation.
    Session_ME::receiveSynchronized = 0;
}

void MessageHandler::onMoneyReward(int8_t, DataInputStream& in, IGameLogicHandler&) {
    const int32_t id = in.readInt();
    const int32_t amount = in.readInt();
    const int32_t xu = in.readInt();
    auto& me = TerrainMidlet::myInfo;
    // The last field is the new total, not an increase: with amount 200 and xu 1500 the balance
    // becomes 1500. Rewards of other players only produce the flying amount below.
    if (me && me->IDDB == id) me->xu = xu;
    if (battleShowing()) CCanvas::gameScr->activeMoney2Fly(amount, id);
}

void MessageHandler::onCupChange(int8_t, DataInputStream& in, IGameLogicHandler&) {
    const int8_t change = in.readByte();
    const int32_t cup = in.readInt();
    // All fields are read by now. Without an own record there is nowhere to store the total, so
    // the message fails before anything changes.
    if (!TerrainMidlet::myInfo) throw std::logic_error("no own record");
    TerrainMidlet::myInfo->cup = cup;
    if (battleShowing()) {
        if (const auto mine = PM::getMyPlayer()) mine->updateCup(change);
    }
}

void MessageHandler::onStatusCheck(int8_t command, DataInputStream& in, IGameLogicHandler&) {
    const int32_t slot = rosterSlot(in.readByte());
    // Code 100 needs no battle screen and quietly ignores an empty slot. The codes below require
    // the screen and pass it the slot checked for range only; every code other than 59 and 80 ends
    // in checkPostion.
    if (command == 100) {
        const auto who = PM::at(slot);
        if (!who) return;
        who->lucky();
        return;
    }
    auto& battle = battleScreen();
    if (command == 59)
        battle.checkVampire(slot);
    else if (command == 80)
        battle.checkInvisible2(slot);
    else
        battle.checkPostion(slot);
}

void MessageHandler::onCapture(int8_t, DataInputStream& in, IGameLogicHandler&) {
    const int32_t capturer = rosterSlot(in.readByte());
    const int32_t captured = rosterSlot(in.readByte());
    CRes::out("CAPTURE");
    auto& spider = combatant(capturer);
    // The lift carries the captured combatant: it must be there.
    combatant(captured);
    spider.capture(static_cast<int8_t>(captured));
}

void MessageHandler::onPoison(int8_t, DataInputStream& in, IGameLogicHandler&) {
    const int32_t source = rosterSlot(in.readByte());
    const int32_t target = rosterSlot(in.readByte());
    // Both combatants are looked up before either is changed, so a missing poisoner leaves the
    // target unpoisoned.
    auto& poisoned = combatant(target);
    auto& poisoner = combatant(source);
    poisoned.isPoison = true;
    poisoned.poisonEff = true;
    poisoner.sLook = CPlayer::SDOWN;
    // The poison cloud holds later messages until it has been shown.
    holdGateInBattle();
}

void MessageHandler::onEyeSmokeOrFreeze(int8_t command, DataInputStream& in, IGameLogicHandler&) {
    // Here the state comes before the slot, the reverse of onAngry and onItemUsed; swapping the
    // reads would mix up the two values.
    const int8_t state = in.readByte();
    const int32_t slot = rosterSlot(in.readByte());
    if (command == 106)
        battleScreen().checkEyeSmoke(slot, state);
    else
        battleScreen().checkFreeze(slot, state);
}

void MessageHandler::onAngry(int8_t, DataInputStream& in, IGameLogicHandler&) {
    const int32_t slot = rosterSlot(in.readByte());
    const int8_t angry = in.readByte();
    CRes::out("angry= " + std::to_string(angry));
    combatant(slot).updateAngry(angry);
}

void MessageHandler::onGhostHit(int8_t, DataInputStream& in, IGameLogicHandler&) {
    const int32_t ghost = rosterSlot(in.readByte());
    const int32_t victim = rosterSlot(in.readByte());
    auto& g = combatant(ghost);
    const auto& v = combatant(victim);
    // Only a ghost strikes (and only a ghost's strike ever ends).
    if (g.gun != CPlayer::GHOST && g.gun != CPlayer::GHOST_2)
        throw std::out_of_range("slot " + std::to_string(ghost) + " holds no ghost but kind " +
                                std::to_string(g.gun));
    // The strike takes the victim's slot, while the turn towards it works from the two x
    // positions, the victim's first.
    g.ghostHit(victim);
    g.checkGhostLook(v.x, g.x);
}

void MessageHandler::onIndestructibleTiles(int8_t, DataInputStream& in, IGameLogicHandler&) {
    // The count is a short and each tile takes two bytes, so 300 tiles need 600 bytes left in the
    // payload.
    const int32_t n = checkedCount(in, in.readShort(), 2);
    std::vector<int16_t> tiles(static_cast<size_t>(n));
    for (auto& t : tiles) t = in.readShort();
    // Replaces the complete list, so a count of 0 empties it. A message that breaks off never gets
    // here and keeps the old list.
    MM::undestroyTile = std::move(tiles);
}

void MessageHandler::onTimeBomb(int8_t, DataInputStream& in, IGameLogicHandler&) {
    CRes::out("DAT BOM HEN GIO");
    const int8_t action = in.readByte();
    const int8_t id = in.readByte();
    // Action 0 plants a bomb and is the only one that carries coordinates; action 1 explodes the
    // bomb with that id. Any other action is ignored after its two bytes.
    if (action == 0) {
        const int32_t x = in.readInt();
        const int32_t y = in.readInt();
        CRes::out("bomb x= " + std::to_string(x) + " bomb y= " + std::to_string(y));
        // Map points are 16-bit wherever else they travel; a bomb beyond that range lies on no map,
        // and its flash, fall and crater would leave the integer range. It is not planted.
        if (x != int16_t(x) || y != int16_t(y)) {
            // For example, x = 40000 narrows to -25536, which differs from x, so the bomb is
            // refused. This is a warning and a normal return, not a failure of the message.
            CRes::warn("time bomb off any map: " + std::to_string(x) + ", " + std::to_string(y));
            return;
        }
        battleScreen().addTimeBomb(std::make_shared<TimeBomb>(id, x, y));
    } else if (action == 1) {
        CRes::out("BOM EXPLORE id=" + std::to_string(id));
        battleScreen().explodeTimeBomb(id);
    }
}

void MessageHandler::onAimPreview(int8_t, DataInputStream& in, IGameLogicHandler&) {
    // The payload is handed over unread; its layout is known only to AimAssist.
    AimAssist::onData(in);
}
