// The window and program icon of the typing test.
#pragma once

#include <QImage>

namespace keyvane {

// A 32 x 32 picture in the 16 colours of the standard palette: a key cap with a K on it above a
// green progress bar.
[[nodiscard]] QImage KeyvaneIcon();

}  // namespace keyvane
