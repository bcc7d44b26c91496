/*
 * Checks the quantity prompt and the number helpers behind it. ask takes a cap and a preset: with
 * a cap of 0 it shows a message, otherwise it opens the shared input dialog, whose centre command
 * parses the text, limits it to the cap and hands it to Done. The dialogs are CCanvas statics, so
 * a test that calls ask first builds a canvas and installs an input dialog.
 */
#include <gtest/gtest.h>

#include <limits>

#include "model/InputDlg.h"
#include "model/Language.h"
#include "model/MsgDlg.h"
#include "model/QtyInput.h"
#include "screen/UiTestCanvas.h"

namespace {

using vk2test::UiTestCanvas;

// The prompt's lines joined again.
std::string prompt(const InputDlg& dlg) {
    // Wrapped lines are joined by one space, so an expected prompt does not depend on where it
    // broke; a dialog without text gives an empty string.
    std::string text;
    if (dlg.info) {
        for (const auto& line : *dlg.info) text += (text.empty() ? "" : " ") + line;
    }
    return text;
}

// Keeps every reported quantity, so the tests can check both the value and how often ok was
// called.
class Recorder : public QtyInput::Done {
public:
    void ok(int32_t quantity) override { got.push_back(quantity); }
    std::vector<int32_t> got;
};

// A price of 0 or less sets no limit but the 32-bit maximum, and negative money buys nothing. With
// a real price the result may exceed 32 bits; ask lowers it later.
TEST(QtyInputTest, AffordableAndFormat) {
    struct Afford {
        int64_t money, price, pieces;
    } afford[] = {
        {100, 0, 2147483647}, {100, -3, 2147483647},
        {100, 30, 3},         {-5, 30, 0},
        {29, 30, 0},          {std::numeric_limits<int64_t>::max(), 1, std::numeric_limits<int64_t>::max()}};
    for (const auto& c : afford)
        EXPECT_EQ(QtyInput::affordable(c.money, c.price), c.pieces) << c.money << "/" << c.price;

    // The smallest 64-bit value has no positive counterpart, so formatting it by negating first
    // would overflow. The sign does not count as a digit when grouping: -999 gets no dot.
    struct Fmt {
        int64_t value;
        const char* text;
    } fmts[] = {{0, "0"},
                {999, "999"},
                {1000, "1.000"},
                {1234567, "1.234.567"},
                {-1234, "-1.234"},
                {-999, "-999"},
                {100000, "100.000"},
                {std::numeric_limits<int64_t>::min(), "-9.223.372.036.854.775.808"}};
    for (const auto& c : fmts) EXPECT_EQ(QtyInput::fmt(c.value), c.text) << c.value;
}

// Other characters are skipped, so "-7" reads as 7 and grouped text such as "1.000" reads back as
// 1000. Ten digits are kept exactly, while the eleven-digit text gives the 64-bit maximum, which
// the cap then cuts.
TEST(QtyInputTest, QuantityKeepsOnlyDigits) {
    struct Case {
        const char* text;
        int64_t value;
    } cases[] = {{"", 0},
                 {"abc", 0},
                 {"1a2", 12},
                 {" 0 ", 0},
                 {"-7", 7},
                 {"9999999999", 9999999999},
                 {"99999999999", std::numeric_limits<int64_t>::max()},
                 {"1.000", 1000}};
    for (const auto& c : cases) EXPECT_EQ(QtyInput::parseQuantity(c.text), c.value) << c.text;
}

TEST(QtyInputTest, NothingAffordableShowsTheMessageInsteadOfAsking) {
    struct Case {
        std::optional<std::string> message;
        std::string shown;
    } cases[] = {{std::nullopt, Language::kocotien()}, {std::string("Hết tiền rồi"), "Hết tiền rồi"}};
    for (const auto& c : cases) {
        UiTestCanvas ui;
        CCanvas::inputDlg = std::make_shared<InputDlg>();
        auto done = std::make_shared<Recorder>();
        // The cap of 0 decides here, whatever the preset of 3 says. Without a message of its own
        // the call falls back to Language::kocotien().
        QtyInput::ask("Mua", 0, 3, c.message, done);
        ASSERT_EQ(CCanvas::currentDialog, CCanvas::msgdlg);
        ASSERT_TRUE(CCanvas::msgdlg->info.has_value());
        std::string text;
        for (const auto& line : *CCanvas::msgdlg->info) text += (text.empty() ? "" : " ") + line;
        EXPECT_EQ(text, c.shown);
        EXPECT_TRUE(done->got.empty());
    }
}

TEST(QtyInputTest, AsksWithinTheCapAndReportsTheChosenQuantity) {
    UiTestCanvas ui;
    CCanvas::inputDlg = std::make_shared<InputDlg>();
    auto done = std::make_shared<Recorder>();
    // The preset 9 is above the cap 5 and is lowered to it; in the second call -4 is raised to 1.
    QtyInput::ask("Số lượng", 5, 9, std::nullopt, done);
    const auto& dlg = CCanvas::inputDlg;
    ASSERT_EQ(CCanvas::currentDialog, dlg);
    EXPECT_EQ(dlg->tfInput->getText(), "5") << "the preset is kept within 1 and the cap";
    EXPECT_EQ(dlg->tfInput->getIputType(), TField::INPUT_TYPE_NUMERIC);
    EXPECT_EQ(prompt(*dlg), "Số lượng (tối đa 5)");

    // 0 leaves the dialog open; a huge number is cut down to the cap.
    dlg->tfInput->setText("0");
    dlg->center->perform();
    EXPECT_EQ(CCanvas::currentDialog, dlg);
    EXPECT_TRUE(done->got.empty());
    dlg->tfInput->setText("99999999999");
    dlg->center->perform();
    EXPECT_EQ(CCanvas::currentDialog, nullptr);
    EXPECT_EQ(done->got, std::vector<int32_t>{5});
    EXPECT_FALSE(dlg->tfInput->isVisibleField()) << "ending the dialog hides its field";

    // The cap is at most the 32-bit range; the back command only closes.
    QtyInput::ask("Số lượng", 1LL << 40, -4, std::nullopt, done);
    EXPECT_EQ(dlg->tfInput->getText(), "1");
    EXPECT_EQ(prompt(*dlg), "Số lượng (tối đa 2.147.483.647)");
    dlg->left->perform();
    EXPECT_EQ(CCanvas::currentDialog, nullptr);
    EXPECT_EQ(done->got.size(), 1u);
}

}  // namespace
