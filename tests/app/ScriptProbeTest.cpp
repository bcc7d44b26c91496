// The script probe's room wait: `ready N` holds only while the room on show seats N other players
// or more and every one of them is ready; the own seat's flag does not count. Its answer wait:
// `got C` holds once a message of command C has been handled since the last answered wait ended;
// `vipshot S` and `vipboom S` name a set and hold only in a battle.

#include "app/ScriptProbe.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "coreLG/CCanvas.h"
#include "coreLG/TerrainMidlet.h"
#include "model/PlayerInfo.h"
#include "network/GameService.h"
#include "network/Message.h"
#include "network/MessageHandler.h"
#include "screen/MenuScr.h"
#include "screen/PrepareScr.h"
#include "screen/UiTestCanvas.h"
#include "support/RecordingSession.h"

namespace {

constexpr int32_t ME = 10;

std::shared_ptr<PlayerInfo> seat(int32_t id) {
    auto p = std::make_shared<PlayerInfo>();
    p->IDDB = id;
    p->name = "P" + std::to_string(id);
    return p;
}

class ScriptProbeTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameService::gI()->setSession(&session);
        TerrainMidlet::myInfo = seat(ME);
        room = std::make_shared<PrepareScr>();
        CCanvas::prepareScr = room;
        // The owner (the local player), a guest and an empty seat between two bots.
        room->setPlayers(ME, 0, {seat(ME), seat(11), std::make_shared<PlayerInfo>(), seat(900000), seat(900001)});
    }
    void TearDown() override { GameService::gI()->setSession(nullptr); }

    gdx::ScriptWait ready(const std::string& count) { return probe.wait("ready", {count}); }

    vk2test::UiTestCanvas ui{360, 640};
    vk2test::RecordingSession session;
    std::shared_ptr<PrepareScr> room;
    ScriptProbe probe;
};

TEST_F(ScriptProbeTest, ReadyWaitsForEveryOtherSeatedPlayer) {
    using W = gdx::ScriptWait;
    // Not on show yet: nothing holds.
    const auto readyAll = [this] {
        for (const int32_t id : {11, 900000, 900001}) room->setReady(id, true);
    };
    readyAll();
    EXPECT_EQ(ready("1"), W::Pending);

    room->show();
    readyAll();
    struct Case {
        bool guestReady;
        const char* count;
        W expected;
    };
    for (const Case c : {Case{true, "3", W::Done}, Case{true, "2", W::Done}, Case{true, "4", W::Pending},
                         Case{false, "2", W::Pending}, Case{false, "1", W::Pending}}) {
        room->setReady(11, c.guestReady);
        EXPECT_EQ(ready(c.count), c.expected) << "guest ready " << c.guestReady << ", ready " << c.count;
    }

    // The own flag is not asked for; another screen on show ends the wait's hold.
    room->setReady(11, true);
    room->setReady(ME, false);
    EXPECT_EQ(ready("3"), W::Done);
    CCanvas::menuScr = std::make_shared<MenuScr>();
    CCanvas::menuScr->show();
    EXPECT_EQ(ready("3"), W::Pending);
}

TEST_F(ScriptProbeTest, ReadyNeedsAPositiveCount) {
    room->show();
    for (const char* count : {"0", "-2", "two", ""}) EXPECT_EQ(ready(count), gdx::ScriptWait::Unknown) << count;
}

// The worn keys (-7): five ints. A payload cut short fails in its handler and still counts as
// handled: the answer came.
void receive(int8_t command, size_t bytes) {
    Message m(command, std::vector<uint8_t>(bytes, 0));
    MessageHandler::gI()->onMessage(m);
}

TEST_F(ScriptProbeTest, GotWaitsForAnAnswerHandledAfterTheLastAnsweredWait) {
    using W = gdx::ScriptWait;
    const auto got = [this](const char* command) { return probe.wait("got", {command}); };
    // Handled before any wait: no wait watched it yet.
    receive(-7, 20);
    EXPECT_EQ(got("-7"), W::Pending);
    receive(-7, 20);
    EXPECT_EQ(got("-7"), W::Done);
    // That wait ended: the next one needs another answer, and another command is told apart.
    EXPECT_EQ(got("-7"), W::Pending);
    receive(99, 3);
    EXPECT_EQ(got("-7"), W::Pending);
    // Any answered wait moves the mark: the 99 came before this one ended.
    EXPECT_EQ(probe.wait("nodialog", {}), W::Done);
    EXPECT_EQ(got("99"), W::Pending);
    receive(99, 3);
    EXPECT_EQ(got("99"), W::Done);
    // A game reset drops the watch; the next frame puts it back.
    MessageHandler::reset();
    probe.frame();
    receive(-7, 20);
    EXPECT_EQ(got("-7"), W::Done);
    for (const char* bad : {"", "128", "-129", "7x", "worn"}) EXPECT_EQ(got(bad), W::Unknown) << bad;
}

TEST_F(ScriptProbeTest, VipShotAndBoomNameASetAndHoldOnlyInABattle) {
    using W = gdx::ScriptWait;
    for (const char* condition : {"vipshot", "vipboom", "vippack"}) {
        for (const char* bad : {"", "-1", "1000", "one"})
            EXPECT_EQ(probe.wait(condition, {bad}), W::Unknown) << condition << " " << bad;
    }
    // No pack is loaded in a fresh game.
    EXPECT_EQ(probe.wait("vippack", {"1"}), W::Pending);
    for (const char* condition : {"vipshot", "vipboom"}) {
        // The room is on show, no battle: nothing flies and nothing has ended.
        room->show();
        probe.frame();
        EXPECT_EQ(probe.wait(condition, {"1"}), W::Pending) << condition;
    }
    EXPECT_EQ(probe.statusLine().find("vipshot="), std::string::npos);
    EXPECT_EQ(probe.statusLine().find("vipboom="), std::string::npos);
}

}  // namespace
