#include "dc.h"
namespace gdi {
void DeviceContext::Polygon(std::span<const Point>) {}
void DeviceContext::PolyPolygon(std::span<const Point>, std::span<const std::int32_t>) {}
}  // namespace gdi
