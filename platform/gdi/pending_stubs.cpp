// Placeholders for primitives whose real definitions live in other files of the raster core.
// Each is weak, so the real definition replaces it at link time; a placeholder draws nothing and
// a block transfer reports failure. Remove an entry once its real definition exists.
#include "dc.h"

namespace gdi {

#define GDI_PENDING __attribute__((weak))


#undef GDI_PENDING

}  // namespace gdi
