/*
 * Turns the game's requests into numbered messages and hands them to the session. A request passes
 * its command number and a lambda to send, which lets the lambda write the body field by field,
 * then queues the message. The order and width of these writes are the wire format, so a changed
 * line changes what the server reads. Requests return nothing and report no failure to the caller.
 * Several battle requests go silent in training mode, and a clan icon already held is answered
 * locally without the network.
 */
#include "network/GameService.h"

#include <algorithm>
#include <exception>

#include "app/GameMidlet.h"
#include "codec/DataOutputStream.h"
#include "coreLG/CCanvas.h"
#include "gdx/Clock.h"
#include "item/Bullet.h"
#include "model/CRes.h"
#include "model/GameSpeed.h"
#include "model/IconManager.h"
#include "network/GameLogicHandler.h"
#include "network/ISession.h"
#include "network/Message.h"
#include "network/MessageHandler.h"
#include "screen/GameScr.h"

namespace {

// The one shared instance, made on the first gI() call and destroyed by reset(). No lock guards
// it, so creation and reset must not overlap on different threads.
std::unique_ptr<GameService> instance;

using Out = codec::DataOutputStream;

}  // namespace

GameService* GameService::gI() {
    if (!instance) instance = std::make_unique<GameService>();
    return instance.get();
}

// Destroys the instance, so a pointer kept from an earlier gI() dangles afterwards. Fetch it again
// through gI(), which then builds a new one.
void GameService::reset() {
    instance.reset();
}

// The common path of the requests. The fill function runs before this call returns and is not
// stored, which is why callers can capture their parameters by reference. Standard exceptions end
// here: the request is logged by number and dropped, and the caller carries on unaware.
void GameService::send(int command, const std::function<void(Out&)>& fill) {
    try {
        auto message = std::make_shared<Message>(command);
        // The body is complete before the session sees the message, so a write or a bounds-checked
        // at() that throws leaves no half-written request behind. Without a fill function the
        // message has an empty body.
        if (fill) fill(*message->writer());
        // Without a session the request vanishes without even a warning.
        if (!session) return;
        session->sendMessage(message);
        message->cleanup();
    } catch (const std::exception& e) {
        // Never the payload: it may hold a password or card data.
        CRes::warn("request " + std::to_string(command) + " dropped: " + e.what());
    }
}

// ---- Account, connection and data packs ----

void GameService::login(const std::string& user, const std::string& password, const std::string& version) {
    send(1, [&](Out& o) {
        o.writeUTF(user);
        o.writeUTF(password);
        o.writeUTF(version);
    });
}

void GameService::requestRegister(const std::string& name, const std::string& contact,
                                  const std::string& password) {
    send(121, [&](Out& o) {
        o.writeUTF(name);
        o.writeUTF(contact);
        o.writeUTF(password);
    });
}

// Only sends the two passwords. The new one is not remembered here:
// GameLogicHandler::expectPasswordChange has to be told of it separately, or the server's answer
// is handled as an ordinary text.
void GameService::requestChangePass(const std::string& oldPass, const std::string& newPass) {
    send(81, [&](Out& o) {
        o.writeUTF(oldPass);
        o.writeUTF(newPass);
    });
}

void GameService::requestService(int8_t service, const std::string& text) {
    send(85, [&](Out& o) {
        o.writeByte(service);
        o.writeUTF(text);
    });
}

void GameService::getString(const std::string& text) {
    send(127, [&](Out& o) { o.writeUTF(text); });
}

void GameService::setProvider(int8_t provider) {
    send(58, [&](Out& o) { o.writeByte(provider); });
}

void GameService::platform_request() {
    send(114, [](Out& o) {
        o.writeUTF(PLATFORM_TEXT);
        o.writeByte(GameMidlet::versioncode);
    });
}

void GameService::sendVersion(int8_t pack, int8_t version) {
    send(90, [&](Out& o) {
        o.writeByte(pack);
        o.writeByte(version);
    });
}

void GameService::ping(int32_t counter, int64_t /*extra: never sent*/) {
    // The time is stored before the send, so it is in place before a reply to this ping can
    // arrive. It is stored even when the send then drops the message.
    MessageHandler::setTimePing(gdx::Clock::current()->wallMillis());
    send(42, [&](Out& o) { o.writeInt(counter); });
}

// Sends the same bodiless command as signOut. It does not close the session itself.
void GameService::disconnect() {
    send(-4);
}
void GameService::signOut() {
    send(-4);
}
void GameService::charactorInfo() {
    send(99);
}

void GameService::onSendChangeRequest(const std::string& text) {
    send(-103, [&](Out& o) { o.writeUTF(text); });
}

// ---- Rooms and boards ----

void GameService::requestRoomList() {
    // Type 0 carries neither level nor id, so the body is the single type byte.
    requestEmptyRoom(0, 0, "");
}

void GameService::requestEmptyRoom(int8_t type, int8_t level, const std::string& id) {
    send(6, [&](Out& o) {
        o.writeByte(type);
        // The type decides what follows: 1 adds the level, 2 adds the id text, and other values
        // end the body here. The argument that does not apply is ignored.
        if (type == 1)
            o.writeByte(level);
        else if (type == 2)
            o.writeUTF(id);
    });
}

void GameService::requestBoardList(int8_t room) {
    send(7, [&](Out& o) { o.writeByte(room); });
}

void GameService::joinBoard(int8_t room, int8_t board, const std::string& password) {
    send(8, [&](Out& o) {
        o.writeByte(room);
        o.writeByte(board);
        o.writeUTF(password);
    });
}

void GameService::joinAnyBoard(int8_t mode) {
    send(28, [&](Out& o) { o.writeByte(mode); });
}

void GameService::leaveBoard() {
    send(15);
}

void GameService::setBoardName(const std::string& name) {
    send(54, [&](Out& o) { o.writeUTF(name); });
}

void GameService::setPassword(const std::string& password) {
    send(18, [&](Out& o) { o.writeUTF(password); });
}

void GameService::setMoney(int32_t stake) {
    send(19, [&](Out& o) { o.writeInt(stake); });
}

void GameService::setMaxPlayer(int32_t n) {
    send(56, [&](Out& o) { o.writeByte(n); });
}

void GameService::ready(bool isReady) {
    send(16, [&](Out& o) { o.writeBoolean(isReady); });
}

void GameService::kick(int32_t playerId) {
    send(11, [&](Out& o) { o.writeInt(playerId); });
}

void GameService::startGame() {
    send(20);
}
void GameService::changeTeam() {
    send(71);
}

void GameService::mapSelect(int8_t map) {
    send(75, [&](Out& o) { o.writeByte(map); });
}

void GameService::changeRoomName() {
    send(-19);
}

void GameService::inviteFriend(bool list, int32_t playerId) {
    send(78, [&](Out& o) {
        o.writeBoolean(list);
        o.writeInt(playerId);
    });
}

void GameService::chatToBoard(const std::string& text) {
    send(9, [&](Out& o) { o.writeUTF(text); });
}

// One byte per slot with no count in front, so the number of slots has to be what the server
// expects.
void GameService::changeItem(const std::vector<int32_t>& slots) {
    send(68, [&](Out& o) {
        for (int32_t slot : slots) o.writeByte(slot);
    });
}

void GameService::changeGun(int8_t gun) {
    send(69, [&](Out& o) { o.writeByte(gun); });
}

// ---- Battle ----

void GameService::move(int16_t x, int16_t y) {
    // Training positions stay on the client; nothing is sent.
    if (GameScr::trainingMode) return;
    send(21, [&](Out& o) {
        o.writeShort(x);
        o.writeShort(y);
    });
}

// Has the same body and training rule as move, but its own command number, so the server can tell
// the two apart.
void GameService::requiredUpdateXY(int16_t x, int16_t y) {
    if (GameScr::trainingMode) return;
    send(53, [&](Out& o) {
        o.writeShort(x);
        o.writeShort(y);
    });
}

// Shared body of the real shot (22) and the training shot (84); the caller picks the command.
// Training mode is not checked here.
void GameService::fire(int command, int8_t bullet, int16_t x, int16_t y, int16_t angle, int8_t force,
                       int8_t force2, int8_t shots) {
    send(command, [&](Out& o) {
        o.writeByte(bullet);
        o.writeShort(x);
        o.writeShort(y);
        o.writeShort(angle);
        o.writeByte(force);
        // The second force is present only for double bullets, directly before the shot count. The
        // reader must apply the same test to the bullet, or it would take force2 for the count.
        if (Bullet::isDoubleBull(bullet)) o.writeByte(force2);
        o.writeByte(shots);
    });
}

void GameService::waitForFIRE(int8_t bullet, int16_t x, int16_t y, int16_t angle, int8_t force, int8_t force2,
                              int8_t shots) {
    // Runs before the send, and for real shots only: the training variant leaves GameSpeed alone.
    GameSpeed::onFire();
    fire(22, bullet, x, y, angle, force, force2, shots);
}

void GameService::waitForFIRETraining(int8_t bullet, int16_t x, int16_t y, int16_t angle, int8_t force,
                                      int8_t force2, int8_t shots) {
    fire(84, bullet, x, y, angle, force, force2, shots);
}

void GameService::shootResult() {
    if (!GameScr::trainingMode) send(23);
}

void GameService::skipTurn() {
    if (!GameScr::trainingMode) send(49);
}

void GameService::useItem(int8_t item) {
    if (GameScr::trainingMode) return;
    send(26, [&](Out& o) { o.writeByte(item); });
}

void GameService::holeInfo(const std::vector<HoleInfo>& holes) {
    if (CCanvas::isDebugging()) return;
    // The count is one signed byte, so a long list goes out as several reports of at most 127
    // holes; each report stays readable whatever the reader makes of the count's sign.
    size_t first = 0;
    // The body runs at least once, so an empty list still sends one report with count 0. With 300
    // holes the reports carry 127, 127 and 46.
    do {
        const size_t n = std::min(MAX_HOLES_PER_REPORT, holes.size() - first);
        send(-92, [&](Out& o) {
            o.writeByte(static_cast<int32_t>(n));
            for (size_t i = first; i < first + n; ++i) {
                o.writeShort(holes[i].mapID);
                o.writeShort(holes[i].x);
                o.writeShort(holes[i].y);
                o.writeByte(holes[i].holeType);
            }
        });
        // Advances only after send has returned, because the lambda reads first and n by reference
        // while it writes.
        first += n;
    } while (first < holes.size());
}

// Writes n, then the pairs interleaved: for n = 2 the order is a[0], b[0], a[1], b[1]. Both lists
// need at least n entries; a shorter one makes at() throw, and send drops the whole request.
void GameService::check_cross(int8_t n, const std::vector<int32_t>& a, const std::vector<int32_t>& b) {
    send(79, [&](Out& o) {
        o.writeByte(n);
        for (int i = 0; i < n; ++i) {
            o.writeInt(a.at(static_cast<size_t>(i)));
            o.writeInt(b.at(static_cast<size_t>(i)));
        }
    });
}

void GameService::training(int8_t value) {
    send(83, [&](Out& o) { o.writeByte(value); });
}

void GameService::trainingMap() {
    send(-6);
}

// The data follows the sub-command without a length, so its end is the end of the message.
void GameService::autoCfg(int8_t sub, const std::vector<int8_t>& data) {
    send(-68, [&](Out& o) {
        o.writeByte(sub);
        for (int8_t b : data) o.writeByte(b);
    });
}

// ---- Social, rankings and player information ----

void GameService::chatTo(int32_t playerId, const std::string& text) {
    send(5, [&](Out& o) {
        o.writeInt(playerId);
        o.writeUTF(text);
    });
}

void GameService::requestFriendList() {
    send(29);
}

void GameService::searchFriend(const std::string& name) {
    send(36, [&](Out& o) { o.writeUTF(name); });
}

void GameService::addFriend(int32_t playerId) {
    send(32, [&](Out& o) { o.writeInt(playerId); });
}

void GameService::deleteFriend(int32_t playerId) {
    send(33, [&](Out& o) { o.writeInt(playerId); });
}

void GameService::requestInfoOf(int32_t playerId) {
    send(34, [&](Out& o) { o.writeInt(playerId); });
}

void GameService::requestStrongest(int32_t page) {
    send(30, [&](Out& o) { o.writeByte(page); });
}

void GameService::bangxephang(int8_t kind, int32_t page) {
    send(-14, [&](Out& o) {
        o.writeByte(kind);
        o.writeByte(page);
    });
}

// ---- Character, equipment, items and shops ----

void GameService::buyGun(int8_t gun, int8_t currency) {
    send(74, [&](Out& o) {
        o.writeByte(gun);
        o.writeByte(currency);
    });
}

// Sends the same five values three times, as shorts, ints and longs, each capped to what its width
// can hold. A value of 40000 goes out as 32767, 40000 and 40000; one of 3000000000 as 32767,
// 2147483647 and 3000000000. Negative values become 0. Fewer than five entries drop the request,
// and entries past the fifth are ignored.
void GameService::addPoint(const std::vector<int64_t>& points) {
    send(98, [&](Out& o) {
        for (size_t i = 0; i < 5; ++i)
            o.writeShort(static_cast<int32_t>(std::clamp<int64_t>(points.at(i), 0, 32767)));
        for (size_t i = 0; i < 5; ++i)
            o.writeInt(static_cast<int32_t>(std::clamp<int64_t>(points.at(i), 0, 2147483647)));
        for (size_t i = 0; i < 5; ++i) o.writeLong(std::max<int64_t>(points.at(i), 0));
    });
}

// Ids go out without a count, as with the slots in changeItem.
void GameService::changeEquip(const std::vector<int32_t>& ids) {
    send(102, [&](Out& o) {
        for (int32_t id : ids) o.writeInt(id);
    });
}

void GameService::getShopEquip() {
    send(103);
}

// Writes action 0 of command 104, which buy_sell_Equip shares for its other actions. A quantity
// below 1 is raised to 1.
void GameService::buyEquip(int16_t equipId, int8_t currency, int32_t quantity) {
    send(104, [&](Out& o) {
        o.writeByte(0);
        o.writeShort(equipId);
        o.writeByte(currency);
        o.writeInt(std::max(quantity, 1));
    });
}

void GameService::buy_sell_Equip(int8_t action, const std::vector<int32_t>& ids, int16_t /*s*/,
                                 int8_t /*b*/) {
    send(104, [&](Out& o) {
        o.writeByte(action);
        // Leaves only the lambda: the message is still sent, holding just the action byte. Action
        // 1 adds the id count and the ids, and the count has to fit one byte.
        if (action != 1) return;
        o.writeByte(static_cast<int32_t>(ids.size()));
        for (int32_t id : ids) o.writeInt(id);
    });
}

void GameService::requestBuyItem(int8_t a, int8_t b, int32_t quantity) {
    send(72, [&](Out& o) {
        o.writeByte(a);
        o.writeByte(b);
        // The quantity goes twice, first as a byte capped at 127 and then in full: 500 is written
        // as 127 and 500. Without the cap the byte would hold a wrapped number.
        o.writeByte(std::min(quantity, 127));
        o.writeInt(quantity);
    });
}

void GameService::getShopLinhtinh(int8_t action, int8_t b, int8_t c, int32_t quantity) {
    send(-3, [&](Out& o) {
        o.writeByte(action);
        // Actions other than 1 send the action byte alone. Action 1 adds the item fields and the
        // quantity in the double form of requestBuyItem.
        if (action != 1) return;
        o.writeByte(b);
        o.writeByte(c);
        o.writeByte(std::min(quantity, 127));
        o.writeInt(quantity);
    });
}

void GameService::getShopBietDoi(int8_t action, int8_t b, int8_t c) {
    send(-12, [&](Out& o) {
        o.writeByte(action);
        if (action != 1) return;
        o.writeByte(b);
        o.writeByte(c);
    });
}

void GameService::getFomula(int8_t item, int8_t action, int8_t c) {
    send(-18, [&](Out& o) {
        o.writeByte(item);
        o.writeByte(action);
        // The last byte belongs to action 2 only. The item comes before the action here, unlike in
        // the shop requests that start with the action.
        if (action == 2) o.writeByte(c);
    });
}

// Kind 1 sends a single byte. Kind 0 sends n, then n pairs of id and count, then the n counts
// again as ints. Other kinds send an empty body. The two lists run in parallel and need at least n
// entries each, otherwise send drops the request.
void GameService::imbue(int8_t kind, int8_t n, const std::vector<int32_t>& ids,
                        const std::vector<int32_t>& counts) {
    send(17, [&](Out& o) {
        if (kind == 1) o.writeByte(1);
        if (kind != 0) return;
        o.writeByte(0);
        o.writeByte(n);
        for (int i = 0; i < n; ++i) {
            o.writeInt(ids.at(static_cast<size_t>(i)));
            // The byte holds at most 255, so the full counts follow after the pairs: a count of
            // 300 is written as 255 here and as 300 below. Negative counts become 0 in both
            // places.
            o.writeByte(std::clamp(counts.at(static_cast<size_t>(i)), 0, 255));
        }
        for (int i = 0; i < n; ++i) o.writeInt(std::max(counts.at(static_cast<size_t>(i)), 0));
    });
}

void GameService::get_more_day(int8_t kind, int32_t id) {
    send(-25, [&](Out& o) {
        o.writeByte(kind);
        o.writeInt(id);
    });
}

void GameService::vip_equip(int8_t action, int32_t id) {
    send(-2, [&](Out& o) {
        o.writeByte(action);
        o.writeInt(id);
    });
}

void GameService::getMaterialIcon(int8_t type, int32_t id, int32_t extra) {
    send(126, [&](Out& o) {
        o.writeByte(type);
        o.writeByte(id);
        // Only types 3 and 4 carry the extra byte; for other types the argument is ignored.
        if (type == 3 || type == 4) o.writeByte(extra);
    });
}

void GameService::getBigImage(int8_t id) {
    send(120, [&](Out& o) { o.writeByte(id); });
}

void GameService::getVipPack(int16_t id) {
    send(-67, [&](Out& o) { o.writeShort(id); });
}

// ---- Clans, missions, lucky games and top-up ----

void GameService::topClan(int8_t page) {
    send(116, [&](Out& o) { o.writeByte(page); });
}

void GameService::clanInfo(int16_t clanId) {
    send(117, [&](Out& o) { o.writeShort(clanId); });
}

void GameService::clanMember(int8_t page, int16_t clanId) {
    send(118, [&](Out& o) {
        o.writeByte(page);
        o.writeShort(clanId);
    });
}

void GameService::getClanIcon(int16_t clanId) {
    // The ids 0 and -1 are never looked up or requested, and the caller gets no callback for them.
    if (clanId == 0 || clanId == -1) return;
    if (CCanvas::iconMn) {
        if (auto icon = CCanvas::iconMn->getImage(clanId)) {
            // An icon already held goes straight to the handler, so onGetImage runs inside this
            // call. Callers must be ready for the answer before getClanIcon returns.
            GameLogicHandler::gI()->onGetImage(clanId, std::move(icon));
            return;
        }
    }
    send(115, [&](Out& o) { o.writeShort(clanId); });
}

void GameService::inputMoney(int8_t kind, int32_t amount) {
    send(-21, [&](Out& o) {
        o.writeByte(kind);
        o.writeInt(amount);
    });
}

void GameService::mission(int8_t action, int8_t id) {
    send(-23, [&](Out& o) {
        o.writeByte(action);
        // The mission id is written for action 1 only; other actions ignore it.
        if (action == 1) o.writeByte(id);
    });
}

void GameService::luckGift(int8_t action) {
    send(-17, [&](Out& o) { o.writeByte(action); });
}

void GameService::sendRulet(int8_t value) {
    send(110, [&](Out& o) { o.writeByte(value); });
}

void GameService::requestChargeMoneyInfo2(int8_t type, const std::string& id) {
    send(122, [&](Out& o) {
        o.writeByte(type);
        // The id text is written for type 1 only; other types send one byte.
        if (type == 1) o.writeUTF(id);
    });
}

void GameService::doLoadCard(const std::string& a, const std::string& b, const std::string& c) {
    send(77, [&](Out& o) {
        o.writeUTF(a);
        o.writeUTF(b);
        o.writeUTF(c);
    });
}
