/*
 * Runs HTTP requests on worker threads that share one queue, and starts the desktop's opener for
 * web pages. sendHttpRequest queues a Job, workerLoop moves it to running_, perform drives the
 * transfer on the worker's own curl multi handle, and deliver makes the listener call with mutex_
 * released. That mutex guards the queue, the running list, the worker list and the counters;
 * launcher_ has a mutex of its own.
 */
#include "gdx/Net.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

extern char** environ;

namespace gdx {

struct Net::Job {
    RequestId id = 0;
    HttpRequest request;
    std::shared_ptr<HttpResponseListener> listener;
    // Set under mutex_ but read by the transfer loop without it, hence atomic.
    std::atomic<bool> cancelled{false};
    Worker* worker = nullptr;  // set while a worker performs it; guarded by Net::mutex_
};

// The multi handle outlives the single request, so its connection cache carries over to the
// worker's next one.
struct Net::Worker {
    CURLM* multi = nullptr;
    std::thread thread;
};

namespace {

std::once_flag curlInitOnce;

struct Body {
    std::string data;
    bool tooLarge = false;
};

// libcurl's write callback, called once per chunk. The size is checked before appending: a body of
// exactly 16777216 bytes passes, one byte more stops the transfer.
size_t appendBody(char* ptr, size_t size, size_t count, void* user) {
    auto* body = static_cast<Body*>(user);
    size_t n = size * count;
    if (body->data.size() + n > Net::kMaxBodyBytes) {
        // Lets perform name the real reason instead of libcurl's general write error.
        body->tooLarge = true;
        return 0;  // makes libcurl stop with a write error
    }
    body->data.append(ptr, n);
    return n;
}

// The opener runs as a grandchild re-parented to init, so no child of ours is ever left to reap.
bool spawnDetached(const std::vector<std::string>& args) {
    if (args.empty()) {
        return false;
    }
    // Everything the children need is prepared before fork: after it, only async-signal-safe calls.
    std::string program;
    // As in a shell, a name with a slash is used as it stands and any other is looked up in PATH.
    if (args[0].find('/') != std::string::npos) {
        program = args[0];
    } else {
        const char* pathEnv = std::getenv("PATH");
        std::string path = pathEnv ? pathEnv : "/usr/local/bin:/usr/bin:/bin";
        size_t start = 0;
        // The bound includes path.size() so that an empty last entry is visited too. For "/a:/b",
        // 5 characters long, start takes the values 0 and 3, then 6 ends the loop.
        while (start <= path.size()) {
            size_t end = path.find(':', start);
            if (end == std::string::npos) {
                end = path.size();
            }
            std::string dir = path.substr(start, end - start);
            // An empty PATH entry means the current directory.
            std::string candidate = (dir.empty() ? "." : dir) + "/" + args[0];
            if (::access(candidate.c_str(), X_OK) == 0) {
                program = candidate;
                break;
            }
            start = end + 1;
        }
    }
    // Checked here because a failing execve in the grandchild can no longer be reported to the
    // caller.
    if (program.empty() || ::access(program.c_str(), X_OK) != 0) {
        return false;
    }
    std::vector<char*> argv;
    for (const std::string& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    // Close-on-exec drops this descriptor in the opener, while the copy that dup2 makes on
    // standard input stays open.
    int devNull = ::open("/dev/null", O_RDWR | O_CLOEXEC);

    pid_t child = ::fork();
    if (child < 0) {
        if (devNull >= 0) {
            ::close(devNull);
        }
        return false;
    }
    if (child == 0) {
        ::setsid();
        // The middle process exits right after this fork, so the waitpid below is short, and its
        // exit code tells only whether the fork worked.
        pid_t grandchild = ::fork();
        if (grandchild == 0) {
            // The signal mask survives fork and exec; without this the opener would start with
            // whatever the calling thread blocks.
            sigset_t none;
            sigemptyset(&none);
            ::sigprocmask(SIG_SETMASK, &none, nullptr);
            if (devNull >= 0) {
                ::dup2(devNull, STDIN_FILENO);
            }
            ::execve(program.c_str(), argv.data(), environ);
            ::_exit(127);
        }
        ::_exit(grandchild < 0 ? 1 : 0);
    }
    if (devNull >= 0) {
        ::close(devNull);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            return false;
        }
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

Net::Net() {
    std::call_once(curlInitOnce, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The order matters. The flag is set under the lock so that no worker misses it between its test
// and its wait; the lock is released before joining because the workers need it to finish; each
// multi handle is freed only after its thread has ended.
Net::~Net() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        // Queued jobs stay in the queue: the workers drain it and report each one as cancelled
        // before they leave.
        for (auto& job : queue_) {
            job->cancelled = true;
        }
        for (auto& job : running_) {
            job->cancelled = true;
            if (job->worker != nullptr) {
                curl_multi_wakeup(job->worker->multi);
            }
        }
    }
    wake_.notify_all();
    for (auto& worker : workers_) {
        if (worker->thread.joinable()) {
            worker->thread.join();
        }
        curl_multi_cleanup(worker->multi);
    }
}

Net::RequestId Net::sendHttpRequest(const HttpRequest& request,
                                    std::shared_ptr<HttpResponseListener> listener) {
    auto job = std::make_shared<Job>();
    job->request = request;
    job->listener = std::move(listener);
    {
        std::lock_guard lock(mutex_);
        job->id = nextId_++;
        if (stopping_) {
            job->cancelled = true;
        }
        // Queued before the comparison below so that this job counts: with one idle worker and two
        // jobs in line, 1 < 2 starts another thread. A woken worker counts as idle until it holds
        // the lock, and its job is still in the queue until then.
        queue_.push_back(job);
        // A new thread only when every existing one is busy, up to the bound; the rest wait in line.
        if (idleWorkers_ < static_cast<int>(queue_.size()) &&
            static_cast<int>(workers_.size()) < kMaxWorkers) {
            auto worker = std::make_unique<Worker>();
            worker->multi = curl_multi_init();
            // The thread keeps a plain pointer; the Worker stays at its address when workers_
            // grows, since the vector holds only unique_ptrs.
            Worker* raw = worker.get();
            workers_.push_back(std::move(worker));
            raw->thread = std::thread([this, raw] { workerLoop(*raw); });
        }
    }
    wake_.notify_one();
    return job->id;
}

// Only sets a flag; the listener hears of it later on the worker's thread. An id that is already
// finished matches nothing, and a transfer that completes first still delivers its result.
void Net::cancelHttpRequest(RequestId id) {
    std::lock_guard lock(mutex_);
    for (auto& job : queue_) {
        if (job->id == id) {
            job->cancelled = true;  // the worker that takes it reports the cancellation
            return;
        }
    }
    for (auto& job : running_) {
        if (job->id == id) {
            job->cancelled = true;
            if (job->worker != nullptr) {
                // Cuts short the wait in perform. A wakeup sent just before the worker starts to
                // poll is not lost: that poll then returns at once.
                curl_multi_wakeup(job->worker->multi);
            }
            return;
        }
    }
}

void Net::workerLoop(Worker& worker) {
    pthread_setname_np(pthread_self(), "gdx-net");
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock lock(mutex_);
            ++idleWorkers_;
            // The predicate is tested before sleeping, so a job queued while this worker was busy
            // is found without a new notification.
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            --idleWorkers_;
            if (queue_.empty()) {
                return;  // stopping, and every queued request has been answered
            }
            job = queue_.front();
            queue_.pop_front();
            // The move to running_ happens under the same lock as the removal from queue_, so
            // cancelHttpRequest finds an unfinished job in one of the two.
            job->worker = &worker;
            running_.push_back(job);
        }
        // The lock is released by now, so a listener may itself send or cancel requests without a
        // deadlock.
        if (job->cancelled) {
            deliver(*job, [](HttpResponseListener& l) { l.cancelled(); });
        } else {
            perform(worker, *job);
        }
        std::lock_guard lock(mutex_);
        job->worker = nullptr;
        running_.erase(std::find(running_.begin(), running_.end(), job));
    }
}

// Drives a single easy handle through the multi interface, because curl_multi_poll can be woken
// from another thread. Each way out makes one deliver call.
void Net::perform(Worker& worker, Job& job) {
    const HttpRequest& request = job.request;
    if (request.getMethod() != "GET") {
        std::string reason = "unsupported HTTP method " + request.getMethod();
        deliver(job, [&](HttpResponseListener& l) { l.failed(reason); });
        return;
    }
    CURL* easy = curl_easy_init();
    if (easy == nullptr || worker.multi == nullptr) {
        if (easy != nullptr) {
            curl_easy_cleanup(easy);
        }
        deliver(job, [](HttpResponseListener& l) { l.failed("cannot start an HTTP request"); });
        return;
    }
    // libcurl keeps pointers to these two, so they must outlive the easy handle; the URL string it
    // copies.
    Body body;
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(easy, CURLOPT_URL, request.getUrl().c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    // Only the web: a URL naming another scheme (file:, ftp:, ...) is refused, also after a redirect.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    // Keeps libcurl from using signals, which do not mix with several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "vukovorq2");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
    // Without a positive value libcurl sets no limit on the transfer as a whole.
    if (request.getTimeOut() > 0) {
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(request.getTimeOut()));
    }
    curl_multi_add_handle(worker.multi, easy);

    bool done = false;
    CURLcode result = CURLE_OK;
    while (!done && !job.cancelled) {
        int stillRunning = 0;
        if (curl_multi_perform(worker.multi, &stillRunning) != CURLM_OK) {
            // done stays false, so this ends in the failure branch below unless the job was
            // cancelled meanwhile.
            result = CURLE_FAILED_INIT;
            break;
        }
        int queued = 0;
        while (CURLMsg* msg = curl_multi_info_read(worker.multi, &queued)) {
            if (msg->msg == CURLMSG_DONE && msg->easy_handle == easy) {
                // Copied out because the message is no longer valid once the handle is removed.
                result = msg->data.result;
                done = true;
            }
        }
        if (!done) {
            // Woken early by data, by the time-out's own timer or by cancelHttpRequest.
            curl_multi_poll(worker.multi, nullptr, 0, 1000, nullptr);
        }
    }
    // Read before the cleanup, which frees the handle and its answer; the handle must also leave
    // the multi handle before it is freed.
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    curl_multi_remove_handle(worker.multi, easy);
    curl_easy_cleanup(easy);

    if (!done && job.cancelled) {
        deliver(job, [](HttpResponseListener& l) { l.cancelled(); });
    } else if (done && result == CURLE_OK) {
        HttpResponse response(static_cast<int>(status), std::move(body.data));
        deliver(job, [&](HttpResponseListener& l) { l.handleHttpResponse(response); });
    } else {
        std::string reason;
        if (body.tooLarge) {
            reason = "HTTP answer larger than " + std::to_string(kMaxBodyBytes) + " bytes";
        } else if (result == CURLE_OPERATION_TIMEDOUT) {
            reason = "HTTP request timed out after " + std::to_string(request.getTimeOut()) + " ms";
        } else {
            reason = std::string(curl_easy_strerror(result));
            if (errorText[0] != '\0') {
                reason += ": ";
                reason += errorText;
            }
        }
        deliver(job, [&](HttpResponseListener& l) { l.failed(reason); });
    }
}

void Net::deliver(const Job& job, const std::function<void(HttpResponseListener&)>& call) {
    if (!job.listener) {
        return;  // fire-and-forget
    }
    // An exception leaving the thread function would end the process, so whatever a listener
    // throws is logged and dropped here.
    try {
        call(*job.listener);
    } catch (const std::exception& ex) {
        std::fprintf(stderr, "gdx::Net: HTTP listener failed: %s\n", ex.what());
    } catch (...) {
        std::fprintf(stderr, "gdx::Net: HTTP listener failed\n");
    }
}

bool Net::isWebAddress(const std::string& url) {
    auto startsWithNoCase = [&](std::string_view prefix) {
        if (url.size() < prefix.size()) {
            return false;
        }
        for (size_t i = 0; i < prefix.size(); ++i) {
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) {
                return false;
            }
        }
        return true;
    };
    size_t hostStart;
    if (startsWithNoCase("http://")) {
        hostStart = 7;
    } else if (startsWithNoCase("https://")) {
        hostStart = 8;
    } else {
        return false;
    }
    if (url.size() <= hostStart || url[hostStart] == '/') {
        return false;  // no host
    }
    // No blanks or control characters: they are never part of an address.
    return std::none_of(url.begin(), url.end(), [](char c) {
        // Unsigned, because bytes of UTF-8 text could be negative as char and would then pass for
        // control characters.
        auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7F;
    });
}

void Net::setUriLauncher(UriLauncher launcher) {
    std::lock_guard lock(launcherMutex_);
    launcher_ = std::move(launcher);
}

bool Net::openURI(const std::string& url) {
    if (!isWebAddress(url)) {
        return false;
    }
    UriLauncher launcher;
    {
        std::lock_guard lock(launcherMutex_);
        // Copied so that the launcher runs without the lock and may even call setUriLauncher.
        launcher = launcher_;
    }
    // The address is a single argument and begins with its scheme, so the opener cannot take it
    // for an option.
    std::vector<std::string> argv{"xdg-open", url};
    try {
        return launcher ? launcher(argv) : spawnDetached(argv);
    } catch (const std::exception& ex) {
        std::fprintf(stderr, "gdx::Net: cannot open a web page: %s\n", ex.what());
        return false;
    }
}

}  // namespace gdx
