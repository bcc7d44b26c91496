#pragma once
// The settings of the automatic fight the server plays for a (VIP) player: on or off, the healing
// threshold, how items are carried, bought again and used, whether the player gets ready by itself,
// the preferred target, the eight slots of the automatic loadout and the VIP days left, which can be
// bought. The settings live on the server: the client asks for them (command -68), shows them as rows
// of the shared menu, sends every change as the whole configuration and shows the menu again when
// the answer arrives. Static only; render thread.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Command;

class AutoVipMenu {
public:
    static constexpr int8_t SUB_READ = 0, SUB_SAVE = 1, SUB_SWITCH = 2, SUB_BUY = 3;
    static constexpr std::array<int32_t, 6> HP_STEPS = {0, 30, 40, 50, 60, 70};
    static const std::array<std::string, 3> TARGET;
    static const std::string INFO;

    static bool vip;
    static int32_t daysLeft;
    static bool on;
    static int32_t hp;
    static int32_t items;
    static int32_t dame;
    static int32_t start;
    static int32_t target;
    static int32_t price7;
    static int32_t price30;
    static bool vipOnly;
    static bool vipSomeRooms;
    static int32_t buy;
    static std::vector<int8_t> loadout;
    static std::vector<std::string> names;
    static std::vector<int32_t> xu;
    static std::vector<int32_t> luong;
    static std::vector<int32_t> carry;
    static std::vector<int32_t> have;
    static bool waiting;
    static bool backToSlots;

    // The loadout the dispatcher starts from when the answer carries none.
    static std::vector<int8_t> defaultLoadout() { return {0, 0, -1, -1, -1, -1, -1, -1}; }

    // Asks the server for the settings; the answer opens the menu.
    static void open();
    static void onItems(int32_t buy, std::vector<int8_t> loadout, std::vector<std::string> names,
                        std::vector<int32_t> xu, std::vector<int32_t> luong, std::vector<int32_t> carry,
                        std::vector<int32_t> have);
    static void onData(bool vip, int32_t daysLeft, bool on, int32_t hp, int32_t items, int32_t dame, int32_t start,
                       int32_t target, int32_t price7, int32_t price30, int32_t mode, const std::string& msg);

    // The main menu, the slot menu, one slot's item menu, the purchase confirmation.
    static void show();
    static void showSlots();
    static void pickItem(int32_t slot);
    static void buyDays(int32_t days, int32_t price);
    // Sends the whole configuration.
    static void save();
    // The 14 bytes of a saved configuration.
    static std::vector<int8_t> configBytes();
    // The main menu's rows, the slot menu's and a slot's item rows (captions and actions).
    static std::vector<std::shared_ptr<Command>> mainRows();
    static std::vector<std::shared_ptr<Command>> slotRows();
    static std::vector<std::shared_ptr<Command>> itemRows(int32_t slot);
    static std::string vipLine();
    static std::string itemName(int32_t kind);
    // The next healing threshold after `value`.
    static int32_t nextHp(int32_t value);

    static void reset();

private:
    static void openMenu(std::vector<std::shared_ptr<Command>> rows);
    static void send(int8_t sub, const std::vector<int8_t>& data);
};
