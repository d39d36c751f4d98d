#pragma once

#include <KoBase/PltxUnicodeString.h>
#include <KoBase3D/QZCameraState.h>
#include <KoRender/QZRenderObject.h>

namespace QZR
{
class QZGeometry;
class QZKmlContainer3D;
class QZRenderFeature;

/// Base of the scene objects that features are made of: KML features (kind 2), KML folders
/// (kind 3) and the render features of layers (kinds 5 to 9, 12 and 16). Operations a kind does
/// not have read as empty, null or 0 and ignore writes.
class QZRenderObject3D : public QZRenderObject
{
public:
    QZRenderObject3D();
    ~QZRenderObject3D() override;

    /// The kind code of the object.
    virtual int GetKind() const = 0;
    /// Distance beyond which the object is not drawn, in metres; 0 (no limit) when made.
    virtual double GetVisibleDistance() const;
    virtual void SetVisibleDistance(double distance);
    /// True while the object waits to be redrawn with new data (true when made).
    virtual bool GetUpdateState() const;
    virtual void SetUpdateState(bool update);
    /// The layer identifier the object's data belong to (0 when made).
    virtual int GetLayerID() const;
    virtual void SetLayerID(int id);

    /// Gives the object a copy of the geometry (the caller keeps its own); false (nothing
    /// copied) here.
    virtual bool SetGeometry(const QZGeometry* geometry);
    /// The render feature holding the object's identifier and geometry; null here.
    virtual QZRenderFeature* GetRenderFeature();
    /// The object's camera; null when it has none.
    virtual const QZCameraState* GetCamera() const;
    /// Copies the camera record (null removes it); ignored here.
    virtual void SetCamera(const QZCameraState* camera);
    /// The description ("" here).
    virtual PLTX::PltxUnicodeString GetDescription() const;
    virtual void SetDescription(PLTX::PltxUnicodeString text);
    /// Tells the object which folder holds it (null for none); ignored here.
    virtual void SetContainer(QZKmlContainer3D* container);
    /// The render object this one was made from; null when there is none.
    virtual QZRenderObject3D* GetRelatedObject() const;

private:
    double m_visibleDistance = 0.0;
    int m_layerId = 0;
    bool m_updateState = true;
};

} // namespace QZR
