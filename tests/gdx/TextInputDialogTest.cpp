#include <gtest/gtest.h>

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

TEST(TextInputDialogTest, OverlayFontFoldsVietnameseToBaseLetters) {
    const std::u32string text = decodeUtf8("Nhập thông tin ĐƯỜNG ỹ");
    std::string folded;
    for (char32_t c : text) folded += OverlayFont::fold(c);
    EXPECT_EQ(folded, "Nhap thong tin DUONG y");
    EXPECT_EQ(OverlayFont::fold(0x4E2D), '?');
    EXPECT_EQ(decodeUtf8("\xC3"), U"\uFFFD");
}
