#pragma once

#include "Base/EngineHolder.h"
#include "Base/EngineRows.h"

#include <KoScene/QZKmlFeature3D.h>
#include <KoScene/QZLayer3D.h>
#include <KoScene/QZRenderObject3D.h>
#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <firebreath/JSAPIAuto.h>
#include <string>

namespace QZR
{
class QZRenderFeature;
}
class VXCamera;
class VXGeometry;

/// The page's object of one 3D feature: an engine KML feature, which a new object makes (from
/// the engine's KML factory) and owns, or an object of a layer or a folder that it only shows.
///
/// Kinds: 2 a KML feature (identifier and geometry in its render feature, with a description
/// and camera of its own), 5 to 9 render features (identifier and geometry of their own), 12 and
/// 16 render objects with a geometry but no identifier, 3 a folder (VXFeature3Ds). Properties a
/// kind lacks read "", -1 or null and ignore writes. Without an engine object every property
/// reads its failure value.
class VXFeature3D : public FB::JSAPIAuto, public EngineRows<VXFeature3D, QZR::QZRenderObject3D>
{
public:
    /// Over a new KML feature of its own (none when the engine has no KML factory).
    VXFeature3D();
    ~VXFeature3D() override;

    /// "ID": the render feature's identifier; -1 without one.
    virtual int GetID() const;
    virtual void SetID(int id);
    /// "Geometry": the cached geometry object, made on first read as a view of the render
    /// feature's geometry; null without one.
    virtual boost::shared_ptr<VXGeometry> GetGeometry();
    /// Gives a KML feature without render feature a copy of an owning, valid geometry, once;
    /// anything else is ignored (an invalid geometry is logged and left as it was).
    virtual void SetGeometry(const boost::shared_ptr<VXGeometry>& geometry);
    /// "Description" (kind 2 only; "" otherwise).
    virtual std::string GetDescription() const;
    virtual void SetDescription(const std::string& text);
    /// "Name": the feature's name.
    virtual std::string GetName() const;
    virtual void SetName(const std::string& name);
    /// "IsVisible"; a feature of a layer also shows or hides its object in the layer.
    virtual void SetVisible(bool visible);
    /// "Type": the engine object's kind, which tells the items of a KML folder apart: 2 a
    /// placemark (a `VXFeature3D`), 3 a folder (a `VXFeature3Ds`, whose items are read in turn);
    /// 0 without an engine object.
    virtual int GetType() const;
    /// "Camera" (kind 2 only): a new camera holding a copy of the feature's; null without one.
    virtual boost::shared_ptr<VXCamera> GetCamera() const;
    /// Gives a kind-2 feature a copy of the camera's record; null and other kinds are ignored.
    virtual void SetCamera(const boost::shared_ptr<VXCamera>& camera);
    /// "VisibleDistance", in metres, unchanged.
    virtual double GetVisibleDistance() const;
    virtual void SetVisibleDistance(double distance);
    /// "UpdateData": marks the engine object as drawn with its current data.
    virtual void UpdateData();
    /// "Clone": a new owning feature with copies of this one's values and of its cached
    /// geometry.
    virtual boost::shared_ptr<VXFeature3D> Clone();
    /// "GetQZRenderObject": the engine object's handle; 0 for none.
    virtual int32_t GetQZRenderObject() const;
    /// "SetQZRenderObject": drops the cached geometry, then shows the engine object behind the
    /// handle (the current one is deleted when owned); 0 leaves the object without one. An
    /// unknown, stale or unfitting handle changes nothing.
    virtual void SetQZRenderObject(int32_t handle);
    /// The ownership flag; raising it over an object received as a view is refused.
    virtual void SetAutoRelease(bool owned);
    /// "GetAutoRelease": whether the object deletes its engine feature when it dies.
    virtual bool GetAutoRelease() const;

    /// Shows `object` from now on as a view (null: none); the cached geometry goes first.
    virtual void ViewQZRenderObject(QZR::QZRenderObject3D* object);
    /// The engine object; null when there is none or it no longer exists.
    virtual QZR::QZRenderObject3D* GetQZRenderObject3D() const;
    /// A folder now keeps the engine object: the object shows it without owning it.
    void HandOverQZRenderObject() { m_object.HandOver(); }
    /// The folder that kept the engine object has let it go: the object owns it again.
    void TakeBackQZRenderObject() { m_object.TakeBack(); }
    /// The engine object as the KML feature it is; null for other kinds.
    QZR::QZKmlFeature3D* GetQZFeature() const;
    /// The layer the feature's object belongs to and its identifier there.
    void SetLayer3D(QZR::QZLayer3D* layer, int id);
    QZR::QZLayer3D* GetLayer3D() const;
    int GetFeatureID() const { return m_id; }

    /// "IsVisible": whether the feature is shown; a feature of a layer also shows or hides its
    /// object in the layer.

protected:
    /// Without an engine object, for a class that makes its own.
    struct NoObject
    {
    };
    explicit VXFeature3D(NoObject);
    /// Holds `object` from now on, received as the ownership flag says; the cached geometry and
    /// the current object (when owned) go first.
    void ResetQZRenderObject(QZR::QZRenderObject3D* object);

private:
    void RegisterNames();
    // The render feature holding the identifier and geometry; kinds 12 and 16 count when
    // `withoutID`.
    QZR::QZRenderFeature* RenderFeature(bool withoutID) const;

    EngineHolder<QZR::QZRenderObject3D> m_object;
    EngineHolder<QZR::QZLayer3D> m_layer{nullptr, false};
    int m_id = -1;
    boost::shared_ptr<VXGeometry> m_geometry;

    friend class EngineRows<VXFeature3D, QZR::QZRenderObject3D>;
    QZR::QZRenderObject3D* GetEngine() const { return m_object.Get(); }
};
