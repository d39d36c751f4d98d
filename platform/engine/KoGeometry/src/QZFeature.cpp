/*
 * Implements QZFeature's ownership rules with one flag, m_ownsGeometry. The geometry constructor
 * sets it, copying clears it, assigning a different geometry clears it, and SetAutoReleaseGeometry
 * sets it either way. SetGeometry, ClearGeometry and the destructor delete the held geometry only
 * while the flag is on. SetGeometry and ClearGeometry leave the flag as it was, so a geometry set
 * on an owning feature becomes owned.
 */
#include <KoGeometry/QZFeature.h>
#include <KoGeometry/QZGeometry.h>

namespace QZR
{
QZFeature::QZFeature() = default;

QZFeature::QZFeature(QZGeometry* geometry) : m_geometry(geometry), m_ownsGeometry(true) {}

QZFeature::QZFeature(const QZFeature& other)
    : QZObject(other), QZInstanceCounter<QZFeature>(other), m_id(other.m_id),
      m_geometry(other.m_geometry), m_modified(other.m_modified)
{
}

QZFeature& QZFeature::operator=(const QZFeature& other)
{
    if (this == &other)
        return *this;
    // With the same geometry on both sides nothing is deleted and the ownership flag stays as it
    // was.
    if (other.m_geometry != m_geometry)
    {
        SetGeometry(other.m_geometry);
        m_ownsGeometry = false;
    }
    m_id = other.m_id;
    m_modified = other.m_modified;
    return *this;
}

QZFeature::~QZFeature()
{
    if (m_ownsGeometry)
        delete m_geometry;
}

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
    // Setting the held geometry again returns early, so an owned geometry is not deleted while
    // still held.
    if (geometry == m_geometry)
        return;
    if (m_ownsGeometry)
        delete m_geometry;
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
    if (m_ownsGeometry)
        delete m_geometry;
    m_geometry = nullptr;
}

void QZFeature::SetAutoReleaseGeometry(bool owns)
{
    m_ownsGeometry = owns;
}

bool QZFeature::GetAutoReleaseGeometry() const
{
    return m_ownsGeometry;
}

} // namespace QZR
