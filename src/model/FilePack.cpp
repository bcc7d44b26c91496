/*
 * Turns the bytes of a resource pack into an index of names, offsets and lengths over one
 * unscrambled data block, from which entries are cut by name. The two reading constructors set the
 * key, get the bytes and run the parser, which fills the fields only once the whole pack has been
 * read. Failures are logged, not thrown, so a caller learns of a refused pack through isLoaded or
 * through lookups that find nothing. Each lookup goes through one linear search, whose index is
 * valid for the three parallel vectors.
 */
#include "model/FilePack.h"

#include <exception>
#include <stdexcept>

#include "CLib/mImage.h"
#include "codec/CodecError.h"
#include "codec/DataInputStream.h"
#include "gdx/Files.h"
#include "gdx/Gdx.h"
#include "model/CRes.h"
#include "model/FilePackFormat.h"

FilePack::FilePack(const std::string& path) : name(path) {
    setKey();
    std::vector<uint8_t> bytes;
    try {
        bytes = open();
    } catch (const std::exception& e) {
        // A missing pack: the screens that use it draw nothing for its images. Logged in every
        // build: a broken resource must be visible.
        CRes::out("FilePack: cannot open " + path + ": " + e.what());
        // Leaves every field at its default, so nFile stays 0 and each later lookup misses.
        return;
    }
    try {
        codec::DataInputStream in(std::move(bytes));
        read(in);
    } catch (const std::exception& e) {
        CRes::out("FilePack: " + path + " refused: " + e.what());
    }
}

FilePack::FilePack(const std::vector<uint8_t>& bytes) {
    setKey();
    try {
        codec::DataInputStream in(bytes);
        read(in);
    } catch (const codec::CodecError& e) {
        CRes::out(std::string("=====================>  11Cause: ") + "EndOfStream");
        CRes::out(std::string("=====================>  11getStackTrace: ") + e.what());
        CRes::out(std::string("=====================>  11Cause: ") + e.what());
    } catch (const std::exception& e) {
        CRes::out(std::string("=====================>  Cause: ") + "exception");
        CRes::out(std::string("=====================>  getStackTrace: ") + e.what());
        CRes::out(std::string("=====================>  Cause: ") + e.what());
    }
}

FilePack::FilePack(const std::string& path, bool) : name(path) { setKey(); }

void FilePack::setKey() {
    code = vk2pack::kKey;
    codeLen = int32_t(code.size());
}

std::vector<uint8_t> FilePack::open() const {
    // A desktop build and this one read the same read-only resources.
    if (gdx::Gdx::files == nullptr) throw gdx::FileError("no file system");
    return gdx::Gdx::files->internal(name).readBytes();
}

void FilePack::read(codec::DataInputStream& in) {
    // Everything goes to locals first: a pack that fails anywhere keeps no entries.
    int32_t size = 1;
    // A count of 0 is valid: the pack then loads with no entries and an index size of 1.
    const int32_t count = in.readUnsignedByte();
    std::vector<std::string> names(static_cast<size_t>(count));
    std::vector<int32_t> positions(static_cast<size_t>(count));
    std::vector<int32_t> lengths(static_cast<size_t>(count));
    int32_t offset = 0;
    for (int32_t i = 0; i < count; ++i) {
        // The length is a signed byte; a stored value over 127 reads negative and cannot be a name.
        const int32_t len = in.readByte();
        if (len < 0) throw std::runtime_error("entry name length over 127");
        std::vector<uint8_t> raw(static_cast<size_t>(len));
        in.readFully(raw);
        // The key restarts at its first byte for each name, so names can be decoded one by one.
        vk2pack::scrambleRun(raw.data(), raw.size());
        names[size_t(i)].assign(raw.begin(), raw.end());
        // Offsets are not stored in the pack but summed from the lengths: 10, 20 and 5 give
        // positions 0, 10 and 30 and a block of 35 bytes. At most 255 entries of 65535 bytes fit
        // easily in 32 bits.
        positions[size_t(i)] = offset;
        lengths[size_t(i)] = in.readUnsignedShort();
        offset += lengths[size_t(i)];
        // The 3 is the length byte plus the two bytes of data length, so a name of 4 bytes takes 7
        // bytes of index.
        size += len + 3;
    }
    std::vector<uint8_t> data(static_cast<size_t>(offset));
    in.readFully(data);
    // The data is one run across all entries: an entry at offset 20 starts with key byte 7 (20 mod
    // 13). It must be unscrambled here, before entries are cut out.
    vk2pack::scrambleRun(data.data(), data.size());

    // Nothing from here on reads input, so the fields change together and loaded_ is set last.
    nFile = count;
    hSize = size;
    fname = std::move(names);
    fpos = std::move(positions);
    flen = std::move(lengths);
    fullData = std::move(data);
    loaded_ = true;
}

int32_t FilePack::indexOf(const std::string& entry) const {
    for (size_t i = 0; i < fname.size(); ++i)
        if (fname[i] == entry) return int32_t(i);
    return -1;
}

std::shared_ptr<mImage> FilePack::loadImage(const std::string& entry) {
    if (entry.empty()) return nullptr;
    const int32_t i = indexOf(entry);
    if (i < 0) return nullptr;
    return mImage::createImage(fullData, fpos[size_t(i)], flen[size_t(i)], entry);
}

std::shared_ptr<mImage> FilePack::loadImage(const std::string& entry, std::shared_ptr<IAction2> done) {
    const int32_t i = indexOf(entry);
    if (i < 0) return nullptr;
    return mImage::createImage(fullData, fpos[size_t(i)], flen[size_t(i)], std::move(done));
}

std::vector<uint8_t> FilePack::loadFile(const std::string& entry) const {
    const int32_t i = indexOf(entry);
    if (i < 0) throw std::runtime_error("File '" + entry + "' not found!");
    // The range stays inside fullData because read sized the block as the sum of these same
    // lengths.
    const auto begin = fullData.begin() + fpos[size_t(i)];
    return std::vector<uint8_t>(begin, begin + flen[size_t(i)]);
}

std::string FilePack::FileName(int32_t i) const {
    // Checked against nFile, which equals the size of fname after a full read and is 0 otherwise.
    if (i < 0 || i >= nFile) return std::string();
    return fname[size_t(i)];
}

void FilePack::LoadAllNameInFile() const {
    for (const std::string& n : fname) CRes::out("Name File " + n);
}
