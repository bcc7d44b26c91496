// SkinFx: reading skin packs, their textures, and the tick and arithmetic their animation runs on.

#include "vipfx/SkinFx.h"

#include <algorithm>
#include <stdexcept>

#include "CLib/Image.h"
#include "CLib/mImage.h"
#include "CLib/mSystem.h"
#include "codec/DataInputStream.h"
#include "codec/Java.h"
#include "gdx/Application.h"
#include "gdx/Gdx.h"
#include "gdx/Pixmap.h"
#include "gdx/Texture.h"
#include "model/CRes.h"
#include "vipfx/VipFx.h"

// One rising quarter of a wave, scaled to a peak of 1024, which sn() mirrors and negates to cover
// a full turn of 256 steps. The 65th entry is needed because sn(64) and sn(192) read index 64.
const std::array<int32_t, 65> SkinFx::SQ = {
    0,   25,  50,  75,  100, 125,  150,  175,  200,  224,  249,  273,  297,  321, 345, 369, 392,
    415, 438, 460, 483, 505, 526,  548,  569,  590,  610,  630,  650,  669,  688, 706, 724, 742,
    759, 775, 792, 807, 822, 837,  851,  865,  878,  891,  903,  915,  926,  936, 946, 955, 964,
    972, 980, 987, 993, 999, 1004, 1009, 1013, 1016, 1019, 1021, 1023, 1024, 1024};

namespace {

// A row is 3 single bytes followed by 12 two-byte values: 3 + 24 = 27.
constexpr int32_t kRowBytes = 27;
constexpr int32_t kTrailKind = 7;
// The layer image at index i lies in chunk 10 + i, so a pack has room for 22 of them.
constexpr int32_t kFirstLayerChunk = 10;
constexpr int32_t kLastLayerChunk = 31;

// Posts a task to the render thread (runs it at once when no application runs).
void post(std::function<void()> task) {
    // Without an application the task runs inside this call, so load() may invoke its callback
    // before it returns.
    if (gdx::Gdx::app != nullptr)
        gdx::Gdx::app->postRunnable(std::move(task));
    else
        task();
}

// Reads exactly n bytes; n is bounded by what is left before anything is allocated.
std::vector<uint8_t> readBody(codec::DataInputStream& in, int32_t n) {
    if (n < 0 || size_t(n) > in.available()) throw std::runtime_error("chunk length past the end");
    std::vector<uint8_t> body(static_cast<size_t>(n));
    in.readFully(body);
    return body;
}

int32_t be16(const std::vector<uint8_t>& b, size_t at) {
    // The high byte comes first and the result is signed: 0xFF 0xFE gives -2. The caller must make
    // sure that `at + 1` is inside the vector.
    return int16_t(uint16_t(b[at] << 8 | b[at + 1]));
}

// One PNG as a nearest-filtered texture in its slot and an image handle around it.
std::shared_ptr<mImage> makeImage(const std::vector<uint8_t>& png, std::shared_ptr<gdx::Texture>& slot) {
    gdx::Pixmap pixels = gdx::Pixmap::decodePng(png);
    auto image = std::make_shared<Image>();
    // The size is read before the pixels are moved into the texture.
    image->width = pixels.getWidth();
    image->height = pixels.getHeight();
    // Filling the caller's slot at once lets build() dispose of this texture if a later step
    // throws.
    slot = std::make_shared<gdx::Texture>(std::move(pixels));
    slot->setFilter(gdx::TextureFilter::Nearest, gdx::TextureFilter::Nearest);
    image->texture = slot;
    return std::make_shared<mImage>(image);
}

void disposeAll(const std::vector<std::shared_ptr<gdx::Texture>>& textures) {
    // Null slots are expected: after a failed build, the images not reached have left theirs
    // empty.
    for (const auto& t : textures) {
        try {
            if (t) t->dispose();
        } catch (...) {
            // One texture that fails to go does not keep the others.
        }
    }
}

}  // namespace

const SkinFx::Row* SkinFx::Pack::layer(int32_t kind) const {
    // A row whose second byte is not below k() is passed over, and a later row of the same kind
    // may still match. The pointer refers into `lop` and lasts as long as that vector is
    // unchanged.
    for (const Row& row : lop)
        if (row[0] == kind && row[1] < k()) return &row;
    return nullptr;
}

bool SkinFx::isSkr(const std::vector<uint8_t>& bytes) {
    // Nine bytes are enough for parse() to skip 6 and read the chunk count at index 6.
    return bytes.size() >= 9 && bytes[0] == 0x53 && bytes[1] == 0x4B && bytes[2] == 0x52 && bytes[3] == 0x33;
}

// There are two kinds of refusal: nullopt for data without the signature, the part table or image
// 1, and an exception for broken or oversized content, which load() reports.
std::optional<SkinFx::Parsed> SkinFx::parse(const std::vector<uint8_t>& bytes) {
    if (!isSkr(bytes)) return std::nullopt;
    codec::DataInputStream in(bytes);
    in.skipBytes(6);
    const int32_t n = in.readUnsignedByte();
    // The ids and lengths stand together ahead of the bodies, so the whole table is read before
    // the first body.
    std::vector<std::pair<int32_t, int32_t>> table;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t id = in.readUnsignedByte();
        table.emplace_back(id, in.readInt());
    }
    Parsed p;
    bool haveTab = false;
    for (const auto& [id, len] : table) {
        // The body is read before its id is looked at, so an unused chunk still moves the stream
        // on to the next one.
        std::vector<uint8_t> body = readBody(in, len);
        if (id == 0) {
            codec::DataInputStream c(std::move(body));
            const int32_t count = c.readUnsignedShort();
            // Two bytes per entry must be present before the table is allocated: a count of 300
            // needs 600.
            if (size_t(count) * 2 > c.available()) throw std::runtime_error("part table past its chunk");
            p.tab.assign(size_t(count), 0);
            for (auto& v : p.tab) v = c.readShort();
            haveTab = true;
        } else if (id == 6) {
            // A layer table of another version is skipped; an earlier one stays.
            if (body.size() < 3 || body[0] != 0x46 || body[1] != 3) continue;
            const size_t m = body[2];
            // Two rows need 3 + 54 = 57 bytes. This check is what keeps be16() inside the body in
            // the loop below.
            if (3 + m * kRowBytes > body.size()) throw std::runtime_error("layer rows past their chunk");
            if (m > size_t(MAX_ROWS))
                throw std::runtime_error(std::to_string(m) + " layer rows, above the " +
                                         std::to_string(MAX_ROWS) + " a skin may have");
            std::vector<Row> rows(m);
            for (size_t i = 0; i < m; ++i) {
                const size_t at = 3 + i * kRowBytes;
                Row& r = rows[i];
                r[0] = body[at];
                r[1] = body[at + 1];
                r[2] = body[at + 2];
                // For the first row, at byte 3, the values lie in bytes 6 to 29, and the next row
                // begins at byte 30.
                for (size_t q = 0; q < 12; ++q) r[3 + q] = be16(body, at + 3 + 2 * q);
                if (r[0] == kTrailKind && r[6] > MAX_TAIL)
                    throw std::runtime_error(std::to_string(r[6]) + " tail sprites of a trail, above the " +
                                             std::to_string(MAX_TAIL) + " a skin may have");
            }
            p.lop = std::move(rows);
        } else if ((id == 1 || (id >= kFirstLayerChunk && id <= kLastLayerChunk)) && !body.empty()) {
            // If an id occurs twice, the later body that is not empty replaces the earlier one.
            p.img[size_t(id)] = std::move(body);
        }
    }
    if (!haveTab || p.img[1].empty()) return std::nullopt;
    // What the texture task will decode, counted from the headers before a pixel is allocated.
    for (int32_t id = 1; id <= kLastLayerChunk; id = id == 1 ? kFirstLayerChunk : id + 1) {
        const std::vector<uint8_t>& png = p.img[size_t(id)];
        // The count ends at the first gap, as in build(): with chunks 10, 11 and 13, the last is
        // neither counted nor decoded.
        if (png.empty()) break;
        const auto size = gdx::Pixmap::pngSize(png);
        if (!size) throw std::runtime_error("image " + std::to_string(id) + " is not a PNG");
        p.pixels += VipFx::imagePixels(size->first, size->second);
    }
    if (p.pixels > VipFx::MAX_PACK_PIXELS)
        throw std::runtime_error("its images hold " + std::to_string(p.pixels) + " pixels, above the " +
                                 std::to_string(VipFx::MAX_PACK_PIXELS) + " of a pack");
    return p;
}

void SkinFx::build(const Parsed& parsed, Pack& out) {
    int32_t k = 0;
    while (kFirstLayerChunk + k <= kLastLayerChunk && !parsed.img[size_t(kFirstLayerChunk + k)].empty()) ++k;
    // Slot 0 belongs to the atlas and slot i + 1 to layer i. The vector gets its full size first
    // because makeImage() holds a reference to a slot, and the cleanup below goes through the same
    // slots.
    out.tex.resize(size_t(k) + 1);
    try {
        out.atl = makeImage(parsed.img[1], out.tex[0]);
        out.atlW = out.atl->image->width;
        out.atlH = out.atl->image->height;
        for (int32_t i = 0; i < k; ++i) {
            out.anh.push_back(makeImage(parsed.img[size_t(kFirstLayerChunk + i)], out.tex[size_t(i) + 1]));
            out.aw.push_back(out.anh.back()->image->width);
            out.ah.push_back(out.anh.back()->image->height);
        }
    } catch (...) {
        // The textures made before the failing image go with the pack.
        disposeAll(out.tex);
        throw;
    }
    out.tab = parsed.tab;
    if (parsed.lop) out.lop = *parsed.lop;
    // The width is widened before multiplying so that the product is formed in 64 bits.
    out.pixels = int64_t(out.atlW) * out.atlH;
    for (size_t i = 0; i < out.anh.size(); ++i) out.pixels += int64_t(out.aw[i]) * out.ah[i];
}

// Parsing happens in the calling thread and textures are made in the posted task. `done` is called
// after a successful build; a refusal leaves it uncalled.
void SkinFx::load(const std::vector<uint8_t>& bytes, Done done, const std::string& what) {
    std::optional<Parsed> parsed;
    try {
        parsed = parse(bytes);
    } catch (const std::exception& e) {
        CRes::warn(what + " refused: " + e.what());
        return;
    }
    if (!parsed) return;
    // A std::function must be copyable, and the shared pointer keeps a copy of the task from
    // duplicating the image bytes.
    post([parsed = std::make_shared<Parsed>(std::move(*parsed)), done = std::move(done), what] {
        auto pack = std::make_shared<Pack>();
        try {
            build(*parsed, *pack);
        } catch (const std::exception& e) {
            CRes::warn(what + " refused: image: " + e.what());
            return;
        }
        done(std::move(pack));
    });
}

void SkinFx::free(const std::shared_ptr<Pack>& pack) {
    if (!pack) return;
    disposeAll(pack->tex);
    // Its world effects go with it, so that none draws from a released texture.
    int32_t w = 0;
    // Entries of other packs move down in order across the parallel arrays. If the owners are A,
    // B, A, C and A is freed, B and C end up in slots 0 and 1 and `nw` becomes 2.
    for (int32_t i = 0; i < nw; ++i) {
        if (wp[size_t(i)] == pack) continue;
        if (w != i) {
            wp[size_t(w)] = wp[size_t(i)];
            wl[size_t(w)] = wl[size_t(i)];
            wx[size_t(w)] = wx[size_t(i)];
            wy[size_t(w)] = wy[size_t(i)];
            wt[size_t(w)] = wt[size_t(i)];
        }
        ++w;
    }
    // The slots left over are cleared so that they do not keep a pack alive.
    for (int32_t i = w; i < nw; ++i) wp[size_t(i)].reset();
    nw = w;
}

int32_t SkinFx::tick() {
    // The mask keeps the tick between 0 and 2^30 - 1, after which it starts again at 0.
    return int32_t((mSystem::currentTimeMillis() / TICK_MS) & 0x3FFFFFFF);
}

int32_t SkinFx::sn(int32_t a) {
    // The mask also wraps negative angles: -1 becomes 255 and gives -SQ[1] = -25. Steps 32 and 96
    // give 724, steps 160 and 224 give -724.
    a &= 255;
    if (a <= 63) return SQ[size_t(a)];
    if (a <= 127) return SQ[size_t(128 - a)];
    if (a <= 191) return -SQ[size_t(a - 128)];
    return -SQ[size_t(256 - a)];
}

// With 4 frames, 3 ticks per frame, a pause of 2 and no phase, tick 10 gives frame 3, tick 12
// gives -1 for the pause and tick 18 starts again at 0. With `n` at 0 the result is -1.
int32_t SkinFx::khung(int32_t t, int32_t phase, int32_t n, int32_t ticksPerFrame, int32_t pause) {
    const int32_t cycle = std::max(1, n + std::max(0, pause));
    const int32_t f = java::add(t, phase) / std::max(1, ticksPerFrame) % cycle;
    return f < n ? f : -1;
}

int32_t SkinFx::nhip(int32_t t, int32_t phase) {
    // The index moves on after 3 ticks and repeats after 12; at t = 7 and phase 2 it is (2 + 2) &
    // 3 = 0.
    return PHA[size_t(java::add(t / 3, phase) & 3)];
}

void SkinFx::reset() {
    clearWorld();
}
