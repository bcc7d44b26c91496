// The bag, crafting and shop requests on the local server (103, 104, 17, -18, -3, -12): the request
// bytes as the protocol gives them, the answers' bytes, the account after each, and a restart that
// keeps the bag.

#include <gtest/gtest.h>

#include "WorldFixture.h"

namespace {

using codec::DataInputStream;
using localserver::Account;
using namespace testing_client;

constexpr int64_t kDay = 24 * 3600;

// A piece as a purchase answers it (104 kind 0): key, class, type, id, name, its ten attribute
// bytes (the better piece adds 8 to its type's ability and 1 to the others), days, VIP, level.
Wire boughtPiece(int32_t key, int cls, int type, int16_t id, const std::string& name, int days) {
    Wire w;
    w.b(0).i(key).b(cls).b(type).s(id).u(name).b(10);
    for (int a = 0; a < 5; ++a) w.b(a == type ? 8 : 1).b(0);
    return w.b(days).b(0).b(0);
}

class GameServerBagTest : public WorldFixture {};

// The gun formula's list (-18 kind 1) as the bag stands: the red stones held (no blue ones),
// whether the plain gun is in the bag, and whether everything it needs is there.
Wire gunFormula(int redHeld, bool hasGun, bool enough) {
    Wire w;
    w.b(1).b(10).b(1);
    w.b(1).u("Súng bạc 1").b(1).b(0).b(0);
    w.b(2).b(1).u("Đá xanh").b(5).b(0).b(2).u("Đá đỏ").b(1).b(redHeld);
    w.b(0).u("Súng đồng 1").b(0).z(hasGun).z(enough);
    return w.b(2).u("+5 Sinh lực").u("+1 các chỉ số khác");
}

TEST_F(GameServerBagTest, ShopsSalesCombiningAndCraftingKeepTheBag) {
    run({
        {"the equipment shop",
         103,
         {},
         {checked(103,
                  [](DataInputStream& in) {
                      ASSERT_EQ(in.readShort(), 50);
                      // Entry 0: class 0's better gun, 2000 xu or 20 lượng, 30 days, level 1 (a
                      // new account's class).
                      EXPECT_EQ(in.readByte(), 0);
                      EXPECT_EQ(in.readByte(), 0);
                      EXPECT_EQ(in.readShort(), 1);
                      EXPECT_EQ(in.readUTF(), "Súng bạc 1");
                      EXPECT_EQ(in.readInt(), 2000);
                      EXPECT_EQ(in.readInt(), 20);
                      EXPECT_EQ(in.readByte(), 30);
                      EXPECT_EQ(in.readByte(), 1);
                      // Level 1 in every slot of class 0, level 10 in the other classes.
                      for (int i = 1; i < 50; ++i) {
                          in.skipBytes(4);
                          in.readUTF();
                          in.skipBytes(9);
                          EXPECT_EQ(in.readByte(), i < 5 ? 1 : 10) << i;
                      }
                  })}},
        {"two guns of class 5 bought by the list's index, in xu",
         104,
         Wire().b(0).s(25).b(0).i(2),
         {exact(104, boughtPiece(key(16), 5, 0, 501, "Súng bạc 6", 30)),
          exact(104, boughtPiece(key(17), 5, 0, 501, "Súng bạc 6", 30)), money(6000, 100),
          says("Đã mua 2 Súng bạc 6 với giá 4000 xu.")},
         [](const Account& a) {
             ASSERT_TRUE(a.world.piece(key(17)));
             EXPECT_EQ(a.world.piece(key(17))->expiry, kNow + 30 * kDay);
         }},
        {"a hat in lượng",
         104,
         Wire().b(0).s(1).b(1).i(1),
         {exact(104, boughtPiece(key(18), 0, 1, 11, "Mũ bạc 1", 30)), money(6000, 75),
          says("Đã mua 1 Mũ bạc 1 với giá 25 lượng.")}},
        {"an index outside the list", 104, Wire().b(0).s(50).b(0).i(1), {says("Món đồ không tồn tại.")}},
        {"fifty-one at once",
         104,
         Wire().b(0).s(0).b(0).i(51),
         {says("Mỗi lần chỉ mua được từ 1 đến 50 món.")}},
        {"too dear in lượng",
         104,
         Wire().b(0).s(4).b(1).i(2),
         {says("Bạn không đủ lượng.")},
         [](const Account& a) {
             EXPECT_EQ(a.luong, 75);
             EXPECT_EQ(a.world.pieces.size(), 18u);
         }},
        {"a sale asked",
         104,
         Wire().b(1).b(2).i(key(16)).i(key(17)),
         {exact(104, Wire().b(1).u("Bạn có muốn bán 2 món đồ với giá 2000 xu không?"))},
         [](const Account& a) { EXPECT_EQ(a.world.pieces.size(), 18u); }},
        {"the sale made",
         104,
         Wire().b(2),
         {exact(27, Wire().b(2).b(0).i(key(16)).b(1).b(0).i(key(17)).b(1)), money(8000, 75),
          says("Đã bán 2 món đồ, nhận 2000 xu.")},
         [](const Account& a) { EXPECT_FALSE(a.world.piece(key(16))); }},
        {"a worn piece is not sold",
         104,
         Wire().b(1).b(1).i(key(1)),
         {says("Không bán được món đồ đang mặc.")}},
        {"a piece not owned is not sold",
         104,
         Wire().b(1).b(1).i(key(16)),
         {says("Món đồ không còn trong rương.")}},
        {"a yes with no sale asked: the bag and every class's outfit",
         104,
         Wire().b(2),
         {bag(16), materials({{1, 10}, {2, 1}, {10, 1}}),
          checked(104,
                  [](DataInputStream& in) {
                      EXPECT_EQ(in.readByte(), 2);
                      EXPECT_EQ(in.readShort(), 0);  // class 0's gun
                      in.skipBytes(49 * 2);
                  })}},
        {"a combination asked",
         17,
         Wire().b(0).b(1).i(1).b(10).i(10),
         {exact(17, Wire().b(0).u("Bạn có muốn ghép 10 Đá xanh thành 2 Đá đỏ không?"))}},
        {"the combination made",
         17,
         Wire().b(1),
         {exact(27,
                Wire().b(2).b(0).i(1).b(10).b(3).b(2).b(2).u("Đá đỏ").u("Nguyên liệu ghép trang bị hiếm.")),
          says("Ghép thành công: bạn nhận được 2 Đá đỏ.")},
         [](const Account& a) {
             EXPECT_EQ(a.world.material(1), 0);
             EXPECT_EQ(a.world.material(2), 3);
         }},
        {"too few stones",
         17,
         Wire().b(0).b(1).i(2).b(3).i(3),
         {says("Không ghép được. Hãy chọn 5, 10, 15... viên đá cùng loại.")}},
        {"a yes with no combination asked", 17, Wire().b(1), {says("Hãy chọn đá cần ghép.")}},
        {"the gun formula, not yet possible",
         -18,
         Wire().b(10).b(1),
         {exact(-18, gunFormula(3, true, false))}},
        {"making it without the stones",
         -18,
         Wire().b(10).b(2).b(0),
         {exact(-18, Wire().b(0).u("Bạn chưa đủ nguyên liệu để chế đồ."))},
         [](const Account& a) {
             EXPECT_EQ(a.world.material(2), 3);
             EXPECT_TRUE(a.world.piece(key(1)));
         }},
        {"five blue stones bought in xu",
         -3,
         Wire().b(1).b(0).b(1).b(5).i(5),
         {money(8000 - 2500, 75), bag(16), materials({{1, 5}, {2, 3}, {10, 1}}),
          says("Đã mua 5 Đá xanh với giá 2500 xu.")}},
        // The formula comes again with the counts left, no longer finished, and a text names what
        // was made.
        {"the gun made: the plain one and the stones used up",
         -18,
         Wire().b(10).b(2).b(0),
         {exact(27, Wire().b(3).b(0).i(key(1)).b(1).b(0).i(1).b(5).b(0).i(2).b(1)),
          exact(104, boughtPiece(key(19), 0, 0, 1, "Súng bạc 1", -1)),
          exact(-18, gunFormula(2, false, false)), says("Chế đồ thành công: bạn nhận được Súng bạc 1.")},
         [](const Account& a) {
             EXPECT_FALSE(a.world.piece(key(1)));
             EXPECT_EQ(a.world.worn[0][0], -1);
             EXPECT_EQ(a.world.material(2), 2);
             EXPECT_EQ(a.world.piece(key(19))->expiry, -1);
         }},
        {"no formula for a stone",
         -18,
         Wire().b(1).b(1),
         {exact(-18, Wire().b(0).u("Chưa có công thức cho món này."))}},
        {"the misc shop",
         -3,
         Wire().b(0).b(-1).b(-1).b(-1).i(-1),
         {checked(-3,
                  [](DataInputStream& in) {
                      EXPECT_EQ(in.readByte(), 1);
                      EXPECT_EQ(in.readUTF(), "Đá xanh");
                      in.readUTF();
                      EXPECT_EQ(in.readInt(), 500);
                      EXPECT_EQ(in.readInt(), 5);
                      EXPECT_EQ(in.readByte(), 0);
                      EXPECT_EQ(in.readByte(), 0);  // the quantity is asked
                      int goods = 1;
                      for (; in.available() > 0; ++goods) {
                          in.readByte();
                          in.readUTF();
                          in.readUTF();
                          in.skipBytes(10);
                      }
                      EXPECT_EQ(goods, 9);
                  })}},
        {"a good not sold for xu",
         -3,
         Wire().b(1).b(0).b(4).b(1).i(1),
         {says("Món hàng này không bán bằng xu.")}},
        {"no quantity", -3, Wire().b(1).b(0).b(1).b(0).i(0), {says("Số lượng không hợp lệ.")}},
        {"more than the purse",
         -3,
         Wire().b(1).b(1).b(2).b(127).i(1000),
         {says("Bạn không đủ lượng.")},
         [](const Account& a) {
             EXPECT_EQ(a.luong, 75);
             EXPECT_EQ(a.world.material(2), 2);
         }},
    });
    if (HasFatalFailure()) return;

    // A restart keeps the bag as it was left.
    restart();
    const Account a = account();
    EXPECT_EQ(a.xu, 5500);
    EXPECT_EQ(a.luong, 75);
    EXPECT_EQ(a.world.pieces.size(), 15u + 1 + 1 - 1);  // the hat and the gun made, less the plain gun
    EXPECT_EQ(a.world.material(1), 0);
    EXPECT_EQ(a.world.material(2), 2);
    EXPECT_EQ(a.world.material(10), 1);
}

// One limit for a purchase of pieces on both ends: the client offers at most 100 and at most the
// limit of the stock message (-70) that every login brings; the server takes exactly that many.
TEST_F(GameServerBagTest, TheEquipmentShopTakesAsManyPiecesAsTheLoginsStockMessageAllows) {
    client = std::make_unique<ScriptedClient>(game->server().port());
    client->sendLogin(kName, std::string("pw-") + kName);
    client->waitFor(3);
    DataInputStream stock(client->waitFor(-70).payload);
    stock.readInt();  // most of one item held
    const int32_t most = std::min(100, stock.readInt());
    ASSERT_GT(most, 1);
    client->waitFor(-7);
    ASSERT_TRUE(game->accounts()
                    .change(id,
                            [](Account& a) -> std::optional<std::string> {
                                a.xu = 1'000'000;
                                return std::nullopt;
                            })
                    .done());
    const std::string limit = "Mỗi lần chỉ mua được từ 1 đến " + std::to_string(most) + " món.";
    run({{"one more than the limit", 104, Wire().b(0).s(1).b(0).i(most + 1), {says(limit)}}});
    // The limit itself: as many pieces, then the money, then the purchase's text.
    run({{"the limit", 104, Wire().b(0).s(1).b(0).i(most), {}}});
    for (int32_t n = 0; n < most; ++n) ASSERT_EQ(client->next()->command, 104) << n;
    EXPECT_EQ(client->next()->payload, money(1'000'000 - 2500 * most, 100).bytes);
    EXPECT_EQ(client->waitFor(45).payload, Wire()
                                               .u("Đã mua " + std::to_string(most) + " Mũ bạc 1 với giá " +
                                                  std::to_string(2500 * most) + " xu.")
                                               .bytes);
    EXPECT_EQ(account().world.pieces.size(), size_t(15 + most));
}

// The clan shop is paid by the member, for his clan, in the currency he chooses.
TEST_F(GameServerBagTest, ClanGoodsAreBoughtForTheClan) {
    run({
        {"the clan shop",
         -12,
         Wire().b(0).b(-1).b(-1),
         {exact(-12, Wire()
                         .b(3)
                         .b(1)
                         .u("Cờ đội")
                         .i(20000)
                         .i(100)
                         .b(24)
                         .b(1)
                         .b(2)
                         .u("Khiên đội")
                         .i(50000)
                         .i(250)
                         .b(48)
                         .b(3)
                         .b(3)
                         .u("Nhà kho đội")
                         .i(80000)
                         .i(400)
                         .b(72)
                         .b(5))}},
        {"a flag in lượng",
         -12,
         Wire().b(1).b(1).b(1),
         {says("Đã mua Cờ đội cho đội với giá 100 lượng."), money(10000, 0)},
         [](const Account& a) {
             ASSERT_EQ(a.world.clanPurchases.size(), 1u);
             EXPECT_EQ(a.world.clanPurchases[0].until, kNow + 24 * 3600);
         }},
        {"a shield, too dear",
         -12,
         Wire().b(1).b(0).b(2),
         {says("Bạn không đủ xu.")},
         [](const Account& a) { EXPECT_EQ(a.xu, 10000); }},
        {"a good that is not there", -12, Wire().b(1).b(0).b(9), {says("Món hàng không tồn tại.")}},
    });
}

}  // namespace
