#include <KoBase/QZCallJournal.h>
#include <KoScene/QZGraphics3D.h>

namespace QZR
{
QZGraphics3D::QZGraphics3D() = default;

QZGraphics3D::~QZGraphics3D() = default;

void QZGraphics3D::Release()
{
    QZCallJournal::Record("QZGraphics3D::Release");
    m_released = true;
}

} // namespace QZR
