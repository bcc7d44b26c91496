/*
 * Reads, replaces, moves and lists files through handles that carry a type, a full path and the
 * path they were asked for by. `Files` builds handles beneath its three roots, passing names
 * through `checkedRelative`, while `absolute` takes its path as given. Methods that change files
 * turn away handles of the internal type before touching the disk. Contents are written to a
 * temporary file, flushed, then renamed over the target; `removeInterruptedWrites` clears up what
 * a crash in between leaves behind. Failed reads and writes throw `FileError`, whereas queries
 * such as `exists` and `length` answer false or 0.
 */
#include "gdx/Files.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace gdx {

namespace fs = std::filesystem;

namespace {

std::string errnoText(int err) {
    return std::system_category().message(err);
}

// `err` is passed in because clean-up calls made before the message is built can overwrite
// `errno`.
[[noreturn]] void fail(const std::string& what, const fs::path& file, int err) {
    throw FileError(what + " " + file.string() + ": " + errnoText(err));
}

// Closes a descriptor on every path out of a scope.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int get() const { return fd_; }
    // Closes now and reports the result (close can report a delayed write error).
    int close() {
        int rc = ::close(fd_);
        // The descriptor is given up even when close fails: its number may already be in use
        // again, and the destructor must not close it a second time.
        fd_ = -1;
        return rc;
    }

private:
    int fd_;
};

// `write` may take part of the data: of 100 bytes it can accept 60, and the next turn offers the
// other 40. An interrupted call is repeated; on false, `errno` still tells the cause.
bool writeAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Makes a completed rename durable; a folder that cannot be synced only loses durability, not data.
void syncDirectory(const fs::path& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

fs::path parentOf(const fs::path& file) {
    fs::path parent = file.parent_path();
    return parent.empty() ? fs::path(".") : parent;
}

}  // namespace

// ---- FileHandle -------------------------------------------------------------------------------

FileHandle::FileHandle(FileType type, fs::path fullPath, std::string path)
    : type_(type), full_(std::move(fullPath)), path_(std::move(path)) {}

std::string FileHandle::name() const {
    return full_.filename().string();
}

bool FileHandle::exists() const {
    std::error_code ec;
    return fs::exists(full_, ec);
}

bool FileHandle::isDirectory() const {
    std::error_code ec;
    return fs::is_directory(full_, ec);
}

// 0 also stands for a missing file, a folder or a size that cannot be read, so it does not prove
// that an empty file exists.
int64_t FileHandle::length() const {
    std::error_code ec;
    if (!fs::is_regular_file(full_, ec)) {
        return 0;
    }
    auto size = fs::file_size(full_, ec);
    return ec ? 0 : static_cast<int64_t>(size);
}

std::vector<uint8_t> FileHandle::readBytes() const {
    Fd fd(::open(full_.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        fail("cannot open", full_, errno);
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) {
        fail("cannot stat", full_, errno);
    }
    if (!S_ISREG(st.st_mode)) {
        throw FileError("not a file: " + full_.string());
    }
    std::vector<uint8_t> data;
    // The size is a hint for the allocation; reading goes on until `read` returns 0, so a file
    // that grows or shrinks meanwhile is still read to its end.
    data.reserve(static_cast<size_t>(st.st_size));
    uint8_t buffer[64 * 1024];
    for (;;) {
        ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail("cannot read", full_, errno);
        }
        if (n == 0) {
            break;
        }
        data.insert(data.end(), buffer, buffer + n);
    }
    return data;
}

std::string FileHandle::readString() const {
    std::vector<uint8_t> bytes = readBytes();
    return std::string(bytes.begin(), bytes.end());
}

void FileHandle::requireWritable(const char* what) const {
    if (type_ == FileType::Internal) {
        throw FileError(std::string("internal files are read-only: cannot ") + what + " " + path_);
    }
}

void FileHandle::writeBytes(const std::vector<uint8_t>& data) const {
    writeBytes(data.data(), data.size());
}

void FileHandle::writeString(const std::string& text) const {
    writeBytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

size_t FileHandle::removeInterruptedWrites(std::chrono::seconds minAge) const {
    if (type_ == FileType::Internal) return 0;
    std::error_code ec;
    fs::directory_iterator it(full_, ec);
    if (ec) return 0;
    const auto now = fs::file_time_type::clock::now();
    size_t removed = 0;
    for (const fs::directory_entry& entry : it) {
        // The name writeBytes gives its temporary file: "." + target + ".tmp-" + six characters.
        const std::string name = entry.path().filename().string();
        // The last tag is sought, since the target's own name may hold one. In
        // ".save.dat.tmp-a1B2c3" it is at 9 and the length is 20, that is 9 + 5 + 6; a tag before
        // 2 would leave no target name.
        const size_t tag = name.rfind(".tmp-");
        if (name.size() < 2 || name[0] != '.' || tag == std::string::npos || tag < 2 || name.size() != tag + 11)
            continue;
        if (!entry.is_regular_file(ec) || ec) continue;
        const auto written = entry.last_write_time(ec);
        // A younger file may belong to a write still under way; a time in the future gives a
        // negative age and so counts as young.
        if (ec || now - written < minAge) continue;
        if (fs::remove(entry.path(), ec) && !ec) ++removed;
    }
    return removed;
}

// Readers find either the old contents or the new ones whole, as the target's name changes hands
// in one rename. The result is a new file with the permissions `mkostemp` gives, read and write
// for the owner, whatever the old one had.
void FileHandle::writeBytes(const uint8_t* data, size_t size) const {
    requireWritable("write");
    fs::path dir = parentOf(full_);
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        throw FileError("cannot create folder " + dir.string() + ": " + ec.message());
    }

    // The temporary file lives beside the target so that the rename stays on one file system.
    std::string pattern = (dir / ("." + full_.filename().string() + ".tmp-XXXXXX")).string();
    std::vector<char> tmpName(pattern.begin(), pattern.end());
    tmpName.push_back('\0');
    Fd fd(::mkostemp(tmpName.data(), O_CLOEXEC));
    if (fd.get() < 0) {
        fail("cannot create a temporary file for", full_, errno);
    }
    const char* tmp = tmpName.data();
    // Ends in `fail`, so it never returns. The descriptor is already closed when the close or the
    // rename was what failed, hence the test.
    auto abandon = [&](const char* what, int err) {
        if (fd.get() >= 0) {
            fd.close();
        }
        ::unlink(tmp);
        fail(what, full_, err);
    };
    if (!writeAll(fd.get(), data, size)) {
        abandon("cannot write", errno);
    }
    // The data must be on disk before the rename; otherwise a crash could leave the target's name
    // on a file with missing contents.
    if (::fsync(fd.get()) != 0) {
        abandon("cannot flush", errno);
    }
    // Done before the rename, so that a late write error still leaves the old file in place.
    if (fd.close() != 0) {
        abandon("cannot close", errno);
    }
    if (::rename(tmp, full_.c_str()) != 0) {
        abandon("cannot replace", errno);
    }
    syncDirectory(dir);
}

bool FileHandle::remove() const {
    requireWritable("delete");
    std::error_code ec;
    return fs::remove(full_, ec) && !ec;
}

void FileHandle::emptyDirectory() const {
    requireWritable("empty");
    std::error_code ec;
    if (!fs::is_directory(full_, ec)) {
        return;
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(full_, ec)) {
        std::error_code removeError;
        fs::remove_all(entry.path(), removeError);
        if (removeError) {
            throw FileError("cannot remove " + entry.path().string() + ": " + removeError.message());
        }
    }
    if (ec) {
        throw FileError("cannot list " + full_.string() + ": " + ec.message());
    }
}

std::vector<FileHandle> FileHandle::list() const {
    std::vector<FileHandle> out;
    std::error_code ec;
    if (!fs::is_directory(full_, ec)) {
        return out;
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(full_, ec)) {
        std::string entryName = entry.path().filename().string();
        // The type is inherited, so the children of an internal folder stay read-only. In a folder
        // asked for as "maps", "a.txt" gets the path "maps/a.txt".
        out.emplace_back(type_, entry.path(), path_.empty() ? entryName : path_ + "/" + entryName);
    }
    std::sort(out.begin(), out.end(),
              [](const FileHandle& a, const FileHandle& b) { return a.name() < b.name(); });
    return out;
}

FileHandle FileHandle::child(const std::string& name) const {
    fs::path relative = Files::checkedRelative(name);
    std::string joined = relative.string();
    if (!path_.empty() && !joined.empty()) {
        joined = path_ + "/" + joined;
    } else if (joined.empty()) {
        joined = path_;
    }
    // Appending an empty path would add a trailing separator and leave `name()` empty, so an empty
    // name gives the same folder back.
    return FileHandle(type_, relative.empty() ? full_ : full_ / relative, joined);
}

void FileHandle::mkdirs() const {
    requireWritable("create");
    std::error_code ec;
    fs::create_directories(full_, ec);
    if (ec || !fs::is_directory(full_)) {
        throw FileError("cannot create folder " + full_.string() + (ec ? ": " + ec.message() : ""));
    }
}

void FileHandle::moveTo(const FileHandle& target) const {
    requireWritable("move");
    target.requireWritable("replace");
    std::error_code ec;
    fs::create_directories(parentOf(target.full_), ec);
    if (::rename(full_.c_str(), target.full_.c_str()) == 0) {
        syncDirectory(parentOf(target.full_));
        return;
    }
    if (errno != EXDEV) {
        fail("cannot move", full_, errno);
    }
    // Different file systems (the external root may be elsewhere): copy atomically, then delete.
    target.writeBytes(readBytes());
    // The copy is complete by now, so a failure here leaves the file in both places rather than in
    // neither.
    if (::unlink(full_.c_str()) != 0) {
        fail("cannot remove after copying", full_, errno);
    }
}

// ---- Files ------------------------------------------------------------------------------------

Files::Files(fs::path internalRoot, fs::path localRoot, fs::path externalRoot)
    : internalRoot_(std::move(internalRoot)),
      localRoot_(std::move(localRoot)),
      externalRoot_(std::move(externalRoot)) {}

// Splits at "/" and drops empty and "." parts: "/a//./b" becomes "a/b", and an empty result means
// the root itself. A ".." part is refused wherever it stands, so "a/../b" fails too, while "..a"
// is an ordinary name.
fs::path Files::checkedRelative(const std::string& path) {
    // System calls stop at the NUL and would act on a shorter name.
    if (path.find('\0') != std::string::npos) {
        throw FileError("file name holds a NUL character");
    }
    fs::path out;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) {
            end = path.size();
        }
        std::string part = path.substr(start, end - start);
        if (part == "..") {
            throw FileError("file name leaves its folder: " + path);
        }
        if (!part.empty() && part != ".") {
            // A part holds no "/", so appending it cannot replace `out` as an absolute path would.
            out /= part;
        }
        start = end + 1;
    }
    return out;
}

FileHandle Files::internal(const std::string& path) const {
    return FileHandle(FileType::Internal, internalRoot_ / checkedRelative(path), path);
}

FileHandle Files::local(const std::string& path) const {
    return FileHandle(FileType::Local, localRoot_ / checkedRelative(path), path);
}

FileHandle Files::external(const std::string& path) const {
    return FileHandle(FileType::External, externalRoot_ / checkedRelative(path), path);
}

FileHandle Files::absolute(const std::string& path) const {
    return FileHandle(FileType::Absolute, fs::path(path), path);
}

fs::path Files::defaultLocalRoot() {
    // Relative values of XDG_DATA_HOME are invalid by the base-directory rules and are ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/') {
        return fs::path(xdg) / "vukovorq2";
    }
    const char* home = std::getenv("HOME");
    fs::path homeDir;
    if (home != nullptr && home[0] == '/') {
        homeDir = home;
    } else if (const struct passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir != nullptr) {
        homeDir = pw->pw_dir;
    } else {
        // The last resort; the system may clear this folder between runs.
        homeDir = fs::temp_directory_path();
    }
    return homeDir / ".local" / "share" / "vukovorq2";
}

}  // namespace gdx
