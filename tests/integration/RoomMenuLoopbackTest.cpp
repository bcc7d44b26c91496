// The room menu end to end: the game client owns a board on the in-process local server, a second
// (scripted) player sits with it, and every menu row and owner setting is performed as the player
// would (the row, then the input dialog or the sub-menu). For each: what the client sends, and what
// the server and the other player make of it; the refusals of the client and of the server; then
// the start into the battle.

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>

#include "GameServer.h"
#include "LoopbackFixture.h"
#include "model/BoardInfo.h"
#include "model/InputDlg.h"
#include "model/Menu.h"
#include "model/RoomInfo.h"
#include "model/TField.h"
#include "network/Command.h"
#include "screen/ListScr.h"
#include "screen/RoomListScr.h"
#include "screen/RoomListScr2.h"
#include "support/ScriptedClient.h"

namespace handlertest {
namespace {

using testing_client::ScriptedClient;
using Bytes = std::vector<uint8_t>;

class RoomMenuLoopbackTest : public LoopbackFixture {
protected:
    void SetUp() override {
        LoopbackFixture::SetUp();
        CCanvas::width = 240;
        CCanvas::hieght = 320;
        CCanvas::inputDlg = std::make_shared<InputDlg>();
        MessageHandler::gI()->setGameLogicHandler(GameLogicHandler::gI());
        // The first client seen is the game client: the scripted player connects later.
        startLocalServer({{"lan", "pw-lan"}, {"vorq", "pw-vorq"}}, [this](int client, const codec::Frame& f) {
            std::lock_guard lock(sentMutex);
            if (clientOfGame < 0) clientOfGame = client;
            if (client == clientOfGame) sentByClient.push_back({f.command, f.payload});
        });
        game = gameServer.get();

        LoginScr::isLoadData = true;
        LoginScr::user = "lan";
        LoginScr::pass = "pw-lan";
        loginToMenu("lan", "pw-lan");
        me = TerrainMidlet::myInfo->IDDB;

        ASSERT_NO_FATAL_FAILURE(joinFirstBoard());
        area = joinedArea;
        board = joinedBoard;

        other = std::make_unique<ScriptedClient>(game->server().port());
        otherId = other->logIn("vorq", "pw-vorq", GameMidlet::version);
        other->joinBoard(area, board);
        ASSERT_TRUE(pumpUntil([&] { return room().getPlayerFromID(otherId) != nullptr; }));
        CCanvas::endDlg();
        clearSent();
    }
    void TearDown() override {
        other.reset();
        stopLocalServer();
        LoopbackFixture::TearDown();
    }

    PrepareScr& room() { return *PrepareScr::instance; }

    void clearSent() {
        std::lock_guard lock(sentMutex);
        sentByClient.clear();
    }
    // The room requests the game client sent since the last clear (the speed report and the clan
    // icon requests that every showing of the room makes are left out): once `expected` of them
    // arrived, and a moment more for any request that should not have been sent.
    std::vector<std::pair<int, Bytes>> sent(size_t expected = 0) {
        auto collected = [this] {
            std::lock_guard lock(sentMutex);
            std::vector<std::pair<int, Bytes>> out;
            for (const auto& [c, p] : sentByClient)
                if (c != -68 && c != 115) out.push_back({c, p});
            return out;
        };
        pumpUntil([&] { return collected().size() >= expected; });
        const auto settle = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
        pumpUntil([&] { return std::chrono::steady_clock::now() >= settle; });
        return collected();
    }

    // Performs the menu row with that caption, then types `text` into the input dialog and
    // presses OK when a text is given.
    void row(const std::string& caption, const std::optional<std::string>& text = std::nullopt) {
        bool found = false;
        for (const auto& c : CCanvas::menu->menuItems) {
            if (c->caption != caption) continue;
            found = true;
            c->perform();
            break;
        }
        ASSERT_TRUE(found) << caption;
        if (!text) return;
        CCanvas::inputDlg->tfInput->setText(*text);
        CCanvas::inputDlg->okAction->perform();
    }
    void menu() { room().doShowMenuPrepare(); }

    // The other player's next frame with that command, as a reader.
    codec::DataInputStream heard(int8_t command) {
        return codec::DataInputStream(other->waitFor(command).payload);
    }

    static Bytes utf(const std::string& s) {
        Message m(0);
        m.writer()->writeUTF(s);
        return m.getData();
    }

    localserver::GameServer* game = nullptr;
    std::unique_ptr<ScriptedClient> other;
    std::mutex sentMutex;
    int clientOfGame = -1;
    std::vector<std::pair<int, Bytes>> sentByClient;
    int32_t me = -1;
    int32_t otherId = -1;
    int8_t area = -1;
    int8_t board = -1;
};

TEST_F(RoomMenuLoopbackTest, EveryOwnerRowSendsItsRequestAndTheServerActsOnIt) {
    const int64_t balance = TerrainMidlet::myInfo->xu;
    struct Row {
        const char* what;
        std::function<void()> perform;
        std::vector<std::pair<int, Bytes>> sent;
        std::function<bool()> effect;  // holds once the server's answer came back (may be null)
        std::string dialog;
    };
    const std::vector<Row> rows = {
        {"stake",
         [&] {
             menu();
             row(Language::setting());
             row(Language::setMoney(), "300");
         },
         {{19, {0, 0, 1, 44}}},
         [&] { return room().money == 300; },
         ""},
        {"stake above the balance",
         [&] {
             menu();
             row(Language::setting());
             row(Language::setMoney(), std::to_string(balance + 1));
         },
         {},
         nullptr,
         Language::onlyHave() + std::to_string(balance)},
        {"stake above 32 bits",
         [&] {
             menu();
             row(Language::setting());
             row(Language::setMoney(), "4294967296");
         },
         {},
         nullptr,
         PrepareScr::MAX_STAKE_TEXT + std::string("2147483647") + Language::xu()},
        {"password",
         [&] {
             menu();
             row(Language::setting());
             row(Language::setPass(), "kin9");
         },
         {{18, utf("kin9")}},
         nullptr,
         Language::setPassed()},
        {"board name",
         [&] {
             menu();
             row(Language::setting());
             row(Language::setBoardName(), "Sân nhà");
         },
         {{54, utf("Sân nhà")}},
         [] { return BoardListScr::boardName == "Sân nhà"; },
         Language::setBoardNamefinish()},
        {"player count 3 vs 3",
         [&] {
             menu();
             row(Language::setting());
             row(Language::setPerson());
             row("3 vs 3");
         },
         {{56, {6}}},
         nullptr,
         ""},
        {"two bots",
         [&] {
             menu();
             row("Gọi bot", "2");
         },
         {{9, utf("bot 2")}},
         [&] {
             int bots = 0;
             for (const auto& p : room().playerInfos) bots += p->IDDB >= 900000 && p->isReady;
             return bots == 2;
         },
         ""},
        {"team change",
         [&] {
             menu();
             row(Language::changeTeam());
         },
         {{71, {}}},
         [&] { return room().indexOfMe % 2 == 1; },
         ""},
        {"room search 12 then 3",
         [&] {
             menu();
             row(Language::findArea(), "12");
             CCanvas::inputDlg->tfInput->setText("3");
             CCanvas::inputDlg->okAction->perform();
         },
         {{6, Bytes{2, 0, 5, '1', '2', '0', '0', '3'}}},
         [] { return CCanvas::curScr == CCanvas::roomListScr2 && CCanvas::roomListScr2->isEmptyRoom; },
         ""},
        {"invitation list",
         [&] {
             menu();
             row(Language::findFriend());
         },
         {{78, {1, 0xFF, 0xFF, 0xFF, 0xFF}}},
         [] { return CCanvas::listScr && CCanvas::curScr == CCanvas::listScr; },
         ""},
        {"a player's record",
         [&] {
             menu();
             row(Language::viewScore());
             row("vorq");
         },
         {{34, {}}},
         nullptr,
         ""},
        {"add a friend",
         [&] {
             menu();
             row(Language::makeFriend());
             row("vorq");
         },
         {{32, {}}},
         nullptr,
         ""},
        {"friend list",
         [&] {
             menu();
             row(Language::friends());
         },
         {{29, {}}},
         nullptr,
         ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        CCanvas::endDlg();
        if (CCanvas::curScr != PrepareScr::instance) room().show();
        clearSent();
        r.perform();
        auto got = sent(r.sent.size());
        // Player ids differ by run: the id rows are checked by command only.
        if (!r.sent.empty() && r.sent[0].second.empty() && !got.empty()) got[0].second.clear();
        EXPECT_EQ(got, r.sent);
        if (r.effect) {
            EXPECT_TRUE(pumpUntil(r.effect));
        }
        if (!r.dialog.empty()) {
            EXPECT_EQ(dialogText(), r.dialog);
        }
    }
    // The other player heard the new stake.
    codec::DataInputStream stake = heard(19);
    stake.readShort();
    EXPECT_EQ(stake.readInt(), 300);
}

TEST_F(RoomMenuLoopbackTest, KickLeaveAndTheServersRefusals) {
    // The server refuses every owner setting from the other player, with its text.
    other->send(19, [](codec::DataOutputStream& o) { o.writeInt(50); });
    EXPECT_EQ(heard(45).readUTF(), localserver::Lobby::kOwnerOnly);
    other->send(56, [](codec::DataOutputStream& o) { o.writeByte(2); });
    EXPECT_EQ(heard(45).readUTF(), localserver::Lobby::kOwnerOnly);

    // A count below a held seat: the server's text reaches the owner's dialog.
    menu();
    row("Gọi bot", "7");
    ASSERT_TRUE(pumpUntil([&] {
        int seated = 0;
        for (const auto& p : room().playerInfos) seated += p->IDDB != -1;
        return seated == 4;  // the board's four seats
    }));
    CCanvas::endDlg();
    menu();
    row(Language::setting());
    row(Language::setPerson());
    row("1 vs 1");
    ASSERT_TRUE(pumpUntil([] { return !dialogText().empty(); }));
    EXPECT_EQ(dialogText(), "Phòng đang có người ở chỗ bị bớt.");

    // A ready player cannot be kicked; once not ready he is.
    other->send(16, [](codec::DataOutputStream& o) { o.writeBoolean(true); });
    ASSERT_TRUE(pumpUntil([&] { return room().getPlayerFromID(otherId)->isReady; }));
    clearSent();
    menu();
    row("Kick..");
    row("vorq");
    EXPECT_EQ(dialogText(), Language::cannotKick());
    EXPECT_TRUE(sent().empty());
    other->send(16, [](codec::DataOutputStream& o) { o.writeBoolean(false); });
    ASSERT_TRUE(pumpUntil([&] { return !room().getPlayerFromID(otherId)->isReady; }));
    menu();
    row("Kick..");
    row("vorq");
    EXPECT_EQ(room().getPlayerFromID(otherId), nullptr);
    codec::DataInputStream kicked = heard(11);
    kicked.readShort();
    EXPECT_EQ(kicked.readInt(), otherId);

    // The owner leaves: the board list shows.
    clearSent();
    menu();
    row(Language::leaveBattle());
    EXPECT_EQ(sent(1), (std::vector<std::pair<int, Bytes>>{{15, {}}}));
    EXPECT_EQ(CCanvas::curScr, CCanvas::boardListScr);
}

TEST_F(RoomMenuLoopbackTest, ReadyGuestAndTheOwnersStartLeadIntoTheBattle) {
    // The other player leaves the board and the game client joins his as a guest.
    GameService::gI()->leaveBoard();
    other->send(8, [&](codec::DataOutputStream& o) {
        o.writeByte(area);
        o.writeByte(static_cast<int8_t>(board + 1));
        o.writeUTF("");
    });
    other->waitFor(8);
    GameService::gI()->joinBoard(area, static_cast<int8_t>(board + 1), "");
    ASSERT_TRUE(pumpUntil([&] { return PrepareScr::instance->ownerID == otherId && room().me(); }));
    CCanvas::endDlg();

    // Ready: the slots, then the flag; the server's echo marks the player and closes the wait.
    clearSent();
    room().doReady();
    const auto got = sent(2);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].first, 68);
    EXPECT_EQ(got[1], (std::pair<int, Bytes>{16, {1}}));
    ASSERT_TRUE(pumpUntil([&] { return room().me()->isReady && dialogText().empty(); }));
    // A ready guest may not leave.
    room().doExit();
    EXPECT_EQ(dialogText(), Language::cannotLeave());

    // The owner calls a bot for the other team and starts: the battle screen opens over the room.
    other->send(9, [](codec::DataOutputStream& o) { o.writeUTF("bot"); });
    other->send(20);
    ASSERT_TRUE(pumpUntil([] { return CCanvas::gameScr && CCanvas::curScr == CCanvas::gameScr; }));
}

}  // namespace
}  // namespace handlertest
