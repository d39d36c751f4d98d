#pragma once

#include "Base/EngineHolder.h"
#include "Base/EngineRows.h"

#include <KoRender/QZTerrainAccessor.h>
#include <boost/shared_ptr.hpp>
#include <firebreath/JSAPIAuto.h>
#include <string>

class VXRectangle2D;

/// The page's object of one terrain of the scene, over the engine's terrain accessor.
///
/// A wrapper is unbound (no accessor) when made; the terrain collection and the scene's opening
/// bind it to an accessor the engine scene keeps, with its ownership off. An owning wrapper
/// deletes its accessor when it dies. Once the accessor is gone (removed from the scene, or the
/// scene destroyed) the wrapper reaches nothing: getters give "", false, 0 or the kept bounds
/// object unchanged, setters do nothing.
class VXTerrainLayer : public FB::JSAPIAuto,
                       public EngineRows<VXTerrainLayer, QZR::QZTerrainAccessor>
{
public:
    VXTerrainLayer();
    ~VXTerrainLayer() override;

    /// Points the wrapper at an accessor (null to unbind); the previous one is deleted when
    /// owned. The ownership stays as it was.
    void SetQZTerrainAccessor(QZR::QZTerrainAccessor* accessor);
    /// The accessor; null when unbound or when it no longer exists.
    QZR::QZTerrainAccessor* GetQZTerrainAccessor() const { return m_accessor.Get(); }
    /// True while the wrapper deletes its accessor when it dies (true when made).
    bool GetOwnership() const { return m_accessor.IsOwned(); }
    void SetOwnership(bool owned) { m_accessor.SetOwned(owned); }
    /// "DataName": the name of the terrain's data, as the page or the scene document gave it.
    const std::string& GetDataName() const { return m_dataName; }
    void SetDataName(const std::string& name) { m_dataName = name; }

    // Script properties.
    /// "Name": the accessor's name.
    std::string GetName() const;
    /// "Caption": the terrain's caption.

    /// "Description": the terrain's description text.
    /// "IsVisible": whether the terrain shapes the globe.
    /// "Bounds": the accessor's extent copied into the one rectangle object kept, which is
    /// returned on every read.
    boost::shared_ptr<VXRectangle2D> GetBounds();

    // Script methods.
    /// Compacts the tile files (".gc") beside the terrain's cache configuration; the space
    /// freed in KiB, rounded up; 0 unbound or without tile files.
    int UpdateCacheFile();

    /// "GetDataStreamingProgress": share of the terrain's data streamed, 0 to 1; 1 once its
    /// loading ended without data (its configuration failed); 0 unbound.
    float GetDataStreamingProgress() const;

private:
    boost::shared_ptr<VXRectangle2D> m_bounds;
    EngineHolder<QZR::QZTerrainAccessor> m_accessor;
    std::string m_dataName;

    friend class EngineRows<VXTerrainLayer, QZR::QZTerrainAccessor>;
    QZR::QZTerrainAccessor* GetEngine() const { return m_accessor.Get(); }
};
