#include <KoLayer3DFile/QZLayer3DVolumeFile.h>

namespace QZR
{
QZLayer3DVolumeFile::QZLayer3DVolumeFile() : QZLayer3D(kKind) {}

QZLayer3DVolumeFile::~QZLayer3DVolumeFile() = default;

} // namespace QZR
