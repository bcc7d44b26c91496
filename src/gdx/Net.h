#pragma once
// Networking services of the platform layer, reached as Gdx::net: HTTP requests and opening a web page.
//
// HTTP: `sendHttpRequest` queues a GET and returns at once; a small pool of network threads (started
// on demand, at most `kMaxWorkers`) performs it with libcurl. Every request ends with exactly one
// call of its listener, on a network thread: `handleHttpResponse` for any HTTP answer (404 included),
// `failed` for a transport failure or an expired time-out, `cancelled` after `cancelHttpRequest` or
// when the Net is destroyed first. Listeners must not touch game state: they post to the render thread.
// A request without a listener is fire-and-forget: it is performed and its answer dropped. Only http
// and https are spoken, redirects included; bodies above `kMaxBodyBytes` fail.
//
// Web pages: `openURI` hands an http or https address to the desktop's opener (xdg-open), started as
// a separate process with an argument vector, never through a shell.
//
// Owned by the backend; sendHttpRequest, cancelHttpRequest and openURI may be called from any thread.
// The destructor cancels what is pending and joins the network threads.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "gdx/HttpRequest.h"
#include "gdx/HttpResponse.h"

namespace gdx {

class Net {
public:
    // Receives the outcome of one request, on a network thread.
    class HttpResponseListener {
    public:
        virtual ~HttpResponseListener() = default;
        virtual void handleHttpResponse(HttpResponse& response) = 0;
        virtual void failed(const std::string& reason) = 0;
        virtual void cancelled() = 0;
    };

    using RequestId = uint64_t;
    // Starts the program named by argv[0] with these arguments; true when it started.
    using UriLauncher = std::function<bool(const std::vector<std::string>& argv)>;

    static constexpr int kMaxWorkers = 4;
    static constexpr size_t kMaxBodyBytes = 16 * 1024 * 1024;

    Net();
    ~Net();
    Net(const Net&) = delete;
    Net& operator=(const Net&) = delete;

    // HTTP requests.
    RequestId sendHttpRequest(const HttpRequest& request, std::shared_ptr<HttpResponseListener> listener);
    void cancelHttpRequest(RequestId id);

    // Web pages: false for an address that is not http(s) or when the opener cannot be started.
    bool openURI(const std::string& url);
    // Replaces the opener (tests record the call instead of starting a browser); nullptr restores it.
    void setUriLauncher(UriLauncher launcher);
    static bool isWebAddress(const std::string& url);

private:
    struct Job;
    struct Worker;

    void workerLoop(Worker& worker);
    void perform(Worker& worker, Job& job);
    static void deliver(const Job& job, const std::function<void(HttpResponseListener&)>& call);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<Job>> queue_;
    std::vector<std::shared_ptr<Job>> running_;
    std::vector<std::unique_ptr<Worker>> workers_;
    int idleWorkers_ = 0;
    bool stopping_ = false;
    RequestId nextId_ = 1;

    std::mutex launcherMutex_;
    UriLauncher launcher_;
};

}  // namespace gdx
