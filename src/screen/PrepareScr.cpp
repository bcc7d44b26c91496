#include "screen/PrepareScr.h"

#include "coreLG/CCanvas.h"
#include "model/PlayerInfo.h"
#include "network/GameService.h"

std::optional<std::vector<uint8_t>> PrepareScr::fileData;
int8_t PrepareScr::currentRoom = 0;
int8_t PrepareScr::currLevel = 0;
int8_t PrepareScr::curMap = 0;
std::vector<int8_t> PrepareScr::mapBossID;
std::vector<int8_t> PrepareScr::bossID;
std::shared_ptr<mImage> PrepareScr::imgBack;
std::shared_ptr<mImage> PrepareScr::imgSun;
std::array<std::shared_ptr<mImage>, 3> PrepareScr::imgCloud;
std::shared_ptr<mImage> PrepareScr::cloud1;

namespace {
std::shared_ptr<PlayerInfo> emptySeat() {
    auto p = std::make_shared<PlayerInfo>();
    p->IDDB = -1;
    return p;
}
}  // namespace

void PrepareScr::init() {}

void PrepareScr::onMapChanged(int8_t map) {
    CCanvas::endDlg();
    curMap = map;
}

void PrepareScr::setPlayers(int32_t owner, int32_t stake,
                            const std::vector<std::shared_ptr<PlayerInfo>>& seats) {
    players = seats;
    money = stake;
    ownerId = owner;
}

void PrepareScr::setAt(int32_t seat, std::shared_ptr<PlayerInfo> player) {
    if (seat < 0 || seat >= MAX_SEATS) return;
    while (players.size() <= static_cast<size_t>(seat)) players.push_back(emptySeat());
    players[static_cast<size_t>(seat)] = std::move(player);
}

void PrepareScr::playerLeave(int32_t id) {
    for (auto& p : players) {
        if (p && p->IDDB == id && id != -1) p = emptySeat();
    }
}

void PrepareScr::setOwner(int32_t id) {
    ownerId = id;
    if (auto p = playerOf(id)) p->isReady = true;
}

void PrepareScr::setMoney(int32_t stake) {
    money = stake;
    for (auto& p : players) {
        if (p) p->isReady = false;
    }
}

void PrepareScr::setReady(int32_t id, bool ready) {
    if (auto p = playerOf(id)) p->isReady = ready;
}

void PrepareScr::resetReady() {
    for (auto& p : players) {
        if (p) p->isReady = p->IDDB == ownerId;
    }
}

void PrepareScr::onChangeTeam(int32_t id, int32_t seat) {
    if (seat < 0 || seat >= MAX_SEATS) return;
    for (auto& p : players) {
        if (p && p->IDDB == id && id != -1) {
            auto moving = p;
            p = emptySeat();
            setAt(seat, std::move(moving));
            return;
        }
    }
}

void PrepareScr::getIcon() {
    for (const auto& p : players) {
        if (p && p->IDDB != -1) GameService::gI()->getClanIcon(p->clanID);
    }
}

void PrepareScr::getPlayerIcon(int16_t clanId, std::shared_ptr<mImage> img) {
    for (const auto& p : players) {
        if (p && p->IDDB != -1 && p->clanID == clanId) p->clanIcon = img;
    }
}

void PrepareScr::showChat(int32_t id, const std::string& text, int32_t time) {
    chatFrom = id;
    chatText = text;
    chatTime = time;
}

std::shared_ptr<PlayerInfo> PrepareScr::playerOf(int32_t id) const {
    if (id == -1) return nullptr;
    for (const auto& p : players) {
        if (p && p->IDDB == id) return p;
    }
    return nullptr;
}

void PrepareScr::reset() {
    fileData.reset();
    instance.reset();
    currentRoom = 0;
    currLevel = 0;
    curMap = 0;
    mapBossID.clear();
    bossID.clear();
    imgBack.reset();
    imgSun.reset();
    imgCloud = {};
    cloud1.reset();
}
