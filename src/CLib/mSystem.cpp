/*
 * Wraps the platform clock, the browser and HTTP GETs in static calls. Both kinds of GET hand a
 * listener to the network service, and its answer goes through setBody into one shared body that
 * ww() copies out under the same lock. connectHTTP returns at once, while connectHTTPAndWait
 * sleeps on its own listener's condition variable. Errors derived from std::exception are printed
 * here and do not reach the caller.
 */
#include "CLib/mSystem.h"

#include <chrono>
#include <condition_variable>
#include <exception>
#include <iostream>
#include <memory>
#include <mutex>
#include <stdexcept>

#include "base/Log.h"
#include "gdx/Clock.h"
#include "gdx/Gdx.h"
#include "gdx/Net.h"

namespace {

// The last HTTP body: written on a network thread, read on the render thread.
std::mutex wwMutex;
std::string lastBody;

void setBody(std::string body) {
    std::lock_guard lock(wwMutex);
    lastBody = std::move(body);
}

class HttpListener final : public gdx::Net::HttpResponseListener {
public:
    void handleHttpResponse(gdx::HttpResponse& response) override {
        std::string body = response.takeResult();
        base::Log::out("Conennect http =======> " + body);
        // The body is logged before this line because the move gives the string away.
        setBody(std::move(body));
    }
    void failed(const std::string&) override { base::Log::out("Conennect http Fail =======> " + mSystem::ww()); }
    void cancelled() override { base::Log::out("Conennect cancle =======> " + mSystem::ww()); }
};

// A GET whose end the sender waits for: answered, failed or cancelled.
class WaitedListener final : public gdx::Net::HttpResponseListener {
public:
    void handleHttpResponse(gdx::HttpResponse& response) override {
        setBody(response.takeResult());
        finish(true);
    }
    void failed(const std::string&) override { finish(false); }
    void cancelled() override { finish(false); }

    // Whether the GET was answered, once it ended or the time ran out (false then).
    bool wait(int64_t timeoutMs) {
        std::unique_lock lock(mutex_);
        // The predicate covers an answer that came before the wait began as well as spurious
        // wake-ups. On a time-out answered_ still holds its initial false.
        ended_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return done_; });
        return answered_;
    }

private:
    void finish(bool answered) {
        // Both flags change under one lock, so the waiter cannot see the end of the request
        // without its result.
        std::lock_guard lock(mutex_);
        done_ = true;
        answered_ = answered;
        ended_.notify_all();
    }
    std::mutex mutex_;
    std::condition_variable ended_;
    bool done_ = false;
    bool answered_ = false;
};

}  // namespace

int64_t mSystem::currentTimeMillis() {
    return gdx::Clock::current()->wallMillis();
}

void mSystem::my_Gc() {}

void mSystem::openUrl(const std::string& url) {
    try {
        // Throwing here sends a missing service down the same printed path as a failed call.
        if (gdx::Gdx::net == nullptr) throw std::runtime_error("no network service");
        gdx::Gdx::net->openURI(url);
    } catch (const std::exception& e) {
        std::cerr << "openUrl: " << e.what() << '\n';
    }
}

std::string mSystem::connectHTTP(const std::string& url) {
    // Read before the request is sent, so the result is an earlier answer even if the new one
    // arrives immediately.
    const std::string previous = ww();
    try {
        if (gdx::Gdx::net == nullptr) throw std::runtime_error("no network service");
        gdx::HttpRequest request("GET");
        request.setUrl(url);
        gdx::Gdx::net->sendHttpRequest(request, std::make_shared<HttpListener>());
    } catch (const std::exception& e) {
        std::cerr << "connectHTTP: " << e.what() << '\n';
    }
    return previous;
}

bool mSystem::connectHTTPAndWait(const std::string& url, int64_t timeoutMs) {
    try {
        if (gdx::Gdx::net == nullptr) throw std::runtime_error("no network service");
        gdx::HttpRequest request("GET");
        request.setUrl(url);
        // Shared ownership lets the network side keep the listener after this call has timed out
        // and returned.
        auto listener = std::make_shared<WaitedListener>();
        gdx::Gdx::net->sendHttpRequest(request, listener);
        return listener->wait(timeoutMs);
    } catch (const std::exception& e) {
        std::cerr << "connectHTTP: " << e.what() << '\n';
        return false;
    }
}

std::string mSystem::ww() {
    std::lock_guard lock(wwMutex);
    return lastBody;
}

void mSystem::reset() {
    // A request still under way is not cancelled; its answer would fill the body again.
    setBody({});
}
