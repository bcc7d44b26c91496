/*
 * Checks that a single GameStatics::resetAll call undoes changes made to the static state of many
 * game classes. A table gives each row a change to make and a function that renders the affected
 * statics as text, with the str overloads turning numbers, pointers and optionals into that text.
 * The test records every row's text, applies all the changes, checks that each text moved, resets
 * once and compares with the recorded texts. Statics live as long as the process, so the recorded
 * texts are the start state only if nothing that ran earlier in the same process has altered them.
 */
#include "app/GameStatics.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CLib/MapKey.h"
#include "CLib/mGraphics.h"
#include "CLib/mImage.h"
#include "CLib/mSound.h"
#include "Equipment/PlayerEquip.h"
#include "app/GameMidlet.h"
#include "app/MainGame.h"
#include "app/MotherCanvas.h"
#include "app/ServerList.h"
#include "coreLG/CCanvas.h"
#include "coreLG/TerrainMidlet.h"
#include "effect/Camera.h"
#include "effect/Cloud.h"
#include "gdx/Clock.h"
#include "gdx/Credentials.h"
#include "gdx/VirtualClock.h"
#include "item/BM.h"
#include "item/Bullet.h"
#include "item/Tornado.h"
#include "item/Item.h"
#include "map/Background.h"
#include "map/MM.h"
#include "model/CRes.h"
#include "model/CTime.h"
#include "model/ChatPopup.h"
#include "model/CrashLog.h"
#include "model/DesktopKeyboard.h"
#include "model/EquipStats64.h"
#include "model/Font.h"
#include "model/FreezeWatch.h"
#include "model/GameSpeed.h"
#include "model/GetString.h"
#include "model/Keypad.h"
#include "model/Language.h"
#include "model/AimAssist.h"
#include "model/KeGoc.h"
#include "model/LucMax.h"
#include "model/QuickShot.h"
#include "model/MaterialIconMn.h"
#include "model/Menu.h"
#include "model/MsgPopup.h"
#include "model/PlayerInfo.h"
#include "model/TField.h"
#include "model/TextInputHook.h"
#include "model/Walk.h"
#include "network/GameLogicHandler.h"
#include "network/GameService.h"
#include "network/MessageHandler.h"
#include "network/Session_ME.h"
#include "player/Boss.h"
#include "player/CPlayer.h"
#include "player/PM.h"
#include "screen/BoardListScr.h"
#include "screen/CScreen.h"
#include "screen/ChangePlayerCSr.h"
#include "screen/EquipScreen.h"
#include "screen/GameScr.h"
#include "screen/ListScr.h"
#include "screen/ConfigScr.h"
#include "screen/LoginScr.h"
#include "screen/MenuScr.h"
#include "screen/ClanScreen.h"
#include "screen/MissionScreen.h"
#include "screen/MoneyScr.h"
#include "shop/ShopEquipment.h"
#include "shop/ShopLinhTinh.h"
#include "screen/PrepareScr.h"
#include "screen/QuangCao.h"
#include "screen/AutoVipMenu.h"
#include "screen/RoomListScr.h"
#include "shop/MyItemIcon.h"
#include "screen/RoomListScr2.h"
#include "screen/ServerListScreen.h"
#include "shop/ShopItem.h"
#include "support/RecordingSession.h"
#include "vipfx/VipFx.h"

namespace {

// Takes every plain number in the table by implicit conversion: a bool reads "0" or "1", a
// byte-sized integer reads as its number and not as a character, and a fraction is cut off, so a
// change from 0 to 0.5 would not show.
std::string str(int64_t v) {
    return std::to_string(v);
}
// Shows only whether the pointer is null. Swapping one object for another still reads "set", so a
// touch has to go from null to an object, or the other way as the CCanvas row does with msgdlg.
// Smart pointers do not convert implicitly to a number, hence the separate overloads.
template <typename T>
std::string str(const std::shared_ptr<T>& p) {
    return p ? "set" : "none";
}
// A weak pointer reads "none" both when it was never set and when its object has died, so whatever
// a touch stores in one needs another owner until the state is read.
template <typename T>
std::string str(const std::weak_ptr<T>& p) {
    return p.expired() ? "none" : "set";
}
// Tells an absent value from a present one and ignores the contents: an optional holding an empty
// vector still reads "set".
template <typename T>
std::string str(const std::optional<T>& v) {
    return v ? "set" : "none";
}

// One stateful class: a change a game run makes to it, and what of its state that change shows in.
struct Case {
    // Only labels failure messages, so a class may have several rows, such as "BM" and "BM shot",
    // each with its own label.
    const char* name;
    // Runs once, after every row's start state is recorded and before any changed state is read,
    // so it must not undo what another row's touch did.
    std::function<void()> touch;
    // Called three times: before the touches, after all of them, and after the reset. It must give
    // the same text for the same statics each time, and a field it leaves out is not checked even
    // if the touch changes it.
    std::function<std::string()> state;
};

// Keeps alive what the touches point the statics at.
struct Kept {
    // This owner lasts for the whole test, so when the DesktopKeyboard row reads "none" after the
    // reset, the target itself was cleared and the field did not merely die.
    std::shared_ptr<TField> field = std::make_shared<TField>();
    // GameService receives the bare address of this session, so it has to outlive the service's
    // use of it. It also collects the requests that the GameService row counts.
    vk2test::RecordingSession session;
};

// Builds the rows in the order in which they are recorded, touched and compared. Some lambdas
// capture kept by reference, and copying them into the vector copies only that reference, so the
// caller's Kept must outlive the returned table. To cover another static, add a row whose touch
// moves it off its start value and whose state reads it.
std::vector<Case> everyStatefulClass(Kept& kept) {
    // Touches that flip a flag with ! change it whatever it held. Those that assign a constant
    // count as a change only while the start value differs: CCanvas ends up as "77none", which
    // would prove nothing if the width began at 77 with no dialog.
    return {
        {"MapKey", [] { MapKey::h.put("k", 1); }, [] { return str(MapKey::h.size()); }},
        {"mGraphics", [] { mGraphics::zoomLevel = 3; }, [] { return str(mGraphics::zoomLevel); }},
        {"mSound", [] { mSound::sizeMusic = 9; }, [] { return str(mSound::sizeMusic); }},
        {"PlayerEquip", [] { PlayerEquip::bullets[0] = std::make_shared<mImage>(); },
         [] { return str(PlayerEquip::bullets[0]); }},
        {"GameMidlet", [] { GameMidlet::DEVICE = GameMidlet::DEVICE_IOS, GameMidlet::linkReg = "x"; },
         [] { return str(GameMidlet::DEVICE) + GameMidlet::linkReg; }},
        {"MainGame", [] { MainGame::paintingDialog = !MainGame::paintingDialog; },
         [] { return str(MainGame::paintingDialog); }},
        {"MotherCanvas", [] { MotherCanvas::w = 123; }, [] { return str(MotherCanvas::w); }},
        {"ServerList", [] { ServerList::IP = "10.0.0.9", ServerList::PORT = 1; },
         [] { return ServerList::IP + ":" + str(ServerList::PORT); }},
        {"CCanvas", [] { CCanvas::width = 77, CCanvas::msgdlg.reset(); },
         [] { return str(CCanvas::width) + str(CCanvas::msgdlg); }},
        {"CCanvas screens made on demand", [] { CCanvas::missionScreen = std::make_shared<MissionScreen>(); },
         [] { return str(CCanvas::missionScreen); }},
        {"TerrainMidlet", [] { TerrainMidlet::myInfo = std::make_shared<PlayerInfo>(), TerrainMidlet::AGENT = "a"; },
         [] { return str(TerrainMidlet::myInfo) + TerrainMidlet::AGENT; }},
        {"Camera", [] { Camera::mode = 5; }, [] { return str(Camera::mode); }},
        {"BM", [] { BM::angle = 45; }, [] { return str(BM::angle); }},
        {"Bullet", [] { Bullet::dXLaser = 7; }, [] { return str(Bullet::dXLaser); }},
        {"Bullet web", [] { Bullet::webId = 205; }, [] { return str(Bullet::webId); }},
        {"BM shot", [] { BM::nBull = 3; }, [] { return str(BM::nBull); }},
        {"Tornado", [] { Tornado::imgTornado = std::make_shared<mImage>(); }, [] { return str(Tornado::imgTornado); }},
        {"Background", [] { Background::logo = std::make_shared<mImage>(); }, [] { return str(Background::logo); }},
        {"MM", [] { MM::mapName.push_back("x"); }, [] { return str(static_cast<int64_t>(MM::mapName.size())); }},
        {"CRes", [] { CRes::imgEr = std::make_shared<mImage>(); }, [] { return str(CRes::imgEr); }},
        {"ChatPopup", [] { ChatPopup::imgChat = std::make_shared<mImage>(); }, [] { return str(ChatPopup::imgChat); }},
        {"CrashLog", [] { CrashLog::lastKey = "k"; }, [] { return CrashLog::lastKey; }},
        {"DesktopKeyboard", [&kept] { DesktopKeyboard::target = kept.field; },
         [] { return str(DesktopKeyboard::target); }},
        {"EquipStats64", [] { EquipStats64::REAL[1] = {}; },
         [] { return str(static_cast<int64_t>(EquipStats64::REAL.size())); }},
        {"Font", [] { Font::normalFont.imgWidth = 5; }, [] { return str(Font::normalFont.imgWidth); }},
        {"Font text watch", [] { Font::drawnText = [](std::string_view) {}; },
         [] { return str(static_cast<bool>(Font::drawnText)); }},
        {"FreezeWatch", [] { FreezeWatch::marked = true; }, [] { return str(FreezeWatch::marked.load()); }},
        {"GameSpeed", [] { GameSpeed::tenths = 31; }, [] { return str(GameSpeed::tenths); }},
        {"GetString", [] { GetString::strdata = "x"; }, [] { return GetString::strdata; }},
        {"Keypad", [] { Keypad::enabled = true; }, [] { return str(Keypad::enabled); }},
        {"Language", [] { Language::language = 1; }, [] { return str(Language::language); }},
        {"LucMax", [] { LucMax::value = 17; }, [] { return str(LucMax::value); }},
        {"KeGoc", [] { KeGoc::frames = 12; }, [] { return str(KeGoc::frames); }},
        {"AimAssist", [] { AimAssist::pendingReq = 3, AimAssist::paths = {{1, 2}}, AimAssist::unsupported = true; },
         [] {
             // The request number, the path count and the flag are read together, so the touched
             // text starts with "3" and ends with "1", and leaving any one of them behind shows up
             // after the reset.
             return str(AimAssist::pendingReq) + str(static_cast<int64_t>(AimAssist::paths.size())) +
                    str(AimAssist::unsupported);
         }},
        {"QuickShot", [] { QuickShot::srvKnown[3] = true; }, [] { return str(QuickShot::srvKnown[3]); }},
        {"MaterialIconMn", [] { MaterialIconMn::icons.push_back(nullptr); },
         [] { return str(static_cast<int64_t>(MaterialIconMn::icons.size())); }},
        {"Menu", [] { Menu::cmy = 12; }, [] { return str(Menu::cmy); }},
        {"MsgPopup", [] { MsgPopup::imgMsg[0] = std::make_shared<mImage>(); }, [] { return str(MsgPopup::imgMsg[0]); }},
        {"PlayerInfo", [] { PlayerInfo::vipID = 4; }, [] { return str(PlayerInfo::vipID); }},
        {"TField", [] { TField::mode = 2; }, [] { return str(TField::mode); }},
        {"TextInputHook", [] { TextInputHook::desktopKeyboard = !TextInputHook::desktopKeyboard; },
         [] { return str(TextInputHook::desktopKeyboard); }},
        {"Walk", [] { Walk::keyDir = 1; }, [] { return str(Walk::keyDir); }},
        {"CTime", [] { CTime::seconds = 12; }, [] { return str(CTime::seconds); }},
        {"Item", [] { Item::s_imgITEM = std::make_shared<mImage>(); }, [] { return str(Item::s_imgITEM); }},
        {"GameLogicHandler", [] { GameLogicHandler::isServerThongBao = !GameLogicHandler::isServerThongBao; },
         [] { return str(GameLogicHandler::isServerThongBao); }},
        // The request service forgets its session: a request reaches the test's session no more.
        {"GameService", [&kept] { GameService::gI()->setSession(&kept.session); },
         [&kept] {
             // The session keeps its requests across the reset, so the row reports growth and not
             // the total. If one request got through while the session was attached, before is 1
             // on the last call, and an unchanged list gives 0, as at the start.
             const size_t before = kept.session.sent.size();
             // Reading this state really issues a request, because where it lands is what tells
             // whether the service still holds the test's session.
             GameService::gI()->charactorInfo();
             return str(static_cast<int64_t>(kept.session.sent.size() - before));
         }},
        {"MessageHandler",
         [] { MessageHandler::timePing = 99, MessageHandler::nextTurnFlag = MessageHandler::bigImagesPending = true; },
         [] {
             // After the touch this reads "9911": 99 for timePing, then 1 for each flag.
             return str(MessageHandler::timePing) + str(MessageHandler::nextTurnFlag) +
                    str(MessageHandler::bigImagesPending);
         }},
        {"Session_ME", [] { Session_ME::receiveSynchronized = 1; },
         [] { return str(Session_ME::receiveSynchronized.load()); }},
        {"Boss",
         [] {
             // The assignment runs from right to left, so all four pointers share one new image.
             // That is enough, since str looks only at null or not null.
             Boss::gift_1 = Boss::gift_2 = Boss::bongbong = Boss::gift_empty = std::make_shared<mImage>();
             // Compared along with the pointers, so a reset that dropped the images but left this
             // flag true would still fail the row.
             Boss::imagesLoaded = true;
             Boss::camY = 8, Boss::deltaYKC = 3, Boss::xTo = 120;
         },
         [] {
             // Touched, this reads "setsetsetset183120": four pointers, 1 for the flag, then 8, 3
             // and 120.
             return str(Boss::gift_1) + str(Boss::gift_2) + str(Boss::bongbong) + str(Boss::gift_empty) +
                    str(Boss::imagesLoaded) + str(Boss::camY) + str(Boss::deltaYKC) + str(Boss::xTo);
         }},
        {"CPlayer", [] { CPlayer::angleLock = {1, 2}; },
         [] { return str(static_cast<int64_t>(CPlayer::angleLock.size())); }},
        {"CPlayer shot and drawing",
         [] {
             // The three flags and five counters are independent statics, and each adds its own
             // digit to the text below, so none can be forgotten by the reset unnoticed.
             CPlayer::isGetPosition = CPlayer::isMirror = CPlayer::closeMirror = true;
             CPlayer::xSuper = CPlayer::tB = CPlayer::deltaY = CPlayer::tBalloon = CPlayer::tCl = 4;
         },
         [] {
             // Touched, this reads "11144444". If all eight start at zero and the reset missed
             // only tB, the text would be "00004000" and the comparison would fail.
             return str(CPlayer::isGetPosition) + str(CPlayer::isMirror) + str(CPlayer::closeMirror) +
                    str(CPlayer::xSuper) + str(CPlayer::tB) + str(CPlayer::deltaY) + str(CPlayer::tBalloon) +
                    str(CPlayer::tCl);
         }},
        {"PM", [] { PM::curP = 3; }, [] { return str(PM::curP); }},
        {"BoardListScr", [] { BoardListScr::boardName = "t", BoardListScr::selected = 3; },
         [] { return BoardListScr::boardName + str(BoardListScr::selected); }},
        {"RoomListScr", [] { RoomListScr::curMapIndex = 4; }, [] { return str(RoomListScr::curMapIndex); }},
        {"AutoVipMenu", [] { AutoVipMenu::hp = 70, AutoVipMenu::names = {"a"}; },
         [] { return str(AutoVipMenu::hp) + str(static_cast<int64_t>(AutoVipMenu::names.size())); }},
        {"MyItemIcon", [] { MyItemIcon::cmy = 9; }, [] { return str(MyItemIcon::cmy); }},
        {"CScreen", [] { CScreen::cmdH = 99; }, [] { return str(CScreen::cmdH); }},
        {"ChangePlayerCSr", [] { ChangePlayerCSr::isUnlock[4] = 1; }, [] { return str(ChangePlayerCSr::isUnlock[4]); }},
        {"EquipScreen", [] { EquipScreen::inventory.push_back(nullptr); },
         [] { return str(static_cast<int64_t>(EquipScreen::inventory.size())); }},
        {"GameScr", [] { GameScr::trainingMode = !GameScr::trainingMode; }, [] { return str(GameScr::trainingMode); }},
        {"GameScr battle",
         [] {
             // Mostly different values are used, so that a failing comparison shows by its digits
             // which field kept its battle value.
             GameScr::fightMsgs = {"a"}, GameScr::fightMsgUnread = 2, GameScr::trainingStep = 3, GameScr::res = "x";
             GameScr::windAngle = 5, GameScr::tickCount = 6, GameScr::curItemSelec = 7, GameScr::whiteEffect = true;
             // iconOnOf is set to false, unlike the other flags here, so it adds to the change
             // only if it starts out true.
             GameScr::xF = 8, GameScr::iconOnOf = false, GameScr::imgChat = std::make_shared<mImage>();
         },
         [] {
             // Touched, this reads "123x567180set", in the order of the assignments, with 1 for
             // whiteEffect between 7 and 8 and 0 for iconOnOf before the image.
             return str(static_cast<int64_t>(GameScr::fightMsgs.size())) + str(GameScr::fightMsgUnread) +
                    str(GameScr::trainingStep) + GameScr::res + str(GameScr::windAngle) + str(GameScr::tickCount) +
                    str(GameScr::curItemSelec) + str(GameScr::whiteEffect) + str(GameScr::xF) +
                    str(GameScr::iconOnOf) + str(GameScr::imgChat);
         }},
        {"ListScr", [] { ListScr::instance = std::make_shared<ListScr>(); }, [] { return str(ListScr::instance); }},
        {"LoginScr", [] { LoginScr::isWait = !LoginScr::isWait, LoginScr::charName = "x"; },
         [] { return str(LoginScr::isWait) + LoginScr::charName; }},
        {"ConfigScr", [] { ConfigScr::vibrate = 7, ConfigScr::graphicText = {"x"}; },
         [] { return str(ConfigScr::vibrate) + str(static_cast<int64_t>(ConfigScr::graphicText.size())); }},
        {"Cloud", [] { Cloud::xB1 = 5, Cloud::dxCloud[0] = 3; }, [] { return str(Cloud::xB1) + str(Cloud::dxCloud[0]); }},
        {"MenuScr", [] { MenuScr::suKienStr = "x", MenuScr::getIdMenu(1); },
         [] { return MenuScr::suKienStr + str(MenuScr::MENU_QUANGCAO) + str(static_cast<int64_t>(MenuScr::menuString.size())); }},
        {"MoneyScr", [] { MoneyScr::url_Nap = "x"; }, [] { return MoneyScr::url_Nap; }},
        {"ClanScreen", [] { ClanScreen::isFromMenu = ClanScreen::backToTop = true; },
         [] { return str(ClanScreen::isFromMenu) + str(ClanScreen::backToTop); }},
        {"ShopLinhTinh", [] { ShopLinhTinh::items.push_back(nullptr), ShopLinhTinh::cmtoYI = 40, ShopLinhTinh::nLine = 7; },
         [] {
             // The null element is counted and never dereferenced here. The touched text ends in
             // "407", after a count one higher than at the start.
             return str(static_cast<int64_t>(ShopLinhTinh::items.size())) + str(ShopLinhTinh::cmtoYI) +
                    str(ShopLinhTinh::nLine);
         }},
        {"ShopEquipment", [] { ShopEquipment::pa = 9, ShopEquipment::trans = true; },
         [] { return str(ShopEquipment::pa) + str(ShopEquipment::trans); }},
        {"PrepareScr", [] { PrepareScr::currentRoom = 5, PrepareScr::roomID = 12, PrepareScr::isBossRoom = true; },
         [] { return str(PrepareScr::currentRoom) + str(PrepareScr::roomID) + str(PrepareScr::isBossRoom); }},
        {"QuangCao", [] { QuangCao::content = "x"; }, [] { return QuangCao::content; }},
        {"RoomListScr2", [] { RoomListScr2::roomLevelText = std::vector<std::string>{"a"}; },
         [] { return str(RoomListScr2::roomLevelText); }},
        {"ServerListScreen", [] { ServerListScreen::nameServer = std::vector<std::string>{"a"}; },
         [] { return str(ServerListScreen::nameServer); }},
        {"ShopItem", [] { ShopItem::sellItem.push_back(nullptr), ShopItem::maxCarry = 5; },
         [] { return str(static_cast<int64_t>(ShopItem::sellItem.size())) + str(ShopItem::maxCarry); }},
        {"VipFx", [] { VipFx::has[3] = true, VipFx::crcOf[3] = 7, VipFx::askedAt[3] = 9, VipFx::hgt[0] = 1; },
         [] { return str(VipFx::has[3]) + str(VipFx::crcOf[3]) + str(VipFx::askedAt[3]) + str(int64_t(VipFx::hgt[0])); }},
        {"VipFx packs", [] { VipFx::packs[3] = std::make_shared<VipFx::Atlas>(), VipFx::base = VipFx::packs[3]; },
         [] { return str(VipFx::packs[3] != nullptr) + str(VipFx::base != nullptr); }},
        {"gdx::Clock", [] { gdx::Clock::setCurrent(std::make_shared<gdx::VirtualClock>(5)); },
         [] { return str(dynamic_cast<gdx::VirtualClock*>(gdx::Clock::current().get()) != nullptr); }},
        {"gdx::Credentials", [] { gdx::Credentials::instance().set("k", "v"); },
         [] { return str(gdx::Credentials::instance().get("k")); }},
    };
}

// Every stateful class is changed the way a game run changes it; one call of the reset-all puts
// each back to what it held at start.
TEST(GameStaticsTest, ResetAllRestoresEveryStatefulClassToItsStartState) {
    // The credential store stays in memory: no desktop keyring is reached from a test.
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    // Declared before the table so that it is destroyed after it: the lambdas refer to it, and the
    // service holds its session's address until the reset.
    Kept kept;
    const std::vector<Case> cases = everyStatefulClass(kept);
    // Holds copies of the text, since the statics themselves are about to change. Entry i belongs
    // to cases[i], so the table must keep its order through the test.
    std::vector<std::string> atStart;
    // The gdx::Credentials row already reaches the credential store in this loop, which is why the
    // environment variable is removed earlier. No touch may run until this loop ends, or a later
    // row could record a state that is already changed.
    for (const Case& c : cases) atStart.push_back(c.state());

    // All rows are changed before any is checked, so the one reset faces every change at once, as
    // it would after a game run, and not one class at a time.
    for (const Case& c : cases) c.touch();
    // Guards against an empty proof: a row whose touch changes nothing would pass the reset check
    // even if its class were never reset. For a row with several fields, one changed field is
    // enough to pass here.
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_NE(cases[i].state(), atStart[i]) << cases[i].name << ": the touch changed nothing";

    // Called once for the whole table. Nothing may touch the statics between this call and the
    // comparison, or a restored class would be reported as not reset.
    GameStatics::resetAll();
    // Stricter than the check before the reset: the whole text must match, so every field a row
    // lists has to be back. EXPECT lets the loop go on, so one run names all the rows that were
    // not restored.
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(cases[i].state(), atStart[i]) << cases[i].name << " was not reset";
}

}  // namespace
