#pragma once
// System services reached through static calls: the wall clock every game timer runs on, a
// memory-release hint, opening a web page in the system browser, and a fire-and-forget HTTP GET
// whose answer is kept for the next call. The render thread calls these; the GET's answer arrives
// on a network thread and is stored under a lock.

#include <cstdint>
#include <string>

class mSystem {
public:
    // Wall-clock milliseconds since the epoch, from the platform clock (virtual in tests).
    static int64_t currentTimeMillis();
    // A hint that unused memory may be released; nothing to do here.
    static void my_Gc();
    // Opens the address in the system browser; a failure is printed and ignored.
    static void openUrl(const std::string& url);
    // Starts an HTTP GET of `url` without waiting and returns the body of the last answer that
    // arrived before this call (empty until one has).
    static std::string connectHTTP(const std::string& url);
    // The same GET, waiting on the calling thread until it has been answered or has failed, at
    // most `timeoutMs` of real time (so that a request sent just before the application ends
    // leaves first). True when it was answered in time.
    static bool connectHTTPAndWait(const std::string& url, int64_t timeoutMs);
    // The body of the last HTTP answer received by connectHTTP.
    static std::string ww();

    static void reset();
};
