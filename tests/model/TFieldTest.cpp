/*
 * Drives a TField through key presses, desktop typing and the text dialog, then checks its text,
 * caret, mask and drawn part. Phone keys go through keyPressed, where a repeated key changes one
 * pending character until enough update steps accept it. Typed characters and dialog answers go
 * through the filter of the field's type instead, and text is held to 500 characters on the routes
 * tried here. A UiTestCanvas is made before the fields in each test and stays alive while they are
 * used. Mode, the qwerty flag and the asker are static, so they are shared by all fields.
 */
#include <gtest/gtest.h>

#include <string>

#include "codec/Utf.h"
#include "gdx/Input.h"
#include "model/Font.h"
#include "model/TField.h"
#include "screen/UiTestCanvas.h"
#include "support/HeadlessFixture.h"

namespace {

using vk2test::UiTestCanvas;

// Builds a focused field of the given type. The width matters only to the drawing tests, which
// need a narrow field so that the text overflows.
std::shared_ptr<TField> field(int32_t type, int32_t width = 200) {
    auto f = std::make_shared<TField>();
    f->x = 20;
    f->y = 100;
    f->width = width;
    f->height = 21;
    f->setIputType(type);
    f->setisFocus(true);
    return f;
}

std::string masked(const TField& f) {
    return codec::utf16ToUtf8(f.passwordText);
}

// Logic steps until the pending multi-tap character is accepted.
constexpr int kConfirmSteps = 11;

// The key 2 carries a, b, c and then its own digit, so the fifth press is back at "a". Each press
// replaces the pending character instead of adding one, which is why the caret is still at 1 after
// five presses.
TEST(TFieldTest, RepeatedKeyCyclesItsLettersThenItsDigit) {
    UiTestCanvas ui;
    auto f = field(TField::INPUT_ALPHA_NUMBER_ONLY);
    const char* seen[] = {"a", "b", "c", "2", "a"};
    for (const char* expected : seen) {
        EXPECT_TRUE(f->keyPressed('2'));
        EXPECT_EQ(f->getText(), expected);
        f->update();  // a step between presses, well within the confirm time
    }
    EXPECT_EQ(f->caretPos, 1);
}

TEST(TFieldTest, AMultiTapCharacterIsAcceptedElevenStepsAfterItsLastPress) {
    UiTestCanvas ui;
    auto f = field(TField::INPUT_ALPHA_NUMBER_ONLY);
    f->keyPressed('4');
    // Counting from 1 runs ten steps, one short of acceptance, so the character is still pending.
    // The single update below is the eleventh, which ends the countdown and forgets the last key.
    for (int i = 1; i < kConfirmSteps; ++i) f->update();
    EXPECT_EQ(f->keyInActiveState, 1);
    f->update();
    EXPECT_EQ(f->keyInActiveState, 0);
    EXPECT_EQ(f->lastKey, TField::NO_KEY);
    f->keyPressed('4');
    EXPECT_EQ(f->getText(), "gg") << "the same key after the confirm time starts a new character";
    f->keyPressed('5');
    EXPECT_EQ(f->getText(), "ggj") << "another key starts a new character at once";
}

TEST(TFieldTest, ModesStepAndShapeTheLetters) {
    UiTestCanvas ui;
    // The mode key steps abc, Abc, ABC, 123 and wraps.
    auto f = field(TField::INPUT_ALPHA_NUMBER_ONLY);
    // The mode is 0 before the first press, so the list begins with 1. Five presses are enough to
    // pass the wrap from 3 to 0 and go one beyond it.
    const int32_t modes[] = {1, 2, 3, 0, 1};
    for (int32_t m : modes) {
        EXPECT_FALSE(f->keyPressed(TField::changeModeKey));
        EXPECT_EQ(TField::mode, m);
        EXPECT_EQ(TField::modeNotify[static_cast<size_t>(m)].size(), 3u);
    }

    // In the case "Abc types one capital", the first 2 gives "A" and its acceptance drops the mode
    // to 0, so the later keys give "a" and "d". In "ABC", the two presses of 6 have no pause
    // between them and therefore make one character, M turning into N.
    struct Case {
        const char* name;
        int32_t mode;
        std::vector<int32_t> keys;  // -1 lets the pending character be accepted
        const char* text;
        int32_t modeAfter;
    } cases[] = {
        {"abc", 0, {'2', '2', -1, '3'}, "bd", 0},
        {"Abc types one capital", 1, {'2', -1, '2', -1, '3'}, "Aad", 0},
        {"Abc falls back on the next key", 1, {'2', '3'}, "Ad", 0},
        {"ABC", 2, {'2', -1, '6', '6'}, "AN", 2},
        {"123 types digits", 3, {'2', -1, '2', '9'}, "229", 3},
        {"star and hash type 0", 0, {'*', -1, '#'}, "00", 0},
    };
    for (const Case& c : cases) {
        UiTestCanvas each;
        auto g = field(TField::INPUT_ALPHA_NUMBER_ONLY);
        // The mode is shared and earlier cases change it, so each case sets its own just before
        // the keys.
        TField::mode = c.mode;
        for (int32_t k : c.keys) {
            if (k < 0) {
                for (int i = 0; i < kConfirmSteps; ++i) g->update();
            } else {
                g->keyPressed(k);
            }
        }
        // Lets the last character settle too, because acceptance can change the mode that is
        // compared below.
        for (int i = 0; i < kConfirmSteps; ++i) g->update();
        EXPECT_EQ(g->getText(), c.text) << c.name;
        EXPECT_EQ(TField::mode, c.modeAfter) << c.name;
    }
}

// Two quick presses of 7 go from p to q within one pending character. That character stays
// readable while the accepted ones before it are stars, and it becomes a star only once the
// confirm steps have run.
TEST(TFieldTest, PasswordShowsThePendingCharacterThenMasksIt) {
    UiTestCanvas ui;
    auto f = field(TField::INPUT_TYPE_PASSWORD);
    f->setText("xy");
    EXPECT_EQ(masked(*f), "**");
    f->keyPressed('7');
    f->keyPressed('7');
    EXPECT_EQ(f->getText(), "xyq");
    EXPECT_EQ(masked(*f), "**q");
    EXPECT_EQ(f->paintedText, f->passwordText);
    for (int i = 0; i < kConfirmSteps; ++i) f->update();
    EXPECT_EQ(masked(*f), "***");
    EXPECT_EQ(codec::utf16ToUtf8(f->subStringContent), "***");
}

TEST(TFieldTest, FiveHundredCharactersAtMost) {
    UiTestCanvas ui;
    const std::string full(500, 'k');
    struct Case {
        const char* name;
        int32_t type;
        std::function<void(TField&)> add;
    } cases[] = {
        {"multi-tap", TField::INPUT_ALPHA_NUMBER_ONLY, [](TField& f) { f.keyPressed('2'); }},
        {"numeric key", TField::INPUT_TYPE_NUMERIC, [](TField& f) { f.keyPressed('5'); }},
        {"full keyboard", TField::INPUT_TYPE_ANY,
         [](TField& f) { TField::isQwerty = true, f.keyPressed('z'); }},
        {"desktop typing", TField::INPUT_TYPE_ANY, [](TField& f) { f.typeChar(U'z'); }},
    };
    // Each way of typing is tried on both sides of the limit: a full field of 500 must stay
    // unchanged, and one of 499 must take exactly one more.
    for (const Case& c : cases) {
        UiTestCanvas each;
        auto f = field(c.type);
        f->setText(full);
        c.add(*f);
        EXPECT_EQ(f->getText(), full) << c.name;
        auto g = field(c.type);
        g->setText(std::string(499, 'k'));
        c.add(*g);
        EXPECT_EQ(g->text.size(), 500u) << c.name << ": the 500th still goes in";
    }
}

TEST(TFieldTest, NumericKeysTypeDirectlyAndStarAndHashBecomeColonAndSemicolon) {
    UiTestCanvas ui;
    auto f = field(TField::INPUT_TYPE_NUMERIC);
    for (int32_t k : {'1', '2', '*', '#'}) EXPECT_TRUE(f->keyPressed(k));
    EXPECT_EQ(f->getText(), "12:;");
    EXPECT_TRUE(f->isNotNumber());
    // A number here must fit 32 signed bits: 2147483647 passes and 2147483648 does not, while
    // -2147483648 still does. A sign may lead, but a sign alone, an inner space or an empty text
    // is not a number.
    struct Case {
        const char* text;
        bool notNumber;
    } cases[] = {
        {"", true},           {"12", false},          {"-12", false}, {"+7", false}, {"2147483647", false},
        {"2147483648", true}, {"-2147483648", false}, {"1 2", true},  {"+", true},   {"abc", true}};
    for (const auto& c : cases) {
        f->setText(c.text);
        EXPECT_EQ(f->isNotNumber(), c.notNumber) << c.text;
    }
}

// No update runs between the presses, so the second dash counts as quick. It replaces the dash
// just before the caret and leaves the caret where it is. The pair is then used up, so a third
// dash is inserted as a new character.
TEST(TFieldTest, AQuickSecondDashTurnsOnlyTheDashIntoAnUnderscore) {
    UiTestCanvas ui;
    auto f = field(TField::INPUT_TYPE_ANY);
    for (int32_t k : {'a', 'b', '-'}) f->keyPressed(k);
    EXPECT_EQ(f->getText(), "ab-");
    f->keyPressed('-');
    EXPECT_EQ(f->getText(), "ab_");

    // With text after the caret, the rest of the text stays.
    f->setText("xyz");
    f->caretPos = 1;
    f->keyPressed('-');
    EXPECT_EQ(f->getText(), "x-yz");
    f->keyPressed('-');
    EXPECT_EQ(f->getText(), "x_yz");
    EXPECT_EQ(f->caretPos, 2);
    f->keyPressed('-');
    EXPECT_EQ(f->getText(), "x_-yz") << "a third dash is a new dash";
}

TEST(TFieldTest, CaretKeysAndClearingStayInsideTheText) {
    UiTestCanvas ui;
    auto f = field(TField::INPUT_TYPE_ANY);
    f->setText("abc");
    // Key 14 moves the caret left and 15 moves it right. False means the field used the key; true
    // hands it back, as happens at the end of the text or while lockArrow is set.
    EXPECT_FALSE(f->keyPressed(14));
    EXPECT_EQ(f->caretPos, 2);
    EXPECT_FALSE(f->keyPressed(15));
    EXPECT_TRUE(f->keyPressed(15)) << "at the end the key is not used";
    f->lockArrow = true;
    EXPECT_TRUE(f->keyPressed(14));
    EXPECT_EQ(f->caretPos, 3);
    EXPECT_EQ(f->lastKey, 14);

    // A caret set past the text by hand is brought back before it is used.
    f->caretPos = 99;
    // The caret at 99 is first pulled back to 3, so the clear removes "c". From -4 it is pulled up
    // to 0, where there is nothing before it to remove.
    f->clear();
    EXPECT_EQ(f->getText(), "ab");
    f->caretPos = -4;
    f->clear();
    EXPECT_EQ(f->getText(), "ab");
    EXPECT_EQ(f->caretPos, 0);
    // The caret is still at 0 here, so neither these keys nor the clear command changes the text.
    // With the caret moved to 2, the same command removes "b".
    EXPECT_TRUE(f->keyPressed(8));
    EXPECT_FALSE(f->keyPressed(19));
    EXPECT_EQ(f->getText(), "ab");
    f->cmdClear->perform();
    EXPECT_EQ(f->getText(), "ab");
    f->caretPos = 2;
    f->cmdClear->perform();
    EXPECT_EQ(f->getText(), "a");
}

TEST(TFieldTest, ATextTooWideIsDrawnByItsTail) {
    UiTestCanvas ui;
    const Font& font = Font::normalYFont;
    auto f = field(TField::INPUT_TYPE_ANY, 60);
    // The text has 10 pixels less than the field's width, which leaves 50 here.
    const int32_t limit = 60 - 10;
    f->setText("abc");
    EXPECT_EQ(codec::utf16ToUtf8(f->subStringContent), "abc");
    f->setText("Nguyễn Văn An đang chơi trận thứ ba");
    const std::string tail = codec::utf16ToUtf8(f->subStringContent);
    EXPECT_GT(font.getWidth(tail), limit);
    // The drawn tail is the shortest one that exceeds the limit, so taking off its first character
    // must make it fit. The cut is made in UTF-16, since cutting one byte of the UTF-8 form could
    // split a Vietnamese letter.
    const std::u16string shorter = f->subStringContent.substr(1);
    EXPECT_LE(font.getWidth(codec::utf16ToUtf8(shorter)), limit) << "one character wider than what fits";
    EXPECT_EQ(f->getText().substr(f->getText().size() - tail.size()), tail);

    auto p = field(TField::INPUT_TYPE_PASSWORD, 60);
    p->setText(std::string(40, 'w'));
    const std::string stars = codec::utf16ToUtf8(p->subStringContent);
    EXPECT_EQ(stars.find_first_not_of('*'), std::string::npos);
    // Forty stars are too wide for the field, so a password is also cut to a tail, measured on its
    // mask.
    EXPECT_LT(stars.size(), 40u);
}

TEST(TFieldTest, TypedCharactersPassTheTypeFilter) {
    struct Case {
        int32_t type;
        std::u32string typed;
        const char* text;
    } cases[] = {
        {TField::INPUT_TYPE_NUMERIC, U"1a-2", "12"},
        {TField::INPUT_TYPE_PASSWORD, U"Ab 1~\u00e9", "Ab 1~"},
        {TField::INPUT_ALPHA_NUMBER_ONLY, U"a b_9", "ab9"},
        {TField::INPUT_TYPE_ANY, U"Chào bạn", "Chào bạn"},
    };
    // Characters that fail the filter are dropped one by one and the rest are kept: "1a-2" becomes
    // "12". A password takes the space and the tilde but not the accented letter.
    for (const Case& c : cases) {
        UiTestCanvas ui;
        auto f = field(c.type);
        for (char32_t ch : c.typed) f->typeChar(ch);
        EXPECT_EQ(f->getText(), c.text) << c.type;
        EXPECT_EQ(f->showCaretCounter, TField::MAX_SHOW_CARET_COUNER);
    }
}

TEST(TFieldTest, ThePlatformDialogAnswersThroughTheFilterAndTheLimit) {
    vk2test::HeadlessFixture screen(360, 640);
    screen.frame();
    UiTestCanvas ui;
    struct Case {
        const char* name;
        int32_t type;
        const char* before;
        std::optional<std::string> answer;  // absent: cancelled
        gdx::Input::OnscreenKeyboardType keyboard;
        const char* initial;
        std::string after;
    } cases[] = {
        {"password, empty answer keeps it", TField::INPUT_TYPE_PASSWORD, "secret", std::string(""),
         gdx::Input::OnscreenKeyboardType::Password, "", "secret"},
        {"password, new one", TField::INPUT_TYPE_PASSWORD, "secret", std::string("n3w pass"),
         gdx::Input::OnscreenKeyboardType::Password, "", "n3w pass"},
        {"numeric, letters dropped", TField::INPUT_TYPE_NUMERIC, "5", std::string("12ab3"),
         gdx::Input::OnscreenKeyboardType::NumberPad, "5", "123"},
        {"numeric, nothing left keeps it", TField::INPUT_TYPE_NUMERIC, "5", std::string("abc"),
         gdx::Input::OnscreenKeyboardType::NumberPad, "5", "5"},
        {"any, cut at 500", TField::INPUT_TYPE_ANY, "x", std::string(600, 'q'),
         gdx::Input::OnscreenKeyboardType::Default, "x", std::string(500, 'q')},
        {"cancelled", TField::INPUT_TYPE_ANY, "x", std::nullopt, gdx::Input::OnscreenKeyboardType::Default,
         "x", "x"},
    };
    for (const Case& c : cases) {
        auto f = field(c.type);
        f->setText(c.before);
        f->doChangeToTextBox();
        // The open request is examined before it is answered or cancelled. A password field offers
        // an empty initial text rather than its current one, while the other types offer what they
        // hold.
        const gdx::Input::TextInputRequest* open = screen.app().openTextInput();
        ASSERT_NE(open, nullptr) << c.name;
        EXPECT_EQ(open->title, "Nhập thông tin") << c.name;
        EXPECT_EQ(open->type, c.keyboard) << c.name;
        EXPECT_EQ(open->text, c.initial) << c.name;
        EXPECT_TRUE(f->isOpenInput);
        f->doChangeToTextBox();  // a second tap while it is open opens nothing more
        if (c.answer) {
            screen.app().answerTextInput(*c.answer);
        } else {
            screen.app().cancelTextInput();
        }
        // A frame runs after the answer or the cancel, before the result is checked. An answer
        // that is empty, or that the filter empties, leaves the old text, and the caret ends
        // behind the last character in every case.
        screen.frame();
        EXPECT_EQ(f->getText(), c.after) << c.name;
        EXPECT_FALSE(f->isOpenInput) << c.name;
        EXPECT_EQ(f->caretPos, static_cast<int32_t>(f->text.size())) << c.name;
    }

    // An invisible field opens nothing.
    auto hidden = field(TField::INPUT_TYPE_ANY);
    hidden->setisVisible(false);
    hidden->doChangeToTextBox();
    EXPECT_EQ(screen.app().openTextInput(), nullptr);
}

TEST(TFieldTest, TheAskerAnswersAtOnceAndHoldsOffTheNextTapBriefly) {
    UiTestCanvas ui;
    class Asker : public TextInputHook::Asker {
    public:
        // Answers inside the call itself, so the field has its new text when doChangeToTextBox
        // returns and no frame is needed. The "x" is there to show that the numeric filter applies
        // to this route as well.
        std::optional<std::string> ask(const std::string& prompt) override {
            prompts.push_back(prompt);
            return "42x";
        }
        std::vector<std::string> prompts;
    };
    auto asker = std::make_shared<Asker>();
    TextInputHook::asker = asker;
    auto f = field(TField::INPUT_TYPE_NUMERIC);
    f->doChangeToTextBox();
    EXPECT_EQ(f->getText(), "42");
    EXPECT_EQ(asker->prompts, std::vector<std::string>{"Nhập thông tin:"});
    f->doChangeToTextBox();
    EXPECT_EQ(asker->prompts.size(), 1u) << "within 600 ms of the last answer";
    // The test clock moves only when told to, so the second tap came at the same instant as the
    // first answer. Exactly 600 ms is already enough for the field to ask again.
    ui.clock->advanceMillis(600);
    f->doChangeToTextBox();
    EXPECT_EQ(asker->prompts.size(), 2u);
}

}  // namespace
