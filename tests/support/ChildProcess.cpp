/*
 * Forks and executes another program, then follows it by its pid until its exit status is
 * collected. The constructor returns in the parent right after the fork, so a failed start shows
 * up only later, as the status that wait() reads. An empty status_ means the child has not been
 * reaped, which is what lets terminate() and the destructor signal the pid.
 */
#include "support/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <thread>

extern char** environ;

namespace vk2test {

namespace {

// The environment of this process with `extra` set over it: NAME=value entries replace the
// inherited entry of the same name.
std::vector<std::string> environmentWith(const std::vector<std::string>& extra) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        // The name keeps its '=' so that only whole names match: "HOME=" is replaced by
        // "HOME=/tmp" but not by "HOMEDIR=/x".
        const std::string name = entry.substr(0, entry.find('=') + 1);
        bool replaced = false;
        for (const std::string& x : extra) replaced = replaced || x.compare(0, name.size(), name) == 0;
        if (!replaced) env.push_back(entry);
    }
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

// The result points into `strings`, which must outlive it unchanged; the closing null is how exec
// finds the end of the array.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (std::string& s : strings) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& args, const std::vector<std::string>& env,
                           const std::filesystem::path& out, const std::filesystem::path& err) {
    // Everything the child needs is made before the fork: other threads of this process may hold
    // the allocator's lock at that moment.
    std::vector<std::string> argStrings = args;
    std::vector<std::string> envStrings = environmentWith(env);
    const std::vector<char*> argv = pointers(argStrings);
    const std::vector<char*> envp = pointers(envStrings);
    const std::string outFile = out.string(), errFile = err.string();
    pid_ = fork();
    if (pid_ == 0) {
        for (const auto& [file, stream] : {std::pair{&outFile, 1}, std::pair{&errFile, 2}}) {
            if (file->empty()) continue;
            const int fd = open(file->c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd < 0) _exit(126);
            dup2(fd, stream);
        }
        execvpe(argv[0], argv.data(), envp.data());
        // _exit leaves without running the exit handlers or flushing the stdio buffers copied from
        // the parent. 127 tells the parent that exec failed, as 126 does for an output file that
        // did not open.
        _exit(127);
    }
}

ChildProcess::~ChildProcess() {
    if (running()) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

std::optional<int> ChildProcess::wait(std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!status_) {
        int raw = 0;
        const pid_t r = waitpid(pid_, &raw, WNOHANG);
        if (r == pid_) {
            // Exit code 3 gives 3, while an end by SIGTERM (15) gives 143.
            status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
            break;
        }
        if (r < 0 || std::chrono::steady_clock::now() > deadline) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            // Storing a status makes running() false, so the destructor does not signal a pid
            // already given up.
            status_ = -1;
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return status_;
}

void ChildProcess::terminate() {
    if (running()) kill(pid_, SIGTERM);
}

int runToEnd(const std::vector<std::string>& args, const std::vector<std::string>& env,
             const std::filesystem::path& err, const std::filesystem::path& out) {
    // The order differs here: this function takes `err` before `out`, the constructor `out` before
    // `err`.
    ChildProcess child(args, env, out, err);
    // Ends when the program does: the tests' own time limit stops a program that hangs.
    const std::optional<int> status = child.wait(std::chrono::hours(24));
    // Statuses from 128 up count as an end by signal, so 143 becomes -1.
    return status && *status < 128 ? *status : -1;
}

}  // namespace vk2test
