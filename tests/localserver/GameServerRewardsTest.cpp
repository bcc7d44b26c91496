// Clans, player cards, missions, the lucky wheel and top-up on the local server (116, 117, 118,
// -21, 34, -23, 110, 122, 77): the request bytes as the protocol gives them, the answers' bytes,
// the account after each, and a restart that keeps it all.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <map>
#include <set>
#include <tuple>

#include "WorldFixture.h"

namespace {

using codec::DataInputStream;
using localserver::Account;
using namespace testing_client;

struct MissionRow {
    int id, level;
    const char* name;
    const char* reward;
    int require, have;
    // The reward was taken: the row goes as not completed.
    bool taken = false;
};

Wire missions(std::initializer_list<MissionRow> rows) {
    Wire w;
    for (const MissionRow& r : rows)
        w.b(r.id).b(r.level).u(r.name).u(r.reward).i(r.require).i(r.have).z(r.have >= r.require && !r.taken);
    return w;
}

const MissionRow kWins{1, 1, "Chiến thắng 3 trận", "3 Đá xanh", 3, 0};
const MissionRow kBattles{3, 1, "Tham gia 5 trận", "5 lượng", 5, 0};
const MissionRow kLevel{4, 5, "Đạt level 5", "2 Đá đỏ", 5, 1};

// A clan as the ranking and the clan page start it: id, name, members, most members, master,
// funds in xu and in lượng, cups.
void clanHead(DataInputStream& in, int id, int members, int32_t xu, int32_t luong) {
    EXPECT_EQ(in.readShort(), id);
    in.readUTF();
    EXPECT_EQ(in.readUnsignedByte(), members);
    in.readUnsignedByte();
    in.readUTF();
    EXPECT_EQ(in.readInt(), xu);
    EXPECT_EQ(in.readInt(), luong);
    in.readInt();
}

// GET `path` from the server's HTTP endpoint: the answer's status line.
std::string httpGet(int port, const std::string& path) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(uint16_t(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string answer;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
        const std::string request = "GET " + path + " HTTP/1.0\r\n\r\n";
        ::send(fd, request.data(), request.size(), 0);
        char buf[512];
        for (ssize_t got; (got = ::recv(fd, buf, sizeof buf, 0)) > 0;) answer.append(buf, size_t(got));
    }
    ::close(fd);
    return answer.substr(0, answer.find("\r\n"));
}

class GameServerRewardsTest : public WorldFixture {};

TEST_F(GameServerRewardsTest, ClansMissionsCardsAndTopUpKeepTheAccount) {
    const int http = game->server().httpPort();
    run({
        {"the clan ranking counts the new member",
         116,
         Wire().b(0),
         {checked(116,
                  [](DataInputStream& in) {
                      EXPECT_EQ(in.readByte(), 0);
                      clanHead(in, 1, 18 + 1, 520000, 1200);
                      in.skipBytes(in.available());
                  })}},
        {"xu given to the clan",
         -21,
         Wire().b(0).i(1000),
         {money(9000, 100), exact(-22, Wire().i(521000).i(1200)), says("Đã góp 1000 xu vào ngân sách đội.")}},
        {"lượng given to the clan",
         -21,
         Wire().b(1).i(100),
         {money(9000, 0), exact(-22, Wire().i(521000).i(1300)), says("Đã góp 100 lượng vào ngân sách đội.")},
         [](const Account& a) {
             EXPECT_EQ(a.world.clanXu, 1000);
             EXPECT_EQ(a.world.clanLuong, 100);
         }},
        {"a negative gift", -21, Wire().b(0).i(-5), {says("Số tiền không hợp lệ.")}},
        {"more than the purse",
         -21,
         Wire().b(0).i(999999),
         {says("Bạn không đủ xu.")},
         [](const Account& a) { EXPECT_EQ(a.xu, 9000); }},
        {"no such currency", -21, Wire().b(2).i(1), {says("Loại tiền không hợp lệ.")}},
        {"the clan page with the gifts",
         117,
         Wire().s(1),
         {checked(117,
                  [](DataInputStream& in) {
                      clanHead(in, 1, 19, 521000, 1300);
                      in.skipBytes(8 + 2);
                      in.readUTF();
                      in.readUTF();
                      EXPECT_EQ(in.readByte(), 0);  // no clan goods bought
                  })}},
        {"a clan that is not there", 117, Wire().s(9), {says("Đội không tồn tại.")}},
        {"the members, the account last with its gifts",
         118,
         Wire().b(0).s(1),
         {checked(118,
                  [&](DataInputStream& in) {
                      EXPECT_EQ(in.readByte(), 0);
                      in.readUTF();
                      for (int sample = 0; sample < 2; ++sample) {
                          in.readInt();
                          in.readUTF();
                          in.skipBytes(4 + 1 + 1 + 2 + 1 + 4 + 10);
                          in.readUTF();
                          in.readUTF();
                      }
                      EXPECT_EQ(in.readInt(), id);
                      EXPECT_EQ(in.readUTF(), "Vorq");
                      in.skipBytes(4 + 1 + 1 + 2 + 1 + 4 + 10);
                      EXPECT_EQ(in.readUTF(), "1000 xu");
                      EXPECT_EQ(in.readUTF(), "100 lượng");
                  })}},
        {"a spin without the lượng stake",
         110,
         Wire().b(1),
         {says("Bạn không đủ lượng để quay.")},
         [](const Account& a) { EXPECT_EQ(a.luong, 0); }},
        {"the missions",
         -23,
         Wire().b(0).b(-1),
         {exact(-23, missions({kWins, {2, 1, "Nhận quà tân thủ", "2000 xu", 1, 1}, kBattles, kLevel}))}},
        {"the welcome gift claimed",
         -23,
         Wire().b(1).b(2),
         {exact(-23,
                missions({kWins, {2, 1, "Nhận quà tân thủ", "Đã nhận thưởng", 1, 1, true}, kBattles, kLevel})),
          money(11000, 0)},
         [](const Account& a) { EXPECT_TRUE(a.world.missions.at(2).taken); }},
        {"claimed twice",
         -23,
         Wire().b(1).b(2),
         {exact(-23,
                missions({kWins, {2, 1, "Nhận quà tân thủ", "Đã nhận thưởng", 1, 1, true}, kBattles, kLevel})),
          says("Bạn đã nhận thưởng nhiệm vụ này rồi.")},
         [](const Account& a) { EXPECT_EQ(a.xu, 11000); }},
        {"a mission not done",
         -23,
         Wire().b(1).b(1),
         {checked(-23, [](DataInputStream& in) { in.skipBytes(in.available()); }),
          says("Nhiệm vụ chưa hoàn thành.")}},
        {"the own card",
         34,
         Wire().i(id),
         {exact(34, Wire().i(id).u("Vorq").i(11000).b(1).b(0).i(0).i(0).i(1000).i(0).u("0 cúp"))}},
        {"a sample player's card",
         34,
         Wire().i(2001),
         {checked(34,
                  [](DataInputStream& in) {
                      EXPECT_EQ(in.readInt(), 2001);
                      EXPECT_EQ(in.readUTF(), "Minh");
                      in.skipBytes(4 + 2 + 16);
                      in.readUTF();
                  })}},
        {"nobody's card", 34, Wire().i(99999), {exact(34, Wire().i(-1))}},
        {"the top-up rows",
         122,
         Wire().b(0),
         {exact(122, Wire()
                         .b(0)
                         .u("sms")
                         .u("Tin nhắn 15.000đ: 120 lượng")
                         .u("VK2 NAP")
                         .u("the")
                         .u("Thẻ cào điện thoại: 100 lượng mỗi thẻ")
                         .u("napthe:Viettel")
                         .u("code")
                         .u("Nhập mã quà tặng")
                         .u("napthe:giftcode")
                         .u("web")
                         .u("Nạp qua trang web")
                         .u("http://127.0.0.1:" + std::to_string(http) + "/napweb")
                         .u("webtin")
                         .u("Nạp trên web rồi thoát game")
                         .u("Trang nạp: http://127.0.0.1:" + std::to_string(http) +
                            "/napweb?game=4&username=@username"))}},
        {"the SMS row followed up",
         122,
         Wire().b(1).u("sms"),
         {exact(122,
                Wire().b(2).u("VK2 NAP").u("8100").u("Bạn có muốn gửi tin nhắn VK2 NAP tới 8100 không?"))}},
        {"a gift code",
         77,
         Wire().u("giftcode").u("vk2tanthu").u(""),
         {says("Bạn nhận được 5000 xu."), money(16000, 0)}},
        {"the gift code again",
         77,
         Wire().u("giftcode").u("VK2TANTHU").u(""),
         {says("Bạn đã dùng mã quà tặng này rồi.")}},
        {"a wrong gift code",
         77,
         Wire().u("giftcode").u("free money").u(""),
         {says("Mã quà tặng không đúng.")}},
        {"a phone card",
         77,
         Wire().u("Viettel").u("1234567890").u("123456789012"),
         {says("Nạp thẻ thành công: bạn nhận được 100 lượng."), money(16000, 100)}},
        {"the card again",
         77,
         Wire().u("Viettel").u("1234567890").u("123456789012"),
         {says("Thẻ này đã được nạp rồi.")}},
        {"a card that cannot be",
         77,
         Wire().u("Viettel").u("12").u("abc"),
         {says("Thẻ không hợp lệ. Hãy kiểm tra số seri và mã thẻ.")},
         [](const Account& a) { EXPECT_EQ(a.luong, 100); }},
    });
    if (HasFatalFailure()) return;
    // The web row's page answers.
    EXPECT_EQ(httpGet(http, "/napweb?game=4&username=Vorq"), "HTTP/1.0 200 OK");

    // A restart keeps the gifts, the claim and the codes used.
    restart();
    run({
        {"the gift code after a restart",
         77,
         Wire().u("giftcode").u("VK2TANTHU").u(""),
         {says("Bạn đã dùng mã quà tặng này rồi.")},
         [](const Account& a) {
             EXPECT_EQ(a.xu, 16000);
             EXPECT_EQ(a.luong, 100);
             EXPECT_EQ(a.world.clanXu, 1000);
             EXPECT_TRUE(a.world.missions.at(2).taken);
         }},
    });
}

// Each spin takes its stake and pays the prize drawn: coins, experience (with the character
// information), battle items (with the stock) or nothing.
TEST_F(GameServerRewardsTest, TheLuckyWheelTakesTheStakeAndPaysThePrize) {
    struct Prize {
        int type, id, n;
    };
    std::vector<Prize> prizes;
    int64_t xu = 100000;
    ASSERT_TRUE(game->accounts()
                    .change(id,
                            [xu](Account& a) -> std::optional<std::string> {
                                a.xu = xu;
                                return std::nullopt;
                            })
                    .done());
    int32_t exp = 0;
    for (int spin = 0; spin < 12; ++spin) {
        SCOPED_TRACE(spin);
        client->send(110, [](codec::DataOutputStream& o) { o.writeByte(0); });
        DataInputStream wheel(client->waitFor(110).payload);
        prizes.clear();
        for (int i = 0; i < 10; ++i) {
            const int type = wheel.readByte(), id = wheel.readByte(), n = wheel.readInt();
            prizes.push_back({type, id, n});
        }
        const int sector = wheel.readByte();
        ASSERT_TRUE(sector >= 0 && sector < 10);
        EXPECT_EQ(wheel.available(), 0);
        const Prize p = prizes[size_t(sector)];
        xu += -1000 + (p.type == 1 ? p.n : 0);
        DataInputStream wallet(client->next()->payload);
        EXPECT_EQ(wallet.readInt(), xu);
        if (p.type == 0) {
            EXPECT_EQ(client->next()->command, -70);
        } else if (p.type == 2) {
            exp += p.n;
            DataInputStream info(client->next()->payload);
            info.skipBytes(2 + 2 + 10);
            EXPECT_EQ(info.readInt(), exp);
        }
        EXPECT_EQ(account().xu, xu);
        EXPECT_EQ(account().world.exp, exp);
    }
    // The table holds each kind of prize.
    for (int type = 0; type < 4; ++type)
        EXPECT_TRUE(
            std::any_of(prizes.begin(), prizes.end(), [type](const Prize& p) { return p.type == type; }));
}

// No carrier confirms a phone card, so one account tops up with at most five cards in an hour and
// ten in a day; every card taken is kept, and a restart neither forgets one nor the count.
TEST_F(GameServerRewardsTest, PhoneCardsAreBoundedPerHourAndPerDayAndEachIsKept) {
    auto card = [](int n) { return Wire().u("Viettel").u(std::to_string(1'234'567'000 + n)).u("123456789012"); };
    int32_t luong = 100;
    auto taken = [&](int n) -> Step {
        luong += 100;
        return {"a card", 77, card(n), {says("Nạp thẻ thành công: bạn nhận được 100 lượng."), money(10000, luong)}};
    };
    for (int n = 0; n < 5; ++n) run(taken(n));
    run({"a sixth in the hour", 77, card(5), {says("Bạn đã nạp 5 thẻ trong một giờ, xin thử lại sau.")}});
    now += 3600;
    for (int n = 5; n < 10; ++n) run(taken(n));
    restart();
    run({
        {"an eleventh in the day", 77, card(10), {says("Bạn đã nạp 10 thẻ trong một ngày, xin thử lại vào ngày mai.")}},
        {"a card taken before", 77, card(0), {says("Thẻ này đã được nạp rồi.")}},
    });
    now += 24 * 3600;
    run(taken(10));
    EXPECT_EQ(account().luong, 100 + 11 * 100);
}

// The gift boxes after a battle: asked for (253), one opened and paid into the account, the rest
// shown when the player is done (254). Other box numbers, a second box, a box again and boxes
// with no battle fought to its result (none, or one left) are refused; the round is kept over a restart; the next battle brings a new one.
TEST_F(GameServerRewardsTest, GiftBoxesPayOneBoxPerBattleOnce) {
    // The twelve prizes as the boxes show them, with the record type the client draws each as:
    // coins and experience as text (0, 1), stones with their icon (2), battle items (3).
    struct Shown {
        int type, id;
        std::string info;
        bool operator<(const Shown& o) const {
            return std::tie(type, id, info) < std::tie(o.type, o.id, o.info);
        }
    };
    const std::multiset<Shown> table{{0, 0, "500 xu"},  {2, 1, "2 Đá xanh"},     {0, 0, "1000 xu"},
                                     {2, 2, "1 Đá đỏ"}, {2, 3, "1 Bùa may mắn"}, {0, 0, "200 xu"},
                                     {1, 0, "50 XP"},   {3, 2, "1 Bắn x2"},      {2, 1, "5 Đá xanh"},
                                     {1, 0, "100 XP"},  {0, 0, "300 xu"},        {3, 5, "2 Ngưng gió"}};
    // A new account holds one of item 2 and none of item 5.
    const std::map<int, int32_t> kStarterItems{{2, 1}, {5, 0}};
    std::map<int, int32_t> itemsWon;
    auto ask = [&](int box) { client->send(-17, [box](codec::DataOutputStream& o) { o.writeByte(box); }); };
    auto refused = [&](int box, const std::string& why) {
        SCOPED_TRACE(box);
        ask(box);
        const auto f = client->next();
        ASSERT_TRUE(f);
        EXPECT_EQ(f->command, 45);
        EXPECT_EQ(f->payload, Wire().u(why).bytes);
    };
    const Wire started = Wire().b(-1).b(30).u("Chọn một hộp quà để nhận thưởng.");
    const int kAfterBattle = 253, kDone = 254;

    refused(kAfterBattle, "Bạn chưa có hộp quà nào.");
    refused(3, "Bạn chưa có hộp quà nào để mở.");
    refused(kDone, "Bạn chưa có hộp quà nào.");
    // A battle left pays as lost, but brings no boxes.
    game->accounts().addBattle(id, 0, -1, 0, false);
    refused(kAfterBattle, "Bạn chưa có hộp quà nào.");

    // Opens `box` after a battle and checks that its prize, as the box shows it, was paid.
    auto openAndCheck = [&](int box) -> Shown {
        const Account before = account();
        ask(box);
        const auto f = client->next();
        EXPECT_EQ(f->command, -17);
        DataInputStream in(f->payload);
        EXPECT_EQ(in.readByte(), 0);
        EXPECT_EQ(in.readByte(), box);
        Shown shown{in.readByte(), in.readByte(), in.readUTF()};
        EXPECT_EQ(in.available(), 0);
        EXPECT_EQ(table.count(shown), 1u) << shown.info;
        const int n = std::stoi(shown.info);
        const Account after = account();
        const auto next = client->next();
        switch (shown.type) {
            case 0:
                EXPECT_EQ(after.xu, before.xu + n);
                EXPECT_EQ(next->payload, money(int32_t(after.xu), int32_t(after.luong)).bytes);
                break;
            case 1:
                EXPECT_EQ(after.world.exp, before.world.exp + n);
                EXPECT_EQ(next->command, 99);
                break;
            case 2:
                EXPECT_EQ(after.world.material(int8_t(shown.id)),
                          before.world.material(int8_t(shown.id)) + n);
                EXPECT_EQ(next->command, 101);  // the bag, then its materials
                EXPECT_EQ(client->next()->command, 125);
                break;
            default: {
                // The stock message: the two limits, then every kind's count.
                EXPECT_EQ(next->command, -70);
                DataInputStream stock(next->payload);
                stock.skipBytes(8 + 1 + 4 * shown.id);
                itemsWon[shown.id] += n;
                EXPECT_EQ(stock.readInt(), kStarterItems.at(shown.id) + itemsWon[shown.id]);
            }
        }
        if (shown.type != 0) {
            EXPECT_EQ(after.xu, before.xu);
        }
        return shown;
    };

    game->accounts().addBattle(id, 0, 1, 0, true);
    run({{"the boxes after a battle", -17, Wire().b(kAfterBattle), {exact(-17, started)}},
         {"box 40", -17, Wire().b(40), {says("Hộp quà không tồn tại.")}}});
    const Shown first = openAndCheck(7);
    refused(7, "Bạn đã mở hộp quà này rồi.");
    refused(8, "Bạn đã nhận quà của trận này rồi.");

    // A restart keeps the round: the box stays opened, no other one opens.
    const Account paid = account();
    restart();
    refused(7, "Bạn đã mở hộp quà này rồi.");
    refused(8, "Bạn đã nhận quà của trận này rồi.");
    EXPECT_EQ(account().xu, paid.xu);

    // Done: the other eleven shown, the opened one kept as it is; then nothing more opens.
    ask(kDone);
    {
        const auto f = client->next();
        ASSERT_EQ(f->command, -17);
        DataInputStream in(f->payload);
        EXPECT_EQ(in.readByte(), -2);
        std::multiset<Shown> all{first};
        for (int box = 0; box < 12; ++box) {
            const int type = in.readByte();
            if (box == 7) {
                EXPECT_EQ(type, -1);
                continue;
            }
            ASSERT_NE(type, -1) << box;
            all.insert({type, in.readByte(), in.readUTF()});
        }
        EXPECT_EQ(in.available(), 0);
        EXPECT_EQ(all.size(), table.size());
        for (const Shown& p : table) EXPECT_EQ(all.count(p), table.count(p)) << p.info;
    }
    refused(2, "Bạn chưa có hộp quà nào để mở.");
    refused(kAfterBattle, "Bạn đã nhận quà của trận này rồi.");

    // The next battle brings boxes of its own, laid out anew.
    game->accounts().addBattle(id, 0, -1, 0, true);
    run({{"the boxes of the next battle", -17, Wire().b(kAfterBattle), {exact(-17, started)}}});
    openAndCheck(7);
}

}  // namespace
