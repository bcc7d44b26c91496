/*
 * Decodes server replies about shops, player lists, clans, formulas, gifts, missions and top-ups.
 * A handler reads its fields from the stream in the exact order they were sent, so a read that is
 * moved, added or dropped shifts the ones after it. The values go into model objects, which are
 * passed either to a screen kept in CCanvas or to the IGameLogicHandler. Those screens are created
 * by the first message that needs them and reused, so later messages replace their contents. Small
 * helpers at the top hold the parts that several handlers share.
 */
#include "network/MessageHandler.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "CLib/mImage.h"
#include "Equipment/Equip.h"
#include "Equipment/PlayerEquip.h"
#include "app/GameMidlet.h"
#include "codec/DataInputStream.h"
#include "codec/Utf.h"
#include "coreLG/CCanvas.h"
#include "coreLG/TerrainMidlet.h"
#include "item/Item.h"
#include "model/CRes.h"
#include "model/Clan.h"
#include "model/ClanItem.h"
#include "model/EquipStats64.h"
#include "model/Fomula.h"
#include "model/IAction.h"
#include "model/IconManager.h"
#include "model/Language.h"
#include "model/LuckyGift.h"
#include "model/MaterialIconMn.h"
#include "model/Mission.h"
#include "model/MoneyInfo.h"
#include "model/PlayerInfo.h"
#include "network/GameService.h"
#include "network/IGameLogicHandler.h"
#include "network/RecordList.h"
#include "network/Session_ME.h"
#include "screen/ArchivementScr.h"
#include "screen/ClanScreen.h"
#include "screen/FomulaScreen.h"
#include "screen/GameScr.h"
#include "screen/Inventory.h"
#include "screen/LuckyGame.h"
#include "screen/LuckyGifrScreen.h"
#include "screen/MenuScr.h"
#include "screen/MissionScreen.h"
#include "screen/MoneyScr.h"
#include "screen/PrepareScr.h"
#include "shop/ShopBietDoi.h"
#include "shop/ShopEquipment.h"
#include "shop/ShopItem.h"
#include "shop/ShopLinhTinh.h"

namespace {

using codec::DataInputStream;
using Players = IGameLogicHandler::Players;

void okDlg(const std::string& text) {
    CCanvas::startOKDlg(text, nullptr);
}

// The five worn ids of a list row's character; the outfit is rebuilt after each.
void readOutfit(DataInputStream& in, PlayerInfo& p, int32_t rebuild) {
    // gun comes from a signed byte and picks the row of equipID. The test must precede the cast,
    // because -1 would turn into a huge size_t index.
    if (p.gun < 0 || p.gun >= 10) throw std::out_of_range("gun " + std::to_string(p.gun));
    for (auto& id : p.equipID[static_cast<size_t>(p.gun)]) {
        id = in.readShort();
        p.getMyEquip(rebuild);
    }
}

// Reads the leading fields that onTopClans and onClanInfo have in common. The two messages differ
// after cup, so each caller goes on reading from there.
std::shared_ptr<Clan> readClanHead(DataInputStream& in) {
    auto c = std::make_shared<Clan>();
    c->id = in.readShort();
    c->name = in.readUTF();
    c->count = in.readUnsignedByte();
    c->max = in.readUnsignedByte();
    c->master = in.readUTF();
    c->money = in.readInt();
    c->money2 = in.readInt();
    c->cup = in.readInt();
    return c;
}

// Shows `screen` with the main menu as the screen to return to.
void showOverMenu(const std::shared_ptr<CScreen>& screen) {
    screen->show(std::static_pointer_cast<CScreen>(CCanvas::menuScr));
}

// The null test matters before the comparison: a screen not created yet would otherwise equal a
// null curScr.
bool isCurrent(const std::shared_ptr<CScreen>& screen) {
    return screen && CCanvas::curScr == screen;
}

// Returns the icon if it is already held; otherwise requests it and returns null at once. Callers
// store that null, so code that draws the icon must cope with it being absent. kind and extra only
// travel with the request.
std::shared_ptr<mImage> materialIcon(int32_t id, int8_t kind, int32_t extra) {
    if (MaterialIconMn::isExistIcon(id)) return MaterialIconMn::getImageFromID(id);
    GameService::gI()->getMaterialIcon(kind, id, extra);
    return nullptr;
}

}  // namespace

// Builds the shop's offers by combining catalogue data with the price, name, date and level from
// the message. A row is read completely before the catalogue is consulted, so skipping an unknown
// item leaves the stream at the next row.
void MessageHandler::onEquipShop(int8_t, DataInputStream& in, IGameLogicHandler&) {
    const int32_t n = checkedCount(in, in.readShort());
    std::vector<std::shared_ptr<Equip>> list;
    for (int32_t i = 0; i < n; ++i) {
        const int8_t glass = in.readByte();
        const int8_t type = in.readByte();
        const int16_t id = in.readShort();
        const std::string name = in.readUTF();
        const int32_t xu = in.readInt();
        const int32_t luong = in.readInt();
        const int8_t date = in.readByte();
        const int8_t level = in.readByte();
        const auto cat = PlayerEquip::getEquip(glass, type, id);
        if (!cat) continue;
        // Runs before the copy below, so what it writes to the catalogue entry is carried into the
        // offer as well.
        EquipStats64::applyCatalog(cat.get(), glass, type);
        auto p = std::make_shared<Equip>();
        // Assigns the catalogue values into a new object, so the name, prices, date and level set
        // next belong to this offer and leave the catalogue entry alone.
        static_cast<Equip&>(*p) = *cat;
        p->date = date;
        p->name = name;
        p->xu = xu;
        p->luong = luong;
        p->level = level;
        p->glass = glass;
        // The index is the row's position in the message, not in the list. If the second of three
        // rows is unknown, the two remaining offers have indexes 0 and 2.
        p->index = i;
        list.push_back(p);
    }
    if (!CCanvas::shopEquipScr) CCanvas::shopEquipScr = std::make_shared<ShopEquipment>();
    CCanvas::shopEquipScr->setItems(std::move(list));
    showOverMenu(CCanvas::shopEquipScr);
    CCanvas::endDlg();
}

// The rows carry no count; they are read until the stream ends, so nothing may follow them in this
// message.
void MessageHandler::onMiscShop(int8_t, DataInputStream& in, IGameLogicHandler&) {
    auto list = recordlist::toEnd<Equip>(in, [&](Equip& p) {
        p.id = in.readByte();
        p.name = in.readUTF();
        p.strDetail = in.readUTF();
        p.xu = in.readInt();
        p.luong = in.readInt();
        p.date = in.readByte();
        // The flag is inverted on the wire: 0 gives true, and another value gives false.
        p.isBuyNum = in.readByte() == 0;
        p.isMaterial = true;
        p.materialIcon = materialIcon(p.id, 1, -1);
    });
    CCanvas::endDlg();
    if (!CCanvas::shopLinhtinh) CCanvas::shopLinhtinh = std::make_shared<ShopLinhTinh>();
    CCanvas::shopLinhtinh->setItems(std::move(list));
    showOverMenu(CCanvas::shopLinhtinh);
}

void MessageHandler::onClanMembers(int8_t, DataInputStream& in, IGameLogicHandler& logic) {
    const int8_t page = in.readByte();
    // The string is not used but must be consumed, or the first member's id would be read from its
    // bytes.
    in.readUTF();
    const Players list = recordlist::toEnd<PlayerInfo>(in, [&](PlayerInfo& p) {
        p.IDDB = in.readInt();
        p.name = in.readUTF();
        p.xu = in.readInt();
        p.gun = in.readByte();
        p.isReady = in.readByte() != 0;
        p.level2 = in.readUnsignedByte();
        p.level2Percen = in.readByte();
        p.STT = in.readUnsignedByte();
        p.cup = in.readInt();
        p.getQuanHam();
        // Must follow the read of gun, which selects the equipID row that is filled. The two
        // contribution strings come after the five ids.
        readOutfit(in, p, 6);
        p.clanContribute1 = in.readUTF();
        p.clanContribute2 = in.readUTF();
    });
    logic.onClanMemberList(page, list);
}

// The row resembles that of onClanMembers but is not interchangeable with it: it has clanID after
// gun, and lacks STT, cup and the contribution strings.
void MessageHandler::onFriends(int8_t, DataInputStream& in, IGameLogicHandler& logic) {
    const Players list = recordlist::toEnd<PlayerInfo>(in, [&](PlayerInfo& p) {
        p.IDDB = in.readInt();
        p.name = in.readUTF();
        p.xu = in.readInt();
        p.gun = in.readByte();
        p.clanID = in.readShort();
        p.isReady = in.readByte() != 0;
        p.level2 = in.readUnsignedByte();
        p.level2Percen = in.readByte();
        p.getQuanHam();
        readOutfit(in, p, 3);
    });
    logic.onFriendList(list);
}

void MessageHandler::onPlayerInfo(int8_t, DataInputStream& in, IGameLogicHandler&) {
    const int32_t id = in.readInt();
    // An id of -1 is the whole answer: no further fields are read and the achievements page stays
    // as it was.
    if (id == -1) {
        okDlg(Language::cantsee());
        return;
    }
    // All fields are read into locals before the page is touched, so a message that ends early
    // throws without leaving the page half updated.
    const std::string name = in.readUTF();
    const int32_t xu = in.readInt();
    const int8_t level = in.readByte();
    const int8_t percen = in.readByte();
    const int32_t luong = in.readInt();
    const int32_t exp = in.readInt();
    const int32_t nextExp = in.readInt();
    const int32_t cup = in.readInt();
    const std::string rank = in.readUTF();
    if (!CCanvas::archScreen) CCanvas::archScreen = std::make_shared<ArchivementScr>();
    auto& page = *CCanvas::archScreen;
    page.name = name;
    page.xu = xu;
    page.level = level;
    page.levelPercen = percen;
    page.luong = luong;
    page.exp = exp;
    page.nextExp = nextExp;
    page.cup = cup;
    page.rank = rank;
    // The message has no clan id, so the icon is looked up by the clan of the local myInfo. When
    // it is not held, it is requested and imgClan keeps its present value.
    if (TerrainMidlet::myInfo) {
        const int16_t clan = TerrainMidlet::myInfo->clanID;
        const auto icon = CCanvas::iconMn ? CCanvas::iconMn->getImage(clan) : nullptr;
        if (icon)
            page.imgClan = std::make_shared<mImage>(icon);
        else
            GameService::gI()->getClanIcon(clan);
    }
    // With level 7 and percen 40 the text ends in ". Level:7+40%".
    const std::string summary = Language::name() + ": " + name + ". " + Language::money() + ": " +
                                std::to_string(xu) + Language::xu() + "-" + std::to_string(luong) +
                                Language::luong() + ". Level:" + std::to_string(level) + "+" +
                                std::to_string(percen) + "%";
    // In the room the summary is enough; elsewhere the achievements screen opens.
    if (PrepareScr::instance && CCanvas::curScr == PrepareScr::instance) {
        okDlg(summary);
    } else {
        CCanvas::endDlg();
        // The current screen is passed as the one to return to.
        CCanvas::archScreen->show(CCanvas::curScr);
    }
}

// Handles two layouts told apart by the first byte: -1 brings the captions of the ranking submenu,
// and other values bring one page of a ranking.
void MessageHandler::onRanking(int8_t, DataInputStream& in, IGameLogicHandler& logic) {
    const int8_t type = in.readByte();
    // The second byte is the count of kinds for kind -1, else the page (which may be negative: a
    // left swipe on page 0 asks for page -1).
    const int8_t second = in.readByte();
    if (type == -1) {
        // A caption takes at least 2 bytes, the length prefix of an empty string, which is the 2
        // given here.
        const int32_t n = checkedCount(in, second, 2);
        std::vector<std::string> captions;
        for (int32_t i = 0; i < n; ++i) {
            // Vietnamese captions: the codec upper-cases every letter, not only ASCII.
            captions.push_back(codec::upperCase(in.readUTF()));
        }
        // Replaces the whole caption list of this submenu and ends here; the logic handler is not
        // called for captions.
        MenuScr::subMenuString[MenuScr::MENU_XEPHANG] = std::move(captions);
        return;
    }
    const std::string title = in.readUTF();
    const Players list = recordlist::toEnd<PlayerInfo>(in, [&](PlayerInfo& p) {
        p.IDDB = in.readInt();
        p.name = in.readUTF();
        p.gun = in.readByte();
        p.clanID = in.readShort();
        p.level2 = in.readUnsignedByte();
        p.level2Percen = in.readByte();
        p.getQuanHam();
        p.STT = in.readUnsignedByte();
        // The same range check as in readOutfit, which is not used here: this list fills the five
        // ids first and rebuilds the outfit once, at the end of the row.
        if (p.gun < 0 || p.gun >= 10) throw std::out_of_range("gun " + std::to_string(p.gun));
        for (auto& id : p.equipID[static_cast<size_t>(p.gun)]) id = in.readShort();
        p.aa = in.readUTF();
        // Readiness is not part of a ranking row, so it is set to a fixed value.
        p.isReady = true;
        p.getMyEquip(8);
    });
    // The kind is handed on with its sign reversed: -3 becomes 3, and 2 becomes -2. Negation
    // promotes to int, hence the cast back.
    logic.onXepHanglist(static_cast<int8_t>(-type), second, list, title);
}

// Kind 0 is a text shown in a dialog, kind 1 is a list of formulas, and other kinds are ignored.
void MessageHandler::onFomulas(int8_t, DataInputStream& in, IGameLogicHandler&) {
    const int8_t kind = in.readByte();
    if (kind == 0) {
        // Its OK returns to the screen the formulas were opened over.
        CCanvas::startOKDlg(in.readUTF(), IAction::of([] {
                                // The action captures nothing and looks at CCanvas when OK is
                                // pressed, so both the screen and its lastScr are tested at that
                                // moment.
                                if (CCanvas::fomulaScreen && CCanvas::fomulaScreen->lastScr)
                                    CCanvas::fomulaScreen->lastScr->show();
                            }));
        return;
    }
    if (kind != 1) return;
    if (!CCanvas::fomulaScreen) CCanvas::fomulaScreen = std::make_shared<FomulaScreen>();
    auto& screen = *CCanvas::fomulaScreen;
    // The screen outlives the message. Clearing it keeps formulas of an earlier list out of this
    // one, and the emptiness test after the loop relies on it.
    screen.clear();
    CCanvas::endDlg();
    const int8_t group = in.readByte();
    const int32_t n = checkedCount(in, in.readByte());
    for (int32_t k = 0; k < n; ++k) {
        auto f = std::make_shared<Fomula>();
        const int8_t itemId = in.readByte();
        const std::string name = in.readUTF();
        f->levelRequire = in.readByte();
        const int8_t gun = in.readByte();
        const int8_t equipType = in.readByte();
        // Creation has to wait until gun and equipType are read, since they follow the id and
        // name. The result can be null; the formula is still added, so users of e must test it.
        f->e = PlayerEquip::createEquip(gun, equipType, itemId);
        if (f->e) f->e->name = name;
        f->ID = group;
        const int32_t m = checkedCount(in, in.readByte());
        for (int32_t j = 0; j < m; ++j) {
            const int8_t iconId = in.readByte();
            f->materialName.push_back(in.readUTF());
            // The needed amount comes first on the wire but second in the text: need 5 and have 3
            // are shown as "3/5". Unsigned reads allow amounts up to 255.
            const int32_t need = in.readUnsignedByte();
            const int32_t have = in.readUnsignedByte();
            // The four material lists are parallel: entry j in each describes the same material. A
            // missing icon is therefore pushed as null, not skipped. The formula's position k goes
            // along with the icon request.
            f->imgMaterial.push_back(materialIcon(iconId, 4, k));
            f->idImage.push_back(iconId);
            f->numMaterial.push_back(std::to_string(have) + "/" + std::to_string(need));
        }
        const int8_t requiredId = in.readByte();
        const std::string requiredName = in.readUTF();
        const int8_t requiredLevel = in.readByte();
        f->isHave = in.readBoolean();
        f->finish = in.readBoolean();
        // As with the ranking captions, 2 is the size of an empty string.
        const int32_t a = checkedCount(in, in.readByte(), 2);
        for (int32_t i = 0; i < a; ++i) f->ability.push_back(in.readUTF());
        // Grows by 18 for each ability line, so three lines give 54.
        f->h1 = 18 * a;
        // The required item shares gun and type with the result and differs only in its id.
        f->equipRequire = PlayerEquip::createEquip(gun, equipType, requiredId);
        // A level other than 0 is appended to the name: "X" with level 2 becomes "X 2", while
        // level 0 leaves "X".
        if (f->equipRequire)
            f->equipRequire->name =
                requiredLevel != 0 ? requiredName + " " + std::to_string(requiredLevel) : requiredName;
        screen.setFomula(f);
    }
    // The formulas open over the bag or the special shop, whichever asked for them; an empty
    // list shows nothing.
    if (screen.fomulas.empty()) return;
    // The third case refreshes instead of calling show, which would pass the formula screen to
    // itself as the screen to return to. If none of the three is current, the list is filled but
    // not shown.
    if (isCurrent(CCanvas::inventory))
        screen.show(CCanvas::curScr);
    else if (isCurrent(CCanvas::shopLinhtinh))
        screen.show(CCanvas::curScr);
    else if (isCurrent(CCanvas::fomulaScreen))
        // The list again after a craft: the screen shows the new counts and offers "Chế đồ" only
        // for a formula still finished.
        screen.refresh();
}

namespace {

// A revealed prize of a gift box (its image is asked for when it has one).
void setGift(int32_t box, int8_t type, int8_t itemId, const std::string& info) {
    // box may come straight from a signed byte of the message, so negative values are rejected
    // along with those past the last box, before the screen is created or changed.
    if (box < 0 || box >= LuckyGifrScreen::BOXES) throw std::out_of_range("gift box " + std::to_string(box));
    if (!CCanvas::luckyGifrScreen) CCanvas::luckyGifrScreen = std::make_shared<LuckyGifrScreen>();
    auto g = std::make_shared<LuckyGift>();
    g->id = box;
    g->type = type;
    g->info = info;
    g->itemID = itemId;
    g->isWait = true;
    g->isServerSend = true;
    CCanvas::luckyGifrScreen->setGiftByItemID(g);
    // Sent after the gift is placed on the screen. The box number goes along with the request, and
    // no held icon is looked up first.
    if (type == LuckyGift::TYPE_IMAGE) GameService::gI()->getMaterialIcon(3, itemId, box);
}

}  // namespace

// Action 0 reveals one box, -1 starts a round with its time and text, and -2 reveals what is in
// the remaining boxes. Other actions are ignored.
void MessageHandler::onLuckyGift(int8_t, DataInputStream& in, IGameLogicHandler&) {
    const int8_t action = in.readByte();
    if (action == 0) {
        const int8_t box = in.readByte();
        const int8_t type = in.readByte();
        const int8_t itemId = in.readByte();
        // Only one read may stand inside the call: C++ does not fix the order in which arguments
        // are evaluated, so the earlier fields are read in statements of their own.
        setGift(box, type, itemId, in.readUTF());
    } else if (action == -1) {
        // A round does not start over a running game screen; the rest of the message is left
        // unread.
        if (isCurrent(CCanvas::gameScr)) return;
        const int8_t seconds = in.readByte();
        const std::string text = in.readUTF();
        // On screens up to 199 wide the text also appears in a dialog; start() receives it in
        // either case.
        if (CCanvas::width <= 199) okDlg(text);
        if (!CCanvas::luckyGifrScreen) CCanvas::luckyGifrScreen = std::make_shared<LuckyGifrScreen>();
        CCanvas::luckyGifrScreen->start(seconds, text);
    } else if (action == -2) {
        for (int32_t box = 0; box < 12; ++box) {
            const int8_t type = in.readByte();
            // A box with type -1 occupies a single byte. The loop must move on before reading an
            // id and text, or it would consume the data of the next box.
            if (type == -1) continue;
            const int8_t itemId = in.readByte();
            setGift(box, type, itemId, in.readUTF());
            // The screen exists here even if this is the first gift message, because setGift
            // creates it.
            CCanvas::luckyGifrScreen->markOpened(box);
        }
        // Still needed when all twelve types were -1, as setGift was then never called.
        if (!CCanvas::luckyGifrScreen) CCanvas::luckyGifrScreen = std::make_shared<LuckyGifrScreen>();
        CCanvas::luckyGifrScreen->showAll();
    }
}

// The layout depends on versionByte: from 240 on there are just two strings, which make one row
// and the top-up address. Below that a kind byte follows: 2 brings three strings for
// onChargeMoneySms, 0 brings rows to the end of the stream, and other kinds are ignored.
void MessageHandler::onMoneyInfo(DataInputStream& in, int32_t versionByte, IGameLogicHandler& logic) {
    // The block also covers the calls into logic, so a std::exception thrown there is swallowed
    // too. If a read fails, no partial list is delivered.
    try {
        std::vector<std::shared_ptr<MoneyInfo>> list;
        if (versionByte >= 240) {
            auto row = std::make_shared<MoneyInfo>();
            row->id = "napWeb";
            row->info = in.readUTF();
            MoneyScr::url_Nap = in.readUTF();
            list.push_back(row);
        } else {
            const int8_t kind = in.readByte();
            if (kind == 2) {
                const std::string a = in.readUTF();
                const std::string b = in.readUTF();
                const std::string c = in.readUTF();
                logic.onChargeMoneySms(a, b, c);
                return;
            }
            if (kind != 0) return;
            list = recordlist::toEnd<MoneyInfo>(in, [&](MoneyInfo& row) {
                row.id = in.readUTF();
                row.info = in.readUTF();
                row.smsContent = in.readUTF();
            });
        }
        logic.onMoneyInfo(std::move(list));
    } catch (const std::exception&) {
        // A cut top-up message ends quietly.
    }
}

void MessageHandler::onClanShop(int8_t, DataInputStream& in, IGameLogicHandler&) {
    // Here the first byte gives the number of rows, unlike in onMiscShop, where they run to the
    // end of the stream.
    auto list = recordlist::counted<ClanItem>(in.readByte(), "clan items", [&](ClanItem& c) {
        c.id = in.readByte();
        c.name = in.readUTF();
        c.xu = in.readInt();
        c.luong = in.readInt();
        c.expDate = in.readByte();
        c.levelRequire = in.readByte();
    });
    if (!CCanvas::shopBietDoi) CCanvas::shopBietDoi = std::make_shared<ShopBietDoi>();
    CCanvas::shopBietDoi->setItems(std::move(list));
    CCanvas::shopBietDoi->show();
}

void MessageHandler::onFightItemLimits(int8_t, DataInputStream& in, IGameLogicHandler&) {
    const int32_t maxCarry = in.readInt();
    const int32_t maxBuy = in.readInt();
    // Unsigned, so up to 255 counts can follow. With n = 2 the message is 4 + 4 + 1 + 8 = 17 bytes
    // long.
    const int32_t n = in.readUnsignedByte();
    std::vector<int32_t> counts;
    for (int32_t i = 0; i < n; ++i) counts.push_back(in.readInt());
    ShopItem::onFightItems32(maxCarry, maxBuy, counts);
}

void MessageHandler::onItemsBought(int8_t, DataInputStream& in, IGameLogicHandler&) {
    // Each row is two bytes, a type and a count, kept in two parallel lists. Both balances follow
    // the rows, so all rows must be consumed first.
    const int32_t n = checkedCount(in, in.readByte(), 2);
    std::vector<int8_t> types;
    std::vector<int8_t> counts;
    for (int32_t i = 0; i < n; ++i) {
        types.push_back(in.readByte());
        counts.push_back(in.readByte());
    }
    const int32_t xu = in.readInt();
    const int32_t luong = in.readInt();
    ShopItem::receiveAItemBuy(n, types, counts, xu, luong);
}

void MessageHandler::onSlotItemCounts(int8_t, DataInputStream& in, IGameLogicHandler&) {
    // The message holds one byte per slot without a kind, so the loop order is what assigns a
    // count to its slot.
    for (int32_t kind = Item::ITEM_SLOT_1; kind <= Item::ITEM_SLOT_4; ++kind) ShopItem::setLegacyNum(kind, in.readByte());
}

void MessageHandler::onTopUpOptions(int8_t, DataInputStream& in, IGameLogicHandler& logic) {
    // The layout is chosen by the client's own versionByte, not by anything in the message.
    onMoneyInfo(in, GameMidlet::versionByte, logic);
}

void MessageHandler::onTopClans(int8_t, DataInputStream& in, IGameLogicHandler&) {
    // Comes first because a later endDlg would close the dialog opened below for an empty list.
    CCanvas::endDlg();
    const int8_t page = in.readByte();
    std::vector<std::shared_ptr<Clan>> list;
    // Rows run to the end of the stream. A row cut short throws, and the rows before it are then
    // not shown either.
    while (in.available() > 0) {
        auto c = readClanHead(in);
        c->level = in.readByte();
        c->percen = in.readByte();
        c->slogan = in.readUTF();
        list.push_back(c);
    }
    if (list.empty()) {
        okDlg(Language::clanSize());
        return;
    }
    if (!CCanvas::topClanScreen) CCanvas::topClanScreen = std::make_shared<ClanScreen>(ClanScreen::TOP_CLAN);
    CCanvas::topClanScreen->show(CCanvas::curScr);
    CCanvas::topClanScreen->getClanList(page, std::move(list));
}

// After the common head, exp and nextExp come before level, which is where this layout departs
// from onTopClans.
void MessageHandler::onClanInfo(int8_t, DataInputStream& in, IGameLogicHandler&) {
    CCanvas::endDlg();
    auto c = readClanHead(in);
    c->exp = in.readInt();
    c->nextExp = in.readInt();
    c->level = in.readByte();
    c->percen = in.readByte();
    c->slogan = in.readUTF();
    c->date = in.readUTF();
    // A row takes at least 6 bytes: 2 for the length of an empty string and 4 for the int. item
    // and time are parallel lists.
    const int32_t n = checkedCount(in, in.readByte(), 6);
    for (int32_t i = 0; i < n; ++i) {
        c->item.push_back(in.readUTF());
        c->time.push_back(in.readInt());
    }
    if (!CCanvas::clanScreen) CCanvas::clanScreen = std::make_shared<ClanScreen>(ClanScreen::CLAN_INFO);
    // Set before the screen is shown. onClanMoney later changes the balances in this same object.
    CCanvas::clanScreen->clan = c;
    CCanvas::clanScreen->show(CCanvas::curScr);
}

void MessageHandler::onClanMoney(int8_t, DataInputStream& in, IGameLogicHandler&) {
    const int32_t money = in.readInt();
    const int32_t money2 = in.readInt();
    // The balances can only update a clan that onClanInfo has stored. Without one the handler
    // throws and nothing is changed.
    if (!CCanvas::clanScreen || !CCanvas::clanScreen->clan) throw std::logic_error("no clan shown");
    CCanvas::clanScreen->clan->money = money;
    CCanvas::clanScreen->clan->money2 = money2;
}

void MessageHandler::onAddFriendResult(int8_t, DataInputStream& in, IGameLogicHandler& logic) {
    logic.onAddFriendResult(in.readByte());
}

void MessageHandler::onDelFriendResult(int8_t, DataInputStream& in, IGameLogicHandler& logic) {
    logic.onDelFriendResult(in.readByte());
}

void MessageHandler::onSearchResult(int8_t, DataInputStream& in, IGameLogicHandler& logic) {
    // A result has only an id and a name; the other PlayerInfo fields keep their initial values.
    const Players list = recordlist::toEnd<PlayerInfo>(in, [&](PlayerInfo& p) {
        p.IDDB = in.readInt();
        p.name = in.readUTF();
    });
    logic.onSearchResult(list);
}

void MessageHandler::onClanRequestDone(int8_t, DataInputStream&, IGameLogicHandler&) {
    // The message's arrival is the whole answer, so its content is not read.
    CCanvas::endDlg();
}

void MessageHandler::onMissions(int8_t, DataInputStream& in, IGameLogicHandler&) {
    CCanvas::endDlg();
    auto list = recordlist::toEnd<Mission>(in, [&](Mission& m) {
        m.id = in.readByte();
        m.level = in.readByte();
        m.name = in.readUTF();
        m.reward = in.readUTF();
        // The target comes before the progress on the wire.
        m.require = in.readInt();
        m.have = in.readInt();
        m.isComplete = in.readBoolean();
    });
    if (!CCanvas::missionScreen) CCanvas::missionScreen = std::make_shared<MissionScreen>();
    CCanvas::missionScreen->setMission(std::move(list));
    CCanvas::missionScreen->show();
}

void MessageHandler::onExtendOffer(int8_t, DataInputStream& in, IGameLogicHandler&) {
    const int32_t itemId = in.readInt();
    const std::string text = in.readUTF();
    // "Có" closes the question and asks once; the server's text answers.
    CCanvas::startYesNoDlg(text, IAction::of([itemId] {
                               CCanvas::startOKDlg(Language::pleaseWait());
                               GameService::gI()->get_more_day(1, itemId);
                           }));
}

void MessageHandler::onLuckyWheel(int8_t, DataInputStream& in, IGameLogicHandler&) {
    std::vector<LuckyGame::Gift> prizes;
    // The number of prizes is fixed and not sent: ten rows of 6 bytes, so the sector byte follows
    // after 60 bytes.
    for (int32_t i = 0; i < 10; ++i) {
        const int8_t type = in.readByte();
        const int8_t id = in.readByte();
        prizes.emplace_back(type, id, in.readInt());
    }
    const int8_t sector = in.readByte();
    CCanvas::endDlg();
    if (!CCanvas::luckyGame) CCanvas::luckyGame = std::make_shared<LuckyGame>();
    // Later messages wait until the wheel has stopped on the prize (the wheel releases them); a
    // refused draw, or one answered after the player left the wheel, holds nothing.
    if (CCanvas::luckyGame->getGifts(std::move(prizes), sector)) Session_ME::receiveSynchronized = 1;
}
