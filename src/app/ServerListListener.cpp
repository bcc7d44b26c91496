/*
 * Turns each outcome of the request into one onServerListLoaded call.
 */
#include "app/ServerListListener.h"

#include <optional>

#include "app/ServerList.h"
#include "model/CRes.h"

void ServerListListener::handleHttpResponse(gdx::HttpResponse& response) {
    std::optional<std::string> body;
    // With any other status, such as 404, body stays empty and is handed over just as a failure
    // is.
    if (response.getStatusCode() == 200) body = response.takeResult();
    ServerList::onServerListLoaded(std::move(body), app_);
}

void ServerListListener::failed(const std::string& reason) {
    CRes::warn("server list request failed: " + reason);
    ServerList::onServerListLoaded(std::nullopt, app_);
}

void ServerListListener::cancelled() {
    ServerList::onServerListLoaded(std::nullopt, app_);
}
