#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gdx/Gl.h"
#include "gdx/Keys.h"
#include "gdx/OverlayFont.h"
#include "gdx/TextInputDialog.h"
#include "support/GoldenImage.h"
#include "support/HeadlessFixture.h"

using namespace gdx;

namespace {

struct Answers final : Input::TextInputListener {
    std::vector<std::string> log;
    void input(const std::string& text) override { log.push_back("input " + text); }
    void canceled() override { log.push_back("canceled"); }
};

struct Dialog {
    std::vector<std::function<void()>> posted;
    TextInputDialog dialog{[this](std::function<void()> task) { posted.push_back(std::move(task)); }};
    std::shared_ptr<Answers> answers = std::make_shared<Answers>();

    void open(const std::string& text,
              Input::OnscreenKeyboardType type = Input::OnscreenKeyboardType::Default) {
        dialog.open({answers, "Nhập thông tin", text, "", type});
    }
    // The answer reaches the listener only when the posted task runs.
    std::vector<std::string> run() {
        for (auto& task : posted) task();
        posted.clear();
        return answers->log;
    }
};

}  // namespace

TEST(TextInputDialogTest, EditsAndConfirmsOrCancels) {
    Dialog d;
    d.open("abc");
    EXPECT_EQ(d.dialog.caret(), 3u);
    d.dialog.keyDown(Keys::LEFT);
    d.dialog.keyDown(Keys::BACKSPACE);  // "ac"
    d.dialog.typeText(U"\u00e0X\n");    // control characters are dropped: "aàXc"
    d.dialog.keyDown(Keys::HOME);
    d.dialog.keyDown(Keys::FORWARD_DEL);  // "àXc"
    d.dialog.keyDown(Keys::END);
    d.dialog.paste("1\n2");  // "àXc1 2"
    EXPECT_EQ(encodeUtf8(d.dialog.text()), "\xC3\xA0Xc1 2");
    EXPECT_TRUE(d.run().empty());
    d.dialog.keyDown(Keys::ENTER);
    EXPECT_FALSE(d.dialog.isOpen());
    EXPECT_EQ(d.run(), std::vector<std::string>{"input \xC3\xA0Xc1 2"});

    d.open("keep");
    d.dialog.keyDown(Keys::ESCAPE);
    EXPECT_EQ(d.run().back(), "canceled");
    // Keys after the dialog closed change nothing and answer nothing.
    d.dialog.keyDown(Keys::ENTER);
    EXPECT_EQ(d.run().size(), 2u);
}

TEST(TextInputDialogTest, PasswordsAreMaskedAndNumberPadsTakeDigits) {
    Dialog d;
    d.open("", Input::OnscreenKeyboardType::Password);
    d.dialog.typeText(U"s3cr\u1ec7t");
    EXPECT_EQ(d.dialog.shownText(), U"******");
    d.dialog.confirm();
    EXPECT_EQ(d.run().back(), "input s3cr\xE1\xBB\x87t");

    d.open("", Input::OnscreenKeyboardType::NumberPad);
    d.dialog.typeText(U"1a2-3");
    EXPECT_EQ(d.dialog.shownText(), U"123");
    // A second request while one is open cancels the first.
    d.open("x");
    EXPECT_EQ(d.run().back(), "canceled");
}

TEST(TextInputDialogTest, ButtonsAnswerAndTheOverlayDrawsOverTheGame) {
    vk2test::HeadlessFixture fx(240, 200);
    Dialog d;
    d.open("hi");
    fx.frame([&] {
        gl::glClearColor(1, 1, 1, 1);
        gl::glClear(gl::GL_COLOR_BUFFER_BIT);
        d.dialog.draw(240, 200);
    });
    const Pixmap shot = fx.capture();
    // The game (white here) is shaded; the field is white again and shows the text in dark glyphs.
    EXPECT_TRUE(vk2test::sameColor(shot.getPixel(2, 2), 0x666666FFu, 1)) << vk2test::hex(shot.getPixel(2, 2));
    EXPECT_EQ(shot.getPixel(60, 58), 0xFFFFFFFFu);
    bool glyph = false;
    for (int x = 16; x < 30; ++x) glyph = glyph || shot.getPixel(x, 60) != 0xFFFFFFFFu;
    EXPECT_TRUE(glyph);
    d.dialog.touchDown(5, 5, 240, 200);  // outside the buttons: nothing
    EXPECT_TRUE(d.dialog.isOpen());
    d.dialog.touchDown(180, 85, 240, 200);  // the OK button on the right
    EXPECT_EQ(d.run().back(), "input hi");
}

// The dialog speaks Vietnamese: its title and the typed text keep their marks, descenders stand
// whole inside the field, and the cancel button reads "Hủy".
TEST(TextInputDialogTest, TitleTypedTextAndButtonsShowVietnameseWithTheirMarks) {
    ASSERT_FALSE(OverlayFont::defaultFacePath().empty()) << "fonts-dejavu-core is a dependency";
    vk2test::HeadlessFixture fx(360, 300);
    auto shoot = [&](const std::string& title, std::u32string typed) {
        Dialog d;
        d.dialog.open({d.answers, title, "", "", Input::OnscreenKeyboardType::Default});
        d.dialog.typeText(typed);
        fx.frame([&] {
            gl::glClearColor(1, 1, 1, 1);
            gl::glClear(gl::GL_COLOR_BUFFER_BIT);
            d.dialog.draw(360, 300);
        });
        return fx.capture();
    };
    // Rows of the panel: the title row, the field, the buttons (scale 1 at 360 x 300).
    const int panelY = 300 / 3 - 78 / 2, fieldY = panelY + 22, buttonY = panelY + 50;
    auto differs = [](const Pixmap& a, const Pixmap& b, int y0, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixel(x, y) != b.getPixel(x, y)) return true;
        return false;
    };
    const Pixmap marked = shoot("Nhập thông tin", U"Tiền đến");
    const Pixmap plain = shoot("Nhap thong tin", U"Tien den");
    EXPECT_TRUE(differs(marked, plain, panelY, fieldY)) << "the title keeps its marks";
    EXPECT_TRUE(differs(marked, plain, fieldY, buttonY)) << "the typed text keeps its marks";

    // A descender ("g", "y") shows below the baseline and stays inside the field's white.
    const Pixmap deep = shoot("x", U"gy");
    const Pixmap flat = shoot("x", U"ou");
    int lowestInk = -1;
    for (int y = fieldY; y < fieldY + 19; ++y)
        for (int x = 8; x < 60; ++x)
            if (deep.getPixel(x, y) != flat.getPixel(x, y)) lowestInk = std::max(lowestInk, y);
    EXPECT_GT(lowestInk, fieldY + 12) << "the tails are drawn";
    EXPECT_LT(lowestInk, fieldY + 19) << "inside the field";

    // The cancel button's caption is as wide as "Hủy", not as "Cancel".
    OverlayFont font;
    int left = 360, right = -1;
    const int cancelW = (360 - 16 - 18) / 2;
    for (int y = buttonY; y < buttonY + 21; ++y)
        for (int x = 14; x < 14 + cancelW; ++x)
            if (vk2test::sameColor(marked.getPixel(x, y), 0xFFFFFFFFu, 80)) left = std::min(left, x), right = std::max(right, x);
    ASSERT_GE(right, left);
    EXPECT_NEAR(right - left + 1, font.width(U"Hủy", 1), 3);
    EXPECT_GT(font.width(U"Cancel", 1) - font.width(U"Hủy", 1), 8);
}

TEST(TextInputDialogTest, OverlayFontFoldsVietnameseToBaseLetters) {
    const std::u32string text = decodeUtf8("Nhập thông tin ĐƯỜNG ỹ");
    std::string folded;
    for (char32_t c : text) folded += OverlayFont::fold(c);
    EXPECT_EQ(folded, "Nhap thong tin DUONG y");
    EXPECT_EQ(OverlayFont::fold(0x4E2D), '?');
    EXPECT_EQ(decodeUtf8("\xC3"), U"\uFFFD");
}
