// VipFx: decoding of "VPK" effect packs (header, description, atlas, costume) into atlas records
// with their elements, parameters, costume and pose tables.

#include <cmath>

#include "CLib/Image.h"
#include "CLib/mImage.h"
#include "Equipment/Equip.h"
#include "Equipment/PlayerEquip.h"
#include "codec/DataInputStream.h"
#include "codec/Utf.h"
#include "gdx/JsonReader.h"
#include "gdx/Pixmap.h"
#include "gdx/Texture.h"
#include "model/CRes.h"
#include "vipfx/VipFx.h"

namespace {

using gdx::JsonValue;

// Hexadecimal text as a signed 64-bit number (an optional sign, then at least one digit; a value out
// of the 64-bit range does not parse), its low 32 bits kept.
std::optional<int32_t> parseHex(const std::string& text) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    if (i == text.size()) return std::nullopt;
    // The magnitude limit differs by sign because the signed 64-bit range reaches one further
    // below zero: "-8000000000000000" parses, the same digits without the sign do not.
    const uint64_t limit = negative ? (uint64_t{1} << 63) : (uint64_t{1} << 63) - 1;
    uint64_t v = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return std::nullopt;
        // Tested before multiplying, so v never wraps. With the positive limit, 7FFFFFFFFFFFFFF
        // followed by another F just passes, while 800000000000000 followed by any digit is
        // refused.
        if (v > (limit - uint64_t(d)) / 16) return std::nullopt;
        v = v * 16 + uint64_t(d);
    }
    // Negates in unsigned arithmetic, which is defined even for 2^63: "-1" becomes all ones, and
    // its low 32 bits are -1.
    if (negative) v = ~v + 1;
    return int32_t(uint32_t(v));
}

// Reads the value's text as hexadecimal whatever its JSON type, so the string "10" gives 16. Null,
// lists and objects give nothing, and the callers decide whether that is an error.
std::optional<int32_t> colourOf(const JsonValue& v) {
    if (!v.isValue() || v.isNull()) return std::nullopt;
    return parseHex(v.asString());
}

// A member of the wrong type counts as missing: with "rise": 5, decode() leaves the rise fields
// untouched instead of refusing the pack.
const JsonValue* objectIn(const JsonValue& p, const char* key) {
    const JsonValue* o = p.get(key);
    return o && o->isObject() ? o : nullptr;
}

// The sides of the next powers of two, as the atlas texture gets them.
int64_t nextPot(int64_t v) {
    // Starting at 1 means 0 also gives 1. A side that is already a power of two stays: 256 gives
    // 256, 300 gives 512.
    int64_t p = 1;
    while (p < v) p <<= 1;
    return p;
}

// The pixels an image will hold once decoded (at power-of-two sides for the atlas), from its header.
int64_t pixelsOf(const std::vector<uint8_t>& png, bool pot, const char* what) {
    const auto size = gdx::Pixmap::pngSize(png);
    if (!size) throw std::runtime_error(std::string(what) + " is not a PNG");
    return pot ? VipFx::imagePixels(nextPot(size->first), nextPot(size->second))
               : VipFx::imagePixels(size->first, size->second);
}

// A count of the description that the drawing runs per avatar and frame, within 0..max.
void checkCount(int32_t n, int32_t max, const char* what) {
    if (n < 0 || n > max)
        throw std::runtime_error(std::to_string(n) + " " + what + ", outside the 0 to " +
                                 std::to_string(max) + " a set may have");
}

// Releases the textures a half-built record holds. The pointers are tested one by one because
// build() can fail before the atlas texture or the costume exists.
void disposeAll(VipFx::Atlas& a) {
    if (a.tex) a.tex->dispose();
    if (a.cosImg && a.cosImg->image && a.cosImg->image->texture) a.cosImg->image->texture->dispose();
}

}  // namespace

// Hands over an atlas by one of two routes: skin packs go through SkinFx, VPK packs are parsed
// here and built in a posted task. When a VPK pack fails at either step, done is not called, so a
// caller must not wait for it.
void VipFx::loadAtlas(const std::vector<uint8_t>& bytes, Done done, const std::string& what) {
    if (SkinFx::isSkr(bytes)) {
        SkinFx::load(
            bytes,
            [done = std::move(done)](std::shared_ptr<SkinFx::Pack> pack) {
                auto atlas = std::make_shared<Atlas>();
                // Must be read before the next line moves the pack away, which leaves the pointer
                // null.
                atlas->pixels = pack->pixels;
                atlas->skin = std::move(pack);
                done(std::move(atlas));
            },
            what);
        return;
    }
    std::optional<Parsed> parsed;
    try {
        parsed = parse(bytes);
    } catch (const std::exception& e) {
        CRes::warn(what + " refused: " + e.what());
        return;
    }
    // Bytes without the VPK magic end here with no warning and no callback; a damaged VPK has
    // already thrown and been logged.
    if (!parsed) return;
    // The task owns the parsed data through a shared pointer, so it does not need the caller's
    // bytes and copying the closure does not copy the images.
    post([parsed = std::make_shared<Parsed>(std::move(*parsed)), done = std::move(done), what] {
        std::shared_ptr<Atlas> atlas;
        try {
            // The try block covers build() but not done(), so an exception from the callback is
            // not logged as a refused pack.
            atlas = build(*parsed);
        } catch (const std::exception& e) {
            CRes::warn(what + " refused: " + e.what());
            return;
        }
        done(std::move(atlas));
    });
}

// Splits a pack into its description and still encoded images without decoding a pixel. Returns
// nothing for bytes that are not a VPK and throws for a VPK that is damaged or too large.
std::optional<VipFx::Parsed> VipFx::parse(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < 4 || bytes[0] != 0x56 || bytes[1] != 0x50 || bytes[2] != 0x4B) return std::nullopt;
    codec::DataInputStream in(bytes);
    in.readInt();    // the magic and a byte not interpreted
    in.readShort();  // a version, not interpreted
    // Sixteen unsigned bits, so a description has at most 65535 bytes. The length is compared with
    // what is left before the buffer is allocated.
    const int32_t len = in.readUnsignedShort();
    if (size_t(len) > in.available()) throw std::runtime_error("description past the end");
    std::vector<uint8_t> text(static_cast<size_t>(len));
    in.readFully(text);
    Parsed p;
    p.desc = gdx::JsonReader::parse(codec::fromModifiedUtf8(text.data(), text.size()));
    if (!p.desc.isObject()) throw std::runtime_error("description is not an object");
    p.atlasPng = readSized(in, "atlas");
    p.pixels = pixelsOf(p.atlasPng, true, "the atlas");
    // The costume is optional: taken only when its length fits what is left, and decoded only
    // for a description with a costume table.
    if (in.available() >= 4) {
        // The length is signed; zero or a negative value means no costume, and the sign is tested
        // before the cast to size_t would turn it into a huge number.
        const int32_t m = in.readInt();
        if (m >= 1 && size_t(m) <= in.available() && p.desc.has("cos")) {
            p.costumePng.resize(size_t(m));
            in.readFully(p.costumePng);
            // Atlas and costume share one pixel limit. A costume without a "cos" table is not
            // added, since it will not be decoded.
            p.pixels += pixelsOf(p.costumePng, false, "the costume");
        }
    }
    // Checked from the headers, before a pixel is allocated.
    if (p.pixels > MAX_PACK_PIXELS)
        throw std::runtime_error("its images hold " + std::to_string(p.pixels) + " pixels, above the " +
                                 std::to_string(MAX_PACK_PIXELS) + " of a pack");
    return p;
}

// Decodes the images, creates their textures and fills the record from the description. The work
// runs inside one try block so that textures made before a failure are released.
std::shared_ptr<VipFx::Atlas> VipFx::build(const Parsed& parsed) {
    auto a = std::make_shared<Atlas>();
    try {
        gdx::Pixmap pix = gdx::Pixmap::decodePng(parsed.atlasPng);
        // The sides are taken before the picture is moved and padded. Frames are checked against
        // them, so a frame cannot reach into the padding: in a 300 wide atlas, x 290 with w 20 is
        // refused although the texture is 512 wide.
        const int aw = pix.getWidth(), ah = pix.getHeight();
        a->tex = std::make_shared<gdx::Texture>(potPixmap(std::move(pix)));
        // Frames are drawn at fractional scales: smoothed, unlike the pixel-art images.
        a->tex->setFilter(gdx::TextureFilter::Linear, gdx::TextureFilter::Linear);
        const JsonValue& d = parsed.desc;
        a->A = d.getFloat("A", 3);
        // Written as a negated comparison so that NaN is refused too. sprite() divides by A, so
        // zero must not get through.
        if (!(a->A > 0) || !std::isfinite(a->A)) throw std::runtime_error("atlas scale A must be above 0");
        if (const JsonValue* el = d.get("el")) {
            if (!el->isObject()) throw std::runtime_error("\"el\" is not an object");
            for (const JsonValue& member : *el) {
                Elem e;
                // Negative rates are accepted and play backwards, since frameIndex() wraps
                // negative indices. The negated test below also refuses NaN.
                e.fps = member.getFloat("fps", 8);
                // The frame index is the integer part of fps times the clock.
                if (!(std::fabs(e.fps) <= MAX_FPS))
                    throw std::runtime_error(std::to_string(e.fps) + " frames per second of " +
                                             member.name() + ", outside -" + std::to_string(int(MAX_FPS)) +
                                             ".." + std::to_string(int(MAX_FPS)));
                const JsonValue& frames = member.require("f");
                if (!frames.isArray()) throw std::runtime_error("frames of " + member.name() + " not a list");
                for (const JsonValue& f : frames) {
                    if (!f.isArray() || f.size() < 6)
                        throw std::runtime_error("bad frame of " + member.name());
                    const int x = f.get(0)->asInt(), y = f.get(1)->asInt();
                    // The sums below are made in 64 bits: x 2147483647 with w 1 would overflow an
                    // int and could pass as a negative number.
                    const int w = f.get(2)->asInt(), h = f.get(3)->asInt();
                    // The blitter must never read outside the atlas. A frame of no width or height
                    // draws nothing.
                    if (w < 0 || h < 0 || x < 0 || y < 0 || int64_t(x) + w > aw || int64_t(y) + h > ah)
                        throw std::runtime_error("frame of " + member.name() + " outside the atlas");
                    gdx::TextureRegion r(a->tex, x, y, w, h);
                    r.flip(false, true);
                    // Region and the two offsets are added together, so the three lists keep equal
                    // length; sprite() indexes them with a single k.
                    e.fr.push_back(std::move(r));
                    e.px.push_back(f.get(4)->asFloat());
                    e.py.push_back(f.get(5)->asFloat());
                }
                // If a name occurs twice, the later element replaces the earlier. An element with
                // an empty frame list is kept, and sprite() draws nothing for it.
                a->el[member.name()] = std::move(e);
            }
        }
        if (const JsonValue* p = d.get("p"); p && p->isObject()) a->p = *p;
        a->pixels = parsed.pixels;
        if (!parsed.costumePng.empty() && d.has("cos")) {
            gdx::Pixmap c = gdx::Pixmap::decodePng(parsed.costumePng);
            auto image = std::make_shared<Image>();
            // The sides are read before the pixmap is moved into the texture below. Unlike the
            // atlas, the costume is not padded to powers of two.
            image->width = c.getWidth();
            image->height = c.getHeight();
            image->texture = std::make_shared<gdx::Texture>(std::move(c));
            image->texture->setFilter(gdx::TextureFilter::Nearest, gdx::TextureFilter::Nearest);
            a->cosImg = std::make_shared<mImage>(image);
            a->cos = parseCos(*d.get("cos"));
        }
        // Needs a->p to be set already, and may throw on a bad count or colour list, so it stays
        // inside the try block.
        decode(*a);
        a->pose = parsePose(a->p ? a->p->get("pose") : nullptr);
    } catch (...) {
        // The caught exception is passed on after the release, and the posted task in loadAtlas()
        // logs it.
        disposeAll(*a);
        throw;
    }
    return a;
}

// Lenient lookup: a missing object, a missing key and an unreadable colour all give def.
int32_t VipFx::col(const JsonValue* object, const char* key, int32_t def) {
    if (!object) return def;
    const JsonValue* v = object->get(key);
    if (!v) return def;
    return colourOf(*v).value_or(def);
}

// Stricter than col(): a value that is not a list, or one bad entry, throws and so refuses the
// whole pack. A missing key gives nothing, an empty list gives an empty vector.
std::optional<std::vector<int32_t>> VipFx::cols(const JsonValue* object, const char* key) {
    if (!object) return std::nullopt;
    const JsonValue* v = object->get(key);
    if (!v) return std::nullopt;
    if (!v->isArray()) throw std::runtime_error(std::string("colour list ") + key + " is not a list");
    std::vector<int32_t> out;
    for (const JsonValue& e : *v) {
        const auto c = colourOf(e);
        if (!c) throw std::runtime_error(std::string("bad colour in ") + key);
        out.push_back(*c);
    }
    return out;
}

// Copies the parameters into plain fields. The defaults written here apply when a group is present
// but lacks the key; without the group, its fields keep the values Atlas starts with.
void VipFx::decode(Atlas& a) {
    if (!a.p) return;
    const JsonValue& p = *a.p;
    // -1 lies outside the 24-bit colours and marks a missing one; the text FFFFFFFF also parses to
    // -1.
    a.aura = col(&p, "aura", -1);
    a.pill = col(&p, "pill", -1);
    a.orb = cols(&p, "orb").value_or(std::vector<int32_t>{});
    a.orbK = p.getString("orbK", "dot");
    a.orbN = p.getInt("orbN", 6);
    checkCount(a.orbN, MAX_ORBS, "orbs (\"orbN\")");
    if (const JsonValue* r = objectIn(p, "rise")) {
        a.riseK = r->getString("k", "ember");
        a.riseC = cols(r, "c").value_or(std::vector<int32_t>{});
        a.riseN = r->getInt("n", 14);
        checkCount(a.riseN, MAX_RISE, "rising particles (\"rise\".\"n\")");
        a.riseH = r->getFloat("h", 34);
        a.riseSpread = r->getFloat("w", 16);
        a.riseDown = r->getBoolean("down", false);
    }
    if (const JsonValue* w = objectIn(p, "wing")) {
        a.wingOx = w->getFloat("ox", 3);
        a.wingOy = w->getFloat("oy", 0.56f);
        a.wingAmp = w->getFloat("amp", 8);
        a.wingFreq = w->getFloat("freq", 1);
        a.farScale = w->getFloat("far", 0.8f);
        a.wingScale = w->getFloat("scale", 1);
        a.farTint = col(w, "tint", 0x8C8C8C);
    }
    if (const JsonValue* h = objectIn(p, "head")) {
        a.headOy = h->getFloat("oy", -2);
        a.worn = h->getBoolean("worn", false);
    }
    if (const JsonValue* pet = objectIn(p, "pet")) {
        a.petOx = pet->getFloat("ox", -18);
        a.petOy = pet->getFloat("oy", 2);
        a.petBob = pet->getFloat("bob", 1.6f);
        a.petFreq = pet->getFloat("freq", 0.85f);
    }
    if (const JsonValue* b = objectIn(p, "battle")) {
        a.glowCol = col(b, "glow", 0xFFFFFF);
        a.coreCol = col(b, "core", 0xFFFFFF);
        a.ringCol = col(b, "ring", 0xFFFFFF);
        a.rib = cols(b, "rib").value_or(std::vector<int32_t>{});
        a.trailC = cols(b, "tc").value_or(std::vector<int32_t>{});
        a.spark = cols(b, "spark").value_or(std::vector<int32_t>{});
        a.trailK = b->getString("trail", "ember");
        a.boom = b->getString("boom", "fire");
        a.foot = b->getString("foot", "dot");
        a.smoke = b->getBoolean("smoke", false);
    }
}

// Reads nested lists of class, part and frame. A malformed entry still adds an empty slot, so
// later entries keep their index: a good, a bad and a good frame give rows of 6, 0 and 6 numbers.
VipFx::CosTable VipFx::parseCos(const JsonValue& array) {
    CosTable table;
    if (!array.isArray()) return table;
    for (const JsonValue& cls : array) {
        auto& parts = table.emplace_back();
        if (!cls.isArray()) continue;
        for (const JsonValue& part : cls) {
            auto& frames = parts.emplace_back();
            if (!part.isArray()) continue;
            for (const JsonValue& frame : part) {
                auto& row = frames.emplace_back();
                if (!frame.isArray() || frame.size() < 6) continue;
                for (int i = 0; i < 6; ++i) row.push_back(int16_t(frame.get(i)->asInt()));
            }
        }
    }
    return table;
}

// No list gives no table. As in parseCos(), a bad row stays as an empty slot, so each row holds
// either 0 or 11 numbers.
std::optional<VipFx::PoseTable> VipFx::parsePose(const JsonValue* array) {
    if (!array || !array->isArray()) return std::nullopt;
    PoseTable table;
    for (const JsonValue& cls : *array) {
        auto& frames = table.emplace_back();
        if (!cls.isArray()) continue;
        for (const JsonValue& frame : cls) {
            auto& row = frames.emplace_back();
            if (!frame.isArray() || frame.size() < 11) continue;
            for (int i = 0; i < 11; ++i) row.push_back(frame.get(i)->asFloat());
        }
    }
    return table;
}

// Finds the pose row for the class of the item in slot 4 and a frame from 0 to 5. The result
// points into the atlas, so it must not outlive the pose table.
const std::vector<float>* VipFx::poseOf(const Atlas& atlas, const PlayerEquip& outfit, int32_t frame) {
    if (!atlas.pose || frame < 0 || frame > 5 || !outfit.equips[4]) return nullptr;
    const int32_t cls = outfit.equips[4]->glass;
    const PoseTable& t = *atlas.pose;
    // Classes may have different numbers of frames, so the frame is checked against its own class.
    if (cls < 0 || size_t(cls) >= t.size() || size_t(frame) >= t[size_t(cls)].size()) return nullptr;
    const auto& row = t[size_t(cls)][size_t(frame)];
    return row.empty() ? nullptr : &row;
}

gdx::Pixmap VipFx::potPixmap(gdx::Pixmap pixmap) {
    const int w = pixmap.getWidth(), h = pixmap.getHeight();
    // A picture that already has power-of-two sides is handed back without a copy.
    if (nextPot(w) == w && nextPot(h) == h) return pixmap;
    gdx::Pixmap out(int(nextPot(w)), int(nextPot(h)));
    // Without blending, the copy keeps the alpha of translucent pixels exactly. Drawing at 0, 0
    // keeps the frame coordinates of the description valid.
    out.setBlending(gdx::Pixmap::Blending::None);
    out.drawPixmap(pixmap, 0, 0);
    return out;
}
