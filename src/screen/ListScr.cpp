/*
 * Shows a scrolling list of players as a ranking, a friend list, an invitation list or the members
 * of a clan. The type set by setList or setInviteList steers the rest: the page request, the
 * commands, the heading and what a row contains, with 0 and below standing for the rankings.
 * Requests go out through GameService and do not touch the rows; a new list arrives through one of
 * the two setters, and clan icons are filled in later by getPlayerIcon. Dragging moves the target
 * cmtoY, and each update brings the painted position cmy nearer to it.
 */
#include "screen/ListScr.h"

#include <algorithm>
#include <cstdlib>

#include "CLib/mGraphics.h"
#include "CLib/mImage.h"
#include "app/ServerList.h"
#include "effect/Cloud.h"
#include "model/Clan.h"
#include "model/Font.h"
#include "model/IAction.h"
#include "model/InputDlg.h"
#include "model/Menu.h"
#include "model/PlayerInfo.h"
#include "model/TField.h"
#include "network/Command.h"
#include "network/GameService.h"
#include "player/CPlayer.h"
#include "screen/ClanScreen.h"
#include "screen/GameScr.h"
#include "screen/MenuScr.h"
#include "screen/MsgScreen.h"
#include "screen/PrepareScr.h"

namespace {

constexpr int32_t HEADER_FILL = 0x64CFFD;
constexpr int32_t BAND = 0x157ABA;
constexpr int32_t HIGHLIGHT = 0xFFDB49;
// Rows the scroll range of the invitation list counts.
constexpr int32_t INVITE_ROW = 57;
const char* const WAIT_LIST = "Lấy danh sách...";

// The clan of the clan screen whose members are listed, or 0.
int16_t listedClanId() {
    if (CCanvas::clanScreen && CCanvas::clanScreen->clan) return CCanvas::clanScreen->clan->id;
    return 0;
}

// The page number as the one byte of the page requests.
int8_t pageByte(int32_t p) {
    return static_cast<int8_t>(p);
}

void paintRankBadge(mGraphics& g, int32_t rank, int32_t x, int32_t y) {
    if (!GameScr::imgQuanHam) return;
    // The badges are stacked 12 pixels apart in one image, so rank 3 is cut out from 36 down. The
    // position given is the badge's centre.
    g.drawRegion(GameScr::imgQuanHam, 0, 12 * rank, 12, 12, 0, x, y, mGraphics::HCENTER | mGraphics::VCENTER, false);
}

}  // namespace

ListScr::ListScr() {
    nameCScreen = " ListScr screen!";
    // The rows are painted with images that belong to GameScr, so they are requested here before
    // the first paint.
    GameScr::loadImages();
    // Indexed by type. paint uses only entries 1 to 3, as the rankings take their heading from
    // MenuScr.
    title = {"TOP ĐẠI GIA", "BẢNG THÀNH TÍCH", "DANH SÁCH BẠN BÈ", "DANH SÁCH MỜI BẠN"};
    cmdAddFriend = Command::of("Thêm bạn", [this] { doAddFriend(); });
    cmdDeleteFriend = Command::of("Xóa bạn", [this] { doDeleteFriend(); });
    cmdRefresh = Command::of("Cập nhật", [this] { doRefresh(); });
    cmdNext = Command::of("Xem thêm", [this] { doNext(); });
}

void ListScr::reset() {
    // Drops only the class's own reference; a screen still held elsewhere lives on.
    instance.reset();
}

std::string ListScr::headLine(const PlayerInfo& p) {
    std::string line = std::to_string(p.STT) + "." + PlayerInfo::levelCaptionName(p.nQuanHam2);
    // The level part is left out at level 0. Otherwise STT 1, level 12 and percent 35 give "1.",
    // the caption and " (12+35%)"; a negative percent supplies its own sign.
    if (p.level2 != 0)
        line += " (" + std::to_string(p.level2) + (p.level2Percen >= 0 ? "+" : "") + std::to_string(p.level2Percen) +
                "%)";
    return line;
}

bool ListScr::hasHighlight() const {
    // selected is 0 even for an empty list, so the commands that act on a player ask this before
    // indexing.
    return selected >= 0 && selected < rows();
}

void ListScr::setList(int32_t kind, std::vector<std::shared_ptr<PlayerInfo>> players) {
    type = kind;
    list = std::move(players);
    selected = 0;
    // Target and position are set together, so a new list starts at the top at once instead of
    // gliding there.
    cmtoY = cmy = 0;
    center = Command::of("Nhắn tin", [this] { doSendMessage(); });
    // The friend list's left command opens the friend menu ("Thêm bạn", "Xóa bạn"), so it is
    // captioned "Menu", the name its empty list's hint gives it ("Xin chọn Menu/Thêm bạn").
    left = type == TYPE_FRIENDS ? Command::of("Menu", [this] { doShowMenu(); }) : cmdRefresh;
    right = Command::of("Đóng", [this] { doExit(); });
    // Clan rows are taller to hold the two contribution lines. This must be set before the limit
    // below, which multiplies by it: 20 clan rows are 1400 pixels high, 20 others 800.
    disY = type == TYPE_CLAN ? 70 : 40;
    // A list shorter than the screen would give a negative limit; 0 keeps it from scrolling.
    cmyLim = std::max(0, rows() * disY + CScreen::cmdH + 2 * CScreen::ITEM_HEIGHT + 10 - CCanvas::hieght);
}

void ListScr::setInviteList(int32_t kind, std::vector<std::shared_ptr<PlayerInfo>> players) {
    type = kind;
    list = std::move(players);
    selected = 0;
    cmyLim = std::max(0, rows() * INVITE_ROW - (CCanvas::hieght - 3 * CScreen::ITEM_HEIGHT - 7));
    cmtoY = cmy = 0;
    // Here the centre command invites the selected player, where setList puts the message command.
    center = Command::of("Mời chơi", [this] { doInvite(); });
    left = cmdRefresh;
    right = Command::of("Đóng", [this] { doExit(); });
}

void ListScr::show(std::shared_ptr<CScreen> back) {
    // Set by doNext and doBack and cleared by doRefresh, so a list shown after paging starts at
    // the top.
    if (isNext) {
        cmtoY = cmy = 0;
        selected = 0;
    }
    CScreen::show(std::move(back));
    // One request for each player present, even when several share a clan.
    for (const auto& p : list)
        if (p) GameService::gI()->getClanIcon(p->clanID);
}

void ListScr::getPlayerIcon(int16_t clanId, std::shared_ptr<Image> img) {
    if (!img) return;
    // All rows of the clan share this one image. An id that matches no row changes nothing.
    auto icon = std::make_shared<mImage>(std::move(img));
    for (const auto& p : list)
        if (p && p->clanID == clanId) p->clanIcon = icon;
}

void ListScr::requestPage(int32_t p) {
    if (type <= 0) {
        // A ranking's kind is its type negated, so type -2 asks for kind 2. Unlike the other two
        // branches, this one opens no wait dialog.
        GameService::gI()->bangxephang(static_cast<int8_t>(-type), pageByte(p));
    } else if (type == TYPE_CLAN) {
        GameService::gI()->clanMember(pageByte(p), listedClanId());
        CCanvas::startWaitDlg(WAIT_LIST);
    } else {
        GameService::gI()->requestStrongest(pageByte(p));
        CCanvas::startWaitDlg(WAIT_LIST);
    }
}

void ListScr::doNext() {
    isNext = true;
    // Friends and invitations are not paged. For the others page itself is left unchanged here, so
    // asking twice before it changes requests the same page again.
    if (type == TYPE_FRIENDS || type == TYPE_INVITE) return;
    requestPage(page + 1);
}

void ListScr::doBack() {
    isNext = true;
    if (type == TYPE_FRIENDS || type == TYPE_INVITE || page < 0) return;
    requestPage(page - 1);
}

void ListScr::doRefresh() {
    isNext = false;
    if (type == TYPE_INVITE) {
        // The same call as in doInvite, which passes false and a player's id; here true and -1 go
        // with the wait for the list.
        GameService::gI()->inviteFriend(true, -1);
        CCanvas::startWaitDlg(WAIT_LIST);
        return;
    }
    requestPage(page);
}

void ListScr::doShowMenu() {
    if (!CCanvas::menu) return;
    std::vector<std::shared_ptr<Command>> items = {cmdAddFriend};
    // Deleting is offered only when a row is selected, so an empty friend list shows just the add
    // command.
    if (hasHighlight()) items.push_back(cmdDeleteFriend);
    CCanvas::menu->startAt(std::move(items), 0);
}

void ListScr::doAddFriend() {
    auto dlg = CCanvas::inputDlg;
    if (!dlg) return;
    dlg->setInfo(
        "Nhập tên bạn muốn thêm:",
        IAction::of([] {
            const auto& field = CCanvas::inputDlg ? CCanvas::inputDlg->tfInput : nullptr;
            const std::string name = field ? field->getText() : "";
            // Counted in characters, not bytes: Vietnamese letters take two or three bytes.
            size_t chars = 0;
            // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so each character
            // counts once: "Bạn" is 5 bytes but 3 characters and is refused, as 4 are needed.
            for (unsigned char c : name) chars += (c & 0xC0) != 0x80;
            if (chars > 3) {
                CCanvas::startWaitDlg("Đang tìm người bạn này...");
                GameService::gI()->searchFriend(name);
            } else {
                CCanvas::startOKDlg("Bạn phải nhập ít nhất 4 ký tự");
            }
        }),
        IAction::of([] { CCanvas::endDlg(); }), 3);
    dlg->show();
}

void ListScr::doDeleteFriend() {
    // A row may hold a null player, so a valid selection alone is not enough; doSendMessage and
    // doInvite test the same.
    if (!hasHighlight() || !list[static_cast<size_t>(selected)]) return;
    GameService::gI()->deleteFriend(list[static_cast<size_t>(selected)]->IDDB);
    CCanvas::startWaitDlg("Đang xóa...");
}

void ListScr::doSendMessage() {
    if (!hasHighlight() || !list[static_cast<size_t>(selected)]) return;
    const auto& to = *list[static_cast<size_t>(selected)];
    // The id is copied for the callback because the list, and the player to refers to, may be
    // replaced while the text is being written.
    const int32_t id = to.IDDB;
    MsgScreen::compose(to.name, [id](const std::string& text) {
        GameService::gI()->chatTo(id, text);
        return true;
    });
}

void ListScr::doInvite() {
    if (list.empty() || !hasHighlight() || !list[static_cast<size_t>(selected)]) return;
    GameService::gI()->inviteFriend(false, list[static_cast<size_t>(selected)]->IDDB);
    // Shown as soon as the request is handed over, without waiting for an answer.
    CCanvas::startOKDlg("Đã mời chơi");
}

void ListScr::doExit() {
    CCanvas::curScr.reset();
    // With no previous screen the current one simply stays empty.
    if (CScreen::lastSCreen) CScreen::lastSCreen->show();
}

void ListScr::update() {
    Cloud::updateCloud();
    moveCamera();
}

void ListScr::moveCamera() {
    if (cmy == cmtoY) return;
    // Each step covers a quarter of the remaining distance, which slows the movement towards its
    // end: from 0 to 100 the position goes to 25, then 75 >> 2 = 18 brings it to 43.
    cmvy = (cmtoY - cmy) >> 2;
    cmy += cmvy;
}

void ListScr::onPointerPressed(int32_t x, int32_t y, int32_t pointer) {
    CScreen::onPointerPressed(x, y, pointer);
}

void ListScr::onPointerDragged(int32_t x, int32_t y, int32_t pointer) {
    CScreen::onPointerDragged(x, y, pointer);
    // The number indexes the arrays of first touch points, so one out of range stops here.
    if (pointer < 0 || pointer >= static_cast<int32_t>(CCanvas::POINTER_COUNT)) return;
    // The scroll position is noted only on the first move of a drag. Later moves are measured from
    // the press point, not from each other: noted at 100, pressed at 200 and now at 150 gives 150.
    if (!trans) {
        pa = cmy;
        trans = true;
    }
    cmtoY = Clamp(pa + CCanvas::pyFirst[static_cast<size_t>(pointer)] - y, 0, cmyLim);
}

void ListScr::onPointerReleased(int32_t x, int32_t y, int32_t pointer) {
    CScreen::onPointerReleased(x, y, pointer);
    trans = false;
    if (pointer < 0 || pointer >= static_cast<int32_t>(CCanvas::POINTER_COUNT)) return;
    // Adds the scroll target to the tap's height below the heading. With rows of 40, a scroll of
    // 80 and a tap 50 below, the row is 130 / 40 = 3.
    const int32_t row = (cmtoY - 2 * CScreen::ITEM_HEIGHT + y) / disY;
    // Compared before the selection changes, so a double tap acts only on a row that was already
    // selected; on another row it just selects.
    if (row == selected && CCanvas::isDoubleClick) {
        if (center) {
            center->perform();
        } else if (left) {
            left->perform();
        }
    }
    // A tap outside the rows keeps the old selection.
    if (row >= 0 && row < rows()) selected = row;
    const int32_t moved = x - CCanvas::pxFirst[static_cast<size_t>(pointer)];
    // A swipe must end above the command bar and cover at least SWIPE pixels sideways, so that
    // small sideways movement in a tap or scroll does not turn the page.
    if (CCanvas::isPointer(0, 0, CScreen::w, CCanvas::hieght - CScreen::cmdH, pointer) &&
        std::abs(moved) >= SWIPE && ServerList::server != 2) {
        // A finger moving right pulls the next page in.
        if (moved > 0) {
            doNext();
        } else {
            doBack();
        }
    }
}

void ListScr::paint(mGraphics& g) {
    const int32_t w = CCanvas::width;
    paintDefaultBg(g);
    Cloud::paintCloud(g);
    if (PrepareScr::imgBack)
        for (int32_t x = 0; x <= w; x += 32)
            g.drawImage(PrepareScr::imgBack, x, CCanvas::hieght - 62, mGraphics::TOP | mGraphics::LEFT, false);
    // Painted before the heading, so that rows scrolled upwards disappear behind it. The shift and
    // clip are then set back for the fixed parts.
    paintRichList(g);
    g.translate(-g.getTranslateX(), -g.getTranslateY());
    g.setClip(0, 0, w, CCanvas::hieght);
    g.setColor(HEADER_FILL);
    g.fillRect(0, 0, w, CScreen::ITEM_HEIGHT + 25, false);
    g.setColor(BAND);
    g.fillRect(0, 25, w, CScreen::ITEM_HEIGHT, false);
    if (type == TYPE_CLAN) {
        Font::bigFont.drawString(g, "THÀNH VIÊN ĐỘI", 10, 3, Font::LEFT);
        std::string name =
            CCanvas::clanScreen && CCanvas::clanScreen->clan ? CCanvas::clanScreen->clan->name : std::string();
        if (Font::normalYFont.getWidth(name) > w - 20) {
            // A name too wide for the band is cut to the first line of its wrapped text, with dots
            // added.
            const auto lines = Font::normalYFont.splitFontBStrInLine(name, w - 20);
            if (lines && !lines->empty()) name = lines->front() + "...";
        }
        Font::normalYFont.drawString(g, name, 10, 28, Font::LEFT);
    } else if (type >= 1 && type <= 3) {
        Font::bigFont.drawString(g, title[static_cast<size_t>(type)], w / 2, 3, Font::CENTER);
        Font::normalYFont.drawString(g, "Tên", 10, 28, Font::LEFT);
    } else if (type <= 0) {
        const auto& kinds = MenuScr::subMenuString[MenuScr::MENU_XEPHANG];
        // Widened before negating, because the smallest 32-bit value has no positive counterpart.
        // A kind without a caption leaves the heading empty.
        const int64_t kind = -static_cast<int64_t>(type);
        if (kind < static_cast<int64_t>(kinds.size())) {
            const std::string& caption = kinds[static_cast<size_t>(kind)];
            Font::bigFont.drawString(g, caption, w / 2, 3, Font::CENTER);
            // The cup depends on the exact caption, so changing that text in MenuScr removes it
            // here.
            if (caption == "DANH SÁCH") g.drawImage(CScreen::cup, w / 2 - 60, 4, mGraphics::TOP | mGraphics::LEFT, false);
        }
        Font::normalYFont.drawString(g, "Tên", 10, 28, Font::LEFT);
        Font::normalYFont.drawString(g, typeList, w - 10, 28, Font::RIGHT);
    }
    if (type == TYPE_FRIENDS && list.empty()) {
        Font::borderFont.drawString(g, "Bạn chưa có bạn", CCanvas::hw, 50, Font::CENTER);
        Font::borderFont.drawString(g, "Xin chọn Menu/Thêm bạn", CCanvas::hw, 75, Font::CENTER);
        Font::borderFont.drawString(g, "hoặc thêm từ phòng chờ.", CCanvas::hw, 90, Font::CENTER);
    }
    CScreen::paint(g);
}

void ListScr::paintRichList(mGraphics& g) {
    const int32_t w = CCanvas::width;
    const int32_t top = CScreen::ITEM_HEIGHT + 25;
    // From here y counts from the top of the first row. The last line takes back the same amount,
    // so cmy must not change in between.
    g.translate(0, top - cmy);
    const bool clan = type == TYPE_CLAN;
    const bool marks = type == TYPE_FRIENDS || clan;
    // Leaves room for the ready mark, which is centred at 33.
    const int32_t textX = marks ? 39 : 30;
    for (int32_t i = 0; i < rows(); ++i) {
        const int32_t y = i * disY;
        if (i == selected) {
            g.setColor(HIGHLIGHT);
            g.fillRect(0, y, w, disY, false);
        }
        // Only rows that overlap the screen.
        if (top - cmy + y + disY < 0 || top - cmy + y > CCanvas::hieght) continue;
        const auto& p = list[static_cast<size_t>(i)];
        // A missing player still takes up its row, and its highlight when selected, but nothing is
        // drawn in it.
        if (!p) continue;
        Font::borderFont.drawString(g, headLine(*p), textX, y + 3, Font::LEFT);
        if (!p->aa.empty()) Font::borderFont.drawString(g, p->aa, w - 5, y + 19, Font::RIGHT);
        // With a clan icon at 30 the name moves right to 45; without one it takes the icon's
        // place.
        if (p->clanIcon) {
            g.drawImage(p->clanIcon, 30, y + 20, mGraphics::TOP | mGraphics::LEFT, false);
            Font::borderFont.drawString(g, p->name, 45, y + 19, Font::LEFT);
        } else {
            Font::borderFont.drawString(g, p->name, 30, y + 19, Font::LEFT);
        }
        CPlayer::paintSimplePlayer(p->gun, 0, 12, y + (clan ? 30 : 35), 2, p->myEquip, g);
        paintRankBadge(g, p->nQuanHam2, 22, y + (clan ? 5 : 10));
        // Image 0 stands for a ready player and image 1 for one who is not.
        if (marks)
            g.drawImage(GameScr::imgReady[p->isReady ? 0 : 1], 33, y + 12, mGraphics::HCENTER | mGraphics::VCENTER,
                        false);
        // These lines reach down to y + 51 and fit only the 70 pixel rows of the clan list.
        if (clan) {
            Font::borderFont.drawString(g, p->clanContribute1, 5, y + 35, Font::LEFT);
            Font::borderFont.drawString(g, p->clanContribute2, 5, y + 51, Font::LEFT);
            g.drawImage(CScreen::cup, w - 5, y + 20, mGraphics::TOP | mGraphics::RIGHT, false);
            Font::borderFont.drawString(g, std::to_string(p->cup), w - 10, y + 40, Font::RIGHT);
        }
    }
    g.translate(0, -(top - cmy));
}
