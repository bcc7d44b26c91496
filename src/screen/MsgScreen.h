#pragma once
// The inbox of private messages: a panel over the screen it was opened from, listing the received
// messages newest first (sender, a one-line preview, a read mark and a replied mark). A message
// opens in a reader with line scrolling; from the list or the reader the player replies (with an
// anti-flood pause of 100 logic steps after each reply), deletes one message or all of them, or
// adds the sender as a friend. Messages arrive from the chat callback at any time and live in
// memory until the game reset rebuilds the canvas's long-lived screens.
//
// The canvas holds the one instance (CCanvas::msgScr). Render thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "screen/CScreen.h"
#include "screen/KeypadNav.h"

class Command;
class MsgInfo;

class MsgScreen : public CScreen, public KeypadNav {
public:
    // Row height of the list.
    static constexpr int32_t ROW_H = 40;
    // Logic steps a reply blocks the next message.
    static constexpr int32_t FLOOD_STEPS = 100;

    MsgScreen();

    void paint(mGraphics& g) override;
    void update() override;
    void moveCamera() override;
    using CScreen::show;
    // Opens the inbox over `back`: the popups go, the unread count is 0, the reader closes and the
    // newest message is highlighted.
    void show(std::shared_ptr<CScreen> back) override;
    void onPointerPressed(int32_t x, int32_t y, int32_t pointer) override;
    void onPointerReleased(int32_t x, int32_t y, int32_t pointer) override;
    void onPointerDragged(int32_t x, int32_t y, int32_t pointer) override;

    // The inbox menu: delete, delete all, how to write a new message, add the sender as a friend.
    void doShowMenu();
    // Back to the screen the inbox was opened from.
    void doClose();
    // Opens the highlighted message in the reader.
    void doDetail();
    void doDeleteAll();
    // Add-friend request for the sender of the highlighted message (not for the player's own).
    void doAddFriend();
    void doDelete();
    // Reply to the message in the reader, else to the highlighted one.
    void doSendMessage();
    bool keypadNav(int direction) override;
    bool keypadOk() override;
    // Puts an incoming message at the top; the highlight stays on the same message while the inbox
    // shows.
    void addMsg(std::shared_ptr<MsgInfo> m);
    // Asks for a private message to `name` in the canvas's input dialog (unless the anti-flood pause
    // still runs: then it says so). OK hands a typed text to `send`, which sends it and returns
    // true, and the sending is confirmed. The inbox and the player lists write through it.
    static void compose(const std::string& name, std::function<bool(const std::string& text)> send);

    // The inbox, newest first.
    std::vector<std::shared_ptr<MsgInfo>> list;
    // The screen under the panel, shown again on close.
    std::shared_ptr<CScreen> lastScr;
    int32_t selected = 0;
    // List scrolling: offset on show, target, fraction accumulator, last step, largest offset
    // (may be negative), offset at drag start, a drag is under way, where the touch went down.
    int32_t cmy = 0;
    int32_t cmtoY = 0;
    int32_t cmdy = 0;
    int32_t cmvy = 0;
    int32_t cmyLim = 0;
    int32_t pa = 0;
    bool trans = false;
    int32_t pressY = -1;
    // The reader: the open message (none in the list), its lines and its scroll offsets.
    std::shared_ptr<MsgInfo> reading;
    std::vector<std::string> readLines;
    int32_t readY = 0;
    int32_t readToY = 0;
    int32_t readPa = 0;

    std::shared_ptr<Command> cmdSee, cmdClose, cmdMenu, cmdReply, cmdBack;

    // Geometry of the list and the reader.
    static int32_t listTop();
    static int32_t listViewH();
    static int32_t readViewH();
    static int32_t readLineH();
    int32_t readMax() const;
    // The one-line preview of a message for the current screen width (cached in the message).
    static const std::string& previewOf(MsgInfo& m);

private:
    void setListCommands();
    void closeReader();
    void updateLimit();
    void paintReader(mGraphics& g);
    void paintRichList(mGraphics& g);
    // The message a reply or an action goes to: the highlighted one, or none.
    std::shared_ptr<MsgInfo> highlighted() const;
};
