/*
 * Checks which text field desktop key presses reach and what they do there. Characters go in
 * through typed() and key codes through keyDown(); both act on the field that liveTarget() finds
 * on the active screen or in the open dialog, and both return whether the input was consumed.
 * While the compose box is open it collects the input instead, and Enter hands its line to the
 * field. The keyboard's state is static, so each test turns on TextInputHook::desktopKeyboard
 * itself and sets up its own screen or dialog before sending keys.
 */
#include <gtest/gtest.h>

#include "CLib/mGraphics.h"
#include "gdx/Input.h"
#include "gdx/Keys.h"
#include "gdx/SpriteBatch.h"
#include "model/DesktopKeyboard.h"
#include "model/InputDlg.h"
#include "screen/LoginScr.h"
#include "screen/UiTestCanvas.h"
#include "support/HeadlessFixture.h"

namespace {

using gdx::Keys;
using vk2test::UiTestCanvas;

std::shared_ptr<TField> chatField() {
    auto f = std::make_shared<TField>();
    f->width = 200;
    f->height = 21;
    return f;
}

TEST(DesktopKeyboardTest, TypedKeysReachTheFieldOfTheActiveScreenOrDialog) {
    UiTestCanvas ui;
    TextInputHook::desktopKeyboard = true;
    auto screen = std::make_shared<CScreen>();
    screen->show();
    auto f = chatField();
    f->ownerScreen = screen;
    f->setisFocus(true);
    ASSERT_EQ(DesktopKeyboard::liveTarget(), f);
    EXPECT_TRUE(DesktopKeyboard::typed(U'x'));
    EXPECT_TRUE(DesktopKeyboard::typed(U'\u1ec7'));
    EXPECT_TRUE(DesktopKeyboard::typed(U'\t')) << "a control key is consumed while a field is live";
    EXPECT_EQ(f->getText(), "xệ");

    // While a dialog is open the screen's field is not live.
    CCanvas::startOKDlg("Chờ");
    EXPECT_EQ(DesktopKeyboard::liveTarget(), nullptr);
    EXPECT_FALSE(DesktopKeyboard::typed(U'y'));
    // Tab was consumed above while a field was live; with none live it is reported as unused, like
    // any character.
    EXPECT_FALSE(DesktopKeyboard::typed(U'\t'));
    CCanvas::endDlg();

    // A hidden field, or one released, takes nothing.
    f->setisVisible(false);
    EXPECT_FALSE(DesktopKeyboard::typed(U'y'));
    // Visible again, so that only the release below can explain the refusal that follows.
    f->setisVisible(true);
    DesktopKeyboard::release(f);
    EXPECT_FALSE(DesktopKeyboard::typed(U'y'));
    EXPECT_EQ(f->getText(), "xệ");
}

TEST(DesktopKeyboardTest, KeysActOnTheLiveFieldAndTheOpenDialog) {
    vk2test::HeadlessFixture screen(360, 640);
    screen.frame();
    UiTestCanvas ui;
    TextInputHook::desktopKeyboard = true;
    CCanvas::inputDlg = std::make_shared<InputDlg>();
    CCanvas::inputDlg->setInfo("Tên?", ui.note("ok"), ui.note("back"), TField::INPUT_TYPE_ANY);
    CCanvas::inputDlg->show();
    auto f = CCanvas::inputDlg->tfInput;
    ASSERT_EQ(DesktopKeyboard::liveTarget(), f);

    // Ctrl+V pastes the clipboard as one line.
    screen.app().setClipboardContents("ab\ncd\r");
    EXPECT_FALSE(DesktopKeyboard::keyDown(Keys::V)) << "V alone is typed, not a command";
    // V becomes the paste command only while Ctrl counts as held, and the frame that follows is
    // what lets the input take in this posted event.
    screen.app().getInput().postEvent(
        gdx::Input::Event::key(gdx::Input::Event::Type::KeyDown, Keys::CONTROL_LEFT));
    screen.frame();
    EXPECT_TRUE(DesktopKeyboard::keyDown(Keys::V));
    // Each line break turns into one space, so "ab\ncd\r" arrives as "ab cd " with a trailing
    // space, which DEL then removes as the last character.
    EXPECT_EQ(f->getText(), "ab cd ");
    EXPECT_TRUE(DesktopKeyboard::keyDown(Keys::DEL));
    EXPECT_EQ(f->getText(), "ab cd");
    // No key-up was posted, so Ctrl is still held: A is not a command here and is not consumed.
    EXPECT_FALSE(DesktopKeyboard::keyDown(Keys::A));

    // Enter runs the first command given to setInfo and Escape the second, which fixes the order
    // checked in ran.
    EXPECT_TRUE(DesktopKeyboard::keyDown(Keys::ENTER));
    EXPECT_TRUE(DesktopKeyboard::keyDown(Keys::ESCAPE));
    EXPECT_EQ(ui.ran, (std::vector<std::string>{"ok", "back"}));

    // Closing the dialog releases its field.
    CCanvas::endDlg();
    EXPECT_EQ(DesktopKeyboard::liveTarget(), nullptr);
    EXPECT_FALSE(DesktopKeyboard::keyDown(Keys::ENTER));

    // The compose box draws last in the frame, its caret blinking by frames; a long line shows its tail.
    DesktopKeyboard::openCompose(f, "");
    for (int i = 0; i < 80; ++i) DesktopKeyboard::typed(U'\u0111');
    gdx::SpriteBatch batch;
    mGraphics g(batch);
    for (int i = 0; i < 3; ++i) {
        screen.frame([&] {
            g.begin();
            ui.canvas->paint(g);
            g.end();
        });
    }
    EXPECT_EQ(DesktopKeyboard::blink, 3);
}

TEST(DesktopKeyboardTest, TheComposeBoxCollectsALineForItsField) {
    UiTestCanvas ui(360, 640);
    TextInputHook::desktopKeyboard = true;
    auto f = chatField();
    f->composeOnDesktop = true;
    f->maxTextLenght = 5;
    f->doChangeToTextBox();
    ASSERT_TRUE(DesktopKeyboard::isComposing());
    EXPECT_EQ(DesktopKeyboard::composeTitle, "Nhập tin nhắn");
    // All 13 characters are consumed although the box keeps only the first five; a full box still
    // takes the keys.
    for (char32_t c : std::u32string(U"  hello world")) EXPECT_TRUE(DesktopKeyboard::typed(c));
    EXPECT_EQ(DesktopKeyboard::compose, u"  hel") << "up to the field's maximum";
    EXPECT_TRUE(DesktopKeyboard::keyDown(Keys::DEL));
    EXPECT_TRUE(DesktopKeyboard::keyDown(Keys::F5)) << "every key is consumed while composing";
    // DEL left "  he" in the box. Enter trims the line, stores "he" in the field and closes the
    // box.
    EXPECT_TRUE(DesktopKeyboard::keyDown(Keys::NUMPAD_ENTER));
    EXPECT_FALSE(DesktopKeyboard::isComposing());
    EXPECT_EQ(f->getText(), "he");

    // Touches: inside (edges included) keep the box, outside closes it; Escape closes too.
    struct Touch {
        int32_t x, y;
        bool open;
    } touches[] = {{8, 524, true}, {352, 606, true}, {180, 523, false}};
    // On this 360 by 640 canvas, (8, 524) and (352, 606) are opposite corners of the box and y 523
    // is one pixel above its top. The touch that closes the box is consumed too.
    for (const Touch& t : touches) {
        DesktopKeyboard::openCompose(f, "Chat");
        EXPECT_TRUE(DesktopKeyboard::pointer(t.x, t.y));
        EXPECT_EQ(DesktopKeyboard::isComposing(), t.open) << t.x << "," << t.y;
    }
    DesktopKeyboard::openCompose(f, "");
    // Gives the box some text, so that the unchanged field below shows Escape discards the line.
    DesktopKeyboard::typed(U'z');
    EXPECT_TRUE(DesktopKeyboard::keyDown(Keys::ESCAPE));
    EXPECT_FALSE(DesktopKeyboard::isComposing());
    EXPECT_EQ(f->getText(), "he");
    EXPECT_FALSE(DesktopKeyboard::pointer(0, 0)) << "no box, no touch taken";

    // A blank line changes nothing.
    DesktopKeyboard::openCompose(f, "");
    DesktopKeyboard::typed(U' ');
    DesktopKeyboard::keyDown(Keys::ENTER);
    EXPECT_EQ(f->getText(), "he");
}

TEST(DesktopKeyboardTest, OnTheLoginScreenTheFormChoosesTheField) {
    UiTestCanvas ui;
    TextInputHook::desktopKeyboard = true;
    auto login = std::make_shared<LoginScr>();
    login->tUser = chatField();
    login->tPass = chatField();
    CCanvas::loginScr = login;
    login->show();
    // Neither field was given focus through setisFocus: the form's own focus index picks the
    // field, the user name at its initial value and the password at 1.
    EXPECT_EQ(DesktopKeyboard::liveTarget(), login->tUser);
    login->focus = 1;
    EXPECT_EQ(DesktopKeyboard::liveTarget(), login->tPass);
    // Hiding the chosen field leaves no target at all; typing does not fall back to the user name
    // field.
    login->tPass->setisVisible(false);
    EXPECT_EQ(DesktopKeyboard::liveTarget(), nullptr);
}

}  // namespace
