/*
 * Loads one text resource into static buffers when constructed. The raw bytes stay in array even
 * when they fail the UTF-8 check; only strdata is emptied then.
 */
#include "model/GetString.h"

#include <exception>

#include "CLib/LibSysTem.h"
#include "codec/InputStream.h"
#include "codec/Utf.h"

std::vector<uint8_t> GetString::array;
std::string GetString::strdata;

GetString::GetString() {
    try {
        const auto in = LibSysTem::getResourceAsStream("/agent.txt");
        // As many bytes as the stream reports available, read once.
        array.assign(in->available(), 0);
        array.resize(in->read(array.data(), array.size()));
        std::string text(array.begin(), array.end());
        strdata = codec::isValidUtf8(text) ? std::move(text) : std::string();
    } catch (const std::exception&) {
        strdata.clear();
    }
}

void GetString::reset() {
    array.clear();
    strdata.clear();
}
