/*
 * Builds, drops and rebuilds the application's long-lived screens and dialogs, which sit in static
 * pointers shared by the whole program. At start the constructor goes through screenInit, which
 * copies the screen size, shows the splash screen and then calls loadScreen. After a game reset,
 * rebuildAfterReset empties the pointers with onClearCCanvas, calls loadScreen again and ends on
 * the server list. reset takes the statics back to their start-up values and builds no screen, so
 * a canvas has to be constructed again before the screens are used. The small device, path and
 * random-number helpers stand apart from this cycle.
 */
#include "coreLG/CCanvas.h"

#include "CLib/mSound.h"
#include "app/GameMidlet.h"
#include "map/Background.h"
#include "map/CMap.h"
#include "map/MM.h"
#include "model/IconManager.h"
#include "model/InfoPopup.h"
#include "model/InputDlg.h"
#include "model/Menu.h"
#include "model/MsgDlg.h"
#include "model/MsgPopup.h"
#include "model/PauseMenu.h"
#include "screen/ArchivementScr.h"
#include "screen/BoardListScr.h"
#include "screen/ChangePlayerCSr.h"
#include "screen/ClanScreen.h"
#include "screen/CScreen.h"
#include "screen/EquipScreen.h"
#include "screen/GameScr.h"
#include "screen/FomulaScreen.h"
#include "screen/Inventory.h"
#include "screen/LevelScreen.h"
#include "screen/ListScr.h"
#include "screen/LuckyGame.h"
#include "screen/LuckyGifrScreen.h"
#include "screen/MissionScreen.h"
#include "screen/MoneyScr.h"
#include "screen/MsgScreen.h"
#include "screen/PrepareScr.h"
#include "screen/QuangCao.h"
#include "screen/RoomListScr.h"
#include "screen/RoomListScr2.h"
#include "screen/ServerListScreen.h"
#include "screen/SplashScr.h"
#include "shop/ShopItem.h"
#include "shop/ShopBietDoi.h"
#include "shop/ShopEquipment.h"
#include "shop/ShopLinhTinh.h"

int32_t CCanvas::hw = 0;
int32_t CCanvas::hh = 0;
java::Random CCanvas::r;
// The pointers start empty. screenInit fills splashScr and loadScreen most of the others, but
// shopBietDoi, changePScr, levelScreen, missionScreen, roomListScr2, boardListScr, roomListScr and
// quangCaoScr are built by neither, so code that reads those must expect null.
std::shared_ptr<SplashScr> CCanvas::splashScr;
std::shared_ptr<ServerListScreen> CCanvas::serverListScreen;
std::shared_ptr<ListScr> CCanvas::listScr;
std::shared_ptr<PrepareScr> CCanvas::prepareScr;
std::shared_ptr<Inventory> CCanvas::inventory;
std::shared_ptr<EquipScreen> CCanvas::equipScreen;
std::shared_ptr<ShopEquipment> CCanvas::shopEquipScr;
std::shared_ptr<ShopLinhTinh> CCanvas::shopLinhtinh;
std::shared_ptr<FomulaScreen> CCanvas::fomulaScreen;
std::shared_ptr<ClanScreen> CCanvas::clanScreen;
std::shared_ptr<ClanScreen> CCanvas::topClanScreen;
std::shared_ptr<ArchivementScr> CCanvas::archScreen;
std::shared_ptr<LuckyGame> CCanvas::luckyGame;
std::shared_ptr<LuckyGifrScreen> CCanvas::luckyGifrScreen;
std::shared_ptr<MoneyScr> CCanvas::moneyScr;
std::shared_ptr<ShopBietDoi> CCanvas::shopBietDoi;
std::shared_ptr<ChangePlayerCSr> CCanvas::changePScr;
std::shared_ptr<LevelScreen> CCanvas::levelScreen;
std::shared_ptr<MissionScreen> CCanvas::missionScreen;
std::shared_ptr<RoomListScr2> CCanvas::roomListScr2;
std::shared_ptr<BoardListScr> CCanvas::boardListScr;
std::shared_ptr<RoomListScr> CCanvas::roomListScr;
std::shared_ptr<ShopItem> CCanvas::shopItemScr;
std::shared_ptr<QuangCao> CCanvas::quangCaoScr;
std::shared_ptr<IconManager> CCanvas::iconMn;
bool CCanvas::isBB = false;
int64_t CCanvas::lastKeepAlivePing = 0;
int32_t CCanvas::waitSendMessage = 0;
bool CCanvas::isReconnect = false;
bool CCanvas::lockNotify = false;
int32_t CCanvas::tNotify = 0;
int32_t CCanvas::countNotify = 0;

CCanvas::CCanvas() {
    timeHold = 0;
    isTouch = true;
    screenInit(true);
    CScreen::cmdH = 35;
    mSound::init();
}

// The screens are statics, so destroying the canvas releases none of them; onClearCCanvas and
// reset do that.
CCanvas::~CCanvas() = default;

void CCanvas::screenInit(bool) {
    // width and hieght are references to the device facts, so these assignments change the size
    // there too.
    width = MotherCanvas::w;
    hieght = MotherCanvas::h;
    hh = MotherCanvas::hh;
    hw = MotherCanvas::hw;
    splashScr = std::make_shared<SplashScr>();
    isTouch = true;
    splashScr->show();
    // Copied before loadScreen, so that the screens built there already find the size in CScreen.
    CScreen::w = width;
    CScreen::h = hieght;
    loadScreen();
}

void CCanvas::loadScreen() {
    // The long-lived screens the canvas holds; the game reset builds them again.
    GameScr::mm = std::make_shared<MM>();
    CMap::onInitCmap();
    shopEquipScr = std::make_shared<ShopEquipment>();
    shopItemScr = std::make_shared<ShopItem>();
    shopLinhtinh = std::make_shared<ShopLinhTinh>();
    fomulaScreen = std::make_shared<FomulaScreen>();
    clanScreen = std::make_shared<ClanScreen>(ClanScreen::CLAN_INFO);
    topClanScreen = std::make_shared<ClanScreen>(ClanScreen::TOP_CLAN);
    archScreen = std::make_shared<ArchivementScr>();
    luckyGame = std::make_shared<LuckyGame>();
    luckyGifrScreen = std::make_shared<LuckyGifrScreen>();
    moneyScr = std::make_shared<MoneyScr>();
    listScr = std::make_shared<ListScr>();
    msgScr = std::make_shared<MsgScreen>();
    infoPopup = std::make_shared<InfoPopup>();
    prepareScr = std::make_shared<PrepareScr>();
    inputDlg = std::make_shared<InputDlg>();
    msgPopup = std::make_shared<MsgPopup>();
    // The server list keeps its one instance (a game reset drops it first, so this is a new one).
    serverListScreen = ServerListScreen::instance();
    inventory = std::make_shared<Inventory>();
    equipScreen = std::make_shared<EquipScreen>();
    pausemenu = std::make_shared<PauseMenu>();
    menu = std::make_shared<Menu>();
    iconMn = std::make_shared<IconManager>();
}

// Lets go of the pointers only: a screen that something else still holds, such as curScr, which is
// left alone here, lives on. menu and iconMn are not cleared either; their old objects stay until
// loadScreen replaces them.
void CCanvas::onClearCCanvas() {
    shopEquipScr.reset();
    shopItemScr.reset();
    roomListScr.reset();
    shopLinhtinh.reset();
    fomulaScreen.reset();
    clanScreen.reset();
    topClanScreen.reset();
    archScreen.reset();
    luckyGame.reset();
    luckyGifrScreen.reset();
    moneyScr.reset();
    shopBietDoi.reset();
    changePScr.reset();
    levelScreen.reset();
    missionScreen.reset();
    listScr.reset();
    msgScr.reset();
    infoPopup.reset();
    prepareScr.reset();
    inputDlg.reset();
    msgPopup.reset();
    serverListScreen.reset();
    inventory.reset();
    equipScreen.reset();
    gameScr.reset();
    pausemenu.reset();
    // Replaced at once rather than emptied, because loadScreen does not build the message dialog
    // and the next dialog call needs one to fill.
    msgdlg = std::make_shared<MsgDlg>();
    currentDialog.reset();
    arrPopups.removeAllElements();
}

// The order matters: ServerListScreen has to forget its instance before loadScreen asks for one,
// and loadScreen has to run before the last line, because onClearCCanvas has left serverListScreen
// null.
void CCanvas::rebuildAfterReset() {
    onClearCCanvas();
    // Only the screen goes: the server-list settings (provider number, list address, built-in host)
    // and the saved list are the player's and the command line's, and outlive a lost connection.
    ServerListScreen::reset();
    Background::reset();
    loadScreen();
    serverListScreen->show();
}

bool CCanvas::isPc() {
    return GameMidlet::DEVICE == GameMidlet::DEVICE_PC;
}

bool CCanvas::isAndroid() {
    return GameMidlet::DEVICE == GameMidlet::DEVICE_ANDROID ||
           GameMidlet::DEVICE == GameMidlet::DEVICE_ANDROID_STORE;
}

bool CCanvas::isOldPhone() {
    return GameMidlet::DEVICE == GameMidlet::DEVICE_OLD_PHONE;
}

bool CCanvas::isDebugging() {
    return GameMidlet::COMPILE == GameMidlet::DEVELOPING;
}

// The path is joined as it stands and should have no leading slash: "a.png" gives "res/a.png",
// while "/a.png" would give "res//a.png".
std::string CCanvas::getClassPathConfig(const std::string& path) {
    return (isPc() ? "/res/" : "res/") + path;
}

// Draws come from the one shared generator, so an added or removed call shifts the values that
// later callers get. random(0, 3) yields 0, 1 or 2.
int32_t CCanvas::random(int32_t a, int32_t b) {
    return r.between(a, b);
}

void CCanvas::reset() {
    // Zeroes the size in the device facts as well, since width and hieght refer to it.
    width = hieght = hw = hh = 0;
    splashScr.reset();
    // The long-lived screens go as at a game reset.
    onClearCCanvas();
    roomListScr2.reset();
    boardListScr.reset();
    quangCaoScr.reset();
    iconMn.reset();
    lastKeepAlivePing = 0;
    waitSendMessage = 0;
    isReconnect = false;
    lockNotify = false;
    tNotify = 0;
    countNotify = 0;
    r = java::Random();
    resetScreens();
    resetData();
}
