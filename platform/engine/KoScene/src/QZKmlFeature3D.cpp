#include <KoScene/QZKmlFeature3D.h>

namespace QZR
{
QZKmlFeature3D::QZKmlFeature3D() = default;

QZKmlFeature3D::~QZKmlFeature3D() = default;

} // namespace QZR
