#include "model/LucMax.h"

#include <string>

#include "coreLG/CCanvas.h"
#include "model/InputDlg.h"

int32_t LucMax::value = 30;

void LucMax::ask() {
    if (!CCanvas::inputDlg) return;
    // The answer is taken by the players subsystem; until then OK and close just end the prompt.
    CCanvas::inputDlg->setInfo("Lực max (1 - 30), đang " + std::to_string(value), nullptr, nullptr, 1);
    CCanvas::inputDlg->show();
}

void LucMax::reset() {
    value = 30;
}
