#pragma once
// The clan pages, two instances of one class told apart by `type`:
// - the ranking (TOP_CLAN, CCanvas::topClanScreen): a page of clans, one row of 50 pixels each
//   with icon, name, master, level and cups; the selected row is highlighted and its long texts
//   scroll to and fro. From it the player opens a clan's details, refreshes the page or asks for
//   the next one.
// - the information page (CLAN_INFO, CCanvas::clanScreen): one clan's name, slogan, icon, cups,
//   members, budget, level with its experience bar, foundation date and items with a live
//   countdown; a member of that clan contributes xu or lượng to the budget from its menu.
// The dispatcher fills and shows them from the server's answers. Render thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/Position.h"
#include "screen/CScreen.h"

class Clan;
class mImage;

class ClanScreen : public CScreen {
public:
    static constexpr int32_t TOP_CLAN = 0;
    static constexpr int32_t CLAN_INFO = 1;
    // Height of a ranking row.
    static constexpr int32_t ROW_H = 50;
    static constexpr int32_t SELECT_COLOR = 0xFFD200;
    // The information page was opened from the ranking, so its "Trở ra" leads there; the main
    // menu's clan row clears it.
    static bool backToTop;
    // Set by the main menu's clan entries (true from the clan row, false from the ranking row).
    static bool isFromMenu;
    static void reset();

    explicit ClanScreen(int32_t type);

    // The base show, the commands; the information page restarts its countdowns, the ranking goes
    // back to its top row.
    void show(std::shared_ptr<CScreen> previous) override;
    using CScreen::show;
    void commandInit();
    // A page of the ranking.
    void getClanList(int32_t page, std::vector<std::shared_ptr<Clan>> list);
    // The clan of the selected row, or none.
    std::shared_ptr<Clan> clanSelected() const;
    // The clan of that id on the ranking page, or none.
    std::shared_ptr<Clan> findClan(int32_t id) const;
    // A clan icon arrived: the ranking's clan of that id, or the shown clan, takes it.
    void setClanIcon(int32_t id, const std::shared_ptr<mImage>& icon);

    void doDetail();
    void doRefresh();
    void doNext();
    // Asks for a contribution in xu (kind 0) or lượng (kind 1).
    void doContribute(int8_t kind);
    // A typed contribution: a whole number from 1 to 2147483647, or none.
    static std::optional<int32_t> parseAmount(const std::string& text);
    // The own clan's page: the contribution entries are offered.
    bool isOwnClan() const;
    // The countdown texts of the items at the current time.
    void updateCountdown();

    void moveCamera() override;
    void update() override;
    void paint(mGraphics& g) override;
    void onPointerDragged(int32_t x, int32_t y, int32_t pointer) override;
    void onPointerReleased(int32_t x, int32_t y, int32_t pointer) override;

    // Per item: seconds now at the last countdown step, the second it ends (0 once ended), the
    // remaining seconds received, the text shown.
    std::vector<int64_t> currentTime;
    std::vector<int64_t> dieTime;
    std::vector<int32_t> endTime;
    std::vector<std::string> strEndTime;
    std::shared_ptr<Clan> clan;
    std::vector<std::shared_ptr<Clan>> clans;
    Position transText1{0, 1}, transText2{0, 1}, transText3{0, 1}, transText4{0, 1};
    int32_t cmdy = 0, cmtoY = 0, cmvy = 0, cmy = 0, cmyLim = 0;
    int32_t pa = 0;
    int32_t selected = 0;
    const int32_t type;
    bool trans = false;
    int8_t page = 0;

private:
    void paintRanking(mGraphics& g);
    void paintInfo(mGraphics& g);
};
