#include <KoGeometry/QZGeometry.h>
#include <KoScene/QZKmlFeature3D.h>

namespace QZR
{
QZKmlFeature3D::QZKmlFeature3D() = default;

QZKmlFeature3D::~QZKmlFeature3D() = default;

int QZKmlFeature3D::GetID() const
{
    if (m_renderFeature)
        return m_renderFeature->GetID();
    return m_placemark ? m_placemarkId : -1;
}

bool QZKmlFeature3D::SetGeometry(const QZGeometry* geometry)
{
    if (!geometry)
        return false;
    return MakeRenderFeature()->SetGeometry(geometry);
}

QZRenderFeature* QZKmlFeature3D::MakeRenderFeature()
{
    if (QZRenderFeature* made = GetRenderFeature())
        return made;
    m_renderFeature = std::make_unique<QZRenderFeature>();
    return m_renderFeature.get();
}

void QZKmlFeature3D::SetPlacemark(int id, std::unique_ptr<QZGeometry> geometry)
{
    if (m_renderFeature || m_placemark)
        return;
    m_placemark = true;
    m_placemarkId = id;
    m_placemarkGeometry = std::move(geometry);
}

QZRenderFeature* QZKmlFeature3D::GetRenderFeature()
{
    if (!m_renderFeature && m_placemark)
    {
        m_renderFeature = std::make_unique<QZRenderFeature>();
        m_renderFeature->SetID(m_placemarkId);
        m_renderFeature->TakeGeometry(m_placemarkGeometry.release());
        m_renderFeature->SetUpdateState(false);
        m_placemark = false;
    }
    return m_renderFeature.get();
}

PLTX::PltxUnicodeString QZKmlFeature3D::GetDescription() const
{
    PLTX::PltxUnicodeString text;
    text.FromStd(m_description);
    return text;
}

void QZKmlFeature3D::SetDescription(PLTX::PltxUnicodeString text)
{
    m_description = text.ToStd();
}

void QZKmlFeature3D::SetCamera(const QZCameraState* camera)
{
    if (camera)
        m_camera = std::make_unique<QZCameraState>(*camera);
    else
        m_camera.reset();
}

} // namespace QZR
