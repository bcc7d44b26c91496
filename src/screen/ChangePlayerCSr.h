#pragma once
// The character screen: the ten character classes side by side as avatars in their outfits on a
// selector that rotates horizontally. The class under the cursor is named; an owned class shows its
// three stats (bullets per shot, damage, wind effect), a locked one a lock and its prices. The
// player selects an owned class (command 69) or buys a locked one with xu or luong (command 74).
//
// The class tables (ownership and prices from the login answer, damage and bullet counts from the
// game configuration) are class-wide: the message dispatcher writes them. The canvas holds the one
// instance (CCanvas::changePScr); the game configuration replaces it with a fresh one. Render
// thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "screen/CScreen.h"
#include "screen/KeypadNav.h"

class mImage;
class PlayerEquip;

class ChangePlayerCSr : public CScreen, public KeypadNav {
public:
    using CScreen::show;

    // The values of isUnlock.
    static constexpr int8_t IS_UNLOCK = 1;
    static constexpr int8_t IS_LOCK = 0;
    // Classes 0 to 2 are free; a purchase names the class by its offset past them.
    static constexpr int32_t gunPassiveIndexSub = 3;
    // The ten classes on the selector.
    static constexpr int32_t CLASSES = 10;
    // How long a purchase's wait box waits for the server's answer before it closes by itself.
    static constexpr int64_t BUY_WAIT_MS = 15000;

    // Stat captions: "Số đạn ", "Sát thương ", "Ma sát gió ".
    static const std::array<std::string, 3>& GunDecription();
    // Per class {bullets per shot, damage rating, wind effect}, built by the constructor.
    static std::array<std::array<int32_t, 3>, CLASSES> GunInfo;
    // Per class: luong price (-1: not sold for luong), xu price, owned (1) or not.
    static std::array<int32_t, CLASSES> gunLuong;
    static std::array<int32_t, CLASSES> gunXu;
    static std::array<int8_t, CLASSES> isUnlock;
    // Per class, the bullet counts and damage ratings of the game configuration.
    static std::vector<int8_t> number;
    static std::vector<int8_t> power;
    // The lock drawn over a locked class (the battle screen's "lock.png").
    static std::shared_ptr<mImage> lockImg;
    // The class under the cursor.
    static int32_t curMenu;

    ChangePlayerCSr();

    // Remembers `back`, dresses every avatar, puts the own class under the cursor and lays the
    // selector out around it.
    void show(std::shared_ptr<CScreen> back) override;
    void update() override;
    void paint(mGraphics& g) override;
    void onPointerReleased(int32_t x, int32_t y, int32_t pointer) override;
    bool keypadNav(int direction) override;
    bool keypadOk() override { return false; }

    // Every class's avatar in the own outfit of that class (the VIP one where it is worn).
    void getCurrEquip();
    // The centre command for the class under the cursor: select, or buy.
    void doChangePlayer();
    // Moves the cursor one class back or on, placing the two classes beyond it.
    void prevPlayer();
    void nextPlayer();
    // One step of the glide toward the centre; the stats show once the cursor's avatar has arrived.
    void moveMenu();
    // The class change was answered: the avatar of the own class wears the own outfit, then the
    // screen closes.
    void onChangeGun();
    // Shows the screen it was opened from (the main menu when none is known).
    void doClose();
    // The neighbours of `cur` on the ring of classes.
    int32_t getNextP(int32_t cur, int32_t step) const;
    int32_t getLastP(int32_t cur, int32_t step) const;

    // The price text of a locked class: "<xu> xu-<luong> lượng", the luong part empty when it is
    // not sold for luong.
    static std::string priceText(int32_t gun);

    std::array<int32_t, CLASSES> _iconX{};
    std::array<std::shared_ptr<PlayerEquip>, CLASSES> equip;
    std::shared_ptr<CScreen> lastScr;
    int32_t _centerIX = 0;
    int32_t blankW = 0;
    int32_t nMainIcon = CLASSES;
    bool isShowInfo = false;

    static void reset();

private:
    // Asks whether to buy the class under the cursor in `currency` (0 xu, 1 luong), and buys it.
    static void askBuy(int8_t currency);
    static void buy(int32_t gun, int8_t currency);
    // Places avatar i at the centre plus its ring distance from the cursor.
    void layOut();
    void paintAvatars(mGraphics& g, int32_t y);
    void paintStats(mGraphics& g);
};
