#pragma once

#include "Base/EngineHolder.h"

#include <KoScene/QZKmlFeature3D.h>
#include <KoScene/QZLayer3D.h>
#include <firebreath/JSAPIAuto.h>

/// The page's object of one 3D feature: an engine KML feature, which a new object makes (from
/// the engine's KML factory) and owns, or a feature of a layer that it only shows. Its script
/// names come with the feature objects; the layers use what is here.
class VXFeature3D : public FB::JSAPIAuto
{
public:
    /// Over a new feature of its own (none when the engine has no KML factory).
    VXFeature3D();
    ~VXFeature3D() override;

    /// Points the object at another engine feature (null allowed); the current one is deleted
    /// when owned, and the ownership stays as it was.
    void SetQZFeature(QZR::QZKmlFeature3D* feature);
    /// The engine feature; null when there is none or it no longer exists.
    QZR::QZKmlFeature3D* GetQZFeature() const;
    /// True while the object deletes its engine object when it dies.
    virtual void SetAutoRelease(bool owned);
    virtual bool GetAutoRelease() const;
    /// The layer the feature belongs to and its identifier there.
    void SetLayer3D(QZR::QZLayer3D* layer, int id);
    QZR::QZLayer3D* GetLayer3D() const;
    int GetFeatureID() const { return m_id; }

private:
    EngineHolder<QZR::QZKmlFeature3D> m_feature;
    EngineHolder<QZR::QZLayer3D> m_layer{nullptr, false};
    int m_id = -1;
};
