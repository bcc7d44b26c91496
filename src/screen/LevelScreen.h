#pragma once
// The level screen: a tab panel over the screen that opened it, with the level and experience
// percent in its title and the five abilities (health, strength, defence, luck, team) with their
// values. The player spreads the free ability points with down and up arrows or a typed amount,
// then confirms (command 98) or starts again. Points stay pending on the screen until confirmed;
// every showing and every character information from the server starts again from the own record.
//
// Two class-wide helpers serve other screens: the experience bar of the room and the short number
// text of the equipment screen, which also draws the ability icons. The canvas holds the one
// instance (CCanvas::levelScreen), made when first needed. Render thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "screen/TabScreen.h"

class Command;
class mGraphics;
class mImage;

class LevelScreen : public TabScreen {
public:
    using TabScreen::show;

    static constexpr int32_t ABILITIES = 5;
    // Rows are painted this far apart, and hit-tested at the same pitch.
    static constexpr int32_t ROW_PITCH = 30;

    // The ability names: "Sinh lực", "Sức mạnh", "Phòng thủ", "May mắn", "Đồng đội".
    static const std::array<std::string, ABILITIES>& strAbility();
    // The ability icons ("/item/ability.png", row i for ability i) and the small arrow
    // ("/map/arrow1.png", pointing left; mirrored it points right).
    static std::shared_ptr<mImage> ability;
    static std::shared_ptr<mImage> arrow;
    // Loads the two images when they are not there yet.
    static void loadImages();

    LevelScreen();

    // Shows the panel over `back`, starting again from the own record.
    void show(std::shared_ptr<CScreen> back) override;
    void update() override;
    void paint(mGraphics& g) override;
    void onPointerReleased(int32_t x, int32_t y, int32_t pointer) override;

    // The own base value of ability i: the 64-bit one when the server sent those, else the 16-bit.
    static int64_t baseAbility(int32_t i);
    // 64-bit addition that saturates at the end of the range on a's side.
    static int64_t satAdd(int64_t a, int64_t b);
    // Free points: the server's 64-bit count when it sent one, else the snapshot of the own points.
    int64_t serverPoint() const;
    // Points pending on the five abilities, and the free points left beside them.
    int64_t pending() const;
    int64_t available() const;
    // Forgets the pending points and shows the own record's values.
    void syncFromServer();

    // One point more or less on the selected ability.
    void doUp();
    void doDown();
    // Asks for the amount of the selected ability in the input dialog.
    void openInput();
    // Asks to confirm, then sends the pending points.
    void doFire();
    // Drops the pending points.
    void restartPoint();
    // Drops the pending points and slides the panel away.
    void doClose();

    // The amount a typed text means: its digits without leading zeros, 0 for none, the largest
    // 64-bit value for more than 18 digits.
    static int64_t typedAmount(const std::string& text);
    // |v| with "." between groups of three digits, "-" in front when negative.
    static std::string fmt(int64_t v);
    // A short number text: plain below 100000, then thousands ("123k") and the units m, b, t, q, Q
    // with one decimal below 10 ("1,2m").
    static std::string shortNum(int64_t v);
    // The own experience bar: a 102×17 frame at (x, y), the level percent filled in gold, and
    // "exp/nextExp" centred over it.
    static void paintLevelPercen(mGraphics& g, int32_t x, int32_t y);

    std::array<bool, ABILITIES> canDown{};
    std::array<bool, ABILITIES> canUp{};
    std::array<int64_t, ABILITIES> currAbility{};
    std::array<int64_t, ABILITIES> deltaA{};
    std::shared_ptr<Command> cmdLamlai;
    std::shared_ptr<Command> cmdMenu;
    std::shared_ptr<Command> cmdSelect;
    int16_t currPoint = 0;

    static void reset();

private:
    // The touch area of the five rows, and the row a y in it falls on.
    int32_t rowsTop() const;
    void setCommands();
};
