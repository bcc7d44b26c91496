#pragma once
// The answer to one HTTP request: the status code and the whole body. Built by `Net` on a network
// thread and handed to the listener there; a plain value, so the listener may copy or move it to the
// render thread.

#include <cstdint>
#include <string>

namespace gdx {

class HttpResponse {
public:
    HttpResponse(int statusCode, std::string body) : statusCode_(statusCode), body_(std::move(body)) {}

    // The HTTP status code (200, 404, ...).
    int getStatusCode() const { return statusCode_; }
    // The body as received (the game treats it as UTF-8 text).
    const std::string& getResultAsString() const { return body_; }
    std::string takeResult() { return std::move(body_); }

private:
    int statusCode_;
    std::string body_;
};

}  // namespace gdx
