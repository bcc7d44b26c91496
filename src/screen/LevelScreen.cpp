#include "screen/LevelScreen.h"

#include <array>

#include "CLib/mGraphics.h"
#include "coreLG/TerrainMidlet.h"
#include "model/Font.h"
#include "model/PlayerInfo.h"

LevelScreen::LevelScreen() : StandInScreen("Level") {}

void LevelScreen::paintLevelPercen(mGraphics& g, int32_t x, int32_t y) {
    const auto& me = TerrainMidlet::myInfo;
    g.setColor(0x17393E);
    g.fillRect(x, y, 102, 17, false);
    g.setColor(0x24496D);
    g.fillRect(x + 1, y + 1, 100, 15, false);
    if (!me) return;
    const int32_t percent = me->level2Percen < 0 ? 0 : (me->level2Percen > 100 ? 100 : me->level2Percen);
    g.setColor(0xFFDB49);
    g.fillRect(x + 1, y + 1, percent * 100 / 100, 15, false);
    Font::borderFont.drawString(g, std::to_string(me->exp) + "/" + std::to_string(me->nextExp), x + 51, y,
                                Font::CENTER);
}

std::string LevelScreen::shortNum(int64_t v) {
    if (v < 100000) return std::to_string(v);
    if (v < 1000000) return std::to_string(v / 1000) + "k";
    static constexpr std::array<const char*, 5> units = {"m", "b", "t", "q", "Q"};
    size_t unit = 0;
    int64_t divisor = 1000000;
    while (v / divisor >= 1000 && unit + 1 < units.size()) {
        ++unit;
        divisor *= 1000;
    }
    const int64_t q = v / (divisor / 10);
    if (q < 100) return std::to_string(q / 10) + "," + std::to_string(q % 10) + units[unit];
    return std::to_string(v / divisor) + units[unit];
}
