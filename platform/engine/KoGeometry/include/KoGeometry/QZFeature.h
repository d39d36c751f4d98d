#pragma once

#include <KoBase/QZObject.h>

namespace QZR
{
class QZGeometry;

/// A feature record: an identifier, one geometry, a modified flag and whether the feature
/// deletes its geometry. A feature made from a geometry owns it; a default-made one owns
/// nothing, and a copy never owns what it refers to.
class QZFeature : public QZObject, public QZInstanceCounter<QZFeature>
{
public:
    /// A feature with identifier 0 and no geometry, owning nothing.
    QZFeature();
    /// A feature over the geometry (null allowed), owning it.
    explicit QZFeature(QZGeometry* geometry);
    /// A feature with the other's identifier, geometry and modified flag, owning nothing.
    QZFeature(const QZFeature& other);
    /// Takes the other's identifier, geometry and modified flag; a geometry it did not hold
    /// already is not owned, and the one held before is deleted while the feature owns it.
    QZFeature& operator=(const QZFeature& other);
    /// Deletes the geometry while the feature owns it.
    ~QZFeature() override;

    /// The identifier; 0 when made.
    virtual int GetID() const;
    virtual void SetID(int id);
    /// Holds the geometry from now on (null allowed); the previous one is deleted while the
    /// feature owns it.
    virtual void SetGeometry(QZGeometry* geometry);
    /// The geometry; null for none.
    virtual QZGeometry* GetGeometry() const;
    /// Marks the record as changed since it was last stored (true when made).
    virtual void SetModified(bool modified);
    virtual bool IsModified() const;
    /// Holds no geometry from now on; the one held is deleted while the feature owns it.
    virtual void ClearGeometry();
    /// The geometry-ownership switch: true while the feature deletes its geometry.
    virtual void SetAutoReleaseGeometry(bool owns);
    virtual bool GetAutoReleaseGeometry() const;

private:
    int m_id = 0;
    QZGeometry* m_geometry = nullptr;
    bool m_modified = true;
    bool m_ownsGeometry = false;
};

} // namespace QZR
