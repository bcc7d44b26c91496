#pragma once
// The top-up screen ("NẠP TIỀN"): the top-up options the server offers, one row each, and what the
// chosen row does. A row's texts decide its kind: the web top-up ("napWeb", through url_Nap), a
// web page ("http…", which then goes on as a card or SMS row), the phone-card or gift-code form
// ("napthe:" and the card type), or the SMS option, which here asks the server to follow up or,
// for a link, requests it before the application ends. The canvas holds its one instance
// (CCanvas::moneyScr). Render thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "screen/CScreen.h"

class MoneyInfo;

class MoneyScr : public CScreen {
public:
    // Row kinds, in the order doBuy tests them.
    enum class RowKind { WebTopUp, WebPage, Card, Sms };

    static constexpr int32_t SELECT_COLOR = 0xFFD200;
    static constexpr int32_t BAND_COLOR = 0x157ABA;
    // How long leaving waits for the link's GET, in ms.
    static constexpr int64_t EXIT_GET_WAIT_MS = 3000;

    // The web top-up link, stored by the dispatcher.
    static std::string url_Nap;
    // The coin of each row.
    static std::shared_ptr<mImage> imgCoin;
    static void reset();

    MoneyScr();

    // Installs the options of the server's answer, in wire order; back to the top row.
    void setAvatarList(std::vector<std::shared_ptr<MoneyInfo>> list);
    // The row at `selected`, or none.
    std::shared_ptr<MoneyInfo> getSelectMoney() const;
    // Carries out the selected row.
    void doBuy();
    // The card form for `cardType` (a gift code when it reads "giftcode" once trimmed).
    void doLoadCard(const std::string& cardType);

    // A row's kind, and the card type of a card row.
    static RowKind kindOf(const MoneyInfo& row);
    static std::string cardTypeOf(const MoneyInfo& row);
    // A text with every byte but the unreserved ASCII ones (letters, digits, "-._~") written %XX.
    static std::string percentEncode(std::string_view text);
    // The web page of an "http…" row for the player `name`, and the link of an SMS row with one
    // (its text from "http://" on).
    static std::string webPageUrl(const MoneyInfo& row, const std::string& name);
    static std::string smsLinkUrl(const MoneyInfo& row, const std::string& name);
    // The pitch the rows are drawn (and touched) at: 30 on touch screens, else 20.
    static int32_t rowPitch();

    void moveCamera() override;
    void update() override;
    void paint(mGraphics& g) override;
    void onPointerDragged(int32_t x, int32_t y, int32_t pointer) override;
    void onPointerReleased(int32_t x, int32_t y, int32_t pointer) override;

    std::optional<std::vector<std::shared_ptr<MoneyInfo>>> avs;
    int32_t selected = 0;
    int32_t cmy = 0, cmtoY = 0, cmdy = 0, cmvy = 0, cmyLim = 0;
    int32_t pa = 0;
    bool trans = false;

private:
    void dragTo(int32_t y, int32_t pointer);
    // The SMS option of `row` (the server follows it up, or a link is requested on leaving).
    void doSms(const MoneyInfo& row);
    // The card form's second question, after the serial.
    void askPin(const std::string& cardType, const std::string& serial);
};
