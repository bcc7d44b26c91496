// The character and outfit requests on the local server (99, 69, 74, 98, 102, -2, -25): the
// request bytes as the protocol gives them, the answers' bytes, the account after each, and a
// restart that keeps it all.

#include <gtest/gtest.h>

#include <array>

#include "WorldFixture.h"

namespace {

using codec::DataInputStream;
using localserver::Account;
using namespace testing_client;

using Abilities = std::array<int64_t, 5>;

// The character information (99) as the client reads it: level and percent, free points, the five
// abilities, experience, next level's experience, cups, then points and abilities again in 64 bits
// (and as ints) and the stat multiplier.
Wire info(int level, int64_t points, const Abilities& a, int32_t exp = 0) {
    Wire w;
    w.b(level).b(exp % 1000 / 10).s(int32_t(points));
    for (int64_t v : a) w.s(int32_t(v));
    w.i(exp).i(level * 1000).i(0).l(points);
    for (int64_t v : a) w.i(int32_t(v));
    for (int64_t v : a) w.l(v);
    return w.l(1);
}

// Ability points (98): the five amounts as shorts, ints and longs.
Wire points(const Abilities& p) {
    Wire w;
    for (int64_t v : p) w.s(int32_t(std::clamp<int64_t>(v, 0, 32767)));
    for (int64_t v : p) w.i(int32_t(std::clamp<int64_t>(v, 0, INT32_MAX)));
    for (int64_t v : p) w.l(v);
    return w;
}

Wire keys(std::array<int32_t, 5> k) {
    Wire w;
    for (int32_t v : k) w.i(v);
    return w;
}

class GameServerCharacterTest : public WorldFixture {};

TEST_F(GameServerCharacterTest, ClassesPointsAndOutfitsAreKept) {
    const Abilities start{10, 20, 15, 5, 8};
    const Abilities spent{11, 20, 15, 5, 10};
    run({
        {"character information", 99, {}, {exact(99, info(1, 5, start))}},
        {"a class not owned is not chosen",
         69,
         Wire().b(5),
         {says("Bạn chưa có nhân vật này.")},
         [](const Account& a) { EXPECT_EQ(a.gun, 0); }},
        {"class 5 bought with lượng",
         74,
         Wire().b(2).b(1),
         {exact(74, Wire().b(2)), money(10000, 100 - 45), bag(20), anyMaterials()},
         [](const Account& a) {
             EXPECT_TRUE(a.world.owns(5));
             EXPECT_EQ(a.luong, 55);
             EXPECT_EQ(a.world.worn[5][0], key(16));  // its starter outfit, worn
         }},
        {"a class owned is not bought again",
         74,
         Wire().b(2).b(1),
         {says("Bạn đã có nhân vật này.")},
         [](const Account& a) { EXPECT_EQ(a.luong, 55); }},
        {"a class too dear",
         74,
         Wire().b(6).b(1),
         {says("Bạn không đủ lượng để mua nhân vật này.")},
         [](const Account& a) {
             EXPECT_FALSE(a.world.owns(9));
             EXPECT_EQ(a.luong, 55);
         }},
        {"no such currency", 74, Wire().b(3).b(2), {says("Loại tiền không hợp lệ.")}},
        {"no such class",
         74,
         Wire().b(7).b(0),
         {says("Nhân vật không tồn tại.")},
         [](const Account& a) { EXPECT_EQ(a.xu, 10000); }},
        {"class 5 chosen",
         69,
         Wire().b(5),
         {exact(69, Wire().i(id).b(5)), exact(-7, keys({key(16), key(17), key(18), key(19), key(20)}))},
         [](const Account& a) { EXPECT_EQ(a.gun, 5); }},
        {"points spent", 98, points({1, 0, 0, 0, 2}), {exact(99, info(1, 2, spent))}},
        {"more points than are free",
         98,
         points({3, 0, 0, 0, 0}),
         {says("Bạn không đủ điểm để cộng."), exact(99, info(1, 2, spent))}},
        {"a negative amount",
         98,
         points({-1, 0, 0, 0, 1}),
         {says("Bạn không đủ điểm để cộng."), exact(99, info(1, 2, spent))}},
        {"an outfit left as it is", 102, keys({-1, -1, -1, -1, -1}), {exact(102, Wire().b(1))}},
        {"another class's piece",
         102,
         keys({key(1), -1, -1, -1, -1}),
         {exact(102, Wire().b(0))},
         [](const Account& a) { EXPECT_EQ(a.world.worn[5][0], key(16)); }},
        {"a piece in another slot", 102, keys({key(17), -1, -1, -1, -1}), {exact(102, Wire().b(0))}},
        {"a piece not owned", 102, keys({-1, -1, 77, -1, -1}), {exact(102, Wire().b(0))}},
        {"four keys", 102, Wire().i(-1).i(-1).i(-1).i(-1), {exact(102, Wire().b(0))}},
        {"the outfit worn again",
         102,
         keys({key(16), key(17), key(18), key(19), key(20)}),
         {exact(102, Wire().b(1))}},
        {"a VIP piece that is not one",
         -2,
         Wire().b(1).i(key(16)),
         {says("Món này không phải trang bị VIP của nhân vật.")},
         [](const Account& a) { EXPECT_EQ(a.world.vipKey[5], -1); }},
        {"the VIP piece off", -2, Wire().b(0).i(-1), {exact(-2, Wire().b(0))}},
        {"a permanent piece is not extended",
         -25,
         Wire().b(0).i(key(16)),
         {says("Món này dùng vĩnh viễn, không cần gia hạn.")}},
    });
    if (HasFatalFailure()) return;

    // After a restart the login answer shows class 5 in use and owned, the balances as left.
    DataInputStream login(restart().payload);
    EXPECT_EQ(login.readInt(), id);
    EXPECT_EQ(login.readInt(), 10000);
    EXPECT_EQ(login.readInt(), 55);
    EXPECT_EQ(login.readByte(), 5);
    login.skipBytes(2 + 1 + 10 * (1 + 5 * 2) + 36 * 9);
    for (int c = 3; c < 10; ++c) {
        EXPECT_EQ(login.readByte(), c == 5 ? 1 : 0) << c;
        login.skipBytes(4);
    }
    run({{"character information after a restart", 99, {}, {exact(99, info(1, 2, spent))}}});
}

// A rented piece's extension: the price asked, then paid, the days counted from its expiry.
// A VIP set's wings (a VIP piece of type 4, id 1000 + set) taken off and put on again: the answer
// to "on" is the worn outfit with the wings in slot 4, where the set is read from.
TEST_F(GameServerCharacterTest, VipWingsGoOffAndOnInTheirOwnSlot) {
    int32_t wings = -1;
    game->accounts().change(id, [&](Account& a) -> std::optional<std::string> {
        wings = a.world.addPiece(0, 4, 1002, localserver::PlayerWorld::kPermanent)->key;
        a.world.pieces.back().vip = true;
        a.world.vipKey[0] = wings;
        return std::nullopt;
    });
    run({
        {"the wings off",
         -2,
         Wire().b(0).i(wings),
         {exact(-2, Wire().b(0))},
         [](const Account& a) { EXPECT_EQ(a.world.vipKey[0], -1); }},
        {"the wings on",
         -2,
         Wire().b(1).i(wings),
         {exact(-2, Wire().b(1).s(0).s(10).s(20).s(30).s(1002))},
         [wings](const Account& a) { EXPECT_EQ(a.world.vipKey[0], wings); }},
        {"a piece that is no VIP piece",
         -2,
         Wire().b(1).i(1),
         {says("Món này không phải trang bị VIP của nhân vật.")},
         [wings](const Account& a) { EXPECT_EQ(a.world.vipKey[0], wings); }},
    });
    EXPECT_EQ(restart().command, 3);
    EXPECT_EQ(account().world.vipKey[0], wings) << "kept across a restart";
}

TEST_F(GameServerCharacterTest, ARentedPieceIsExtended) {
    const int64_t day = 24 * 3600;
    client->send(104, [](codec::DataOutputStream& o) {
        o.writeByte(0);
        o.writeShort(1);  // the shop's second entry: the better hat of class 0, 2500 xu
        o.writeByte(0);
        o.writeInt(1);
    });
    client->waitFor(105);
    client->waitFor(45);  // the purchase's confirmation
    now += 31 * day;      // a day past its expiry
    run({
        {"the price asked",
         -25,
         Wire().b(0).i(key(16)),
         {exact(-25, Wire().i(key(16)).u("Gia hạn Mũ bạc 1 thêm 30 ngày với giá 2500 xu?"))}},
        {"the extension paid",
         -25,
         Wire().b(1).i(key(16)),
         {exact(
              27,
              Wire().b(1).b(2).i(key(16)).b(10).b(1).b(0).b(8).b(0).b(1).b(0).b(1).b(0).b(1).b(0).b(0).b(30)),
          money(10000 - 2500 - 2500, 100),
          says("Đã gia hạn Mũ bạc 1 thêm 30 ngày với giá 2500 xu. Còn 30 ngày.")},
         [&](const Account& a) { EXPECT_EQ(a.world.piece(key(16))->expiry, now + 30 * day); }},
        {"a piece not in the bag",
         -25,
         Wire().b(1).i(99),
         {says("Món đồ không còn trong rương.")},
         [](const Account& a) { EXPECT_EQ(a.xu, 5000); }},
    });
}

}  // namespace
