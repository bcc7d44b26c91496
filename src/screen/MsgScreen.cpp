#include "screen/MsgScreen.h"

#include "coreLG/CCanvas.h"
#include "model/MsgPopup.h"

void MsgScreen::show(std::shared_ptr<CScreen> previous) {
    back = std::move(previous);
    CCanvas::arrPopups.removeAllElements();
    if (CCanvas::msgPopup) CCanvas::msgPopup->nMessage = 0;
    CScreen::show();
}
