/*
 * Lists the top-up options and carries out the chosen one. setAvatarList installs the rows, touch
 * moves the selection, and doBuy sends the selected row to the browser, the card form or doSms
 * according to its id and text. The card form is a chain of callbacks on the shared input dialog:
 * doLoadCard asks for the serial, askPin for the PIN, and the request leaves once both are given,
 * or after the first entry for a gift code. Scrolling keeps a target (cmtoY) and a drawn offset
 * (cmy) that moveCamera brings together.
 */
#include "screen/MoneyScr.h"

#include <algorithm>
#include <utility>

#include "CLib/mGraphics.h"
#include "CLib/mImage.h"
#include "CLib/mSystem.h"
#include "codec/Utf.h"
#include "coreLG/CCanvas.h"
#include "coreLG/TerrainMidlet.h"
#include "effect/Cloud.h"
#include "model/CRes.h"
#include "model/Font.h"
#include "model/IAction.h"
#include "model/InputDlg.h"
#include "model/Language.h"
#include "model/MoneyInfo.h"
#include "model/PlayerInfo.h"
#include "model/TField.h"
#include "network/Command.h"
#include "network/GameService.h"
#include "screen/MenuScr.h"
#include "screen/PrepareScr.h"

std::string MoneyScr::url_Nap;
std::shared_ptr<mImage> MoneyScr::imgCoin;

namespace {

// WEB_ID must equal the whole row id, while CARD_MARK may stand anywhere in the row's text, with
// the card type after it.
const std::string WEB_ID = "napWeb";
const std::string CARD_MARK = "napthe:";
const std::string GIFT_CODE = "giftcode";

std::string ownName() {
    // Without a player record the name is empty, and the links and texts are built with nothing in
    // its place.
    return TerrainMidlet::myInfo ? TerrainMidlet::myInfo->name : std::string();
}

std::string typed() {
    // A missing dialog or field reads as an empty entry, which the callers answer by asking again.
    return CCanvas::inputDlg && CCanvas::inputDlg->tfInput ? CCanvas::inputDlg->tfInput->getText() : "";
}

// Asks `prompt` on the shared input dialog; its close button only closes it.
void ask(const std::string& prompt, int32_t type, std::function<void()> ok) {
    // The dialog is shared and must already exist. The callback is kept until the player answers,
    // so it has to own what it captures.
    CCanvas::inputDlg->setInfo(prompt, IAction::of(std::move(ok)), IAction::of([] { CCanvas::endDlg(); }),
                               type);
    CCanvas::inputDlg->show();
}

}  // namespace

// Drops the statics, which outlive an instance; the next constructed screen loads the coin again.
void MoneyScr::reset() {
    url_Nap.clear();
    imgCoin.reset();
}

MoneyScr::MoneyScr() {
    nameCScreen = " MoneyScr screen!";
    center = std::make_shared<Command>(Language::select(), IAction::of([this] { doBuy(); }));
    right = std::make_shared<Command>(Language::close(), IAction::of([] {
                                          if (CCanvas::menuScr) CCanvas::menuScr->show();
                                      }));
    // The image is shared by all instances, so it is loaded only when missing. A failed load is
    // logged and leaves it null, and the next construction tries again.
    if (!imgCoin) {
        imgCoin = mImage::createImage("/coin.png");
        if (!imgCoin) CRes::warn("MoneyScr: /coin.png did not load");
    }
}

// The scroll limit, the drawing and the hit test share this pitch; a different value in one of
// them would make touches pick the wrong row.
int32_t MoneyScr::rowPitch() {
    return CCanvas::isTouch ? 30 : 20;
}

void MoneyScr::setAvatarList(std::vector<std::shared_ptr<MoneyInfo>> list) {
    // Counted before the move, which leaves the parameter without dependable contents.
    const int32_t n = static_cast<int32_t>(list.size());
    avs = std::move(list);
    // The limit below follows from the row count: 20 touch rows with hh at 200 give 30 * 20 + 40 -
    // 200 = 440, and a short list gives 0.
    cmy = cmtoY = selected = 0;
    // The rows are reached at the pitch they are drawn at, so the last one can be scrolled to.
    cmyLim = std::max(0, rowPitch() * n + 40 - CCanvas::hh);
}

std::shared_ptr<MoneyInfo> MoneyScr::getSelectMoney() const {
    // avs has no value until a list arrives, so no list, an empty list and an index outside it all
    // give none.
    if (!avs || selected < 0 || selected >= static_cast<int32_t>(avs->size())) return nullptr;
    return (*avs)[static_cast<size_t>(selected)];
}

MoneyScr::RowKind MoneyScr::kindOf(const MoneyInfo& row) {
    // The order decides rows that fit several kinds: the id wins over the text, and a text
    // starting with "http" is a web page even if it also holds the card mark.
    if (row.id == WEB_ID) return RowKind::WebTopUp;
    // rfind with position 0 can match only at the start, so this is a prefix test; "https" passes
    // as well.
    if (row.smsContent.rfind("http", 0) == 0) return RowKind::WebPage;
    if (row.smsContent.find(CARD_MARK) != std::string::npos) return RowKind::Card;
    return RowKind::Sms;
}

std::string MoneyScr::cardTypeOf(const MoneyInfo& row) {
    const size_t at = row.smsContent.find(CARD_MARK);
    // What follows the mark is returned untrimmed: "napthe:abc" gives "abc". A text without the
    // mark gives an empty type.
    return at == std::string::npos ? std::string() : row.smsContent.substr(at + CARD_MARK.size());
}

std::string MoneyScr::percentEncode(std::string_view text) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : text) {
        // char may be signed; without the cast a byte from 0x80 up would be negative and index
        // outside HEX.
        const auto c = static_cast<unsigned char>(ch);
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += ch;
        } else {
            out += '%';
            // High half first, then the low one: a space (0x20) becomes %20. A UTF-8 letter of
            // several bytes becomes one group per byte, as C3 A9 becomes %C3%A9.
            out += HEX[c >> 4];
            out += HEX[c & 15];
        }
    }
    return out;
}

std::string MoneyScr::webPageUrl(const MoneyInfo& row, const std::string& name) {
    // The query is opened here, so the row's text must not bring its own "?". Encoding keeps a "&"
    // or a space in the name from splitting it: "a b" is sent as a%20b.
    return row.smsContent + "?game=4&username=" + percentEncode(name);
}

std::string MoneyScr::smsLinkUrl(const MoneyInfo& row, const std::string& name) {
    // The link is the part of the text from its "http://" on: the words before it are no address.
    const size_t at = row.smsContent.find("http://");
    const std::string link = at == std::string::npos ? row.smsContent : row.smsContent.substr(at);
    return Font::replace(link, "@username", percentEncode(name));
}

void MoneyScr::doBuy() {
    const auto row = getSelectMoney();
    if (!row) return;
    const RowKind kind = kindOf(*row);
    if (kind == RowKind::WebTopUp) {
        // Without a stored link the choice does nothing, and the row never goes on to the card or
        // SMS steps.
        if (!url_Nap.empty()) mSystem::openUrl(url_Nap);
        return;
    }
    if (kind == RowKind::WebPage) {
        // The page opens, then the row goes on as a card or SMS row: an "https" row ends with the
        // server's follow-up request, a row with "http://" in it with the question that leaves
        // through its link. Each dialog replaces the one before, so the player sees the last.
        try {
            mSystem::openUrl(webPageUrl(*row, ownName()));
            CCanvas::startOKDlg(Language::autoOpen());
        } catch (const std::exception& e) {
            // A page that fails to open is only logged; the row still goes on below.
            CRes::warn(std::string("top-up page: ") + e.what());
        }
    }
    // Tests the text again rather than the kind, because a web page row can carry the card mark
    // too.
    if (row->smsContent.find(CARD_MARK) != std::string::npos)
        doLoadCard(cardTypeOf(*row));
    else
        doSms(*row);
}

void MoneyScr::doSms(const MoneyInfo& row) {
    CCanvas::startWaitDlg(Language::sendMessMoney());
    // Nothing is sent by SMS on this platform and neither answer comes.
    TerrainMidlet::sendSMS(row.smsContent + ownName(), "sms://" + row.smsTo,
                           IAction::of([] { CCanvas::startOKDlg(Language::sendMoneySucc()); }),
                           IAction::of([] { CCanvas::startOKDlg(Language::sendSMSFail()); }));
    // A link anywhere in the text is enough, not only at its start. Such a row ends with the
    // question and sends no follow-up request to the game server.
    if (row.smsContent.find("http://") != std::string::npos) {
        const std::string link = smsLinkUrl(row, ownName());
        // The link is captured by value, since the action runs when the player answers, after this
        // call and its row reference are gone.
        CCanvas::startOKDlg(Language::wantExit(), IAction::of([link] {
                                try {
                                    // The request leaves before the application ends (or gives up).
                                    mSystem::connectHTTPAndWait(link, EXIT_GET_WAIT_MS);
                                    // Reached only when the request did not throw; otherwise the
                                    // error is logged and the application stays open.
                                    TerrainMidlet::notifyDestroyed();
                                } catch (const std::exception& e) {
                                    CRes::warn(std::string("top-up link: ") + e.what());
                                }
                            }));
        return;
    }
    CCanvas::startOKDlg(Language::sendMessMoney());
    // The row's id tells the server which option to follow up.
    GameService::gI()->requestChargeMoneyInfo2(1, row.id);
}

void MoneyScr::doLoadCard(const std::string& cardType) {
    const std::string serialPrompt = Language::seriNumber() + ":";
    std::function<void()> askSerial;
    // The callbacks run after this function has returned, so they copy the card type and prompt
    // instead of referring to them.
    askSerial = [cardType, serialPrompt, this] {
        ask(serialPrompt, TField::INPUT_TYPE_ANY, [cardType, this] {
            const std::string serial = typed();
            // An empty serial shows a message whose button starts the form again with the same
            // card type.
            if (serial.empty()) {
                CCanvas::startOKDlg(Language::inputSeri(),
                                    IAction::of([cardType, this] { doLoadCard(cardType); }));
                return;
            }
            // A gift code is complete with this one entry, so it is sent with an empty PIN and
            // askPin is skipped.
            if (codec::trim(cardType) == GIFT_CODE) {
                GameService::gI()->doLoadCard(codec::trim(cardType), serial, "");
                CCanvas::startOKDlg(Language::pleaseWait());
                return;
            }
            askPin(cardType, serial);
        });
    };
    askSerial();
}

void MoneyScr::askPin(const std::string& cardType, const std::string& serial) {
    ask(Language::pinNumber() + ":", TField::INPUT_TYPE_NUMERIC, [cardType, serial, this] {
        const std::string pin = typed();
        // Asking again keeps the serial already entered; only the PIN has to be typed once more.
        if (pin.empty()) {
            CCanvas::startOKDlg(Language::inputPin(),
                                IAction::of([cardType, serial, this] { askPin(cardType, serial); }));
            return;
        }
        // The card type goes as the row gave it; the PIN is never logged.
        GameService::gI()->doLoadCard(cardType, serial, pin);
        CCanvas::startOKDlg(Language::pleaseWait());
    });
}

void MoneyScr::moveCamera() {
    if (cmy == cmtoY) return;
    // cmdy counts sixteenths of a pixel, so 4 times the distance is a quarter of it per frame.
    // From 0 to 10: 40 moves 2 pixels and keeps 8, then 32 + 8 moves 2 more. The kept remainder
    // lets the last pixels be reached: a distance of 1 adds 4 a frame and arrives after four.
    cmvy = (cmtoY - cmy) * 4;
    cmdy += cmvy;
    cmy += cmdy >> 4;
    cmdy &= 15;
}

void MoneyScr::update() {
    moveCamera();
    Cloud::updateCloud();
}

void MoneyScr::paint(mGraphics& g) {
    const int32_t w = CCanvas::width, h = CCanvas::hieght;
    paintDefaultBg(g);
    Cloud::paintCloud(g);
    for (int32_t bx = 0; bx <= w; bx += 32)
        g.drawImage(PrepareScr::imgBack, bx, h - 62, mGraphics::LEFT | mGraphics::TOP, false);
    g.setClip(0, 0, w, h);
    Font::bigFont.drawString(g, Language::charge(), 10, 3, Font::LEFT);
    g.setColor(BAND_COLOR);
    g.fillRect(0, 25, w, ITEM_HEIGHT, false);
    Font::normalYFont.drawString(g, Language::payMethod(), 10, 28, Font::LEFT);
    // Until a list with rows arrives, only the background, the headings and the base class's part
    // are drawn.
    if (avs && !avs->empty()) {
        const int32_t top = ITEM_HEIGHT + 25;
        g.translate(0, top);
        g.setClip(0, 1, w, h - 53 - ITEM_HEIGHT);
        g.translate(0, -cmy);
        const int32_t pitch = rowPitch();
        for (size_t i = 0; i < avs->size(); ++i) {
            const auto& row = (*avs)[i];
            const int32_t ry = pitch * static_cast<int32_t>(i);
            if (static_cast<int32_t>(i) == selected) {
                g.setColor(SELECT_COLOR);
                // The bar is 20 high at either pitch, so on touch screens 10 pixels stay free
                // below it.
                g.fillRect(0, ry, w, 20, true);
            }
            g.drawImage(imgCoin, 10, ry + 2, mGraphics::LEFT | mGraphics::TOP, true);
            // A null row keeps its place and coin without text, so the positions still match the
            // indexes.
            if (row) Font::borderFont.drawString(g, row->info, 40, ry + 2, Font::LEFT, true);
        }
        // Reverses the header and scroll translations together before the base class paints.
        g.translate(0, -(top - cmy));
        g.setClip(0, 0, w, h);
    }
    CScreen::paint(g);
}

void MoneyScr::dragTo(int32_t py, int32_t pointer) {
    // The offset at the start of the drag is the base for the whole drag: from 40, a press at 200
    // moved to 150 gives a target of 90. Callers check first that avs holds a list.
    if (!trans) {
        pa = cmy;
        trans = true;
    }
    cmtoY = std::clamp(pa + (CCanvas::pyFirst[static_cast<size_t>(pointer)] - py), 0, std::max(0, cmyLim));
    // With the first or last row selected the list follows the finger at once; otherwise
    // moveCamera eases it there.
    if (selected == 0 || selected >= static_cast<int32_t>(avs->size()) - 1) cmy = cmtoY;
}

void MoneyScr::onPointerDragged(int32_t px, int32_t py, int32_t pointer) {
    CScreen::onPointerDragged(px, py, pointer);
    if (avs) dragTo(py, pointer);
}

void MoneyScr::onPointerReleased(int32_t px, int32_t py, int32_t pointer) {
    CScreen::onPointerReleased(px, py, pointer);
    if (!avs) return;
    // A pointer still marked as down gets its last position applied first, because the row below
    // is computed from cmtoY.
    if (CCanvas::isPointerDown[static_cast<size_t>(pointer)]) dragTo(py, pointer);
    trans = false;
    // Rows are hit at the pitch they are drawn at.
    const int32_t row = (py + cmtoY - ITEM_HEIGHT - 25) / rowPitch();
    // Compared before the selection changes: the first tap selects a row, and the second tap of a
    // double click on it performs the command.
    if (row == selected && CCanvas::isDoubleClick && center) center->perform();
    // A release outside the rows leaves the selection as it was.
    if (row >= 0 && row < static_cast<int32_t>(avs->size())) selected = row;
}
