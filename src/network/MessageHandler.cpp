#include "network/MessageHandler.h"

#include <exception>
#include <memory>
#include <stdexcept>
#include <vector>

#include "CLib/mSystem.h"
#include "app/GameMidlet.h"
#include "app/ServerList.h"
#include "codec/DataInputStream.h"
#include "codec/Utf.h"
#include "coreLG/CCanvas.h"
#include "coreLG/TerrainMidlet.h"
#include "model/CRes.h"
#include "model/IAction.h"
#include "model/InputDlg.h"
#include "model/Language.h"
#include "model/MsgDlg.h"
#include "model/PlayerInfo.h"
#include "model/TField.h"
#include "network/Command.h"
#include "network/GameLogicHandler.h"
#include "network/GameService.h"
#include "network/IGameLogicHandler.h"
#include "network/Message.h"
#include "network/NetworkStandIns.h"
#include "screen/ChangePlayerCSr.h"
#include "screen/LoginScr.h"
#include "screen/MenuScr.h"
#include "screen/QuangCao.h"
#include "shop/ShopItem.h"

namespace {
std::unique_ptr<MessageHandler> instance;

std::shared_ptr<IAction> closeDialog() {
    return IAction::of([] { CCanvas::endDlg(); });
}

// The server asks for a new character name: the input dialog sends what is typed, unless empty.
void askForNewName() {
    if (!CCanvas::inputDlg) CCanvas::inputDlg = std::make_shared<InputDlg>();
    std::weak_ptr<InputDlg> dialog = CCanvas::inputDlg;
    CCanvas::inputDlg->setInfo(Language::createCharName(), IAction::of([dialog] {
                                   const auto d = dialog.lock();
                                   const std::string name = d ? d->tfInput->getText() : "";
                                   if (!name.empty()) GameService::gI()->onSendChangeRequest(name);
                               }),
                               nullptr, 1);
    CCanvas::inputDlg->show();
}
}  // namespace

namespace {
void dressWithOutfit(PlayerInfo& player, int32_t tag) {
    player.getMyEquip(tag);
}
}  // namespace

bool MessageHandler::nextTurnFlag = false;
std::function<void(PlayerInfo&, int32_t)> MessageHandler::buildOutfit = dressWithOutfit;
int64_t MessageHandler::timePing = 0;

MessageHandler* MessageHandler::gI() {
    if (!instance) instance = std::make_unique<MessageHandler>();
    return instance.get();
}

void MessageHandler::reset() {
    instance.reset();
    nextTurnFlag = false;
    timePing = 0;
    buildOutfit = dressWithOutfit;
}

void MessageHandler::onConnectOK() {
    if (gameLogicHandler) gameLogicHandler->onConnectOK();
}

void MessageHandler::onConnectionFail() {
    if (gameLogicHandler) gameLogicHandler->onConnectFail();
}

void MessageHandler::onDisconnected() {
    if (gameLogicHandler) gameLogicHandler->onDisconnect();
}

IGameLogicHandler& MessageHandler::callbacks() {
    return gameLogicHandler ? *gameLogicHandler : *GameLogicHandler::gI();
}

int32_t MessageHandler::checkedCount(codec::DataInputStream& in, int32_t count, int32_t minEntryBytes) {
    if (count < 0) throw std::length_error("negative count " + std::to_string(count));
    if (static_cast<int64_t>(count) * minEntryBytes > static_cast<int64_t>(in.available()))
        throw std::length_error("count " + std::to_string(count) + " beyond the payload");
    return count;
}

void MessageHandler::onMessage(Message& message) {
    const int8_t command = message.command;
    codec::DataInputStream* reader = message.reader();
    if (!reader) return;
    // -121..-128 and 127 have no meaning here.
    if (command < -120 || command > 126) return;
    try {
        codec::DataInputStream& in = *reader;
        if (onConnectionAndAccount(command, in)) return;
        if (onLobbyAndRoom(command, in)) return;
        if (onBattleMessage(message)) return;
        if (onPlayerMessage(message)) return;
        onShopMessage(message);
    } catch (const std::exception& e) {
        CRes::err("MessageHandler: command " + std::to_string(command) + " failed: " + e.what());
    }
}

bool MessageHandler::onConnectionAndAccount(int8_t command, codec::DataInputStream& in) {
    IGameLogicHandler& logic = callbacks();
    switch (command) {
        case 42: {
            // The keep-alive answer: half the round trip is shown as the ping.
            const int64_t now = mSystem::currentTimeMillis();
            GameMidlet::timePingPaint = static_cast<int32_t>((now - timePing) / 2);
            GameMidlet::ping = true;
            CCanvas::isReconnect = false;
            return true;
        }
        case -26: {
            const std::string agent = in.readUTF();
            const int8_t provider = in.readByte();
            CRes::out("==============> agent= " + agent + " provider= " + std::to_string(provider));
            TerrainMidlet::PROVIDER = provider;
            CRes::saveRMSInt("provider", provider);
            TerrainMidlet::AGENT = agent;
            CRes::saveRMS_String("agent", agent);
            return true;
        }
        case 3:
            onLoginAnswer(in);
            return true;
        case 4:
            logic.onLoginFail(in.readUTF());
            return true;
        case -101: {
            const bool ok = in.readBoolean();
            if (ok) {
                CCanvas::msgdlg->setInfo(
                    "Đăng ký thành công! Bấm OK để vào game.", nullptr,
                    std::make_shared<Command>("OK", IAction::of([] {
                                                  CCanvas::endDlg();
                                                  if (NetworkStandIns::loginAfterRegister)
                                                      NetworkStandIns::loginAfterRegister();
                                              })),
                    nullptr);
            } else {
                CCanvas::msgdlg->setInfo(in.readUTF(), nullptr,
                                         std::make_shared<Command>("OK", closeDialog()), nullptr);
            }
            CCanvas::msgdlg->show();
            return true;
        }
        case 121: {
            const bool ok = in.readBoolean();
            if (ok) {
                CCanvas::startOKDlg(Language::dangkySucceed(), IAction::of([] {
                                        const bool onLogin = NetworkStandIns::isLoginScreenCurrent &&
                                                             NetworkStandIns::isLoginScreenCurrent();
                                        if (onLogin && NetworkStandIns::setLogin) NetworkStandIns::setLogin();
                                    }));
            } else {
                CCanvas::startOKDlg(in.readUTF());
            }
            return true;
        }
        case -93: {
            const bool ok = in.readBoolean();
            const std::string smsText = in.readUTF();
            const std::string smsNumber = in.readUTF();
            const std::string question = in.readUTF();
            logic.onRegisterInfo2(smsText, ok, smsNumber, question);
            return true;
        }
        case -103: {
            const int8_t kind = in.readByte();
            const std::string text = in.readUTF();
            if (kind != 0) {
                CCanvas::startOKDlg(text);
                return true;
            }
            CCanvas::startOKDlg(text, IAction::of(askForNewName));
            return true;
        }
        case 45:
            logic.onServerMessage(in.readUTF());
            return true;
        case 46:
            logic.onServerInfo(in.readUTF());
            return true;
        case 47:
            logic.onAdminCommandResponse(in.readUTF());
            return true;
        case 48:
            // A new client version is offered as a courtesy: any failure is dropped silently.
            try {
                const std::string text = in.readUTF();
                const std::string link = in.readUTF();
                logic.onVersion(text, link);
            } catch (const std::exception&) {
            }
            return true;
        case 86: {
            const std::string text = in.readUTF();
            const std::string link = in.readUTF();
            logic.onURL(text, link, in.readByte());
            return true;
        }
        case 87:
            if (!TerrainMidlet::myInfo) throw std::logic_error("display name before login");
            TerrainMidlet::myInfo->name = in.readUTF();
            return true;
        case 10:
            logic.onSetMoneyError(in.readUTF());
            return true;
        case 63: {
            const std::string question = in.readUTF();
            const std::string smsText = in.readUTF();
            const std::string smsNumber = in.readUTF();
            CRes::out(smsText);
            CRes::out("sms://" + smsNumber);
            CCanvas::startYesNoDlg(question, IAction::of([smsText, smsNumber] {
                                       TerrainMidlet::sendSMS(
                                           smsText, "sms://" + smsNumber,
                                           IAction::of([] { CCanvas::startOKDlg(Language::sendSuccess()); }),
                                           IAction::of([] { CCanvas::startOKDlg(Language::sendFail()); }));
                                   }),
                                   closeDialog());
            return true;
        }
        case -100: {
            CRes::out("Quang cao" + std::string(83, '-'));
            const std::string game = in.readUTF();
            const std::string content = in.readUTF();
            const std::string link = in.readUTF();
            if (NetworkStandIns::getIdMenu) NetworkStandIns::getIdMenu(1);
            NetworkStandIns::menuQuangCao = codec::upperCase(game);
            MenuScr::gameContent = content;
            MenuScr::gameLink = link;
            if (!CCanvas::quangCaoScr) CCanvas::quangCaoScr = std::make_shared<QuangCao>();
            QuangCao::content = content;
            QuangCao::link = link;
            CCanvas::quangCaoScr->getCommand();
            CRes::out("game = " + game + " strContent= " + content + " linkGame= " + link);
            return true;
        }
        case -92:
        case 70:
            // Accepted and ignored.
            return true;
        default:
            return false;
    }
}

void MessageHandler::onLoginAnswer(codec::DataInputStream& in) {
    CRes::out("=========> Cmd_Server2Client.LOGIN_SUCESS:");
    GameService::gI()->platform_request();
    GameService::gI()->bangxephang(-1, -1);
    auto me = std::make_shared<PlayerInfo>();
    TerrainMidlet::myInfo = me;
    // Server row 2 sends the display name first; elsewhere the login form's name is used.
    if (ServerList::server == 2) me->name = in.readUTF();
    me->IDDB = in.readInt();
    me->xu = in.readInt();
    me->luong = in.readInt();
    const int8_t gun = in.readByte();
    CRes::out(" TerrainMidlet.myInfo.gun " + std::to_string(gun));
    // A character index outside the ten characters is not taken.
    if (gun >= 0 && gun < static_cast<int8_t>(me->equipID.size())) me->gun = gun;
    me->clanID = in.readShort();
    me->isMaster = in.readByte();

    for (size_t c = 0; c < me->equipID.size(); ++c) {
        const bool vip = in.readBoolean();
        TerrainMidlet::isVip[c] = vip;
        if (vip) {
            for (auto& id : me->equipVipID[c]) id = in.readShort();
        }
        for (auto& id : me->equipID[c]) id = in.readShort();
    }

    std::vector<ShopItem::Offer> items;
    for (int32_t t = 0; t < 36; ++t) {
        ShopItem::Offer offer;
        offer.id = t;
        offer.num = in.readByte();
        offer.price = in.readInt();
        offer.price2 = in.readInt();
        items.push_back(offer);
    }
    ShopItem::setItemVector(std::move(items));

    for (size_t c = 0; c < ChangePlayerCSr::isUnlock.size(); ++c) {
        if (c <= 2) {
            ChangePlayerCSr::isUnlock[c] = 1;
            ChangePlayerCSr::gunXu[c] = 0;
            ChangePlayerCSr::gunLuong[c] = 0;
            continue;
        }
        ChangePlayerCSr::isUnlock[c] = in.readByte();
        ChangePlayerCSr::gunXu[c] = in.readShort() * 1000;
        ChangePlayerCSr::gunLuong[c] = in.readShort();
    }

    MenuScr::suKienStr = codec::upperCase(in.readUTF());
    MenuScr::linkWapStr = codec::upperCase(in.readUTF());
    MenuScr::linkTeam = codec::upperCase(in.readUTF());
    if (NetworkStandIns::getIdMenu) NetworkStandIns::getIdMenu(0);
    NetworkStandIns::menuSuKien = MenuScr::suKienStr;

    if (LoginScr::isLoadData) {
        GameService::gI()->sendVersion(5, 0);
        GameLogicHandler::gI()->onLoginSuccess();
    } else {
        CCanvas::sendMapData();
    }
}
