#include "CLib/mSystem.h"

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
        setBody(std::move(body));
    }
    void failed(const std::string&) override { base::Log::out("Conennect http Fail =======> " + mSystem::ww()); }
    void cancelled() override { base::Log::out("Conennect cancle =======> " + mSystem::ww()); }
};

}  // namespace

int64_t mSystem::currentTimeMillis() {
    return gdx::Clock::current()->wallMillis();
}

void mSystem::my_Gc() {}

void mSystem::openUrl(const std::string& url) {
    try {
        if (gdx::Gdx::net == nullptr) throw std::runtime_error("no network service");
        gdx::Gdx::net->openURI(url);
    } catch (const std::exception& e) {
        std::cerr << "openUrl: " << e.what() << '\n';
    }
}

std::string mSystem::connectHTTP(const std::string& url) {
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

std::string mSystem::ww() {
    std::lock_guard lock(wwMutex);
    return lastBody;
}

void mSystem::reset() {
    setBody({});
}
