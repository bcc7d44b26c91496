#pragma once
// The server list: the game servers known to the client, one row each under the title "Chọn máy
// chủ", with the commands "Cập nhật" (fetch the list again), "Chọn" (connect to the highlighted
// server) and "Thoát" (leave). A tap highlights a row; a second tap on the highlighted row within
// the canvas's double-click time chooses it. Choosing a server opens the connection, queues the
// distribution handshake (provider, probe text, platform report) and shows a new login screen.
//
// The list itself lives in the three parallel static arrays below, filled by ServerList (from the
// record or the web) and replaced only on the render thread, so a paint never sees half a list.
// One instance, built by the canvas and reached through `instance` until the canvas holds it; the
// game returns to it after a reset. Render thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "screen/CScreen.h"

class ServerListScreen : public CScreen {
public:
    // Distance between two rows.
    static constexpr int32_t ROW_STEP = 20;
    static constexpr int32_t BACKGROUND = 0x77D2FF;
    static constexpr int32_t SELECTION = 0xFFDB49;

    // Display names (absent while a refresh runs), hosts and ports: one entry per server, in order.
    static std::optional<std::vector<std::string>> nameServer;
    static std::optional<std::vector<std::string>> address;
    static std::optional<std::vector<int16_t>> port;

    // The screen's one instance (built on first use).
    static std::shared_ptr<ServerListScreen> instance();

    ServerListScreen();

    void paint(mGraphics& g) override;
    void update() override;
    // Shows the screen and loads the list (from the record, else from the web).
    void show() override;
    void onPointerPressed(int32_t x, int32_t y, int32_t pointer) override;
    void onPointerReleased(int32_t x, int32_t y, int32_t pointer) override;

    // The row chosen by the centre command: connects to it and opens the login screen. A selection
    // past the end of the list does nothing.
    void chooseSelected();

    // Restores the statics (game reset, tests).
    static void reset();

    // The highlighted row; kept across shows and refreshes.
    int32_t selected = 0;
    // y of the first row, set by every paint.
    int32_t yPaint = 0;

private:
    // Connects to the server of an entry text "name:host:port".
    void OnConnectToServer(const std::string& entry);

    static std::shared_ptr<ServerListScreen> instance_;
};
