// The answers around battles over loopback, as a new account meets them: every request gets its
// answer, laid out as the client reads it (each decoder below walks the whole payload the way the
// client's handler does and checks a few fields), and purchases are paid for.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "GameServer.h"
#include "PlayerWorld.h"
#include "SampleData.h"
#include "gdx/Pixmap.h"
#include "support/QuietServer.h"
#include "support/ScriptedClient.h"

namespace {

using codec::DataInputStream;
using codec::DataOutputStream;
using localserver::GameServer;
using localserver::PlayerWorld;
using testing_client::ScriptedClient;

// Consumes the five shorts, ten bytes, that both clan member decoders find inside a row. The
// values are not checked; reading them keeps the texts that follow in step.
void outfit(DataInputStream& in) {
    for (int t = 0; t < 5; ++t) in.readShort();
}

// One exchange for SampleDataTest::run: the code to send with the function that writes its
// payload, then the code to wait for with the decoder of what arrives. An empty payload function
// goes with a request that has nothing to write, or with request 0, which sends nothing.
struct Case {
    const char* what;
    int8_t request;
    std::function<void(DataOutputStream&)> payload;
    int8_t answer;
    std::function<void(DataInputStream&)> check;  // reads the whole payload
};

// Gives each test its own server and one logged-in client. The cases of a test share that account,
// so a purchase in one case changes the balances and stocks the later cases expect.
class SampleDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        game = testing_client::startQuietServer();
        // The quiet server is configured with port 0, which lets the system pick a free one, so
        // the real port has to be asked of the running server.
        client = std::make_unique<ScriptedClient>(game->server().port());
        client->registerAndLogIn("Vorq");
        client->waitFor(-7);  // the last of what a login shows
    }
    // The client goes first, so its connection is closed while the server it talks to still
    // exists.
    void TearDown() override {
        client.reset();
        game.reset();
    }

    // Request 0 marks an answer that follows the previous case's.
    void run(const Case& c) {
        SCOPED_TRACE(c.what);
        // One request may bring several answers. The inventory case sends 104 and reads 101, then
        // the two cases after it send nothing and read the 125 and 104 that follow.
        if (c.request != 0) client->send(c.request, c.payload);
        DataInputStream in(client->waitFor(c.answer).payload);
        c.check(in);
        // A decoder that stops early leaves bytes behind and fails here, so a field added to an
        // answer is noticed even when every value checked before it still matches.
        EXPECT_EQ(in.available(), 0);
    }

    std::unique_ptr<GameServer> game;
    std::unique_ptr<ScriptedClient> client;
};

// The order of the table matters: the sale names the key given to the piece bought just before it,
// and the pushed answers must come right after the inventory request.
TEST_F(SampleDataTest, PlayerDataAndEquipment) {
    const Case cases[] = {
        {"character info with the 64-bit block",
         99,
         {},
         99,
         [](DataInputStream& in) {
             EXPECT_EQ(in.readUnsignedByte(), 1);
             in.readByte();
             in.readShort();
             for (int i = 0; i < 5; ++i) in.readShort();
             in.readInt();
             EXPECT_EQ(in.readInt(), 1000);  // next level's experience
             in.readInt();
             // The length of the tail is checked before it is skipped, because the skip takes
             // whatever is left and would satisfy the check in run at any length. The tail is 76
             // bytes.
             EXPECT_EQ(in.available(), 8 + 20 + 40 + 8);
             in.skipBytes(in.available());
         }},
        {"inventory", 104, [](DataOutputStream& o) { o.writeByte(2); }, 101,
         [](DataInputStream& in) {
             // The starter outfits of the three free classes.
             const int n = in.readUnsignedByte();
             EXPECT_EQ(n, 15);
             for (int i = 0; i < n; ++i) {
                 EXPECT_EQ(in.readInt(), PlayerWorld::kFirstKey + i);
                 EXPECT_EQ(in.readByte(), i / 5);
                 EXPECT_EQ(in.readByte(), i % 5);
                 // The position gives the class as i / 5 and the type as i % 5. For i = 7 that is
                 // class 1, type 2 and id 1 * 100 + 2 * 10 = 120.
                 EXPECT_EQ(in.readShort(), i / 5 * 100 + i % 5 * 10);
                 in.readUTF();
                 // The inner read takes a length byte and the skip then passes over that many
                 // bytes, so the block may have any length the byte can state.
                 in.skipBytes(in.readByte());
                 EXPECT_EQ(in.readByte(), -1);  // permanent
                 in.skipBytes(3);
             }
             // After the pieces come five more keys, equal to those of the first five pieces,
             // which are the set of class 0.
             for (int t = 0; t < 5; ++t) EXPECT_EQ(in.readInt(), PlayerWorld::kFirstKey + t);
         }},
        {"materials",
         0,
         {},
         125,
         [](DataInputStream& in) {
             EXPECT_EQ(in.readByte(), 0);
             const int n = in.readByte();
             EXPECT_EQ(n, 3);
             for (int i = 0; i < n; ++i) {
                 in.readByte();
                 EXPECT_GT(in.readInt(), 0);
                 in.readUTF();
                 in.readUTF();
             }
         }},
        {"all equipment ids",
         0,
         {},
         104,
         [](DataInputStream& in) {
             EXPECT_EQ(in.readByte(), 2);
             // These 100 bytes have room for ten groups of five shorts. Their values are not
             // looked at, but run still fails if the block is longer.
             in.skipBytes(10 * 5 * 2);
         }},
        {"a piece bought", 104,
         [](DataOutputStream& o) {
             o.writeByte(0);
             o.writeShort(7);  // the list's entry of class 1, type 2
             o.writeByte(0);
             o.writeInt(1);
         },
         104,
         [](DataInputStream& in) {
             EXPECT_EQ(in.readByte(), 0);
             in.readInt();
             EXPECT_EQ(in.readByte(), 1);
             EXPECT_EQ(in.readByte(), 2);
             // The starter piece of class 1, type 2 has id 120 by the inventory's formula, so the
             // piece bought is the next id of the same class and type.
             EXPECT_EQ(in.readShort(), 121);
             EXPECT_FALSE(in.readUTF().empty());
             in.skipBytes(in.readByte());
             in.skipBytes(3);
         }},
        {"sale asked", 104,
         [](DataOutputStream& o) {
             o.writeByte(1);
             o.writeByte(1);
             // The inventory held keys kFirstKey to kFirstKey + 14, so the piece just bought has
             // kFirstKey + 15. Another piece gained earlier in this table would shift the number.
             o.writeInt(PlayerWorld::kFirstKey + 15);
         },
         104,
         [](DataInputStream& in) {
             EXPECT_EQ(in.readByte(), 1);
             EXPECT_FALSE(in.readUTF().empty());
         }},
        {"piece sold", 104, [](DataOutputStream& o) { o.writeByte(2); }, 27,
         [](DataInputStream& in) {
             EXPECT_EQ(in.readByte(), 1);
             EXPECT_EQ(in.readByte(), 0);
             // The confirming request carried just the byte 2, so the server has to take the key
             // from the sale asked before it.
             EXPECT_EQ(in.readInt(), PlayerWorld::kFirstKey + 15);
             EXPECT_EQ(in.readByte(), 1);
         }},
        {"outfit saved", 102,
         [](DataOutputStream& o) {
             // These are the five class 0 keys the inventory listed. The refused case below sends
             // a single int, 4 bytes in place of 20, and expects 0.
             for (int i = 0; i < 5; ++i) o.writeInt(PlayerWorld::kFirstKey + i);
         },
         102, [](DataInputStream& in) { EXPECT_EQ(in.readByte(), 1); }},
        {"outfit refused", 102, [](DataOutputStream& o) { o.writeInt(1); }, 102,
         [](DataInputStream& in) { EXPECT_EQ(in.readByte(), 0); }},
        {"gift-box icon", 126,
         [](DataOutputStream& o) {
             o.writeByte(3);
             o.writeByte(200);
             o.writeByte(7);
         },
         126,
         [](DataInputStream& in) {
             EXPECT_EQ(in.readByte(), 3);
             // 200 does not fit a signed byte and would read as -56, hence the unsigned read.
             EXPECT_EQ(in.readUnsignedByte(), 200);
             std::vector<uint8_t> png(size_t(in.readShort()));
             in.readFully(png);
             // Decoding shows that the length and the bytes make a real PNG, which a plain skip
             // would not.
             EXPECT_EQ(gdx::Pixmap::decodePng(png).getWidth(), 16);
             // The third byte of the request comes back after the picture.
             EXPECT_EQ(in.readByte(), 7);
         }},
        {"clan icon", 115, [](DataOutputStream& o) { o.writeShort(2); }, 115,
         [](DataInputStream& in) {
             EXPECT_EQ(in.readShort(), 2);
             in.skipBytes(in.readShort());
         }},
    };
    for (const Case& c : cases) run(c);
}

// One material, one icon: the bag (0), the special shop (1), the gift boxes (3) and the formulas
// (4) ask for it under their own kinds and get the same picture; the two stones differ, "Đá đỏ"
// red and "Đá xanh" not.
TEST_F(SampleDataTest, AMaterialHasOneIconWhicheverScreenAsksForIt) {
    // Asks for one icon and returns its PNG bytes, after checking that the answer repeats the kind
    // and the id. Whatever follows the picture is left unread, since kind 3 has a further byte
    // there.
    auto iconOf = [&](int kind, int id) {
        client->send(126, [&](DataOutputStream& o) {
            o.writeByte(kind);
            o.writeByte(id);
            // Kinds 3 and 4 are sent with a third byte, kinds 0 and 1 without it.
            if (kind == 3 || kind == 4) o.writeByte(0);
        });
        DataInputStream in(client->waitFor(126).payload);
        EXPECT_EQ(in.readByte(), kind);
        EXPECT_EQ(in.readByte(), id);
        std::vector<uint8_t> png(size_t(in.readShort()));
        in.readFully(png);
        return png;
    };
    const auto redStone = iconOf(0, 2);
    // The encoded bytes are compared, not the pixels, so the kinds must share the very same PNG.
    for (int kind : {1, 3, 4}) EXPECT_EQ(iconOf(kind, 2), redStone) << "kind " << kind;
    // Without this, one picture given for every id would pass the comparisons above.
    EXPECT_NE(iconOf(3, 1), redStone);
    // The middle of the red stone is red.
    const gdx::Pixmap picture = gdx::Pixmap::decodePng(redStone);
    const uint32_t rgba = picture.getPixel(6, 9);
    // The pixel is packed with red in the top byte, then green, blue and alpha. For example
    // 0xC83214FF gives r = 200, g = 50, b = 20.
    const int r = int(rgba >> 24), g = int(rgba >> 16 & 0xFF), b = int(rgba >> 8 & 0xFF);
    // The comparison is strict, so a black or empty pixel fails as well: 0 is not greater than 2 *
    // 0.
    EXPECT_GT(r, 2 * g);
    EXPECT_GT(r, 2 * b);
}

// A clan of any size: its member list comes in pages that each fit a frame, every member once, and
// its member count in the ranking and on its page stays at the most the byte can carry.
TEST(SampleDataClanTest, AClanOfManyMembersIsListedInPagesAndCountedWithoutWrapping) {
    // 1,000 accounts: a frame would hold about as many rows of the whole list, a page byte reaches
    // 1,280 members at ten a page.
    std::vector<localserver::Account> accounts(1000);
    for (size_t i = 0; i < accounts.size(); ++i) {
        // Ids run from 5000 to 5999, which lets the loop below tell these accounts from the sample
        // players by id < 5000.
        accounts[i].id = int32_t(5000 + i);
        accounts[i].name = "member" + std::to_string(i);
        accounts[i].clanId = 1;
    }
    std::set<int32_t> listed;
    size_t sample = 0;
    // The 1,002 members fill pages 0 to 99 and leave two for page 100. The pages after that must
    // still open with the page byte and the text, but hold no rows.
    for (int page = 0; page < 127; ++page) {
        const auto bytes = localserver::SampleData::clanMembers(int8_t(page), 1, accounts);
        ASSERT_LE(bytes.size(), 0xFFFFu) << page;
        DataInputStream in(bytes);
        EXPECT_EQ(in.readByte(), page);
        in.readUTF();
        int rows = 0;
        for (; in.available() > 0; ++rows) {
            const int32_t id = in.readInt();
            // The insert reports false for an id already in the set, so a member repeated on the
            // same page or on another fails here.
            EXPECT_TRUE(listed.insert(id).second) << id;
            if (id < 5000) ++sample;
            in.readUTF();
            in.skipBytes(4 + 1 + 1 + 1 + 1);
            const int rank = in.readUnsignedByte();
            // Ranks go on across pages and stop at 255. Page 3 with rows = 2 gives 33; page 25
            // with rows = 4 gives 255, and every later row stays there.
            EXPECT_EQ(rank, std::min(page * 10 + rows + 1, 255));
            in.skipBytes(4);
            outfit(in);
            in.readUTF();
            in.readUTF();
        }
        EXPECT_LE(rows, 10);
    }
    // With no id repeated, a total of 1,002 means no member was dropped between pages.
    EXPECT_EQ(listed.size(), accounts.size() + sample);
    EXPECT_EQ(sample, 2u);  // the sample players of clan 1
    // One page below the range, the first page past the last member, and the greatest page a
    // signed byte can name.
    for (int8_t page : {int8_t(-1), int8_t(101), int8_t(127)}) {
        DataInputStream in(localserver::SampleData::clanMembers(page, 1, accounts));
        in.readByte();
        in.readUTF();
        EXPECT_EQ(in.available(), 0) << int(page);
    }
    // The ranking and the clan page: 255 members of at most 255, never a wrapped count.
    DataInputStream ranking(localserver::SampleData::topClans(0, accounts));
    ranking.readByte();
    ranking.readShort();
    ranking.readUTF();
    // The clan has 1,002 members. Written into a byte without a cap, that count would wrap to 1002
    // - 3 * 256 = 234.
    EXPECT_EQ(ranking.readUnsignedByte(), 255);
    EXPECT_EQ(ranking.readUnsignedByte(), 255);
    DataInputStream page(localserver::SampleData::clanInfo(1, accounts, 0));
    page.readShort();
    page.readUTF();
    EXPECT_EQ(page.readUnsignedByte(), 255);
    EXPECT_EQ(page.readUnsignedByte(), 255);
}

// The cases spend from one account, so each expected balance starts from the one before: 10,000
// coins, then 9,000 after the misc goods, then 8,100 after the battle items. Moving or adding a
// purchase changes the numbers after it.
TEST_F(SampleDataTest, ShopsArePaidFor) {
    const Case cases[] = {
        {"equipment shop",
         103,
         {},
         103,
         [](DataInputStream& in) {
             const int n = in.readShort();
             EXPECT_EQ(n, 50);
             for (int i = 0; i < n; ++i) {
                 in.skipBytes(4);
                 in.readUTF();
                 in.skipBytes(10);
             }
         }},
        {"misc shop", -3, [](DataOutputStream& o) { o.writeByte(0); }, -3,
         [](DataInputStream& in) {
             int goods = 0;
             // The goods have no count in front, so the rows run to the end of the payload and are
             // counted here.
             while (in.available() > 0) {
                 in.readByte();
                 in.readUTF();
                 in.readUTF();
                 in.skipBytes(10);
                 ++goods;
             }
             EXPECT_EQ(goods, 9);
         }},
        // Two of good 1 for coins: the balances, then the bag with the goods counted in.
        {"misc goods bought", -3,
         [](DataOutputStream& o) {
             o.writeByte(1);
             o.writeByte(0);
             o.writeByte(1);
             o.writeByte(2);
             o.writeInt(2);
         },
         105,
         [](DataInputStream& in) {
             EXPECT_EQ(in.readInt(), 10000 - 2 * 500);
             in.readInt();
         }},
        {"bag after the goods",
         0,
         {},
         125,
         [](DataInputStream& in) {
             EXPECT_EQ(in.readByte(), 0);
             EXPECT_EQ(in.readByte(), 3);
             EXPECT_EQ(in.readByte(), 1);
             // The account held 10 of this material before the purchase, and the two bought make
             // 12.
             EXPECT_EQ(in.readInt(), 10 + 2);
             in.readUTF();
             in.readUTF();
             // Just the first of the three materials is read field by field; the others are
             // skipped.
             in.skipBytes(in.available());
         }},
        {"clan shop", -12, [](DataOutputStream& o) { o.writeByte(0); }, -12,
         [](DataInputStream& in) {
             const int n = in.readByte();
             for (int i = 0; i < n; ++i) {
                 in.readByte();
                 in.readUTF();
                 in.skipBytes(10);
             }
         }},
        // Three of item 2 for coins (300 each): the new count, the balances, then every stock.
        {"battle items bought", 72,
         [](DataOutputStream& o) {
             o.writeByte(0);
             o.writeByte(2);
             o.writeByte(3);
             o.writeInt(3);
         },
         72,
         [](DataInputStream& in) {
             EXPECT_EQ(in.readByte(), 1);
             EXPECT_EQ(in.readByte(), 2);
             // The account had one of item 2, and the three bought make 4. The item stock case
             // below expects the same 4.
             EXPECT_EQ(in.readByte(), 1 + 3);
             EXPECT_EQ(in.readInt(), 9000 - 3 * 300);
             in.readInt();
         }},
        {"item stock",
         0,
         {},
         -70,
         [](DataInputStream& in) {
             in.skipBytes(8);
             const int n = in.readUnsignedByte();
             EXPECT_EQ(n, 36);
             // Steps over the counts of items 0 and 1 to reach item 2. The skip after it covers
             // the other n - 3, so all n counts are accounted for.
             in.skipBytes(4 * 2);
             EXPECT_EQ(in.readInt(), 4);
             in.skipBytes(4 * (n - 3));
         }},
    };
    for (const Case& c : cases) run(c);
}

// These cases read the remaining screens, most of them with a request of their own. The strongest
// players case has a decoder that reads nothing, so its answer must be empty to pass run.
TEST_F(SampleDataTest, ClansPlayerCardsMissionsFormulasLuckyGamesAndTopUp) {
    // The ranking and the clan page open a clan with the same fields, so both decoders share this
    // one. The two bytes skipped between the texts are the counts the paging test reads as 255.
    auto clan = [](DataInputStream& in) {
        in.readShort();
        in.readUTF();
        in.skipBytes(2);
        in.readUTF();
        in.skipBytes(12);
    };
    const Case cases[] = {
        {"top clans", 116, [](DataOutputStream& o) { o.writeByte(0); }, 116,
         [clan](DataInputStream& in) {
             EXPECT_EQ(in.readByte(), 0);
             int n = 0;
             for (; in.available() > 0; ++n) {
                 clan(in);
                 in.skipBytes(2);
                 in.readUTF();
             }
             EXPECT_EQ(n, 3);
         }},
        {"clan info", 117, [](DataOutputStream& o) { o.writeShort(2); }, 117,
         [clan](DataInputStream& in) {
             clan(in);
             in.skipBytes(8 + 2);
             in.readUTF();
             in.readUTF();
             const int n = in.readByte();
             for (int i = 0; i < n; ++i) {
                 in.readUTF();
                 in.readInt();
             }
         }},
        {"clan members", 118,
         [](DataOutputStream& o) {
             o.writeByte(0);
             o.writeShort(1);
         },
         118,
         [](DataInputStream& in) {
             EXPECT_EQ(in.readByte(), 0);
             in.readUTF();
             int n = 0;
             for (; in.available() > 0; ++n) {
                 in.readInt();
                 in.readUTF();
                 // The same row as in the paging test: these 13 bytes are its 8 skipped bytes, the
                 // rank byte and the 4 bytes after it.
                 in.skipBytes(4 + 1 + 1 + 2 + 1 + 4);
                 outfit(in);
                 in.readUTF();
                 in.readUTF();
             }
             EXPECT_EQ(n, 3);  // two sample players and the account, which starts in clan 1
         }},
        {"clan funds", -21,
         [](DataOutputStream& o) {
             o.writeByte(0);
             o.writeInt(1000);
         },
         -22,
         [](DataInputStream& in) {
             EXPECT_EQ(in.readInt(), 521000);
             in.readInt();
         }},
        {"strongest", 30, [](DataOutputStream& o) { o.writeByte(0); }, 30, [](DataInputStream&) {}},
        {"player info", 34, [](DataOutputStream& o) { o.writeInt(2002); }, 34,
         [](DataInputStream& in) {
             EXPECT_EQ(in.readInt(), 2002);
             EXPECT_EQ(in.readUTF(), "Hoa");
             in.skipBytes(4 + 2 + 16);
             in.readUTF();
         }},
        {"unknown player", 34, [](DataOutputStream& o) { o.writeInt(5); }, 34,
         [](DataInputStream& in) { EXPECT_EQ(in.readInt(), -1); }},
        {"missions", -23, [](DataOutputStream& o) { o.writeByte(0); }, -23,
         [](DataInputStream& in) {
             int n = 0;
             for (; in.available() > 0; ++n) {
                 in.skipBytes(2);
                 in.readUTF();
                 in.readUTF();
                 in.skipBytes(8);
                 // Rows are numbered from 0, so the flag must be set in the second row and clear
                 // in the other three.
                 EXPECT_EQ(in.readBoolean(), n == 1);  // the welcome gift
             }
             EXPECT_EQ(n, 4);
         }},
        {"formulas", -18,
         [](DataOutputStream& o) {
             o.writeByte(10);  // the formula item of guns
             o.writeByte(1);
         },
         -18,
         [](DataInputStream& in) {
             EXPECT_EQ(in.readByte(), 1);
             // The request put the item first and the 1 second; the answer has the 1 first and the
             // item after it. When no formula exists the first byte is 0 and a text follows
             // directly.
             EXPECT_EQ(in.readByte(), 10);
             // Counts are nested here: n formulas, each with m ingredients and later a lines of
             // text. A wrong count at any level puts all later reads out of step.
             const int n = in.readByte();
             for (int k = 0; k < n; ++k) {
                 EXPECT_EQ(in.readByte(), 1);  // the better gun of class 0
                 in.readUTF();
                 in.skipBytes(3);
                 const int m = in.readByte();
                 for (int j = 0; j < m; ++j) {
                     in.readByte();
                     in.readUTF();
                     in.skipBytes(2);
                 }
                 in.readByte();
                 in.readUTF();
                 in.skipBytes(3);
                 const int a = in.readByte();
                 for (int j = 0; j < a; ++j) in.readUTF();
             }
         }},
        {"no formula", -18,
         [](DataOutputStream& o) {
             o.writeByte(9);
             o.writeByte(0);
         },
         -18,
         [](DataInputStream& in) {
             EXPECT_EQ(in.readByte(), 0);
             in.readUTF();
         }},
        // With no battle fought there are no gift boxes to ask for, open or show.
        {"no gift boxes before a battle", -17, [](DataOutputStream& o) { o.writeByte(-3); }, 45,
         [](DataInputStream& in) { EXPECT_EQ(in.readUTF(), "Bạn chưa có hộp quà nào."); }},
        {"no gift box to open", -17, [](DataOutputStream& o) { o.writeByte(4); }, 45,
         [](DataInputStream& in) { EXPECT_EQ(in.readUTF(), "Bạn chưa có hộp quà nào để mở."); }},
        {"no gift boxes to show", -17, [](DataOutputStream& o) { o.writeByte(-2); }, 45,
         [](DataInputStream& in) { EXPECT_EQ(in.readUTF(), "Bạn chưa có hộp quà nào."); }},
        {"lucky wheel", 110, [](DataOutputStream& o) { o.writeByte(0); }, 110,
         [](DataInputStream& in) {
             in.skipBytes(10 * 6);
             const int sector = in.readByte();
             // Ten sectors of 6 bytes come first, then the index of one of them. Its range is
             // checked rather than a fixed value.
             EXPECT_TRUE(sector >= 0 && sector < 10);
         }},
        {"top-up options", 122, [](DataOutputStream& o) { o.writeByte(0); }, 122,
         [](DataInputStream& in) {
             EXPECT_EQ(in.readByte(), 0);
             int n = 0;
             for (; in.available() > 0; ++n) {
                 in.readUTF();
                 in.readUTF();
                 in.readUTF();
             }
             EXPECT_EQ(n, 5);  // SMS, card, gift code, web page, and the row that leaves for the web page
         }},
        {"top-up by text message", 122,
         [](DataOutputStream& o) {
             o.writeByte(1);
             o.writeUTF("sms");
         },
         122,
         [](DataInputStream& in) {
             // This answer opens with 2 where the list of options opened with 0, though both come
             // under code 122.
             EXPECT_EQ(in.readByte(), 2);
             EXPECT_EQ(in.readUTF(), "VK2 NAP");
             EXPECT_EQ(in.readUTF(), "8100");
             EXPECT_FALSE(in.readUTF().empty());
         }},
    };
    for (const Case& c : cases) run(c);
}

}  // namespace
