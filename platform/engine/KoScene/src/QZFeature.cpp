/*
 * Holds a geometry pointer and deletes the held geometry, on replacement or on destruction, only
 * while m_ownsGeometry is set.
 */
#include <KoGeometry/QZGeometry.h>
#include <KoScene/QZFeature.h>

namespace QZR
{
QZFeature::QZFeature(QZGeometry* geometry) : m_geometry(geometry) {}

QZFeature::~QZFeature()
{
    if (m_ownsGeometry)
        delete m_geometry;
}

void QZFeature::SetGeometry(QZGeometry* geometry)
{
    if (geometry == m_geometry)
        return;
    if (m_ownsGeometry)
        delete m_geometry;
    m_geometry = geometry;
}

} // namespace QZR
