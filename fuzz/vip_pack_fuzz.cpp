// Feeds arbitrary bytes to the VIP pack decoder: it either refuses them (an unknown magic or a
// failure it reports by throwing) or builds a pack whose every frame lies inside its atlas; it never
// crashes, hangs or reads out of bounds.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <vector>

#include "gdx/Texture.h"
#include "vipfx/VipFx.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        const auto parsed = VipFx::parse(std::vector<uint8_t>(data, data + size));
        if (!parsed) return 0;
        const auto atlas = VipFx::build(*parsed);
        for (const auto& entry : atlas->el) {
            const VipFx::Elem& e = entry.second;
            if (e.fr.size() != e.px.size() || e.fr.size() != e.py.size()) std::abort();
            for (const auto& r : e.fr)
                if (r.getRegionWidth() < 0 || r.getRegionHeight() < 0 ||
                    r.getRegionWidth() > atlas->tex->getWidth() ||
                    r.getRegionHeight() > atlas->tex->getHeight())
                    std::abort();
        }
        if (!(atlas->A > 0) || atlas->pixels > VipFx::MAX_PACK_PIXELS) std::abort();
    } catch (const std::exception&) {
    }
    return 0;
}
