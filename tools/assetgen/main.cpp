// assetgen: writes every read-only resource the client opens (glyph strips, images, resource
// packs, sounds, provider.txt) into the resource folder, and the generated C++ (font width
// tables) into the generated-sources folder. Run by the build; deterministic, so an unchanged
// generator writes identical files.
//
// --out is the internal file root of the client (its --res-dir). The game opens its files below
// the folder "res" of that root ("res" + "/font/fontT/fb.png", "res/effect/Hole"), so everything
// is written under <out>/res.

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

#include <map>
#include <vector>

#include "Catalogue.h"
#include "DataPacks.h"
#include "FontStrips.h"
#include "Preview.h"
#include "Sounds.h"
#include "model/FilePackFormat.h"

namespace fs = std::filesystem;

namespace {

struct Options {
    fs::path out;
    fs::path generated;
    assetgen::FontSources fonts{"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
    fs::path preview;
};

void usage() {
    std::fprintf(stderr,
                 "usage: assetgen --out <resource root> --generated <dir> [--font <regular.ttf>] [--bold <bold.ttf>]"
                 " [--preview <fonts.png>]\n");
}

void writeBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!f) throw std::runtime_error("cannot write " + path.string());
}

void writeText(const fs::path& path, const std::string& text) {
    writeBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// Loose images and resource packs from the catalogue.
void writeCatalogue(const fs::path& out) {
    std::map<std::string, vk2pack::PackWriter> packs;
    for (const std::string& p : assetgen::packPaths()) packs[p];
    for (const assetgen::Asset& a : assetgen::catalogue()) {
        const std::vector<uint8_t> png = assetgen::renderAsset(a).encodePng();
        if (a.pack.empty()) {
            writeBytes(out / a.name, png);
        } else {
            auto it = packs.find(a.pack);
            if (it == packs.end()) throw std::runtime_error("catalogue names an unknown pack: " + a.pack);
            it->second.add(a.name, png);
        }
    }
    for (const auto& [path, pack] : packs) writeBytes(out / path, pack.bytes());
}

void writeSounds(const fs::path& out) {
    writeBytes(out / "sound" / "0.wav", assetgen::encodeWav(assetgen::explosionSound()));
    writeBytes(out / "sound" / "1.wav", assetgen::encodeWav(assetgen::itemSound()));
    writeBytes(out / "sound" / "2.wav", assetgen::encodeWav(assetgen::launchSound()));
    // The menu music: about a second of silence, so the game finds and plays its clip.
    writeBytes(out / "music" / "0.mp3", assetgen::silentMp3(38));
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) throw std::runtime_error("missing value after " + a);
            return argv[++i];
        };
        try {
            if (a == "--out") o.out = next();
            else if (a == "--generated") o.generated = next();
            else if (a == "--font") o.fonts.regular = next();
            else if (a == "--bold") o.fonts.bold = next();
            else if (a == "--preview") o.preview = next();
            else {
                usage();
                return 2;
            }
        } catch (const std::exception& e) {
            std::fprintf(stderr, "assetgen: %s\n", e.what());
            return 2;
        }
    }
    if (o.out.empty() || o.generated.empty()) {
        usage();
        return 2;
    }
    try {
        const fs::path res = o.out / "res";
        const auto strips = assetgen::buildFontStrips(o.fonts);
        const fs::path fontDir = res / "font" / "fontT";
        fs::create_directories(fontDir);
        for (const auto& s : strips) s.strip.writePng((fontDir / s.file).string());
        writeText(o.generated / "FontTables.cpp", assetgen::widthTablesSource(strips));
        if (!o.preview.empty()) {
            assetgen::fontPreview(strips, 3).writePng(o.preview.string());
            fs::path sheet = o.preview;
            sheet.replace_filename(o.preview.stem().string() + "-images.png");
            assetgen::catalogueSheet(3).writePng(sheet.string());
            for (const auto& s : strips) {
                sheet.replace_filename(o.preview.stem().string() + "-" + fs::path(s.file).stem().string() + ".png");
                assetgen::fontChart(s, 3).writePng(sheet.string());
            }
        }
        writeCatalogue(res);
        writeSounds(res);
        // The local server's data packs and big images, outside the client's resource folder.
        assetgen::writeServerData(o.out / "server");
        // The provider number the client reports; plain decimal digits.
        writeText(res / "provider.txt", "0\n");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "assetgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
