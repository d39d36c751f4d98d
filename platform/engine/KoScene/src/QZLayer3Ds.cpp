#include <KoScene/QZLayer3Ds.h>

namespace QZR
{
QZLayer3Ds::QZLayer3Ds() = default;

QZLayer3Ds::~QZLayer3Ds() = default;

} // namespace QZR
