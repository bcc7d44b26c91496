/*
 * Reads the whole resource file into memory before returning the stream, so a missing file fails
 * here, not while reading.
 */
#include "CLib/LibSysTem.h"

#include "codec/InputStream.h"
#include "gdx/Files.h"
#include "gdx/Gdx.h"

const std::string LibSysTem::res = "res";

std::shared_ptr<codec::InputStream> LibSysTem::getResourceAsStream(const std::string& path) {
    if (gdx::Gdx::files == nullptr) throw gdx::FileError("InputStream cannot found path= " + path);
    return std::make_shared<codec::ByteArrayInputStream>(gdx::Gdx::files->internal(res + path).readBytes());
}
