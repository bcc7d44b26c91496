/*
 * Takes the game's static state back to its start values in one fixed pass, with no state of its
 * own. The session stops first, so none of its threads can reach the objects cleared after it. The
 * canvas object is destroyed before the static data of the canvas and its screens is cleared. The
 * shot prediction comes last because it puts its hooks back on battle classes that must already
 * have been reset.
 */
#include "app/GameStatics.h"

#include "CLib/MapKey.h"
#include "CLib/mGraphics.h"
#include "CLib/mSound.h"
#include "CLib/mSystem.h"
#include "Equipment/PlayerEquip.h"
#include "app/GameMidlet.h"
#include "app/MainGame.h"
#include "app/MotherCanvas.h"
#include "app/ServerList.h"
#include "coreLG/CCanvas.h"
#include "coreLG/TerrainMidlet.h"
#include "effect/Camera.h"
#include "effect/Cloud.h"
#include "effect/Explosion.h"
#include "effect/Smoke.h"
#include "effect/Snow.h"
#include "gdx/Clock.h"
#include "gdx/Credentials.h"
#include "item/BM.h"
#include "item/Bullet.h"
#include "item/Tornado.h"
#include "item/Item.h"
#include "map/Background.h"
#include "map/MM.h"
#include "model/CRes.h"
#include "model/ChatPopup.h"
#include "model/CrashLog.h"
#include "model/DesktopKeyboard.h"
#include "model/EquipStats64.h"
#include "model/Font.h"
#include "model/FreezeWatch.h"
#include "model/CTime.h"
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
#include "screen/AutoVipMenu.h"
#include "screen/BoardListScr.h"
#include "screen/CScreen.h"
#include "screen/ChangePlayerCSr.h"
#include "screen/ClanScreen.h"
#include "screen/ConfigScr.h"
#include "screen/EquipScreen.h"
#include "screen/Inventory.h"
#include "screen/LevelScreen.h"
#include "screen/GameScr.h"
#include "screen/ListScr.h"
#include "screen/LoginScr.h"
#include "screen/LuckyGame.h"
#include "screen/LuckyGifrScreen.h"
#include "screen/MenuScr.h"
#include "screen/MoneyScr.h"
#include "screen/PrepareScr.h"
#include "screen/QuangCao.h"
#include "screen/RoomListScr.h"
#include "screen/RoomListScr2.h"
#include "screen/ServerListScreen.h"
#include "shop/MyItemIcon.h"
#include "shop/ShopItem.h"
#include "shop/ShopEquipment.h"
#include "shop/ShopLinhTinh.h"
#include "vipfx/SkinFx.h"
#include "vipfx/VipFx.h"

// Nothing here catches, so if one reset throws, the ones after it do not run and the statics are
// left partly restored.
void GameStatics::resetAll() {
    // The session's threads first: they post to the render thread and read the message handler.
    Session_ME::reset();
    FreezeWatch::reset();

    // The network objects.
    MessageHandler::reset();
    // GameMidlet::initGame2 is what links the handlers, the session and the service to each other,
    // so a run after this call has to go through it again.
    GameLogicHandler::reset();
    GameService::reset();

    // The application, the canvas and its screens.
    GameMidlet::reset();
    // The canvas object is already gone here, destroyed by GameMidlet::reset. Neither reset clears
    // GameMidlet::instance, so a later create reuses that object and has it build a new canvas.
    MainGame::reset();
    MotherCanvas::reset();
    // GameMidlet's IP, PORT, serverName, server and PROVIDER are references to fields of
    // ServerList, and GameMidlet::reset leaves them alone, so restoring them is up to this call.
    ServerList::reset();
    // Statics such as currentDialog, isPointerDown and keyHold belong to the class and outlive the
    // canvas object destroyed above.
    CCanvas::reset();
    TerrainMidlet::reset();
    CScreen::reset();
    BoardListScr::reset();
    ChangePlayerCSr::reset();
    EquipScreen::reset();
    Inventory::reset();
    LevelScreen::reset();
    GameScr::reset();
    ListScr::reset();
    LoginScr::reset();
    ConfigScr::reset();
    MenuScr::reset();
    MoneyScr::reset();
    ShopLinhTinh::reset();
    ShopEquipment::reset();
    ClanScreen::reset();
    LuckyGame::reset();
    LuckyGifrScreen::reset();
    PrepareScr::reset();
    QuangCao::reset();
    RoomListScr::reset();
    RoomListScr2::reset();
    AutoVipMenu::reset();
    ServerListScreen::reset();

    // Records, shops and equipment.
    PlayerInfo::reset();
    // The catalogue is static, while an outfit holds copies of its pieces, so an outfit that still
    // exists does not need the catalogue to stay.
    PlayerEquip::reset();
    EquipStats64::reset();
    MaterialIconMn::reset();
    ShopItem::reset();
    MyItemIcon::reset();

    // The battle: terrain, combatants, shots, camera, effects.
    MM::reset();
    Background::reset();
    Cloud::reset();
    Explosion::reset();
    Smoke::reset();
    Snow::reset();
    PM::reset();
    CPlayer::reset();
    Boss::reset();
    BM::reset();
    Bullet::reset();
    Tornado::reset();
    Camera::reset();
    Walk::reset();
    CTime::reset();
    Item::reset();
    LucMax::reset();
    KeGoc::resetAll();
    AimAssist::resetAll();
    VipFx::reset();
    SkinFx::reset();

    // Widgets, text and input.
    Font::reset();
    Language::reset();
    GetString::reset();
    Menu::reset();
    MsgPopup::reset();
    ChatPopup::reset();
    TField::reset();
    TextInputHook::reset();
    DesktopKeyboard::reset();
    Keypad::reset();
    MapKey::reset();

    // Drawing, sound, time, randomness and logs.
    mGraphics::reset();
    mSound::reset();
    mSystem::reset();
    // MainGame::updateFrame asks GameSpeed how many ticks to run. That state lives here, and
    // MainGame::reset does not touch it.
    GameSpeed::reset();
    CRes::reset();
    CrashLog::reset();

    // The platform pieces the game installs.
    gdx::Credentials::reset();
    // The clock comes after the game classes above, so their resets still run with the clock the
    // game installed.
    gdx::Clock::reset();

    // Last: the shot prediction, idle, with its hooks back on the shot manager, projectiles and
    // terrain that were reset above.
    QuickShot::resetAll();
}
