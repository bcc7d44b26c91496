#pragma once
// A short sprite animation at a point of the battle map: a shell's blast, a teleport flash, a water
// or rain splash, the marks of a used item, a nuclear blast, electric, freezing and poison hits.
// Effects live in the battle screen's shared list GameScr::exs: create() builds one and appends it,
// the list's walker calls update() once per logic tick and paint() once per frame, and an effect
// takes itself out of the list when its animation is over (the list defers that to the end of the
// walk). Kinds 3, 4 and 5 follow a combatant by roster slot; a slot that is out of range or empty
// leaves the effect where it is and draws no combatant-dependent part.
//
// The strips are shared by every effect and loaded once, when the class is first used. Render
// thread only.

#include <cstdint>
#include <memory>
#include <optional>

#include "model/FrameImage.h"

class mGraphics;
class mImage;
class CPlayer;

class Explosion {
public:
    static constexpr int8_t EXPLODE_NORMAL = 0;
    static constexpr int8_t TELEPORT = 1;
    static constexpr int8_t WATER_BUM = 2;
    static constexpr int8_t ITEM_USE_EFFECT = 3;
    static constexpr int8_t ITEM_BLINK = 4;
    static constexpr int8_t ITEM_ICON_FLY = 5;
    static constexpr int8_t RAIN_EFFECT = 6;
    static constexpr int8_t NUKE = 7;
    static constexpr int8_t ELECTRIC = 8;
    static constexpr int8_t ELECTRIC_2 = 9;
    static constexpr int8_t POISON = 10;
    static constexpr int8_t EXPLORE_NORMAL_2 = 11;
    static constexpr int8_t EYE_SMOKE = 12;
    static constexpr int8_t SUICIDE = 13;
    static constexpr int8_t FREEZE = 14;
    static constexpr int8_t POSION_SMOKE = 15;

    // The invisibility items, whose blink has a strip of its own.
    static constexpr int8_t ITEM_INVISIBLE = 4;
    static constexpr int8_t ITEM_INVISIBLE_2 = 34;

    // Builds an effect without registering it (tests, and the two factories below).
    Explosion(int32_t x, int32_t y, int8_t type);
    Explosion(int32_t x, int32_t y, int8_t type, int8_t whoUseEffect, int8_t itemID);
    virtual ~Explosion() = default;

    // Builds an effect and appends it to GameScr::exs; the effect is returned for callers that
    // watch it.
    static std::shared_ptr<Explosion> create(int32_t x, int32_t y, int8_t type);
    static std::shared_ptr<Explosion> create(int32_t x, int32_t y, int8_t type, int8_t whoUseEffect,
                                             int8_t itemID);

    // One logic tick; the last one takes the effect out of GameScr::exs.
    virtual void update();
    // Draws the current frame in map coordinates (kind 12 counts its life here instead).
    virtual void paint(mGraphics& g);

    // Walks GameScr::exs: update() or paint() of every live effect, removals deferred to the end.
    static void updateAll();
    static void paintAll(mGraphics& g);

    // The frame at which a kind's effect ends (the update that finds it removes the effect), and
    // the number of ticks each frame shows; nullopt for the kinds that end otherwise (4, 5, 12).
    static std::optional<int32_t> endFrame(int8_t type);
    static int32_t framePeriod(int8_t type);

    int8_t type;
    int32_t x;
    int32_t y;
    std::optional<FrameImage> frmImg;
    int32_t curFrame = 0;
    int32_t delay = 0;
    int32_t maxDelay = 1;
    int8_t whoUseEffect = 0;
    int8_t itemID = 0;
    int32_t endY = 0;
    int32_t wE = 0;
    // True once the effect has taken itself out of the list.
    bool removed = false;

    // The shared strips, loaded by the first construction.
    static std::shared_ptr<mImage> explode;
    static std::shared_ptr<mImage> teleport;
    static std::shared_ptr<mImage> waterBum;
    static std::shared_ptr<mImage> itemEffImg;
    static std::shared_ptr<mImage> invisibleEff;
    static std::shared_ptr<mImage> imgRain;
    static std::shared_ptr<mImage> imgNuke;
    static std::shared_ptr<mImage> electric;
    static std::shared_ptr<mImage> electric2;
    static std::shared_ptr<mImage> freeze;
    static std::shared_ptr<mImage> khoidoc;
    static std::shared_ptr<mImage> dongbang;
    static std::shared_ptr<mImage> timeBomb;
    static std::shared_ptr<mImage> poison_attack;

    // Loads the shared images once; later calls do nothing.
    static void loadImages();
    // Forgets the images (game reset, tests).
    static void reset();

private:
    void removeSelf();
    // The combatant in roster slot `whoUseEffect`, or null for an empty or invalid slot.
    CPlayer* user() const;
    // The effect's strip for its kind (or for the invisibility items).
    void takeStrip();

    static bool loaded_;
};
