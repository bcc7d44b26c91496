/*
 * Carries any failure in one flag through writing, flushing and closing, so that the descriptor is
 * closed in each case and the target is replaced only after full success.
 */
#include "PrivateFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace localserver {

namespace fs = std::filesystem;

bool writePrivateFile(const fs::path& file, const std::string& bytes) {
    const fs::path temp = file.string() + ".tmp";
    // A temporary file left by an earlier run is made private again before it is written.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    bool written = ::fchmod(fd, 0600) == 0;
    for (size_t done = 0; written && done < bytes.size();) {
        // One write may take only part of the bytes, so the loop continues from `done`.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) written = false;
        else done += static_cast<size_t>(n);
    }
    // The call stands before the flag so that it runs even after a failure.
    written = ::fsync(fd) == 0 && written;
    written = ::close(fd) == 0 && written;
    std::error_code error;
    if (!written) {
        fs::remove(temp, error);
        return false;
    }
    fs::rename(temp, file, error);
    return !error;
}

}  // namespace localserver
