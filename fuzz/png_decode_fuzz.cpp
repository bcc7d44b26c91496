// Feeds arbitrary bytes to the PNG decoder: it must either produce an image whose size matches its
// pixel buffer or throw PixmapError, never crash, hang or read out of bounds.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "gdx/Pixmap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        const gdx::Pixmap p = gdx::Pixmap::decodePng(data, size);
        if (p.byteSize() != static_cast<size_t>(p.getWidth()) * static_cast<size_t>(p.getHeight()) * 4)
            std::abort();
    } catch (const gdx::PixmapError&) {
    }
    return 0;
}
