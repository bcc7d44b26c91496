#pragma once
// The bench of the server-list tests: the canvas as the running client sets it up (a 360 × 640
// logical screen, touch on, a command bar 35 high, a wall clock the test moves by hand) with every
// game static at its start-up value, over a headless application (network, files in a
// throw-away folder, render-thread tasks). pumpUntil runs frames while HTTP answers and connection
// events arrive.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "app/GameMidlet.h"
#include "app/GameStatics.h"
#include "coreLG/CCanvas.h"
#include "gdx/Clock.h"
#include "gdx/VirtualClock.h"
#include "model/Keypad.h"
#include "model/Menu.h"
#include "model/MsgDlg.h"
#include "screen/CScreen.h"
#include "support/HeadlessFixture.h"
#include "support/ThreadWait.h"

namespace sltest {

class ServerListBench {
public:
    static constexpr int32_t W = 360;
    static constexpr int32_t H = 640;

    ServerListBench() : clock(std::make_shared<gdx::VirtualClock>(1'700'000'000'000)) {
        GameStatics::resetAll();
        GameMidlet::DEVICE = GameMidlet::DEVICE_IOS;
        Keypad::enabled = true;
        gdx::Clock::setCurrent(clock);
        canvas = std::make_unique<CCanvas>();
        CCanvas::width = W;
        CCanvas::hieght = H;
        CCanvas::hw = W / 2;
        CCanvas::hh = H / 2;
        CScreen::w = W;
        CScreen::h = H;
        CScreen::cmdH = 35;
        CCanvas::isTouch = true;
        CScreen::initStatics();
    }
    ~ServerListBench() { GameStatics::resetAll(); }
    ServerListBench(const ServerListBench&) = delete;
    ServerListBench& operator=(const ServerListBench&) = delete;

    // A tap through the canvas's routing (pointer 0).
    void tap(int32_t x, int32_t y) {
        canvas->onPointerPressed(x, y, 0, 0);
        canvas->onPointerReleased(x, y, 0, 0);
    }

    // Runs frames (posted tasks first) until pred holds or the thread wait passes.
    bool pumpUntil(const std::function<bool()>& pred) {
        const auto deadline = std::chrono::steady_clock::now() + vk2test::kThreadWait;
        while (!pred()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            app.frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    // The open message dialog's text, its lines joined by spaces ("" when none is open).
    static std::string dialogText() {
        auto dlg = std::dynamic_pointer_cast<MsgDlg>(CCanvas::currentDialog);
        if (!dlg || !dlg->info) return "";
        std::string all;
        for (const auto& line : *dlg->info) all += (all.empty() ? "" : " ") + line;
        return all;
    }

    vk2test::HeadlessFixture app{W, H};
    std::shared_ptr<gdx::VirtualClock> clock;
    std::unique_ptr<CCanvas> canvas;
};

}  // namespace sltest
