/*
 * Keeps popups in CCanvas::arrPopups: show adds a popup once, hide removes it, and showSingle does
 * both in turn to put it last.
 */
#include "model/Popup.h"

#include "coreLG/CCanvas.h"

void Popup::show() {
    const std::shared_ptr<Popup> me = shared_from_this();
    if (!CCanvas::arrPopups.contains(me)) CCanvas::arrPopups.addElement(me);
}

void Popup::showSingle() {
    hide();
    show();
}

void Popup::hide() {
    CCanvas::arrPopups.removeElement(shared_from_this());
}

bool Popup::isShowing() const {
    for (int32_t i = 0; i < CCanvas::arrPopups.size(); ++i) {
        if (CCanvas::arrPopups.elementAt(i).get() == this) return true;
    }
    return false;
}
