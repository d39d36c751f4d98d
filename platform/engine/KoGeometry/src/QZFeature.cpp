#include <KoGeometry/QZFeature.h>

namespace QZR
{
QZFeature::QZFeature() = default;

QZFeature::~QZFeature() = default;

int QZFeature::GetID() const
{
    return m_id;
}

void QZFeature::SetID(int id)
{
    m_id = id;
}

void QZFeature::SetGeometry(QZGeometry* geometry)
{
    m_geometry = geometry;
}

QZGeometry* QZFeature::GetGeometry() const
{
    return m_geometry;
}

void QZFeature::SetModified(bool modified)
{
    m_modified = modified;
}

bool QZFeature::IsModified() const
{
    return m_modified;
}

void QZFeature::ClearGeometry()
{
    m_geometry = nullptr;
}

} // namespace QZR
