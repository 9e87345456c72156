// Whether the effects whose passes can be fused ("Etas" and "Color Tram-Effect" after their
// dialogs) make their card in one go. On by default; tests turn it off to compare the fused
// result with the passes run one by one, the reference.
#pragma once

namespace pintora {

void SetPassFusionEnabled(bool enabled);
[[nodiscard]] bool PassFusionEnabled();

}  // namespace pintora
