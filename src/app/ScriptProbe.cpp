#include "app/ScriptProbe.h"

#include <cxxabi.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <typeinfo>

#include "coreLG/CCanvas.h"
#include "coreLG/TerrainMidlet.h"
#include "model/Clan.h"
#include "model/Dialog.h"
#include "model/Font.h"
#include "model/Language.h"
#include "model/PlayerInfo.h"
#include "player/CPlayer.h"
#include "player/PM.h"
#include "screen/CScreen.h"
#include "screen/ChangePlayerCSr.h"
#include "screen/ClanScreen.h"
#include "screen/EquipScreen.h"
#include "screen/GameScr.h"
#include "screen/PrepareScr.h"
#include "vipfx/VipFx.h"

std::string ScriptProbe::screenName() {
    const CScreen* screen = CCanvas::curScr.get();
    if (screen == nullptr) return "-";
    const char* mangled = typeid(*screen).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

bool ScriptProbe::ownTurnReady() {
    if (!CCanvas::gameScr || CCanvas::curScr != CCanvas::gameScr || !GameScr::res.empty()) return false;
    if (!PM::isYourTurn()) return false;
    const std::shared_ptr<CPlayer> me = PM::getMyPlayer();
    return me && me->keypadCanAct();
}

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

ScriptProbe::~ScriptProbe() {
    if (hookInstalled_) Font::drawnText = nullptr;
}

void ScriptProbe::frame() {
    textWasDrawn_ = textDrawn_;
    textDrawn_ = false;
    const bool mine =
        CCanvas::gameScr && CCanvas::curScr == CCanvas::gameScr && GameScr::res.empty() && PM::isYourTurn();
    if (mine && !turnWasMine_) ++ownTurns_;
    turnWasMine_ = mine;
    const std::string result = shownResult();
    if (!result.empty() && !resultWasShown_) {
        ++results_;
        lastResult_ = result;
    }
    resultWasShown_ = !result.empty();
}

gdx::ScriptWait ScriptProbe::wait(const std::string& condition, const std::vector<std::string>& args) {
    using W = gdx::ScriptWait;
    auto done = [](bool holds) { return holds ? W::Done : W::Pending; };
    if (condition == "screen" && args.size() == 1) return done(screenName() == args[0]);
    if (condition == "text" && args.size() == 1 && !args[0].empty()) {
        if (wantedText_ != args[0]) {
            wantedText_ = args[0];
            textDrawn_ = textWasDrawn_ = false;
        }
        // Installed again after a game reset dropped it.
        if (!Font::drawnText) {
            Font::drawnText = [this](std::string_view text) {
                if (!wantedText_.empty() && text.find(wantedText_) != std::string_view::npos)
                    textDrawn_ = true;
            };
            hookInstalled_ = true;
        }
        if (!textWasDrawn_) return W::Pending;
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
        std::string worn;
        if (me)
            for (const auto key : me->dbKey) worn += (worn.empty() ? "" : ",") + std::to_string(key);
        return done(me && worn != args[0]);
    }
    if (condition == "ready" && args.size() == 1) {
        const int wanted = std::atoi(args[0].c_str());
        return wanted > 0 ? done(othersReady(wanted)) : W::Unknown;
    }
    if (!args.empty()) return W::Unknown;
    if (condition == "dialog") return done(CCanvas::currentDialog != nullptr);
    if (condition == "nodialog") return done(CCanvas::currentDialog == nullptr);
    if (condition == "turn") {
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
    return "screen=" + screenName() + " dialog=" + (CCanvas::currentDialog ? "1" : "0") + " hp=" + hp +
           " result=" + lastResult_ + " turns=" + std::to_string(ownTurns_) + accountFields() +
           " bag=" + std::to_string(EquipScreen::inventory.size());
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
        const size_t gun = static_cast<size_t>(me->gun);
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
    return out;
}
