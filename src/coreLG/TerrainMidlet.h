#pragma once
// Global state of the logged-in player, and two platform calls: ending the application and sending
// an SMS (which a desktop cannot: it does nothing). Never instantiated. The login answer and the
// message handler write the fields on the render thread; everything else reads them there.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class PlayerInfo;
class IAction;

class TerrainMidlet {
public:
    // The logged-in player's own record; absent before login (keep-alive pings only while set).
    static std::shared_ptr<PlayerInfo> myInfo;
    // VIP flag per character (gun) index.
    static std::array<bool, 10> isVip;
    // Provider number and agent text, from the records "provider"/"agent" or from the server.
    static int8_t PROVIDER;
    static std::string AGENT;
    // Connecting also sends the provider number and the agent text.
    static bool isTeamClient;

    // The own balance in `currency` (0 xu, 1 lượng); 0 before login.
    static int64_t balance(int32_t currency);

    // Ends the application.
    static void notifyDestroyed();
    // SMS is not available on this platform: nothing is sent and neither action runs.
    static void sendSMS(const std::string& number, const std::string& text, std::shared_ptr<IAction> onSent,
                        std::shared_ptr<IAction> onFailed);

    static void reset();
};
