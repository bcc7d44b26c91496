#pragma once
// One HTTP request as the game describes it: a method (only "GET" is sent), an http or https URL and
// a time-out in milliseconds for the whole exchange (0: no time-out of its own). A plain value: the
// game builds it on the render thread and `Net` copies it when the request is sent.

#include <string>

namespace gdx {

class HttpRequest {
public:
    explicit HttpRequest(std::string method = "GET") : method_(std::move(method)) {}

    const std::string& getMethod() const { return method_; }
    const std::string& getUrl() const { return url_; }
    void setUrl(std::string url) { url_ = std::move(url); }
    // Milliseconds; 0 (the default) leaves the request without a time-out of its own.
    int getTimeOut() const { return timeOutMillis_; }
    void setTimeOut(int millis) { timeOutMillis_ = millis < 0 ? 0 : millis; }

private:
    std::string method_;
    std::string url_;
    int timeOutMillis_ = 0;
};

}  // namespace gdx
