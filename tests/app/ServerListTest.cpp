// The server list: the list text, the saved record, and the fetch against a loopback HTTP server.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "CLib/RMS.h"
#include "app/GameMidlet.h"
#include "app/ServerList.h"
#include "codec/CodecError.h"
#include "coreLG/CCanvas.h"
#include "model/Keypad.h"
#include "model/Language.h"
#include "model/MsgDlg.h"
#include "network/Command.h"
#include "screen/ServerListBench.h"
#include "screen/ServerListScreen.h"
#include "support/LoopbackHttpServer.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Names = std::vector<std::string>;

// Three parallel arrays in which one index is one server. The defaulted comparison covers all
// three, order included.
struct List {
    Names names;
    Names hosts;
    std::vector<int16_t> ports;
    bool operator==(const List&) const = default;
};

// GoogleTest prints a List through this when a comparison fails. The loop runs by the number of
// names, so the arrays must have equal lengths.
std::ostream& operator<<(std::ostream& os, const List& l) {
    for (size_t i = 0; i < l.names.size(); ++i)
        os << "[" << l.names[i] << " " << l.hosts[i] << " " << l.ports[i] << "]";
    return os;
}

// Copies the screen's static arrays. An unset array reads as an empty one, so the two cases
// compare equal here.
List current() {
    List l;
    if (ServerListScreen::nameServer) l.names = *ServerListScreen::nameServer;
    if (ServerListScreen::address) l.hosts = *ServerListScreen::address;
    if (ServerListScreen::port) l.ports = *ServerListScreen::port;
    return l;
}

void install(const List& l) {
    ServerListScreen::nameServer = l.names;
    ServerListScreen::address = l.hosts;
    ServerListScreen::port = l.ports;
}

// Differs from every list the tests expect to arrive, so finding it again proves that nothing was
// replaced.
const List kPrevious{{"Old"}, {"old.example"}, {4000}};
const List kBuiltIn{{"Vorq2 Zu"}, {"127.0.0.1"}, {8120}};

TEST(ServerListParseTest, KeepsValidEntriesInOrderAndDropsTheRest) {
    struct Case {
        const char* what;
        std::optional<std::string> text;
        std::optional<List> kept;  // nothing: false, the arrays unchanged
    };
    // A port has to parse completely and lie in 1 to 32767, the positive range of int16_t. In the
    // bounds case 32768 is dropped, while "+80" is read as 80. One bad entry doesn't spoil the
    // others; the call fails only when none is left.
    const Case cases[] = {
        {"two entries", "Máy 1:10.0.0.1:8122,Máy 2:host.example:9000",
         List{{"Máy 1", "Máy 2"}, {"10.0.0.1", "host.example"}, {8122, 9000}}},
        {"byte-order mark",
         "\xEF\xBB\xBF"
         "A:h1:1,B:h2:2",
         List{{"A", "B"}, {"h1", "h2"}, {1, 2}}},
        {"mark after blanks, blanks everywhere", " \r\n\xEF\xBB\xBF A : h1 : 1 ,\tB:h2:2\r\n",
         List{{"A", "B"}, {"h1", "h2"}, {1, 2}}},
        {"port 99999 dropped", "A:h1:99999,B:h2:2", List{{"B"}, {"h2"}, {2}}},
        {"only port 0", "A:h1:0", std::nullopt},
        {"only port -5", "A:h1:-5", std::nullopt},
        {"four fields dropped", "A:h1:1:x,B:h2:2", List{{"B"}, {"h2"}, {2}}},
        {"empty host dropped", "A::1,B:h2:2", List{{"B"}, {"h2"}, {2}}},
        {"empty name dropped", " :h1:1,B:h2:2", List{{"B"}, {"h2"}, {2}}},
        {"trailing comma", "A:h1:1,", List{{"A"}, {"h1"}, {1}}},
        {"port bounds", "A:h:32767,B:h:32768,C:h:+80,D:h:1",
         List{{"A", "C", "D"}, {"h", "h", "h"}, {32767, 80, 1}}},
        {"ports that do not parse", "A:h:80a,B:h:,C:h:0x50,D:h:99999999999,E:h:8 0", std::nullopt},
        {"empty text", "", std::nullopt},
        {"blanks only", " \n ", std::nullopt},
        {"no text", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        // Put back before each case, so a list kept by the case before can't pass for an unchanged
        // one.
        install(kPrevious);
        EXPECT_EQ(ServerList::getServerList(c.text), c.kept.has_value()) << c.what;
        EXPECT_EQ(current(), c.kept.value_or(kPrevious)) << c.what;
    }
}

TEST(ServerListRecordTest, RoundTripsAndCapsTheCountAtOneSignedByte) {
    // The port -3 is refused in the list text but must survive here: the record stores ports as
    // they are, without the range check.
    const ServerList::Entries two{{"Máy chủ 1", "B"}, {"10.0.0.1", "b.example"}, {8122, -3}};
    const auto bytes = ServerList::encode(two);
    // The length takes two bytes, high byte first, and counts UTF-8 bytes, not letters: "Máy chủ
    // 1" has 9 characters, but á takes two bytes and ủ three, which makes 12.
    const Bytes head{2, 0, 12};  // count, then the 12-byte name
    EXPECT_TRUE(std::equal(head.begin(), head.end(), bytes.begin()));
    const auto back = ServerList::decode(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->names, two.names);
    EXPECT_EQ(back->hosts, two.hosts);
    EXPECT_EQ(back->ports, two.ports);

    ServerList::Entries many;
    // Three more than a signed byte can count. Each name carries its index, so the last one kept
    // shows where the list was cut.
    for (int i = 0; i < 130; ++i) {
        many.names.push_back("S" + std::to_string(i));
        many.hosts.push_back("h");
        many.ports.push_back(static_cast<int16_t>(i + 1));
    }
    const auto capped = ServerList::encode(many);
    // Written as 130, the count would read back as -126 and the whole list would be refused.
    // Capped at 127, the record keeps S0 to S126.
    EXPECT_EQ(capped[0], 127);
    const auto first127 = ServerList::decode(capped);
    ASSERT_TRUE(first127);
    ASSERT_EQ(first127->names.size(), 127u);
    EXPECT_EQ(first127->names.back(), "S126");
}

TEST(ServerListRecordTest, NoListForACountOfZeroOrLessAndAFailureForACutRecord) {
    EXPECT_FALSE(ServerList::decode({0}));
    EXPECT_FALSE(ServerList::decode({0x80, 0, 1, 'A'}));
    // As a signed byte this is -1. Nothing follows it, yet no exception comes, so the count is
    // judged before any entry is read.
    EXPECT_FALSE(ServerList::decode({0xFF}));
    // Without even a count byte the record is broken rather than empty, and that is reported by an
    // exception, not by an absent list.
    EXPECT_THROW(ServerList::decode({}), codec::EndOfStream);
    auto cut = ServerList::encode({{"A", "B"}, {"h", "h"}, {1, 2}});
    // A single missing byte at the end is enough to fail; the complete first entry is not returned
    // alone.
    cut.resize(cut.size() - 1);
    EXPECT_THROW(ServerList::decode(cut), codec::EndOfStream);
}

TEST(ServerListSettingsTest, HostAndEndpointAreSettings) {
    // The built-in defaults, without the test environment's refused list address.
    const char* given = std::getenv("VK2_SERVER_LIST_URL");
    // Copied before the variable is changed, because the pointer from getenv may no longer be
    // valid after unsetenv or setenv.
    const std::string kept = given ? given : "";
    unsetenv("VK2_SERVER_LIST_URL");
    ServerList::reset();
    EXPECT_EQ(ServerList::linkGetHost, "http://127.0.0.1:8123/server.txt");
    EXPECT_EQ(ServerList::DEFAULT_SERVER_LIST, "Vorq2 Zu:127.0.0.1:8120");

    // The blanks around the host are trimmed. Only the host part of the default entry changes; its
    // name and port stay.
    ServerList::configure("http://list.example/server.txt", " game.example ");
    EXPECT_EQ(ServerList::linkGetHost, "http://list.example/server.txt");
    EXPECT_EQ(ServerList::DEFAULT_SERVER_LIST, "Vorq2 Zu:game.example:8120");
    // A host the list text cannot carry is refused; the previous one stays.
    for (const char* bad : {"::1", "a,b", " ", "a\tb"}) {
        // A colon separates fields and a comma separates entries in the list text, a lone blank
        // trims to nothing, and a tab inside the host is refused too.
        ServerList::configure("", bad);
        EXPECT_EQ(ServerList::DEFAULT_SERVER_LIST, "Vorq2 Zu:game.example:8120") << bad;
    }

    setenv("VK2_SERVER_LIST_URL", "http://env.example:1/server.txt", 1);
    setenv("VK2_SERVER_HOST", "env.example", 1);
    // The environment is read on reset, so the variables must be set first. They also win over the
    // values configured above.
    ServerList::reset();
    EXPECT_EQ(ServerList::linkGetHost, "http://env.example:1/server.txt");
    EXPECT_EQ(ServerList::DEFAULT_SERVER_LIST, "Vorq2 Zu:env.example:8120");
    unsetenv("VK2_SERVER_LIST_URL");
    unsetenv("VK2_SERVER_HOST");
    // An address that was unset or empty at the start stays unset. The reset after it brings the
    // static settings back in line with the environment for later tests.
    if (!kept.empty()) setenv("VK2_SERVER_LIST_URL", kept.c_str(), 1);
    ServerList::reset();
}

// The client as it runs: a headless application (network, files, render-thread tasks), the canvas
// with its dialogs, the record store in the fixture's data folder, and a loopback list server.
class ServerListFetchTest : public ::testing::Test {
protected:
    // Runs after the members are built, when the loopback server can already give its address.
    // Without it the fetch would go to the configured list address.
    void SetUp() override { ServerList::linkGetHost = http.url("/server.txt"); }

    bool pumpUntil(const std::function<bool()>& pred) { return bench.pumpUntil(pred); }
    static std::string dialogText() { return sltest::ServerListBench::dialogText(); }
    // The same closing message follows a good and a failed fetch, so this tells only that the
    // answer is in; the tests look at the list to learn which it was.
    static bool answered() { return dialogText() == Language::updateServer(); }
    size_t requests() const { return http.requestLines().size(); }

    sltest::ServerListBench bench;
    vk2test::LoopbackHttpServer http;
};

TEST_F(ServerListFetchTest, ASavedListIsShownWithoutAFetch) {
    RMS::saveRMS(ServerList::RECORD, ServerList::encode({{"A", "B"}, {"a.example", "b.example"}, {1, 2}}));
    ServerList::loadIP();
    EXPECT_EQ(current(), (List{{"A", "B"}, {"a.example", "b.example"}, {1, 2}}));
    // A few frames give an unwanted fetch the chance to start before the requests are counted.
    for (int i = 0; i < 5; ++i) bench.app.frame();
    EXPECT_EQ(requests(), 0u);
    EXPECT_FALSE(CCanvas::currentDialog);
}

TEST_F(ServerListFetchTest, NoUsableRecordFetchesTheListAndSavesIt) {
    // The byte-order mark and the trailing comma must both disappear in parsing, leaving two
    // servers.
    http.route("/server.txt", {200, "\xEF\xBB\xBFMáy 1:10.0.0.1:8122,Máy 2:10.0.0.2:8123,", false});
    const List served{{"Máy 1", "Máy 2"}, {"10.0.0.1", "10.0.0.2"}, {8122, 8123}};
    auto cut = ServerList::encode({{"A", "B"}, {"h", "h"}, {1, 2}});
    cut.resize(cut.size() - 3);
    struct Case {
        const char* what;
        std::optional<Bytes> record;
    };
    const Case cases[] = {
        {"no record", std::nullopt},
        {"count 0", Bytes{0}},
        {"negative count (more than 127 saved)", Bytes{0x81, 0, 1, 'A', 0, 1, 'h', 0, 1}},
        {"cut in the middle of an entry", cut},
    };
    for (const Case& c : cases) {
        // The case before saved the fetched list. Unless it is cleared, the case without a record
        // would find that one and never fetch.
        RMS::clearRMS(ServerList::RECORD);
        if (c.record) RMS::saveRMS(ServerList::RECORD, *c.record);
        install(kPrevious);
        // The closing dialog of the case before would otherwise still be up. The request count is
        // taken relative to `before` for a similar reason: one server serves all the cases.
        CCanvas::currentDialog.reset();
        const size_t before = requests();

        ServerList::loadIP();
        // The wait dialog shows and the previous list stays until the answer is in.
        EXPECT_EQ(dialogText(), Language::pleaseWait()) << c.what;
        EXPECT_EQ(current(), kPrevious) << c.what;

        ASSERT_TRUE(pumpUntil([] { return answered(); })) << c.what;
        EXPECT_EQ(requests(), before + 1) << c.what;
        EXPECT_EQ(http.requestLines().back(), "GET /server.txt HTTP/1.1") << c.what;
        EXPECT_EQ(current(), served) << c.what;
        // Decoded from the store rather than read from the arrays, which proves that the fetched
        // list was written as well as shown.
        const auto saved = ServerList::decode(RMS::loadRMS(ServerList::RECORD).value());
        ASSERT_TRUE(saved) << c.what;
        EXPECT_EQ(saved->names, served.names) << c.what;
    }
}

TEST_F(ServerListFetchTest, AFailedFetchReplacesTheSavedListByTheBuiltInOne) {
    struct Case {
        const char* what;
        std::string url;  // empty: the test server's route
        vk2test::LoopbackHttpServer::Reply reply;
    };
    // The 404 and 500 replies carry a valid entry on purpose: only the status can be the reason to
    // refuse them. The third reply has status 200 and fails on its content, and the last address
    // has no listener.
    const Case cases[] = {
        {"status 404", "", {404, "A:h:1", false}},
        {"status 500", "", {500, "A:h:1", false}},
        {"no valid entry", "", {200, "A:h:0,B::1,garbage", false}},
        {"network down",
         "http://127.0.0.1:" + std::to_string(vk2test::LoopbackHttpServer::unusedPort()) + "/server.txt",
         {}},
    };
    for (const Case& c : cases) {
        // Longer than the built-in list, so entries left over in the arrays or in the record would
        // show up in the comparisons.
        const List several{{"A", "B", "C"}, {"a", "b", "c"}, {1, 2, 3}};
        install(several);
        ServerList::saveIP();
        http.route("/server.txt", c.reply);
        ServerList::linkGetHost = c.url.empty() ? http.url("/server.txt") : c.url;
        CCanvas::currentDialog.reset();

        ServerListScreen::nameServer.reset();  // as the update command does
        ServerList::doUpdateServer();
        ASSERT_TRUE(pumpUntil([] { return answered(); })) << c.what;
        EXPECT_EQ(current(), kBuiltIn) << c.what;
        const auto saved = ServerList::decode(RMS::loadRMS(ServerList::RECORD).value());
        ASSERT_TRUE(saved) << c.what;
        EXPECT_EQ(saved->names, kBuiltIn.names) << c.what;
        EXPECT_EQ(saved->hosts, kBuiltIn.hosts) << c.what;
        EXPECT_EQ(saved->ports, kBuiltIn.ports) << c.what;
    }
}

TEST_F(ServerListFetchTest, ClosingTheWaitDialogLetsTheAnswerStillReplaceTheList) {
    http.route("/server.txt", {200, "New:n.example:7000", false});
    install(kPrevious);
    ServerList::doUpdateServer();
    // Closes the dialog but doesn't cancel the request: the answer still arrives, replaces the
    // list and opens its own message.
    CCanvas::currentDialog->center->perform();  // the wait dialog's "Cancel"
    EXPECT_FALSE(CCanvas::currentDialog);
    ASSERT_TRUE(pumpUntil([] { return answered(); }));
    EXPECT_EQ(current(), (List{{"New"}, {"n.example"}, {7000}}));
}

TEST_F(ServerListFetchTest, SavingNeedsAllThreeArrays) {
    ServerListScreen::nameServer.reset();
    ServerListScreen::address = Names{"h"};
    ServerListScreen::port = std::vector<int16_t>{1};
    // One array is unset, so nothing may be written; a partial record could not be matched up by
    // index.
    ServerList::saveIP();
    EXPECT_FALSE(RMS::loadRMS(ServerList::RECORD));
}

}  // namespace
