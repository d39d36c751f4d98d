#include <KoRender/QZControlPlane.h>

namespace QZR
{
// Builds and destroys the control plane with default member values only.
QZControlPlane::QZControlPlane() = default;

QZControlPlane::~QZControlPlane() = default;

} // namespace QZR
