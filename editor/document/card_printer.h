// The printer that Print sends the card to: the program's printer on the system's default
// printer, unless another one was put in its place (tests print on a stand-in device).
#pragma once

#include "forms/printer.h"

namespace pintora {

[[nodiscard]] forms::TPrinter& CardPrinter();
// nullptr brings back the program's printer.
void SetCardPrinter(forms::TPrinter* printer);

}  // namespace pintora
