#include <KoScene/QZTrackingLayer3D.h>

namespace QZR
{
// A tracking layer reads no data set, so it has no layer type of its own (0).
QZTrackingLayer3D::QZTrackingLayer3D() : QZLayer3D(0) {}

QZTrackingLayer3D::~QZTrackingLayer3D() = default;

} // namespace QZR
