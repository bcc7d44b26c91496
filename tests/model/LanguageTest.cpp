/*
 * Checks the game's texts through the static getters of Language: each must be drawable by the
 * fonts, keep its address and carry spaces just where it is joined to a number or name. Lists of
 * getter pointers let the same checks run over hundreds of texts, with the getter's name shown on
 * failure. Further tests cover the tables, the choice of variant by the static language index and
 * the line signIn prints. Since that index is shared, the fixture resets it after each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <string>
#include <vector>

#include "codec/Utf.h"
#include "model/Language.h"

namespace {

using Getter = const std::string& (*)();

// Pairs the getter with its own name as text, so that a failure inside a loop still tells which
// text is wrong.
struct Entry {
    const char* name;
    Getter get;
};

// clang-format off
#define E(getter) Entry{#getter, &Language::getter}
// clang-format on

// Every single-text getter the screens, dialogs and message handlers call (signIn, which also
// prints, is tested on its own). Listing them here also makes the build fail when one is missing.
const std::vector<Entry>& allTexts() {
    // clang-format off
    static const std::vector<Entry> entries{
        E(yes), E(no), E(select), E(close), E(back), E(exit), E(update), E(delete_), E(enter), E(join),
        E(see), E(more), E(use), E(buy), E(detail), E(xacnhan), E(lamlai), E(forward), E(begin),
        E(areYouSure), E(pleaseWait), E(connecting), E(reConnect), E(connectFail), E(noTimeRespond),
        E(download), E(loading), E(starting), E(logging), E(getRoomlist), E(gettingList), E(adding),
        E(searching), E(deleting), E(trading), E(updateServer), E(backVersion), E(Question), E(reg),
        E(id), E(pass), E(email_phone), E(remember), E(forgotPass), E(callhotline), E(idPlease),
        E(passPlease), E(dangkySucceed), E(dangkyFail), E(dangKyGam), E(ExistsNick), E(createCharName),
        E(usingPhone), E(usingPhone2), E(chonmaychu), E(xoadulieu), E(changePass), E(oldPass), E(newPass),
        E(retypeNewPass), E(plOldPass), E(plNewPass), E(plRetypeNewPass), E(newPassNotMath), E(startGame),
        E(playnow), E(CUAHANG), E(event), E(charge), E(BIETDOI), E(information), E(option), E(toArea),
        E(selectCharactor), E(NANGCAP), E(INVENTORY), E(training), E(QUAYSO), E(shop), E(shop_eq),
        E(DODACBIET), E(ITEM_DOI), E(topScore), E(FRIEND), E(TOPCLAN), E(achievement), E(banthan), E(MESS),
        E(emptyRoom), E(bossbattle), E(topCaothu), E(topDaiGiaXu), E(topDaigiaLuong), E(topCaothuTuan),
        E(topXuTuan), E(otherGame), E(vaoxemtin), E(chuacodoi), E(wantExit), E(amthanh), E(vibrate),
        E(imageQuality), E(graphicQuality), E(macdinh), E(khac), E(soundOn), E(soundOff), E(createZone),
        E(random), E(area), E(battleArea), E(room), E(ROOM), E(findArea), E(nhapKhuVuc), E(nhapSoPhong),
        E(selectMap), E(findFriend), E(changeTeam), E(makeFriend), E(friends), E(message), E(leaveBattle),
        E(setBoardName), E(setBoardNamefinish), E(setPerson), E(setMoney), E(setPass), E(setPassed),
        E(totalstakes), E(boss), E(ready), E(areReady), E(noReady), E(notReady), E(cannotReady),
        E(cannotKick), E(cannotLeave), E(chonItem), E(CONTINUE), E(USEITEM), E(SPECIAL), E(battaticon),
        E(SKIP), E(LEAVEBATTLE), E(cameraMode), E(windAngle), E(WIN), E(LOSE), E(RAW), E(youWillLose),
        E(viewScore), E(setting), E(empty), E(buyMoreBag), E(notEnoughMoney), E(bulletNumber), E(damage),
        E(windEffect), E(buyCharactor), E(heath), E(dam), E(defend), E(lucky), E(team), E(sinhluc),
        E(sucmanh), E(phongthu), E(mayman), E(dongdoi), E(diemdongdoi), E(trangbi), E(ruongdo),
        E(beNotInventory), E(saveEquip), E(noticGiahanTrangBi), E(expr), E(eSlot), E(banphaitren),
        E(moicothe), E(kethop), E(fomula), E(congthuccap), E(congthucchetao), E(levelRequire), E(chedo),
        E(nhapsoluong), E(cuahang), E(shoptrangbi), E(shoDacBiet), E(price), E(freeItem), E(having), E(per),
        E(gio), E(ngay), E(time), E(dathang), E(muaXu), E(muaLuong), E(muavasudung), E(bancochac),
        E(howMuch), E(chicothe), E(itemnay), E(fullItem), E(thanks), E(noMoney), E(kocotien), E(onlyHave),
        E(xu), E(luong), E(luong2), E(money), E(name), E(cup), E(quay), E(muctien), E(bancomuon),
        E(xinchucmung), E(lansau), E(mission), E(missionComplete), E(nhanthuong), E(topClan), E(clanSize),
        E(cantsee), E(doitruong), E(thanhvien), E(ngansach), E(ngaythanhlap), E(goptienXu),
        E(goptienLuong), E(nhapsoxu), E(nhapsoLuong), E(clanItem), E(THANHVIENDOI), E(addFriend),
        E(deleteFriend), E(inputName), E(input4), E(them), E(vao), E(notFindID), E(addFriendSuccess),
        E(isExist), E(cannotaddFriend), E(deleteFriendSc), E(cannotdelete), E(chuacoban), E(xinchonmenu),
        E(themtuphongcho), E(moichoi), E(invited), E(sendMess), E(sendTo), E(hasSent), E(justSent),
        E(sendSuccess), E(sendFail), E(reply), E(newMess), E(deleteAll), E(toNewMess), E(noMess1),
        E(noMess2), E(noMess3), E(chatAll), E(payMethod), E(seriNumber), E(pinNumber), E(inputSeri),
        E(inputPin), E(sendMessMoney), E(sendMoneySucc), E(sendSMSFail), E(autoOpen), E(training1),
        E(training2), E(trainin3), E(training4), E(training5), E(training6), E(training7),
    };
    // clang-format on
    return entries;
}

#undef E

// The texts that are joined with numbers and names, and the side on which they carry the space.
struct Joined {
    // Both flags are exact demands: true means a space must stand at that end, false means none
    // may.
    Getter get;
    bool leading;
    bool trailing;
};

// Suffixes such as " xu" open with a space, since an amount comes before them; openings of a
// sentence end with one, since a number or name follows. A text that gains or loses such a space
// has to change here too, as the getters listed here are skipped by the no-space check.
const std::vector<Joined>& joinedTexts() {
    static const std::vector<Joined> joined{
        {&Language::xu, true, false},           {&Language::luong, true, false},
        {&Language::diemdongdoi, true, false},  {&Language::moicothe, true, false},
        {&Language::itemnay, true, false},      {&Language::bancochac, false, true},
        {&Language::bancomuon, false, true},    {&Language::xinchucmung, false, true},
        {&Language::buyCharactor, false, true}, {&Language::banphaitren, false, true},
        {&Language::chicothe, false, true},     {&Language::onlyHave, false, true},
        {&Language::sendTo, false, true},       {&Language::oldPass, false, true},
        {&Language::newPass, false, true},      {&Language::retypeNewPass, false, true},
    };
    return joined;
}

// The fonts hold precomposed Vietnamese letters only, so a text written with combining marks
// would be drawn with holes where its accents should be.
bool hasCombiningMark(const std::string& text) {
    // Decoded first because the range is given in code points, not bytes. The marks U+0300 to
    // U+036F each fit one UTF-16 unit, and surrogates lie far above them. So "ê" as the single
    // U+00EA passes, while "e" followed by U+0302 is caught.
    for (char16_t c : codec::utf8ToUtf16(text)) {
        if (c >= 0x0300 && c <= 0x036F) return true;
    }
    return false;
}

void expectDrawable(const std::string& what, const std::string& text) {
    EXPECT_FALSE(text.empty()) << what;
    // A fatal check leaves just this function, so broken UTF-8 never reaches the decoder below,
    // while the caller's loop goes on with the next text.
    ASSERT_TRUE(codec::isValidUtf8(text)) << what;
    EXPECT_FALSE(hasCombiningMark(text)) << what << ": \"" << text << "\"";
}

class LanguageTest : public ::testing::Test {
protected:
    // The index is static, and a test that ends in English would make the next one read the wrong
    // variant.
    void TearDown() override { Language::reset(); }
};

TEST_F(LanguageTest, EveryTextIsNonEmptyPrecomposedUtf8AndStable) {
    for (const Entry& e : allTexts()) {
        const std::string& text = e.get();
        expectDrawable(e.name, text);
        // Callers may keep the reference: the same string comes back every time.
        EXPECT_EQ(&text, &e.get()) << e.name;
    }
    // The tables hold plain strings without getters of their own, so they are checked entry by
    // entry under one shared label.
    for (const auto* table : {&Language::items(), &Language::top(), &Language::quality()}) {
        for (const std::string& text : *table) expectDrawable("table entry", text);
    }
}

TEST_F(LanguageTest, OnlyJoinedTextsCarrySpacesAtTheirEnds) {
    // Remembers the getters checked in the first loop so that the second can pass over them. The
    // key is the function pointer, which compares equal for the same getter in both lists.
    std::set<Getter> joined;
    for (const Joined& j : joinedTexts()) {
        const std::string& text = j.get();
        joined.insert(j.get);
        // front and back need a non-empty string, which the first test demands of each getter
        // listed in either table.
        EXPECT_EQ(text.front() == ' ', j.leading) << "\"" << text << "\"";
        EXPECT_EQ(text.back() == ' ', j.trailing) << "\"" << text << "\"";
    }
    for (const Entry& e : allTexts()) {
        if (joined.count(e.get)) continue;
        const std::string& text = e.get();
        EXPECT_NE(text.front(), ' ') << e.name;
        EXPECT_NE(text.back(), ' ') << e.name;
    }
    // An amount followed by a currency suffix needs no separator of its own.
    EXPECT_EQ("1.000" + Language::xu(), "1.000 xu");
    EXPECT_EQ("20" + Language::luong(), "20 lượng");
}

TEST_F(LanguageTest, TablesHaveTheirSizesAndShapes) {
    const std::vector<std::string>& items = Language::items();
    // Fatal, because the lines below read entries up to number 33 and would run past the end of a
    // shorter table.
    ASSERT_EQ(items.size(), 38u);
    // The two largest bags share a name; every other item number has its own.
    EXPECT_EQ(items[14], items[15]);
    std::set<std::string> distinct(items.begin(), items.end());
    // 38 entries with one shared name leave 37. A second pair of equal names would lower the count
    // further and fail.
    EXPECT_EQ(distinct.size(), 37u);
    // Entries are found by item number, so fixing a few of them by position shows when an
    // insertion has shifted the rest.
    EXPECT_EQ(items[32], "HP 50%");
    EXPECT_EQ(items[33], "HD 100%");

    EXPECT_EQ(Language::top().size(), 4u);
    EXPECT_EQ(Language::quality(), (std::vector<std::string>{"Cao", "Vừa", "Thấp"}));
}

TEST_F(LanguageTest, AreReadyIsTheReadyText) {
    // The same string object and not just equal words, so the two getters cannot drift apart when
    // the text is edited.
    EXPECT_EQ(&Language::areReady(), &Language::ready());
}

// The language index picks the variant; a text or table without that variant reads Vietnamese.
TEST_F(LanguageTest, LanguageIndexPicksVariantAndFallsBackToVietnamese) {
    // Read before the index is touched, while it is still 0, and copied by value as the yardstick
    // for the cases below.
    const std::string vietnameseFriend = Language::makeFriend();
    const std::string vietnamesePhone = Language::usingPhone();
    const std::vector<std::string> vietnameseQuality = Language::quality();
    const std::string vietnameseYes = Language::yes();
    const std::vector<std::string> vietnameseItems = Language::items();
    const std::vector<std::string> vietnameseTop = Language::top();
    EXPECT_EQ(vietnameseFriend, "Kết bạn");

    struct Case {
        int32_t language;
        bool english;
    };
    // Of these, just index 1 has its own variant. The value 2 lies right after it, -1 right before
    // the start, and the two extremes show that a wild index falls back too instead of reading
    // outside the variants.
    const Case cases[] = {{1, true},          {2, false},         {-1, false},
                          {INT32_MAX, false}, {INT32_MIN, false}, {0, false}};
    for (const Case& c : cases) {
        Language::language = c.language;
        SCOPED_TRACE(c.language);
        if (c.english) {
            EXPECT_EQ(Language::makeFriend(), "Make friends");
            // Written out in full, since comparing with the Vietnamese copy could show only that
            // the text differs, not that it is the right one.
            EXPECT_EQ(Language::usingPhone(), "Are you using the phone number to register your account?");
            EXPECT_EQ(Language::quality(), (std::vector<std::string>{"High", "Medium", "Low"}));
        } else {
            EXPECT_EQ(Language::makeFriend(), vietnameseFriend);
            EXPECT_EQ(Language::usingPhone(), vietnamesePhone);
            EXPECT_EQ(Language::quality(), vietnameseQuality);
        }
        // Checked for index 1 as well: these three have no English variant, so they must read
        // Vietnamese even while makeFriend reads English.
        EXPECT_EQ(Language::yes(), vietnameseYes);
        EXPECT_EQ(Language::items(), vietnameseItems);
        EXPECT_EQ(Language::top(), vietnameseTop);
    }

    // Starts from English on purpose, so the reset has something to undo; the text then follows
    // the index without any further call.
    Language::language = 1;
    Language::reset();
    EXPECT_EQ(Language::language, 0);
    EXPECT_EQ(Language::makeFriend(), vietnameseFriend);
}

TEST_F(LanguageTest, SignInReportsItsCallerEachTime) {
    // Two rounds show that the line is printed on each call and not just on the first.
    for (int call = 0; call < 2; ++call) {
        // The capture has to begin before the call and end before the checks, because failure
        // messages go to standard output as well and would be swallowed.
        testing::internal::CaptureStdout();
        const std::string& text = Language::signIn();
        const std::string printed = testing::internal::GetCapturedStdout();
        expectDrawable("signIn", text);
        // Searching backwards from position 0 can match just there, so this asks whether the
        // output starts with the label.
        EXPECT_EQ(printed.rfind("Called by: ", 0), 0u) << printed;
        // The file named is this one, where the call stands, which shows that the location is
        // taken from the caller and not from inside signIn.
        EXPECT_NE(printed.find("LanguageTest.cpp"), std::string::npos) << printed;
        EXPECT_EQ(printed.back(), '\n');
        // Together with the newline at the very end, a count of one means exactly one complete
        // line.
        EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1);
    }
}

}  // namespace
