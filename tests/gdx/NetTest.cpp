/*
 * Sends real HTTP requests through Net to a loopback server and checks how each ends: with a
 * response, a failure or a cancellation. Net answers on its own threads, so an Outcome listener
 * stores the result under a mutex and the test thread blocks in wait() before it reads anything.
 * The later tests replace the program that opens web addresses, first with a recording function
 * and then with a script found through PATH.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "gdx/Net.h"
#include "support/LoopbackHttpServer.h"
#include "support/ThreadWait.h"

namespace gdx {
namespace {

using vk2test::LoopbackHttpServer;

// Records the one outcome of a request and lets the test wait for it.
class Outcome : public Net::HttpResponseListener {
public:
    // None is the state before any callback, so wait() returning None means that no outcome came
    // within the time allowed.
    enum class Kind { None, Response, Failed, Cancelled };

    void handleHttpResponse(HttpResponse& response) override {
        finish(Kind::Response, response.getStatusCode(), response.getResultAsString());
    }
    void failed(const std::string& reason) override { finish(Kind::Failed, 0, reason); }
    void cancelled() override { finish(Kind::Cancelled, 0, ""); }

    // Waits for the outcome (generously: this is not a timing assertion, only a guard against a hang).
    Kind wait() {
        std::unique_lock lock(mutex_);
        // The predicate looks at calls_, so an outcome that arrived before wait() was entered is
        // seen at once and a spurious wake-up goes back to waiting.
        done_.wait_for(lock, vk2test::kThreadWait, [this] { return calls_ > 0; });
        return kind_;
    }
    // Read this, text() and thread() after wait() has returned an outcome: they take no lock
    // themselves and rely on the one wait() took to make the callback's writes visible.
    int status() const { return status_; }
    const std::string& text() const { return text_; }
    int calls() {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    std::thread::id thread() const { return thread_; }

private:
    // The three callbacks all end here. The fields and the count change under one lock, so a
    // waiter that sees calls_ above 0 also sees the matching kind, status and text. The count
    // keeps rising on a repeated callback, which is how the tests notice a request reported twice.
    void finish(Kind kind, int status, std::string text) {
        std::lock_guard lock(mutex_);
        kind_ = kind;
        status_ = status;
        text_ = std::move(text);
        thread_ = std::this_thread::get_id();
        ++calls_;
        done_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable done_;
    Kind kind_ = Kind::None;
    int status_ = 0;
    std::string text_;
    int calls_ = 0;
    std::thread::id thread_;
};

// The time-out is in milliseconds, and 0 lets a request run until it is answered or cancelled.
HttpRequest get(const std::string& url, int timeOutMillis = 8000) {
    HttpRequest request("GET");
    request.setUrl(url);
    request.setTimeOut(timeOutMillis);
    return request;
}

TEST(NetTest, GetOutcomes) {
    LoopbackHttpServer server;
    server.route("/server.txt", {200, "Vorq2 Zu:127.0.0.1:8122", false});
    server.route("/broken", {500, "oops", false});

    struct Case {
        std::string url;
        int timeOutMillis;
        Outcome::Kind kind;
        int status;
        std::string body;
    };
    // An HTTP error is still a response: 404 and 500 arrive with their status and body. Failed,
    // with status 0, is for requests that got no HTTP answer, such as a refused connection,
    // another scheme or a malformed address.
    const Case cases[] = {
        {server.url("/server.txt"), 8000, Outcome::Kind::Response, 200, "Vorq2 Zu:127.0.0.1:8122"},
        {server.url("/missing"), 8000, Outcome::Kind::Response, 404, "not found"},
        {server.url("/broken"), 8000, Outcome::Kind::Response, 500, "oops"},
        {"http://127.0.0.1:" + std::to_string(LoopbackHttpServer::unusedPort()) + "/", 8000,
         Outcome::Kind::Failed, 0, ""},
        {"file:///etc/hostname", 8000, Outcome::Kind::Failed, 0, ""},  // only the web is spoken
        {"not a url", 8000, Outcome::Kind::Failed, 0, ""},
    };
    // Declared after the server and so destroyed before it, which means Net is gone before the
    // server it talks to.
    Net net;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        auto outcome = std::make_shared<Outcome>();
        net.sendHttpRequest(get(c.url, c.timeOutMillis), outcome);
        ASSERT_EQ(outcome->wait(), c.kind) << outcome->text();
        EXPECT_EQ(outcome->status(), c.status);
        // For a failure the text is a reason whose wording is left open, so it is printed by the
        // assertion above but not compared.
        if (c.kind == Outcome::Kind::Response) {
            EXPECT_EQ(outcome->text(), c.body);
        }
        EXPECT_NE(outcome->thread(), std::this_thread::get_id());  // answered on a network thread
        EXPECT_EQ(outcome->calls(), 1);
    }
    // The loop waits for one request to finish before sending the next, so the first line the
    // server recorded belongs to the first row.
    EXPECT_NE(server.requestLines().at(0).find("GET /server.txt HTTP/1."), std::string::npos);
}

TEST(NetTest, TimeOutIsReportedAsSuch) {
    LoopbackHttpServer server;
    server.route("/slow", {200, "", true});
    Net net;
    auto outcome = std::make_shared<Outcome>();
    // The 100 ms limit belongs to the request and has to run out well before the guard inside
    // wait(), or the outcome would still be None.
    net.sendHttpRequest(get(server.url("/slow"), 100), outcome);
    ASSERT_EQ(outcome->wait(), Outcome::Kind::Failed);
    EXPECT_NE(outcome->text().find("timed out"), std::string::npos) << outcome->text();
}

TEST(NetTest, CancelEndsAHangingRequestOnce) {
    LoopbackHttpServer server;
    server.route("/slow", {200, "", true});
    Net net;
    auto outcome = std::make_shared<Outcome>();
    Net::RequestId id = net.sendHttpRequest(get(server.url("/slow"), 0), outcome);  // no time-out
    // Cancel once the server holds the request, so the transfer itself is interrupted.
    const auto deadline = std::chrono::steady_clock::now() + vk2test::kThreadWait;
    // sendHttpRequest returns before the transfer has reached the server, so the test polls for
    // the request line. Cancelling straight away could catch the request before it was sent and
    // leave the interruption of a running transfer untested.
    while (server.requestLines().empty() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_FALSE(server.requestLines().empty());
    net.cancelHttpRequest(id);
    EXPECT_EQ(outcome->wait(), Outcome::Kind::Cancelled);
    net.cancelHttpRequest(id);  // already over: nothing happens
    // No request is pending at this point, so this id matches none and must be ignored like the
    // finished one.
    net.cancelHttpRequest(9999);
    EXPECT_EQ(outcome->calls(), 1);
}

TEST(NetTest, DestroyingNetCancelsPendingRequests) {
    LoopbackHttpServer server;
    server.route("/slow", {200, "", true});
    // Kept outside the inner block so that the outcomes can still be read once Net has been
    // destroyed.
    std::vector<std::shared_ptr<Outcome>> outcomes;
    {
        Net net;
        // More requests than network threads: some run, the rest wait in line.
        for (int i = 0; i < Net::kMaxWorkers + 3; ++i) {
            outcomes.push_back(std::make_shared<Outcome>());
            net.sendHttpRequest(get(server.url("/slow"), 0), outcomes.back());
        }
        net.sendHttpRequest(get(server.url("/slow"), 0), nullptr);  // fire-and-forget
    }
    for (auto& outcome : outcomes) {
        // The count is read before wait() on purpose: the cancellation must already have been
        // delivered when Net's destructor returned. Waiting first would also accept one that came
        // late.
        EXPECT_EQ(outcome->calls(), 1);
        EXPECT_EQ(outcome->wait(), Outcome::Kind::Cancelled);
    }
}

TEST(NetTest, FireAndForgetAndAThrowingListenerDoNotHarmOthers) {
    // The callback runs on a network thread, where an escaping exception would end the whole
    // process through std::terminate. Net therefore has to catch it.
    struct Throwing : Net::HttpResponseListener {
        void handleHttpResponse(HttpResponse&) override { throw std::runtime_error("listener bug"); }
        void failed(const std::string&) override {}
        void cancelled() override {}
    };
    LoopbackHttpServer server;
    server.route("/a", {200, "a", false});
    Net net;
    net.sendHttpRequest(get(server.url("/a")), nullptr);
    net.sendHttpRequest(get(server.url("/a")), std::make_shared<Throwing>());
    auto outcome = std::make_shared<Outcome>();
    // Sent last, with a normal listener, to show that requests are still served after one without
    // a listener and one whose listener throws.
    net.sendHttpRequest(get(server.url("/a")), outcome);
    EXPECT_EQ(outcome->wait(), Outcome::Kind::Response);
    EXPECT_EQ(outcome->text(), "a");
}

TEST(NetTest, OpenUriStartsTheOpenerOnlyForWebAddresses) {
    Net net;
    std::vector<std::vector<std::string>> launched;
    // Stands in for starting a program: it keeps the argument list it is given and reports
    // success, so no browser opens during the test.
    net.setUriLauncher([&](const std::vector<std::string>& argv) {
        launched.push_back(argv);
        return true;
    });
    struct Case {
        std::string url;
        bool opened;
    };
    const Case cases[] = {
        {"https://vukovorq2.example/nap?u=a&b=c", true},
        {"HTTP://vukovorq2.example", true},
        {"http://x.example/$(reboot);`id`", true},  // harmless: no shell ever sees it
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://x.example/", false},
        {"http://", false},
        {"http:///path", false},
        {"https://a.example/ b", false},
        {"https://a.example/\nb", false},
        {"", false},
        {"vukovorq2.example", false},
    };
    for (const Case& c : cases) {
        // Emptied for each row, so the size checks below count the launches of this address alone.
        launched.clear();
        EXPECT_EQ(net.openURI(c.url), c.opened) << c.url;
        if (c.opened) {
            ASSERT_EQ(launched.size(), 1u) << c.url;
            EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", c.url}));
        } else {
            EXPECT_TRUE(launched.empty()) << c.url;
        }
    }

    // An opener that throws and one that returns false must look the same to the caller: openURI
    // returns false and lets no exception out.
    net.setUriLauncher(
        [](const std::vector<std::string>&) -> bool { throw std::runtime_error("no desktop"); });
    EXPECT_FALSE(net.openURI("https://a.example/"));
    net.setUriLauncher([](const std::vector<std::string>&) { return false; });
    EXPECT_FALSE(net.openURI("https://a.example/"));
}

// The real opener, with PATH pointing at a stand-in "xdg-open" that records its first argument: the
// address must arrive as one argument, byte for byte, and a missing opener must be reported.
TEST(NetTest, DefaultOpenerGetsTheAddressAsOneArgument) {
    namespace fs = std::filesystem;
    // mkdtemp overwrites the six X characters in place, so it needs a writable buffer, and
    // afterwards pattern holds the name of the directory it made.
    std::string pattern = (fs::temp_directory_path() / "vk2-open-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    fs::path dir = pattern;
    fs::path record = dir / "opened.txt";
    // Copied into a string because setenv may invalidate the pointer getenv returned, and checked
    // for null because PATH may be unset.
    std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";

    Net net;
    // PATH now names just the new, still empty directory, so an opener installed on the machine
    // cannot be found. It is also why the script below calls mv by its full path.
    setenv("PATH", dir.c_str(), 1);
    EXPECT_FALSE(net.openURI("https://a.example/"));  // no opener installed

    {
        std::ofstream script(dir / "xdg-open");
        // The script writes to a temporary name and then renames it. The polling loop therefore
        // sees opened.txt appear with its full contents, never half written.
        script << "#!/bin/sh\nprintf '%s' \"$1\" > \"" << record.string() << ".tmp\" && /bin/mv \""
               << record.string() << ".tmp\" \"" << record.string() << "\"\n";
    }
    // A file made by ofstream has no execute permission, and without it the script could not be
    // started.
    fs::permissions(dir / "xdg-open", fs::perms::owner_all);
    // A shell would expand $(id), the backticks and the star, split at the semicolon and the bar,
    // and trip over the quotes. The exact comparison below would show such a change.
    const std::string url = "https://a.example/p?q=1&r=$(id);`id`|x'\"*";
    EXPECT_TRUE(net.openURI(url));
    setenv("PATH", oldPath.c_str(), 1);

    // The opener runs detached; wait for its record (a guard against a hang, not a timing check).
    const auto deadline = std::chrono::steady_clock::now() + vk2test::kThreadWait;
    while (!fs::exists(record) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // If the record never appeared, the stream fails to open, got stays empty and the comparison
    // fails.
    std::ifstream in(record);
    std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(got, url);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace gdx
