#pragma once
// The listener of the server-list request. It runs on a network thread of gdx::Net and does
// nothing there but hand the answer over: the body of a 200 answer, or nothing for any other
// status, a failure, a time-out or a cancelled request, goes to ServerList::onServerListLoaded,
// which posts it to the render thread of the application that sent the request (kept here, so the
// network thread never reads the render thread's globals). Made by ServerList::doUpdateServer,
// owned by the request.

#include "gdx/Net.h"

namespace gdx {
class Application;
}

class ServerListListener final : public gdx::Net::HttpResponseListener {
public:
    explicit ServerListListener(gdx::Application* app) : app_(app) {}

    void handleHttpResponse(gdx::HttpResponse& response) override;
    void failed(const std::string& reason) override;
    void cancelled() override;

private:
    gdx::Application* app_;
};
