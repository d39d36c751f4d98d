#pragma once

namespace QZR
{
class QZGeometry;

/// An attribute feature record: an identifier and the geometry it refers to (not owned).
class QZFeature
{
public:
    QZFeature();
    QZFeature(const QZFeature&) = default;
    QZFeature& operator=(const QZFeature&) = default;
    virtual ~QZFeature();

    /// The identifier; 0 when made.
    virtual int GetID() const;
    virtual void SetID(int id);
    /// Refers to the geometry from now on (null allowed); the caller keeps it alive.
    virtual void SetGeometry(QZGeometry* geometry);
    /// The geometry referred to; null when there is none.
    virtual QZGeometry* GetGeometry() const;
    /// Marks the record as changed since it was last stored (true when made).
    virtual void SetModified(bool modified);
    virtual bool IsModified() const;
    /// Refers to no geometry from now on.
    virtual void ClearGeometry();

private:
    int m_id = 0;
    QZGeometry* m_geometry = nullptr;
    bool m_modified = true;
};

} // namespace QZR
