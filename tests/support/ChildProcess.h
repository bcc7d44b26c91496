#pragma once
// A program the tests start and watch from outside: the built client, the built local server or a
// shell tool, with its standard output and error in files when asked. Used by the test thread only.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vk2test {

class ChildProcess {
public:
    // Starts args[0] (looked up on PATH when it names no folder) with `env` ("NAME=value") set in
    // its environment; `out` and `err`, when given, receive its output and error streams.
    explicit ChildProcess(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
                          const std::filesystem::path& out = {}, const std::filesystem::path& err = {});
    // A program still running is killed.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool running() const { return pid_ > 0 && !status_; }

    // The exit status (a signal as 128 + its number) once the program ended within `limit`; the
    // program is killed and nothing is returned past it.
    std::optional<int> wait(std::chrono::seconds limit);
    // Asks the program to end (SIGTERM).
    void terminate();

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

// Runs the program to its end; its exit status, or -1 when a signal ended it or it could not start.
int runToEnd(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
             const std::filesystem::path& err = {}, const std::filesystem::path& out = {});

}  // namespace vk2test
