#pragma once
// The request API: one method per request to the game server. Each builds a Message with the
// request's command, writes its payload big-endian and queues it with the session, which sends it
// once the connection has its key; nothing blocks. A request whose payload cannot be built (a text
// above 65535 encoded bytes, an array shorter than its count) is dropped without a word. A few
// requests have a local side effect or are not sent during a training battle (see each).
//
// Singleton (gI()); called mostly on the render thread; keeps no state but the session.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "map/HoleInfo.h"

class ISession;
class Message;

namespace codec {
class DataOutputStream;
}

class GameService {
public:
    static GameService* gI();
    void setSession(ISession* s) { session = s; }
    static void reset();

    // The probe text sent with command 127 right after connecting; the local server knows it.
    static constexpr const char* PROBE_TEXT = "vk2";
    // The platform reported with command 114.
    static constexpr const char* PLATFORM_TEXT = "iphone";
    // Most holes one report carries: its count travels as one signed byte.
    static constexpr size_t MAX_HOLES_PER_REPORT = 127;

    // Account, connection and data packs.
    void login(const std::string& user, const std::string& password, const std::string& version);
    void requestRegister(const std::string& name, const std::string& contact, const std::string& password);
    void requestChangePass(const std::string& oldPass, const std::string& newPass);
    void requestService(int8_t service, const std::string& text);
    void getString(const std::string& text);
    void setProvider(int8_t provider);
    void platform_request();
    void sendVersion(int8_t pack, int8_t version);
    void ping(int32_t counter, int64_t extra);
    void disconnect();
    void signOut();
    void charactorInfo();
    void onSendChangeRequest(const std::string& text);

    // Rooms and boards.
    void requestRoomList();
    void requestEmptyRoom(int8_t type, int8_t level, const std::string& id);
    void requestBoardList(int8_t room);
    void joinBoard(int8_t room, int8_t board, const std::string& password);
    void joinAnyBoard(int8_t mode);
    void leaveBoard();
    void setBoardName(const std::string& name);
    void setPassword(const std::string& password);
    void setMoney(int32_t stake);
    void setMaxPlayer(int32_t n);
    void ready(bool isReady);
    void kick(int32_t playerId);
    void startGame();
    void changeTeam();
    void mapSelect(int8_t map);
    void changeRoomName();
    void inviteFriend(bool list, int32_t playerId);
    void chatToBoard(const std::string& text);
    void changeItem(const std::vector<int32_t>& slots);
    void changeGun(int8_t gun);

    // Battle.
    void move(int16_t x, int16_t y);
    void requiredUpdateXY(int16_t x, int16_t y);
    void waitForFIRE(int8_t bullet, int16_t x, int16_t y, int16_t angle, int8_t force, int8_t force2,
                     int8_t shots);
    void waitForFIRETraining(int8_t bullet, int16_t x, int16_t y, int16_t angle, int8_t force, int8_t force2,
                             int8_t shots);
    void shootResult();
    void skipTurn();
    void useItem(int8_t item);
    void holeInfo(const std::vector<HoleInfo>& holes);
    void check_cross(int8_t n, const std::vector<int32_t>& a, const std::vector<int32_t>& b);
    void training(int8_t value);
    void trainingMap();
    void autoCfg(int8_t sub, const std::vector<int8_t>& data);

    // Social, rankings and player information.
    void chatTo(int32_t playerId, const std::string& text);
    void requestFriendList();
    void searchFriend(const std::string& name);
    void addFriend(int32_t playerId);
    void deleteFriend(int32_t playerId);
    void requestInfoOf(int32_t playerId);
    void requestStrongest(int32_t page);
    void bangxephang(int8_t kind, int32_t page);

    // Character, equipment, items and shops.
    void buyGun(int8_t gun, int8_t currency);
    void addPoint(const std::vector<int64_t>& points);
    void changeEquip(const std::vector<int32_t>& ids);
    void getShopEquip();
    void buyEquip(int16_t equipId, int8_t currency, int32_t quantity);
    void buy_sell_Equip(int8_t action, const std::vector<int32_t>& ids, int16_t s, int8_t b);
    void requestBuyItem(int8_t a, int8_t b, int32_t quantity);
    void getShopLinhtinh(int8_t action, int8_t b, int8_t c, int32_t quantity);
    void getShopBietDoi(int8_t action, int8_t b, int8_t c);
    void getFomula(int8_t item, int8_t action, int8_t c);
    void imbue(int8_t kind, int8_t n, const std::vector<int32_t>& ids, const std::vector<int32_t>& counts);
    void get_more_day(int8_t kind, int32_t id);
    void vip_equip(int8_t action, int32_t id);
    void getMaterialIcon(int8_t type, int32_t id, int32_t extra);
    void getBigImage(int8_t id);
    void getVipPack(int16_t id);

    // Clans, missions, lucky games and top-up.
    void topClan(int8_t page);
    void clanInfo(int16_t clanId);
    void clanMember(int8_t page, int16_t clanId);
    void getClanIcon(int16_t clanId);
    void inputMoney(int8_t kind, int32_t amount);
    void mission(int8_t action, int8_t id);
    void luckGift(int8_t action);
    void sendRulet(int8_t value);
    void requestChargeMoneyInfo2(int8_t type, const std::string& id);
    void doLoadCard(const std::string& a, const std::string& b, const std::string& c);

private:
    // Builds the message with `fill` and queues it; a failure while building drops it.
    void send(int command, const std::function<void(codec::DataOutputStream&)>& fill = {});
    void fire(int command, int8_t bullet, int16_t x, int16_t y, int16_t angle, int8_t force, int8_t force2,
              int8_t shots);

    ISession* session = nullptr;
};
