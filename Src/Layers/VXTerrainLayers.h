#pragma once

#include "Base/EngineRows.h"
#include "Base/SceneLink.h"

#include <KoBase/PltxList.h>
#include <boost/shared_ptr.hpp>
#include <firebreath/JSAPIAuto.h>
#include <string>

namespace QZR
{
class QZScene3D;
class QZTerrainAccessor;
class QZTerrainLayer3Ds;
class QZTerrainManager;
} // namespace QZR

class VXHypsometricSetting;
class VXTerrainLayer;

/// The page's collection of the terrain layers of one scene, over the engine scene's terrain
/// manager. The scene object gives it the engine scene when it attaches and takes it back when
/// it detaches; while detached "Count" gives 0, look-ups null or -1 and the rest nothing.
///
/// It keeps one wrapper per terrain it hands out (the wrapper list), so the page gets the same
/// object for the same terrain every time; listed wrappers never own their accessors, the
/// terrain manager does. Positions count the manager's accessors in its order; names are
/// compared without regard to case. Used on the browser's thread only.
class VXTerrainLayers : public FB::JSAPIAuto,
                        public EngineRows<VXTerrainLayers, QZR::QZTerrainManager>
{
public:
    VXTerrainLayers();
    ~VXTerrainLayers() override;

    /// The engine scene whose terrain the collection fronts; null while detached.
    QZR::QZScene3D* GetQZScene3D() const { return m_scene.GetQZScene3D(); }
    /// Links the collection to the scene object whose engine scene it fronts; an empty link
    /// detaches it, which unbinds every listed wrapper.
    void SetScene(const SceneLink& scene);

    /// Lists a wrapper at the tail (the scene's terrain placeholders); it must not own its
    /// accessor.
    void AddWrapper(const boost::shared_ptr<VXTerrainLayer>& wrapper);

    // Script properties and methods.
    /// "HypsometricSetting": a new object over the setting of the scene's global TIN terrain
    /// (a view that never deletes it); without that terrain an object with a fresh setting of
    /// its own; null while detached.
    boost::shared_ptr<VXHypsometricSetting> GetHypsometricSetting() const;
    /// Gives the global TIN terrain a copy of the setting the object holds; a null object, one
    /// without a setting, or a scene without that terrain changes nothing.
    void SetHypsometricSetting(const boost::shared_ptr<VXHypsometricSetting>& setting);
    /// The listed wrapper of the terrain at a position (a number) or with a name (a text); null
    /// outside the range, for a name no terrain has, or a terrain no wrapper holds.
    boost::shared_ptr<VXTerrainLayer> get_Item(const FB::variant& key) const;
    /// Removes every terrain of the scene; every listed wrapper is unbound and the list emptied.
    void RemoveAll();
    /// Position of the first terrain with the name; -1 when there is none.
    int IndexOf(const std::string& name) const;
    /// Adds a terrain from the data server at `server`: fetches its cache configuration (online),
    /// rewrites it for single-file tiles (a tiled one moves to ".gci") and opens it with the
    /// server's access key. A terrain of that name already given out for the same data name
    /// (exactly as given) comes back without a request; offline the stored configuration and
    /// key open. Null on any failure (a failed download is logged and keeps the stored file).
    boost::shared_ptr<VXTerrainLayer>
    Add(const std::string& server, const std::string& layerName, const std::string& dataName);
    /// Removes the terrain at a position (a number) or with a name (a text, any case); its
    /// wrapper is unbound. False when there is none.
    bool RemoveAt(const FB::variant& key);
    /// Puts the terrain of an unlisted wrapper into the scene before the position (at the head
    /// for 0, at the end for a position at or beyond "Count") and lists the wrapper; false for a
    /// negative position, a wrapper without terrain or a name the scene has already.
    bool Insert(const boost::shared_ptr<VXTerrainLayer>& terrain, int index);
    /// "MoveTo", "MoveToTop", "MoveToBottom", "MoveDown", "MoveUp": moves the terrain at the index
    /// to the target, to the top, to the bottom, one down or one up; false for a position outside
    /// the list or a move past an end.
    bool MoveTo(int index, int target);
    bool MoveToTop(int index);
    bool MoveToBottom(int index);
    bool MoveDown(int index);
    bool MoveUp(int index);
    /// As "Add", with the configuration's provider set but its storage left as served; every
    /// failure gives an unbound wrapper.
    boost::shared_ptr<VXTerrainLayer> CreateTerrainLayer(const std::string& server,
                                                         const std::string& layerName,
                                                         const std::string& dataName);
    /// Adds a terrain streamed from an STK terrain service; the wrapper, unbound when the
    /// engine added nothing.
    boost::shared_ptr<VXTerrainLayer> AddSTK(const std::string& server, const std::string& name);

    /// "Count": the number of terrains of the scene.

private:
    QZR::QZTerrainManager* TerrainManager() const;
    /// The steps "Add" and "CreateTerrainLayer" share; binds and lists `wrapper` on success.
    bool AddFromServer(const std::string& server,
                       const std::string& layerName,
                       const std::string& dataName,
                       bool forSingleFile,
                       const boost::shared_ptr<VXTerrainLayer>& wrapper);
    /// Unbinds and unlists the wrapper of the accessor, if any.
    void DropWrapperOf(const QZR::QZTerrainAccessor* accessor);
    /// Resets the drawn terrain after a move.
    void ResetTerrain();
    /// Unbinds every listed wrapper and empties the list.
    void UnbindAll();
    /// The engine scene's terrain layer list; null while detached.
    QZR::QZTerrainLayer3Ds* TerrainList() const;

    SceneLink m_scene;
    PLTX::PltxList<boost::shared_ptr<VXTerrainLayer>> m_listTerrains;

    friend class EngineRows<VXTerrainLayers, QZR::QZTerrainManager>;
    QZR::QZTerrainManager* GetEngine() const { return TerrainManager(); }
};
