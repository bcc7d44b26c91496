#pragma once
// The roster of a battle: the combatants by slot (the room's seats first, then the bosses), whose
// turn it is, the server's turn changes and position messages applied to the combatants, their
// per-tick update and drawing, the battle's touch input routed to the local combatant, and, at the
// end of the local player's shot, the shot-result and hole reports. The server decides every turn;
// the roster never picks the next combatant itself. One roster at a time, all of it class-wide.
//
// Every slot that comes from the server or a table is checked against the table before use (the
// table is empty until the game configuration gives its size): a bad one is logged and ignored.
// Render thread.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CPlayer;
class mGraphics;

class PM {
public:
    // Slots of the combatant table and player seats of a level-7 room (game configuration 64).
    static int32_t MAX_PLAYER;
    static int32_t NUMB_PLAYER;
    // The combatants by slot; slots may be empty.
    static std::vector<std::shared_ptr<CPlayer>> p;
    // Whose turn it is, and the slot being updated in this tick.
    static int8_t curP;
    static int32_t curUpdateP;
    // Ticks waited at the end of the local player's shot for the falls to end (at most 15).
    static constexpr int32_t END_SHOOT_WAIT = 15;
    static int32_t endShootWait;
    // The floating bob of the balloon bosses.
    static int32_t tKC;
    static int32_t deltaYKC;
    // The position snapshot of getXYResult.
    static std::vector<int16_t> xPResult, yPResult;
    // Seats laid out by the last initPlayer, and the first boss slot.
    static int32_t playerCount;
    static int32_t allCount;

    // Empties the table and sizes it to MAX_PLAYER.
    static void init();
    // The players of a new battle from the per-seat start values (x -1: an empty seat).
    static void initPlayer(const std::vector<int16_t>& x, const std::vector<int16_t>& y,
                           const std::vector<int16_t>& hp);
    // The 64-bit hit points per slot replace the start values where above 0.
    static void applyMaxHp64(const std::vector<int64_t>& values);
    // The bosses the server announced, from PrepareScr's boss list (emptied afterwards).
    static void initBoss(const std::vector<int16_t>& x, const std::vector<int16_t>& y);

    // The server's turn change, walk order, position and teleport flight.
    static void setNextPlayer(int8_t slot);
    static void movePlayer(int32_t slot, int16_t x, int16_t y);
    static void updatePlayerXY(int32_t slot, int16_t x, int16_t y);
    static void flyTo(int32_t slot, int16_t x, int16_t y);

    // Once per logic tick: every combatant, the bob, and the end-of-shot reports.
    static void update();
    // Draws every combatant within 75 pixels of the view; while the own player is blinded
    // (GameScr::cantSee), only the own combatant.
    static void paint(mGraphics& g);

    // Lookups; each answers null (or -1, or "") rather than failing.
    static bool isYourTurn();
    static std::shared_ptr<CPlayer> at(int32_t slot);
    static std::shared_ptr<CPlayer> getCurPlayer();
    static std::shared_ptr<CPlayer> getMyPlayer();
    static std::shared_ptr<CPlayer> getPlayerByIDDB(int32_t id);
    static std::shared_ptr<CPlayer> getPlayerFromID(int32_t id) { return getPlayerByIDDB(id); }
    static std::string getPlayerNameFromID(int32_t id);
    static std::shared_ptr<CPlayer> findPlayerByIndex(int32_t index);
    static int32_t getIndexByIDDB(int32_t id);
    // Copies every occupied slot's position into xPResult, yPResult (-1 for an empty slot).
    static void getXYResult();

    // The battle screen's touches, passed on to the own combatant's walking, aiming and firing
    // controls (screen coordinates); nothing without an own combatant. A two-finger drag reaches
    // onPointerDragRighCorner, which does nothing.
    static void onPointerPressed(int32_t x, int32_t y, int32_t pointer);
    static void onPointerHold(int32_t x, int32_t y, int32_t pointer);
    static void onPointerDrag(int32_t x, int32_t y, int32_t pointer);
    static void onPointerReleased(int32_t x, int32_t y, int32_t pointer);
    static void onPointerDragRighCorner(int32_t, int32_t, int32_t) {}

    // End of a battle: the winners play their win pose; everyone becomes inactive.
    static void setPlayerAfterSetWin(bool team);
    static void setPlayerAfterDraw();

    static void reset();

private:
    // A slot inside the table, else logged with `what` and false.
    static bool slotOk(int32_t slot, const char* what);
    static void place(int32_t slot, std::shared_ptr<CPlayer> c);
};
