#pragma once
// The one screen for the lists of players the game server sends: leaderboard pages (type 0 or
// less: page of kind -type), the friend list (2), the players to invite into the room (3) and the
// members of a clan (5). Each row shows the avatar, rank badge, level, name, clan icon and, by
// list, the value column, the online mark or the clan contribution and cups. From a row the player
// writes a private message or invites the player; the friend list adds and deletes friends; a
// horizontal swipe asks for the next or previous page.
//
// The game-logic callbacks fill it (setList, setInviteList) and show it over its back screen; the
// canvas holds the one instance (CCanvas::listScr). Render thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "coreLG/CCanvas.h"
#include "screen/CScreen.h"

class Command;
class Image;
class PlayerInfo;

class ListScr : public CScreen {
public:
    // The canvas's one list screen (CCanvas::listScr), by the name the message handlers use.
    static inline std::shared_ptr<ListScr>& instance = CCanvas::listScr;

    // List types.
    static constexpr int32_t TYPE_STRONGEST = 1;
    static constexpr int32_t TYPE_FRIENDS = 2;
    static constexpr int32_t TYPE_INVITE = 3;
    static constexpr int32_t TYPE_CLAN = 5;
    // A swipe pages when it moved at least this far horizontally.
    static constexpr int32_t SWIPE = 51;

    ListScr();

    void paint(mGraphics& g) override;
    void update() override;
    void moveCamera() override;
    using CScreen::show;
    void show(std::shared_ptr<CScreen> back) override;
    void onPointerPressed(int32_t x, int32_t y, int32_t pointer) override;
    void onPointerReleased(int32_t x, int32_t y, int32_t pointer) override;
    void onPointerDragged(int32_t x, int32_t y, int32_t pointer) override;

    // Sets the clan icon of every row of that clan.
    void getPlayerIcon(int16_t clanId, std::shared_ptr<Image> img);
    // Next and previous page (leaderboards, clan members, strongest list).
    void doNext();
    void doBack();
    // Asks for the page on show again.
    void doRefresh();
    void doDeleteFriend();
    void doAddFriend();
    // The friend menu: add, and delete while a row is highlighted.
    void doShowMenu();
    // A private message to the highlighted player.
    void doSendMessage();
    // Takes a leaderboard page, the friend list or the clan members.
    void setList(int32_t kind, std::vector<std::shared_ptr<PlayerInfo>> players);
    // Invites the highlighted player into the room.
    void doInvite();
    // Takes the invitation list.
    void setInviteList(int32_t kind, std::vector<std::shared_ptr<PlayerInfo>> players);

    int32_t type = 0;
    std::vector<std::shared_ptr<PlayerInfo>> list;
    int32_t page = 0;
    // Caption of a leaderboard page's value column.
    std::string typeList;
    int32_t selected = 0;
    int32_t disY = 40;
    int32_t cmy = 0;
    int32_t cmtoY = 0;
    int32_t cmvy = 0;
    int32_t cmyLim = 0;
    int32_t pa = 0;
    bool trans = false;
    // The last page request came from a swipe (true) or from "Cập nhật" (false).
    bool isNext = false;
    // The list came through the game-logic callbacks of this server generation.
    bool isVorq2 = false;
    // Titles of types 1 to 3.
    std::array<std::string, 4> title;
    std::shared_ptr<Command> cmdAddFriend, cmdDeleteFriend, cmdRefresh, cmdNext;

    // The first line of a row: place, rank caption and, for a level above 0, the level and the
    // percent towards the next ("+" only before a percent that is not negative).
    static std::string headLine(const PlayerInfo& p);

    static void reset();

private:
    void doExit();
    void paintRichList(mGraphics& g);
    bool hasHighlight() const;
    int32_t rows() const { return static_cast<int32_t>(list.size()); }
    // The page request of this list for `p`; `wait` shows the wait box for the kinds that have one.
    void requestPage(int32_t p);
};
