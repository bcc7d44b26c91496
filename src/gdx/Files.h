#pragma once
// File access of the platform layer: three roots, as the game sees them.
//  - Internal: the read-only resources folder (generated at build time; --res-dir).
//  - Local: the per-user data folder (default $XDG_DATA_HOME/vukovorq2; --data-dir).
//  - External: a second writable folder (here: the "external" folder inside the local root).
// Paths given to a FileHandle are relative to their root; a leading "/" is ignored, and a path with a
// ".." component is refused with FileError, so a name can never reach outside its root. Writes are
// atomic: the data goes to a temporary file in the same folder, is flushed to disk, and is then
// renamed over the target, so a failed write leaves the previous content intact. Internal files are
// read-only: writing, deleting or moving one throws FileError. `Files` is owned by the backend and
// reached as Gdx::files; handles are small values. Thread-safe: no shared state but the root paths,
// set before the game starts, and concurrent writes of one file each land whole (the last one wins).

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace gdx {

enum class FileType { Internal, Local, External, Absolute };

class FileHandle {
public:
    // `path` is the name as the game gave it; `fullPath` the checked location on disk (see Files).
    FileHandle(FileType type, std::filesystem::path fullPath, std::string path);

    FileType type() const { return type_; }
    // The path as the game gave it (relative to the root).
    const std::string& path() const { return path_; }
    // The resolved path on disk.
    const std::filesystem::path& file() const { return full_; }
    std::string name() const;

    bool exists() const;
    bool isDirectory() const;
    // Size in bytes of a regular file; 0 when it is missing or a folder.
    int64_t length() const;

    // Whole-file reads; throw gdx::FileError when the file cannot be read.
    std::vector<uint8_t> readBytes() const;
    std::string readString() const;

    // Atomic whole-file writes; throw gdx::FileError on failure (the old content stays).
    // Internal files are read-only: writing one throws.
    void writeBytes(const std::vector<uint8_t>& data) const;
    void writeBytes(const uint8_t* data, size_t size) const;
    void writeString(const std::string& text) const;

    // Deletes a file or an empty folder; false when there was nothing to delete or it failed.
    bool remove() const;
    // Deletes, in this folder, the temporary files of writes that never finished (the process
    // stopped between writing and renaming), when unchanged for at least `minAge` (a younger one
    // may be another process's write under way). Returns how many went; failures are skipped.
    size_t removeInterruptedWrites(std::chrono::seconds minAge = std::chrono::seconds(60)) const;
    // Removes everything inside this folder, keeping the folder; nothing when it does not exist.
    // Throws FileError when something cannot be removed.
    void emptyDirectory() const;
    // The entries of this folder sorted by name; empty when it is not a folder.
    std::vector<FileHandle> list() const;
    // An entry below this one; `name` may hold several components and is checked like any path.
    FileHandle child(const std::string& name) const;
    // Creates this folder and its parents; throws FileError on failure.
    void mkdirs() const;
    // Moves this file to `target`, replacing what is there (parent folders are created).
    // Throws FileError on failure or when either side is internal.
    void moveTo(const FileHandle& target) const;

private:
    // Throws FileError when this handle is read-only; `what` names the refused operation.
    void requireWritable(const char* what) const;

    FileType type_;
    std::filesystem::path full_;
    std::string path_;
};

class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Files {
public:
    Files(std::filesystem::path internalRoot, std::filesystem::path localRoot,
          std::filesystem::path externalRoot);

    FileHandle internal(const std::string& path) const;
    FileHandle local(const std::string& path) const;
    FileHandle external(const std::string& path) const;
    FileHandle absolute(const std::string& path) const;

    const std::filesystem::path& internalRoot() const { return internalRoot_; }
    const std::filesystem::path& localRoot() const { return localRoot_; }
    const std::filesystem::path& externalRoot() const { return externalRoot_; }

    // The default local root: $XDG_DATA_HOME/vukovorq2 (when set to an absolute path), else
    // ~/.local/share/vukovorq2.
    static std::filesystem::path defaultLocalRoot();
    // A game-given path made relative to a root: leading "/" dropped, "." and empty components
    // skipped; throws FileError for ".." components and embedded NUL characters.
    static std::filesystem::path checkedRelative(const std::string& path);

private:
    std::filesystem::path internalRoot_;
    std::filesystem::path localRoot_;
    std::filesystem::path externalRoot_;
};

}  // namespace gdx
