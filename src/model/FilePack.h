#pragma once
// A resource pack: many named entries (mostly PNG images) behind a small index, with the names and
// the data scrambled (format and key in FilePackFormat.h). A pack is read whole by its constructor,
// from the application's resources or from bytes the server sent, and then hands entries out by
// name; lookups take the first entry of a name. A pack that is cut short or whose index is
// malformed is refused whole: it then has no entries at all, never half an index.
//
// Owned by whoever opened it (the map manager keeps the hole masks' pack in CRes::filePak; the
// screens keep theirs while loading). Render thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class IAction2;
class mImage;

namespace codec {
class DataInputStream;
}

class FilePack {
public:
    // Opens the pack at `path` among the application's resources ("res/effect/Hole"). A path that
    // opens nothing or a malformed pack leaves the pack empty.
    explicit FilePack(const std::string& path);
    // Reads a pack held in memory (data packs the server sent).
    explicit FilePack(const std::vector<uint8_t>& bytes);
    // Only sets the key (kept for completeness; nothing reads through it).
    FilePack(const std::string& path, bool flag);

    // The entry decoded into an image at once (its texture follows on the render thread); absent
    // for an empty name or a name the pack lacks.
    std::shared_ptr<mImage> loadImage(const std::string& name);
    // The entry decoded on the render thread, then done->perform(image); the handle comes back at
    // once. Absent for a name the pack lacks.
    std::shared_ptr<mImage> loadImage(const std::string& name, std::shared_ptr<IAction2> done);
    // A copy of the entry's bytes; throws std::runtime_error "File '<name>' not found!".
    std::vector<uint8_t> loadFile(const std::string& name) const;

    // Index queries.
    int32_t lenght() const { return nFile; }
    std::string FileName(int32_t i) const;
    void LoadAllNameInFile() const;
    // True when the pack was read completely.
    bool isLoaded() const { return loaded_; }

    // The scramble key and its length.
    std::array<uint8_t, 13> code{};
    int32_t codeLen = 13;
    // The pack's path among the resources (path constructor only).
    std::string name;
    int32_t nFile = 0;
    // Size of the index in bytes: 1 + the sum of (name length + 3).
    int32_t hSize = 0;
    std::vector<std::string> fname;
    std::vector<int32_t> fpos;
    std::vector<int32_t> flen;
    // The whole data block, unscrambled.
    std::vector<uint8_t> fullData;

private:
    void setKey();
    // The pack file's bytes; throws when the resource cannot be read.
    std::vector<uint8_t> open() const;
    // Reads the whole pack into the fields, or leaves them empty and throws.
    void read(codec::DataInputStream& in);
    // Position of the first entry called `entry`, or -1.
    int32_t indexOf(const std::string& entry) const;

    bool loaded_ = false;
};
