// A labelled grid of every element and base sprite of the generated VIP packs, drawn at the game's
// zoom as the effects draw them, with the costume image and the VIP item icons: a screenshot to
// look at, and a check that every cell shows something.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "CLib/Image.h"
#include "CLib/mGraphics.h"
#include "CLib/mImage.h"
#include "app/GameStatics.h"
#include "base/DeviceFacts.h"
#include "codec/DataInputStream.h"
#include "model/Font.h"
#include "support/CanvasShot.h"
#include "support/HeadlessFixture.h"
#include "vipfx/VipFx.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

constexpr int kZoom = 3;
constexpr int kCell = 48;
constexpr int kColumns = 8;
constexpr int kRows = 6;
constexpr int32_t kBackground = 0x283040;

Bytes generated(const std::string& name) {
    const char* res = std::getenv("VK2_RES_DIR");
    std::ifstream in(fs::path(res ? res : "res") / "server" / "vip" / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Cell {
    std::string label;
    std::function<void(mGraphics&, float cx, float cy)> draw;
};

TEST(VipFxScreenshotTest, EveryElementAndBaseSpriteOfTheSamplePacks) {
    GameStatics::resetAll();
    base::DeviceFacts::kind = base::DeviceFacts::IOS;  // as the launcher sets it: fonts from the resources
    vk2test::HeadlessFixture screen(kColumns * kCell * kZoom, kRows * kCell * kZoom);
    mGraphics::zoomLevel = kZoom;
    std::map<std::string, std::shared_ptr<VipFx::Atlas>> packs;
    for (const char* name : {"base", "set1", "set2"})
        VipFx::loadAtlas(generated(std::string(name) + ".vpk"), [&packs, name](auto a) { packs[name] = a; });
    {
        // The icon strip, through an index of its own.
        Bytes index = {0x56, 0, 0, 0, 0, 0};
        const Bytes icons = generated("icons.png");
        for (int s = 24; s >= 0; s -= 8) index.push_back(uint8_t(icons.size() >> s));
        index.insert(index.end(), icons.begin(), icons.end());
        index.insert(index.end(), {0, 0});
        codec::DataInputStream in(index);
        VipFx::readIndex(in);
    }
    screen.frame();
    ASSERT_EQ(packs.size(), 3u);
    VipFx::base = packs["base"];

    std::vector<Cell> cells;
    for (const auto& [name, e] : VipFx::base->el)
        cells.push_back({"base " + name, [name](mGraphics& g, float cx, float cy) {
                             VipFx::dot(g, name, cx, cy + (name == "bar" ? 10 : 0), name == "bar" ? 5 : 14, 0,
                                        0xFFE08A, 1);
                         }});
    for (const char* set : {"set1", "set2"}) {
        const VipFx::Atlas* atlas = packs[set].get();
        for (const auto& [name, e] : atlas->el)
            for (int k = 0; k < int(e.fr.size()); ++k)
                cells.push_back({std::string(set) + " " + name + " " + std::to_string(k),
                                 [atlas, name, k](mGraphics& g, float cx, float cy) {
                                     VipFx::sprite(g, atlas, name, k, cx, cy + 6, 1, 0, false, 0xFFFFFF, 1);
                                 }});
    }
    for (int k = 0; k < int(VipFx::icons.size()); ++k)
        cells.push_back({"icon " + std::to_string(2000 + k), [k](mGraphics& g, float cx, float cy) {
                             EXPECT_TRUE(VipFx::drawIcon(g, 2000 + k, int(cx) - 8, int(cy) - 8));
                         }});

    // The costume image last, on a row of its own: it is six frames wide.
    while (cells.size() % kColumns != 0) cells.push_back({"", [](mGraphics&, float, float) {}});
    cells.push_back({"set2 costume", [&](mGraphics& g, float cx, float cy) {
                         g.drawImage(packs["set2"]->cosImg, int(cx) - kCell / 2 + 4, int(cy),
                                     mGraphics::LEFT | mGraphics::VCENTER, false);
                     }});

    vk2test::CanvasShot shots(screen, kColumns * kCell, kRows * kCell, kZoom);
    const auto paint = [&](mGraphics& g) {
        for (size_t i = 0; i < cells.size(); ++i) {
            const int x = int(i % kColumns) * kCell, y = int(i / kColumns) * kCell;
            g.setColor(0x36405A);
            g.drawRect(x, y, kCell - 1, kCell - 1, false);
            const bool begun = g.fxBegin();
            cells[i].draw(g, float(x + kCell / 2), float(y + kCell / 2 - 4));
            g.fxEnd(begun);
            // The label in two lines: the pack, then the element and frame.
            const std::string& label = cells[i].label;
            const size_t cut = label.find(' ');
            Font::smallFont.drawString(g, label.substr(0, cut), x + 2, y + 2, Font::LEFT, false);
            if (cut != std::string::npos)
                Font::smallFont.drawString(g, label.substr(cut + 1), x + 2, y + kCell - 9, Font::LEFT, false);
        }
    };
    for (int i = 0; i < 5 && Font::smallFont.imgFont == nullptr; ++i) shots.frame(paint, kBackground);
    const gdx::Pixmap shot = shots.capture(paint, kBackground);
    shot.writePng(vk2test::CanvasShot::buildTreeFile("vip-elements.png"));

    // Every cell shows something beyond its frame and label: a pixel of another colour in the
    // middle of the cell.
    ASSERT_LE(cells.size(), size_t(kRows * kColumns));
    for (size_t i = 0; i < cells.size(); ++i) {
        const int x0 = int(i % kColumns) * kCell, y0 = int(i / kColumns) * kCell;
        bool drawn = false;
        for (int y = y0 + 10; y < y0 + kCell - 10 && !drawn; ++y)
            for (int x = x0 + 4; x < x0 + kCell - 4 && !drawn; ++x)
                drawn = (shot.getPixel(x * kZoom, y * kZoom) >> 8) != uint32_t(kBackground);
        EXPECT_TRUE(drawn || cells[i].label.empty()) << cells[i].label;
    }
    GameStatics::resetAll();
}

}  // namespace
