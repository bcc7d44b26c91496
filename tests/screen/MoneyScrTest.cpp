// The top-up screen: what each kind of row does when chosen (the web top-up link, a web page that
// then goes on as a card or SMS row, the card and gift-code forms, the SMS option asking the
// server, the SMS link requested before the application ends), player names percent-encoded in the
// links, the card form asking again for an empty serial or PIN, the rows reached by touch at the
// pitch they are drawn at, and the list's scroll limit.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "coreLG/CCanvas.h"
#include "coreLG/TerrainMidlet.h"
#include "gdx/Gdx.h"
#include "gdx/Net.h"
#include "model/InputDlg.h"
#include "model/Language.h"
#include "model/MoneyInfo.h"
#include "model/MsgDlg.h"
#include "model/PlayerInfo.h"
#include "model/TField.h"
#include "network/Command.h"
#include "network/GameService.h"
#include "screen/MenuScr.h"
#include "screen/MoneyScr.h"
#include "screen/UiTestCanvas.h"
#include "support/LoopbackHttpServer.h"
#include "support/RecordingSession.h"

namespace {

std::shared_ptr<MoneyInfo> row(const std::string& id, const std::string& sms) {
    auto r = std::make_shared<MoneyInfo>();
    r->id = id;
    r->info = "Nạp " + id;
    r->smsContent = sms;
    return r;
}

class MoneyScrTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameService::gI()->setSession(&session);
        TerrainMidlet::myInfo = std::make_shared<PlayerInfo>();
        TerrainMidlet::myInfo->name = "Hoà & bạn";
        net.setUriLauncher([this](const std::vector<std::string>& argv) {
            opened.push_back(argv.back());
            return true;
        });
        gdx::Gdx::net = &net;
        MenuScr::getIdMenu(0);
        CCanvas::menuScr = std::make_shared<MenuScr>();
        screen = CCanvas::moneyScr;
        ASSERT_TRUE(screen);
        screen->show(CCanvas::menuScr);
    }
    void TearDown() override {
        gdx::Gdx::net = nullptr;
        GameService::gI()->setSession(nullptr);
    }

    static std::string dialogText() { return vk2test::UiTestCanvas::dialogText(); }
    // Types `text` into the open input dialog and presses its OK.
    void answer(const std::string& text) {
        ASSERT_EQ(CCanvas::currentDialog, std::static_pointer_cast<Dialog>(CCanvas::inputDlg));
        CCanvas::inputDlg->tfInput->setText(text);
        CCanvas::inputDlg->okAction->perform();
    }
    std::string prompt() const { return CCanvas::inputDlg->info ? CCanvas::inputDlg->info->front() : ""; }

    vk2test::RecordingSession session;
    vk2test::UiTestCanvas ui;
    gdx::Net net;
    std::vector<std::string> opened;
    std::shared_ptr<MoneyScr> screen;
};

TEST_F(MoneyScrTest, EachRowKindDoesWhatItsTextsSay) {
    const std::string page = "?game=4&username=Ho%C3%A0%20%26%20b%E1%BA%A1n";
    struct Case {
        const char* what;
        std::shared_ptr<MoneyInfo> row;
        std::string url_Nap;
        std::vector<std::string> opened;
        std::vector<std::string> sent;
        std::string dialog;
        // The card form's first question is up in place of a message.
        bool cardForm = false;
    };
    const Case cases[] = {
        {"web top-up", row("napWeb", ""), "https://nap.example/web", {"https://nap.example/web"}, {}, ""},
        {"web top-up without a link", row("napWeb", ""), "", {}, {}, ""},
        // After its page a web row goes on: an "https" row as an SMS option, whose follow-up the
        // server is asked for; an "http" row, with "http://" in it, ends with the leaving question.
        {"https page, then the server's follow-up",
         row("w", "https://pay.example/nap"),
         "",
         {"https://pay.example/nap" + page},
         {"122:1,0,1,119,"},
         Language::sendMessMoney()},
        {"http page, then the question that leaves through it",
         row("h", "http://pay.example/nap?u=@username"),
         "",
         {"http://pay.example/nap?u=@username" + page},
         {},
         Language::wantExit()},
        {"http page with a card type, then the card form",
         row("c", "http://pay.example/the?napthe:Viettel"),
         "",
         {"http://pay.example/the?napthe:Viettel" + page},
         {},
         "",
         true},
        {"SMS option asks the server",
         row("s1", "NAP VK2"),
         "",
         {},
         {"122:1,0,2,115,49,"},
         Language::sendMessMoney()},
    };
    for (const Case& c : cases) {
        MoneyScr::url_Nap = c.url_Nap;
        screen->setAvatarList({c.row});
        CCanvas::endDlg();
        opened.clear();
        screen->center->perform();
        EXPECT_EQ(opened, c.opened) << c.what;
        EXPECT_EQ(session.takeRequests(), c.sent) << c.what;
        EXPECT_EQ(dialogText(), c.dialog) << c.what;
        const bool cardForm = CCanvas::currentDialog == std::static_pointer_cast<Dialog>(CCanvas::inputDlg);
        EXPECT_EQ(cardForm, c.cardForm) << c.what;
        if (cardForm) {
            EXPECT_EQ(prompt(), Language::seriNumber() + ":") << c.what;
        }
    }
}

TEST_F(MoneyScrTest, RowKindsAndCardTypes) {
    struct Case {
        std::string id, sms;
        MoneyScr::RowKind kind;
        std::string cardType;
    };
    const Case cases[] = {
        {"napWeb", "http://x", MoneyScr::RowKind::WebTopUp, ""},
        {"a", "https://pay.example", MoneyScr::RowKind::WebPage, ""},
        {"a", "http://pay.example napthe:Viettel", MoneyScr::RowKind::WebPage, "Viettel"},
        {"a", "napthe:Viettel", MoneyScr::RowKind::Card, "Viettel"},
        {"a", "napthe: giftcode ", MoneyScr::RowKind::Card, " giftcode "},
        {"a", "NAP http://sms.example/@username", MoneyScr::RowKind::Sms, ""},
        {"a", "NAP VK2", MoneyScr::RowKind::Sms, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MoneyScr::kindOf(*row(c.id, c.sms)), c.kind) << c.sms;
        EXPECT_EQ(MoneyScr::cardTypeOf(*row(c.id, c.sms)), c.cardType) << c.sms;
    }
}

TEST_F(MoneyScrTest, NamesArePercentEncodedInLinks) {
    struct Case {
        std::string name, page, link;
    };
    const Case cases[] = {
        {"hoa", "https://p/n?game=4&username=hoa", "http://s/x?u=hoa&v=hoa"},
        {"hai tu", "https://p/n?game=4&username=hai%20tu", "http://s/x?u=hai%20tu&v=hai%20tu"},
        {"a&b=c", "https://p/n?game=4&username=a%26b%3Dc", "http://s/x?u=a%26b%3Dc&v=a%26b%3Dc"},
        {"Đức", "https://p/n?game=4&username=%C4%90%E1%BB%A9c",
         "http://s/x?u=%C4%90%E1%BB%A9c&v=%C4%90%E1%BB%A9c"},
        {"a-b_c.d~e", "https://p/n?game=4&username=a-b_c.d~e", "http://s/x?u=a-b_c.d~e&v=a-b_c.d~e"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MoneyScr::webPageUrl(*row("w", "https://p/n"), c.name), c.page) << c.name;
        EXPECT_EQ(MoneyScr::smsLinkUrl(*row("s", "http://s/x?u=@username&v=@username"), c.name), c.link)
            << c.name;
    }
}

TEST_F(MoneyScrTest, CardFormAsksAgainForWhatIsMissing) {
    screen->setAvatarList({row("c", "napthe:Viettel")});
    screen->center->perform();
    EXPECT_EQ(prompt(), Language::seriNumber() + ":");
    EXPECT_EQ(CCanvas::inputDlg->tfInput->inputType, TField::INPUT_TYPE_ANY);
    answer("");
    EXPECT_EQ(dialogText(), Language::inputSeri());
    CCanvas::msgdlg->center->perform();
    EXPECT_EQ(prompt(), Language::seriNumber() + ":");
    answer("SR123");
    EXPECT_EQ(prompt(), Language::pinNumber() + ":");
    EXPECT_EQ(CCanvas::inputDlg->tfInput->inputType, TField::INPUT_TYPE_NUMERIC);
    answer("");
    EXPECT_EQ(dialogText(), Language::inputPin());
    CCanvas::msgdlg->center->perform();
    EXPECT_EQ(prompt(), Language::pinNumber() + ":");
    EXPECT_TRUE(session.takeRequests().empty());
    answer("9876");
    // 77: [U card type][U serial][U PIN].
    EXPECT_EQ(
        session.takeRequests(),
        (std::vector<std::string>{"77:0,7,86,105,101,116,116,101,108,0,5,83,82,49,50,51,0,4,57,56,55,54,"}));
    EXPECT_EQ(dialogText(), Language::pleaseWait());

    // A gift code asks only for the code and sends the trimmed type with an empty PIN.
    screen->setAvatarList({row("g", "napthe: giftcode ")});
    screen->center->perform();
    answer("ABC");
    EXPECT_EQ(session.takeRequests(),
              (std::vector<std::string>{"77:0,8,103,105,102,116,99,111,100,101,0,3,65,66,67,0,0,"}));
    EXPECT_EQ(dialogText(), Language::pleaseWait());
}

TEST_F(MoneyScrTest, AnSmsLinkIsRequestedBeforeTheApplicationEnds) {
    vk2test::LoopbackHttpServer server;
    server.route("/nap", {200, "ok"});
    screen->setAvatarList({row("s", "NAP " + server.url("/nap") + "?u=@username")});
    screen->center->perform();
    EXPECT_EQ(dialogText(), Language::wantExit());
    EXPECT_TRUE(session.takeRequests().empty());
    // Its OK waits for the request (the test's server has seen it when the OK returns).
    CCanvas::msgdlg->center->perform();
    const std::vector<std::string> lines = server.requestLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "GET /nap?u=Ho%C3%A0%20%26%20b%E1%BA%A1n HTTP/1.1");
}

TEST_F(MoneyScrTest, RowsAreTouchedAtTheirDrawnPitchAndScrollToTheLast) {
    std::vector<std::shared_ptr<MoneyInfo>> rows;
    for (int i = 0; i < 3; ++i) rows.push_back(row("r" + std::to_string(i), "NAP"));
    screen->setAvatarList(rows);
    EXPECT_EQ(screen->cmyLim, 0) << "3 rows fit";
    const int32_t top = CScreen::ITEM_HEIGHT + 25;
    struct Case {
        int32_t y;
        int before, after;
    };
    const Case cases[] = {
        {top + 45, 0, 1}, {top - 29, 2, 0}, {top + 75, 0, 2}, {top + 95, 1, 1}, {top - 31, 1, 1}};
    for (const Case& c : cases) {
        screen->selected = c.before;
        ui.tap(200, c.y);
        ui.clock->advanceMillis(1000);
        EXPECT_EQ(screen->selected, c.after) << c.y - top;
    }
    // A long list scrolls far enough for its last row to reach the band.
    rows.clear();
    for (int i = 0; i < 30; ++i) rows.push_back(row("r" + std::to_string(i), "NAP"));
    screen->setAvatarList(rows);
    EXPECT_EQ(screen->cmyLim, 30 * 30 + 40 - CCanvas::hh);
    screen->cmy = screen->cmtoY = screen->cmyLim;
    ui.tap(200, top + 29 * 30 - screen->cmyLim + 5);
    EXPECT_EQ(screen->selected, 29);
    // A quick second tap on the selected row chooses it.
    session.takeRequests();
    ui.tap(200, top + 29 * 30 - screen->cmyLim + 5);
    EXPECT_EQ(session.takeRequests(), (std::vector<std::string>{"122:1,0,3,114,50,57,"}));
}

}  // namespace
