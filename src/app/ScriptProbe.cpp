/*
 * Answers an input script's questions about the running game by sampling it once a frame and
 * comparing counters. frame counts a turn, a result or the end of a VIP flight when it differs
 * from the frame before, while hooks on text drawing and message handling note what happens within
 * a frame. wait checks one condition against those counters and the marks left by earlier waits,
 * so a turn or message that came between two waits still counts. The first wait installs the
 * hooks, and frame must run after drawing for the text answer to cover a whole frame.
 */
#include "app/ScriptProbe.h"

#include <cxxabi.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <typeinfo>

#include "Equipment/Equip.h"
#include "coreLG/CCanvas.h"
#include "coreLG/TerrainMidlet.h"
#include "effect/Camera.h"
#include "gdx/Gdx.h"
#include "gdx/Graphics.h"
#include "item/BM.h"
#include "item/Bullet.h"
#include "model/Clan.h"
#include "model/Dialog.h"
#include "model/Font.h"
#include "model/Language.h"
#include "model/LuckyGift.h"
#include "model/PlayerInfo.h"
#include "network/MessageHandler.h"
#include "player/CPlayer.h"
#include "player/PM.h"
#include "screen/CScreen.h"
#include "screen/ChangePlayerCSr.h"
#include "screen/ClanScreen.h"
#include "screen/EquipScreen.h"
#include "screen/GameScr.h"
#include "screen/LuckyGame.h"
#include "screen/LuckyGifrScreen.h"
#include "screen/PrepareScr.h"
#include "vipfx/VipFx.h"

std::string ScriptProbe::screenName() {
    const CScreen* screen = CCanvas::curScr.get();
    if (screen == nullptr) return "-";
    const char* mangled = typeid(*screen).name();
    int status = 0;
    // The demangler returns a malloc'd buffer, hence free as the deleter; if it fails, the mangled
    // name is returned instead.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

bool ScriptProbe::ownTurnReady() {
    if (!CCanvas::gameScr || CCanvas::curScr != CCanvas::gameScr || !GameScr::res.empty()) return false;
    if (!PM::isYourTurn()) return false;
    // While the view is free (a battle opens so, until the turn's camera takes the combatant)
    // the keys move the view, not the combatant.
    if (Camera::mode == Camera::FREE_MODE) return false;
    const std::shared_ptr<CPlayer> me = PM::getMyPlayer();
    return me && me->keypadCanAct();
}

// Entries with IDDB -1 and the own one are skipped. A single unready player makes the answer false
// whatever the number: with wanted 2, two ready players and one unready give false.
bool ScriptProbe::othersReady(int wanted) {
    const std::shared_ptr<PrepareScr>& room = CCanvas::prepareScr;
    if (!room || CCanvas::curScr != room) return false;
    const std::shared_ptr<PlayerInfo> mine = room->me();
    int ready = 0;
    for (const auto& p : room->playerInfos) {
        if (p->IDDB == -1 || p == mine) continue;
        if (!p->isReady) return false;
        ++ready;
    }
    return ready >= wanted;
}

std::string ScriptProbe::shownResult() {
    if (!CCanvas::gameScr || CCanvas::curScr != CCanvas::gameScr || GameScr::res.empty()) return {};
    if (GameScr::res == Language::WIN()) return "win";
    if (GameScr::res == Language::LOSE()) return "lose";
    if (GameScr::res == Language::RAW()) return "draw";
    return "other";
}

// The installed lambdas capture this, so they must go before the object does; a hook that was
// already set by other code is left alone.
ScriptProbe::~ScriptProbe() {
    if (hookInstalled_) Font::drawnText = nullptr;
    if (handledInstalled_) MessageHandler::handled = nullptr;
}

void ScriptProbe::watch() {
    watching_ = true;
    // An existing hook is kept, so repeating this each frame changes nothing until the hook has
    // been cleared, and then puts it back.
    if (!Font::drawnText) {
        Font::drawnText = [this](std::string_view text) {
            if (!wantedText_.empty() && text.find(wantedText_) != std::string_view::npos) textDrawn_ = true;
        };
        hookInstalled_ = true;
    }
    if (!MessageHandler::handled) {
        // The cast to unsigned keeps negative commands inside the table: -1 counts at index 255,
        // -128 at 128.
        MessageHandler::handled = [this](int8_t command) { ++handled_[static_cast<uint8_t>(command)]; };
        handledInstalled_ = true;
    }
}

void ScriptProbe::frame() {
    // Only a scripted run watches; its first wait starts the watch.
    if (watching_) {
        watch();
        trackVipShots();
    }
    // Shifts the mark of the frame just drawn into textWasDrawn_ and clears it for the next one,
    // so that a wait judges a complete frame.
    textWasDrawn_ = textDrawn_;
    textDrawn_ = false;
    const bool mine =
        CCanvas::gameScr && CCanvas::curScr == CCanvas::gameScr && GameScr::res.empty() && PM::isYourTurn();
    // Counts the change from not mine to mine, so a turn lasting many frames adds one. Leaving the
    // battle screen during a turn and coming back adds another.
    if (mine && !turnWasMine_) ++ownTurns_;
    turnWasMine_ = mine;
    const std::string result = shownResult();
    if (!result.empty() && !resultWasShown_) {
        ++results_;
        lastResult_ = result;
    }
    resultWasShown_ = !result.empty();
}

// Rebuilds the list of flights from the current bullets and compares it with the last frame's; a
// flight that is missing is counted as burst. Outside a battle the new list is empty and replaces
// the old one without counting anything.
void ScriptProbe::trackVipShots() {
    std::vector<VipShot> flying;
    const bool battle = CCanvas::gameScr && CCanvas::curScr == CCanvas::gameScr && GameScr::bm;
    if (battle)
        GameScr::bm->bullets.forEach([&flying](Bullet& b) {
            if (b.notPaint || b.vipSet < 0 || b.vipSet >= VipFx::MAXSET || !VipFx::packs[size_t(b.vipSet)])
                return;
            flying.push_back({&b, b.vipSet, b.x, b.y, b.vipN});
        });
    // Leaving the battle ends no flight.
    if (battle)
        for (const VipShot& was : vipShots_) {
            // The address alone does not identify a bullet, since a new one may occupy the memory
            // of an old one. Its step count then starts lower: 12 steps before and 1 now means the
            // old flight has ended.
            const bool flies = std::any_of(flying.begin(), flying.end(), [&was](const VipShot& now) {
                return now.bullet == was.bullet && now.steps >= was.steps;
            });
            if (flies) continue;
            ++vipBooms_[was.set];
            lastBoom_ = was;
            // Where it burst, which may lie steps past where it was last seen.
            if (VipFx::lastBoom.set == was.set) {
                lastBoom_->x = VipFx::lastBoom.x;
                lastBoom_->y = VipFx::lastBoom.y;
            }
        }
    vipShots_ = std::move(flying);
}

gdx::ScriptWait ScriptProbe::wait(const std::string& condition, const std::vector<std::string>& args) {
    watch();
    const gdx::ScriptWait w = answer(condition, args);
    // While the answer is Pending the marks stay, so a message handled in the meantime is still
    // counted. An ended wait of another kind moves them too: after a finished wait for a screen, a
    // wait for a message needs one handled later.
    if (w == gdx::ScriptWait::Done || w == gdx::ScriptWait::Skip) {
        handledAtWait_ = handled_;
        vipBoomsAtWait_ = vipBooms_;
    }
    return w;
}

gdx::ScriptWait ScriptProbe::answer(const std::string& condition, const std::vector<std::string>& args) {
    using W = gdx::ScriptWait;
    auto done = [](bool holds) { return holds ? W::Done : W::Pending; };
    if (condition == "screen" && args.size() == 1) return done(screenName() == args[0]);
    if (condition == "text" && args.size() == 1 && !args[0].empty()) {
        // A new text starts the search afresh, so a match left from an earlier text cannot answer
        // it. The first ask is therefore Pending until a later frame has drawn the text.
        if (wantedText_ != args[0]) {
            wantedText_ = args[0];
            textDrawn_ = textWasDrawn_ = false;
        }
        if (!textWasDrawn_) return W::Pending;
        // Clearing the text makes a repeated wait for the same words look for a new drawing of
        // them.
        wantedText_.clear();
        textWasDrawn_ = false;
        return W::Done;
    }
    if ((condition == "xu" || condition == "luong") && args.size() == 1) {
        const std::shared_ptr<PlayerInfo>& me = TerrainMidlet::myInfo;
        const int64_t wanted = std::atoll(args[0].c_str());
        return done(me && (condition == "xu" ? me->xu : me->luong) == wanted);
    }
    if (condition == "wornnot" && args.size() == 1) {
        const std::shared_ptr<PlayerInfo>& me = TerrainMidlet::myInfo;
        // Joined as decimal numbers with commas and no blanks, the form the argument must have;
        // without a record the answer is Pending rather than a difference.
        std::string worn;
        if (me)
            for (const auto key : me->dbKey) worn += (worn.empty() ? "" : ",") + std::to_string(key);
        return done(me && worn != args[0]);
    }
    if (condition == "got" && args.size() == 1) {
        char* end = nullptr;
        const long command = std::strtol(args[0].c_str(), &end, 10);
        // The whole argument must be a number. Empty text needs its own test, because strtol then
        // leaves end at the terminator just as after a full parse. The range is checked before the
        // narrowing cast, which would turn 300 into 44.
        if (args[0].empty() || *end != '\0' || command < -128 || command > 127) return W::Unknown;
        const size_t code = static_cast<uint8_t>(static_cast<int8_t>(command));
        return done(handled_[code] > handledAtWait_[code]);
    }
    if ((condition == "vipshot" || condition == "vipboom" || condition == "vippack") && args.size() == 1) {
        char* end = nullptr;
        const long set = std::strtol(args[0].c_str(), &end, 10);
        if (args[0].empty() || *end != '\0' || set < 0 || set >= VipFx::MAXSET) return W::Unknown;
        if (condition == "vippack") return done(VipFx::packs[size_t(set)] != nullptr);
        // Indexing a map creates a missing count as 0, so a set with no burst yet compares 0 with
        // 0 and stays Pending.
        if (condition == "vipboom") return done(vipBooms_[int32_t(set)] > vipBoomsAtWait_[int32_t(set)]);
        constexpr int32_t kRibbonSteps = 8;
        return done(std::any_of(vipShots_.begin(), vipShots_.end(),
                                [set](const VipShot& v) { return v.set == set && v.steps >= kRibbonSteps; }));
    }
    if (condition == "ready" && args.size() == 1) {
        const int wanted = std::atoi(args[0].c_str());
        return wanted > 0 ? done(othersReady(wanted)) : W::Unknown;
    }
    if (!args.empty()) return W::Unknown;
    if (condition == "dialog") return done(CCanvas::currentDialog != nullptr);
    if (condition == "nodialog") return done(CCanvas::currentDialog == nullptr);
    if (condition == "turn") {
        // Settles all turns begun so far at once: with 3 begun and 1 waited for, this wait ends
        // and the mark becomes 3.
        if (ownTurns_ > turnsWaited_ && ownTurnReady()) {
            turnsWaited_ = ownTurns_;
            return W::Done;
        }
        // A battle that has ended gives no more turns.
        return results_ > resultsWaited_ ? W::Skip : W::Pending;
    }
    if (condition == "result") {
        if (results_ <= resultsWaited_) return W::Pending;
        resultsWaited_ = results_;
        return W::Done;
    }
    return W::Unknown;
}

std::string ScriptProbe::statusLine() const {
    std::string hp = "-";
    if (CCanvas::gameScr && CCanvas::curScr == CCanvas::gameScr) {
        if (const std::shared_ptr<CPlayer> me = PM::getMyPlayer()) hp = std::to_string(me->hp);
    }
    // A map point as the view shows it: less the camera's top-left corner.
    const auto onView = [](const VipShot& v) {
        return std::to_string(v.set) + ":" + std::to_string(v.x - Camera::x) + "," +
               std::to_string(v.y - Camera::y);
    };
    std::string extra;
    // The lucky wheel's charged power while it is the current screen.
    if (const auto* wheel = dynamic_cast<const LuckyGame*>(CCanvas::curScr.get()))
        extra += " wheel=" + std::to_string(wheel->power);
    if (!vipShots_.empty()) extra += " vipshot=" + onView(vipShots_.front());
    if (lastBoom_) extra += " vipboom=" + onView(*lastBoom_);
    // Frames drawn in the last whole second (on the wall clock in a window, the virtual one headless).
    const int fps = gdx::Gdx::graphics ? gdx::Gdx::graphics->getFramesPerSecond() : 0;
    return "screen=" + screenName() + " dialog=" + (CCanvas::currentDialog ? "1" : "0") + " hp=" + hp +
           " result=" + lastResult_ + " turns=" + std::to_string(ownTurns_) + accountFields() + extra +
           " bag=" + std::to_string(EquipScreen::inventory.size()) + " fps=" + std::to_string(fps);
}

std::string ScriptProbe::accountFields() {
    std::string out;
    auto joined = [](const auto& values) {
        std::string text;
        for (const auto& v : values) text += (text.empty() ? "" : ",") + std::to_string(v);
        return text;
    };
    if (const std::shared_ptr<PlayerInfo>& me = TerrainMidlet::myInfo) {
        std::string owned;
        for (int8_t u : ChangePlayerCSr::isUnlock) owned += u == ChangePlayerCSr::IS_UNLOCK ? '1' : '0';
        // A negative gun becomes a huge index here and fails the size test below, giving vip=0.
        const size_t gun = static_cast<size_t>(me->gun);
        // abilityBig, when present, takes the place of ability, as pointBig does of point when it
        // is not negative.
        std::array<int64_t, 5> abilities{};
        for (size_t i = 0; i < abilities.size(); ++i)
            abilities[i] = me->abilityBig ? (*me->abilityBig)[i] : me->ability[i];
        out += " xu=" + std::to_string(me->xu) + " luong=" + std::to_string(me->luong) +
               " gun=" + std::to_string(me->gun) + " owned=" + owned +
               " points=" + std::to_string(me->pointBig >= 0 ? me->pointBig : me->point) +
               " ab=" + joined(abilities) + " worn=" + joined(me->dbKey) +
               " vip=" + (gun < TerrainMidlet::isVip.size() && TerrainMidlet::isVip[gun] ? "1" : "0");
    }
    if (const auto& page = CCanvas::clanScreen; page && page->clan)
        out += " clan=" + std::to_string(page->clan->id) + " clanxu=" + std::to_string(page->clan->money) +
               " clanluong=" + std::to_string(page->clan->money2);
    std::string packs;
    for (size_t set = 0; set < VipFx::packs.size(); ++set)
        if (VipFx::packs[set])
            packs +=
                (packs.empty() ? "" : ",") + std::to_string(set) + ":" + std::to_string(VipFx::crcOf[set]);
    if (!packs.empty()) out += " vippacks=" + packs;
    // The materials held, and the gift boxes the server has filled while they are still being
    // chosen (their texts with '_' for blanks).
    std::string materials;
    for (const auto& e : EquipScreen::inventory)
        if (e && e->isMaterial)
            materials +=
                (materials.empty() ? "" : ",") + std::to_string(e->id) + ":" + std::to_string(e->num);
    if (!materials.empty()) out += " mats=" + materials;
    if (const auto& boxes = CCanvas::luckyGifrScreen; boxes && !boxes->isShow) {
        std::string gifts;
        for (const auto& g : boxes->gifts) {
            if (!g || !(g->isServerSend || g->isShow)) continue;
            std::string info = g->info;
            // Blanks separate the fields of the status line, so a text with blanks inside would
            // break its field apart.
            std::replace(info.begin(), info.end(), ' ', '_');
            gifts += (gifts.empty() ? "" : ";") + std::to_string(g->id) + ":" + std::to_string(g->type) +
                     ":" + info;
        }
        if (!gifts.empty()) out += " gifts=" + gifts;
    }
    return out;
}
