#pragma once
// The toolkit's test bench: the canvas as the running client sets it up (a logical screen of the
// given size, touch on, a command bar 35 high, a wall clock the test moves by hand), every game
// static back at its start-up value, and helpers that deliver touches and keys through the canvas's
// routing and record which actions ran.

#include <memory>
#include <string>
#include <vector>

#include "CLib/mGraphics.h"
#include "app/GameStatics.h"
#include "coreLG/CCanvas.h"
#include "gdx/Clock.h"
#include "gdx/VirtualClock.h"
#include "model/DesktopKeyboard.h"
#include "model/IAction.h"
#include "model/Menu.h"
#include "model/MsgDlg.h"
#include "model/TField.h"
#include "model/TextInputHook.h"
#include "network/Command.h"
#include "screen/CScreen.h"

namespace vk2test {

class UiTestCanvas {
public:
    // The wall clock starts here.
    static constexpr int64_t START_MS = 1'700'000'000'000;

    explicit UiTestCanvas(int32_t width = 360, int32_t height = 640)
        : clock(std::make_shared<gdx::VirtualClock>(START_MS)) {
        GameStatics::resetAll();
        gdx::Clock::setCurrent(clock);
        canvas = std::make_unique<CCanvas>();
        CCanvas::width = width;
        CCanvas::hieght = height;
        CCanvas::hw = width / 2;
        CCanvas::hh = height / 2;
        CScreen::w = width;
        CScreen::h = height;
        CScreen::cmdH = 35;
        CCanvas::isTouch = true;
        CScreen::initStatics();
    }
    ~UiTestCanvas() { GameStatics::resetAll(); }
    UiTestCanvas(const UiTestCanvas&) = delete;
    UiTestCanvas& operator=(const UiTestCanvas&) = delete;

    // Touches through the canvas's routing, pointer 0 unless given.
    void press(int32_t x, int32_t y, int32_t pointer = 0) { canvas->onPointerPressed(x, y, pointer, 0); }
    void drag(int32_t x, int32_t y, int32_t pointer = 0) { canvas->onPointerDragged(x, y, pointer); }
    void release(int32_t x, int32_t y, int32_t pointer = 0) { canvas->onPointerReleased(x, y, pointer, 0); }
    void tap(int32_t x, int32_t y, int32_t pointer = 0) {
        press(x, y, pointer);
        release(x, y, pointer);
    }

    // An action that notes `name` when performed, and a command with it.
    std::shared_ptr<IAction> note(const std::string& name) {
        return IAction::of([this, name] { ran.push_back(name); });
    }
    std::shared_ptr<Command> command(const std::string& name) {
        return std::make_shared<Command>(name, note(name));
    }
    // The text of the open message dialog, its lines joined by spaces; "" when none is open.
    static std::string dialogText() {
        if (CCanvas::currentDialog != CCanvas::msgdlg || !CCanvas::msgdlg->info) return "";
        std::string t;
        for (const auto& l : *CCanvas::msgdlg->info) t += (t.empty() ? "" : " ") + l;
        return t;
    }

    std::shared_ptr<gdx::VirtualClock> clock;
    std::unique_ptr<CCanvas> canvas;
    // Names of the performed actions, in order.
    std::vector<std::string> ran;
};

}  // namespace vk2test
