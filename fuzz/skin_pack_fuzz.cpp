// Feeds arbitrary bytes to the skin pack reader: it either refuses them (not a skin pack, no part
// table or atlas, or a failure it reports by throwing) or builds a pack whose tables agree with its
// images; it never crashes, hangs or reads out of bounds.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <vector>

#include "vipfx/SkinFx.h"
#include "vipfx/VipFx.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        const auto parsed = SkinFx::parse(std::vector<uint8_t>(data, data + size));
        if (!parsed) return 0;
        SkinFx::Pack pack;
        SkinFx::build(*parsed, pack);
        if (!pack.atl || pack.k() > 22 || pack.pixels > VipFx::MAX_PACK_PIXELS ||
            pack.lop.size() > size_t(SkinFx::MAX_ROWS) || pack.aw.size() != pack.anh.size() ||
            pack.ah.size() != pack.anh.size() || pack.tex.size() != pack.anh.size() + 1)
            std::abort();
        for (const SkinFx::Row& r : pack.lop)
            for (size_t i = 0; i < 3; ++i)
                if (r[i] < 0 || r[i] > 255) std::abort();
    } catch (const std::exception&) {
    }
    return 0;
}
