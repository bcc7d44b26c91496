#pragma once
// The application object: the build constants, the device kind, the connection defaults and the
// keep-alive state in static fields, and the start-up routine that builds the canvas, reads the
// provider number, applies the last server's saved address and wires the network objects
// together. The launcher sets DEVICE before anything else runs; initGame runs once, from
// MainGame::create; the fields are then read and written on the render thread (the flags of the
// keep-alive also by the message handler there).

#include <cstdint>
#include <memory>
#include <string>

#include "app/MIDlet.h"
#include "app/ServerList.h"
#include "base/DeviceFacts.h"

class CCanvas;

class GameMidlet : public MIDlet {
public:
    // Device kinds.
    static constexpr int8_t DEVICE_OLD_PHONE = base::DeviceFacts::OLD_PHONE;
    static constexpr int8_t DEVICE_ANDROID = base::DeviceFacts::ANDROID;
    static constexpr int8_t DEVICE_IOS = base::DeviceFacts::IOS;
    static constexpr int8_t DEVICE_WINDOWS_PHONE = base::DeviceFacts::WINDOWS_PHONE;
    static constexpr int8_t DEVICE_PC = base::DeviceFacts::PC;
    static constexpr int8_t DEVICE_ANDROID_STORE = base::DeviceFacts::ANDROID_STORE;
    static constexpr int8_t DEVICE_IOS_STORE = base::DeviceFacts::IOS_STORE;
    static constexpr int8_t DEVICE_DEVELOPER = base::DeviceFacts::DEVELOPER;

    // Build modes.
    static constexpr int8_t DEVELOPING = base::DeviceFacts::DEVELOPING;
    static constexpr int8_t BUILD = base::DeviceFacts::BUILD;
    static constexpr int8_t OTHER = base::DeviceFacts::OTHER;

    // Build texts and versions.
    static constexpr const char* BUILD_NAME = "Vorq2 Zu v2.9";
    static constexpr const char* BUILD_NO = "bản 51";
    static constexpr const char* BUILD_LABEL = "Vorq2 Zu v2.9 (bản 51)";
    static inline const std::string version = "2.3.0";
    static constexpr int16_t versionByte = 230;
    static constexpr int8_t versioncode = 11;

    // The one application object, and the canvas once initGame has built it.
    static GameMidlet* instance;
    static std::unique_ptr<CCanvas> gameCanvas;

    // The device kind: 4 (PC) at start, 2 (iOS) once the launcher has run. The build mode: 1 in a
    // release build, 0 in a developing build (enables CRes::err). Both are the device facts' values,
    // which the device layer and the logger read below the game.
    static inline int8_t& DEVICE = base::DeviceFacts::kind;
    static inline int8_t& COMPILE = base::DeviceFacts::build;

    // The chosen server, its name and row, and the provider number: kept by the server list, which
    // writes and reads them for every connection (one copy of each).
    static inline std::string& IP = ServerList::IP;
    static inline int32_t& PORT = ServerList::PORT;
    static inline std::string& serverName = ServerList::serverName;
    static inline int8_t& server = ServerList::server;
    static inline int8_t& PROVIDER = ServerList::PROVIDER;
    // Keep-alive state: half the last round trip, counts of 50 connected steps, and whether a ping
    // answer has arrived in this run (the message handler sets them).
    static int32_t timePingPaint;
    static int32_t pingCount;
    static bool ping;
    // The distribution agent's code, whether connecting sends it, and the registration page.
    static std::string AGENT;
    static bool isTeamClient;
    static std::string linkReg;

    // Builds the canvas, then initGame2.
    void initGame();
    // Reads the provider number, applies the saved server address, starts the canvas and wires the
    // network objects.
    void initGame2();
    // Draws the build name and number at the top right.
    static void serverInformation(class Font& font, class mGraphics& g);

    // The provider number in a "/provider.txt" text: an optional sign and decimal digits, -128 to
    // 127, nothing else; 0 for anything else.
    static int8_t parseProvider(const std::string& text);
    // Applies a saved "host:port" text: only when the host is not empty and the port parses (0 to
    // 65535); true when it was applied.
    static bool applySavedServer(const std::string& text);

    // Restores the start-up values (tests).
    static void reset();
};
