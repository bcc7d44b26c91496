/*
 * Asks for a quantity in the shared input dialog and passes it on within a cap. Callers can get
 * the cap from affordable; ask shows it in the title through fmt, and the OK action reads the
 * field back through parseQuantity before it calls Done.
 */
#include "model/QtyInput.h"

#include <algorithm>
#include <limits>

#include "coreLG/CCanvas.h"
#include "model/IAction.h"
#include "model/InputDlg.h"
#include "model/Language.h"
#include "model/TField.h"

namespace {
constexpr int64_t INT_MAX32 = std::numeric_limits<int32_t>::max();
}

int64_t QtyInput::affordable(int64_t money, int64_t price) {
    if (price <= 0) return INT_MAX32;
    // Whole pieces only: 250 at a price of 100 buys 2. Negative money gives 0.
    return std::max<int64_t>(0, money / price);
}

std::string QtyInput::fmt(int64_t value) {
    // The magnitude as unsigned, so that the smallest value has one too.
    uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    const std::string digits = std::to_string(magnitude);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A dot goes in where the digits left are a multiple of three: 1234567 gets one with 6 and
        // one with 3 left, giving 1.234.567.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += '.';
        out += digits[i];
    }
    return value < 0 ? "-" + out : out;
}

int64_t QtyInput::parseQuantity(const std::string& text) {
    std::string digits;
    for (char c : text) {
        if (c >= '0' && c <= '9') digits += c;
    }
    if (digits.empty()) return 0;
    // Ten digits always fit std::stoll; longer input becomes the largest value, which ask then
    // cuts to its cap.
    if (digits.size() > 10) return std::numeric_limits<int64_t>::max();
    return std::stoll(digits);
}

void QtyInput::ask(const std::string& title, int64_t most, int64_t preset,
                   const std::optional<std::string>& noMoneyText, std::shared_ptr<Done> done) {
    const int64_t cap = std::clamp<int64_t>(most, 0, INT_MAX32);
    if (cap == 0) {
        CCanvas::startOKDlg(noMoneyText ? *noMoneyText : Language::kocotien());
        return;
    }
    const std::shared_ptr<InputDlg> dialog = CCanvas::inputDlg;
    if (!dialog) return;
    // The actions reach the dialog through the canvas: the dialog holds them.
    auto ok = IAction::of([cap, done] {
        const std::shared_ptr<InputDlg> input = CCanvas::inputDlg;
        const int64_t wanted =
            parseQuantity(input && input->tfInput ? input->tfInput->getText() : std::string());
        // Empty text or zero leaves the dialog open and reports nothing.
        if (wanted < 1) return;
        CCanvas::endDlg();
        if (done) done->ok(static_cast<int32_t>(std::min(cap, wanted)));
    });
    auto cancel = IAction::of([] { CCanvas::endDlg(); });
    dialog->setInfo(title + " (tối đa " + fmt(cap) + ")", ok, cancel, TField::INPUT_TYPE_NUMERIC);
    // cap is at least 1 here, so the clamp range is valid.
    dialog->tfInput->setText(std::to_string(std::clamp<int64_t>(preset, 1, cap)));
    dialog->show();
}
