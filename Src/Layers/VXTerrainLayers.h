#pragma once

#include <KoBase/PltxList.h>
#include <boost/shared_ptr.hpp>
#include <firebreath/JSAPIAuto.h>
#include <string>

namespace QZR
{
class QZScene3D;
class QZTerrainManager;
} // namespace QZR

class VXTerrainLayer;

/// The page's collection of the terrain layers of one scene, over the engine scene's terrain
/// manager. The scene object gives it the engine scene when it attaches and takes it back when
/// it detaches; while detached "Count" gives 0, look-ups null or -1 and the rest nothing.
///
/// It keeps one wrapper per terrain it hands out (the wrapper list), so the page gets the same
/// object for the same terrain every time; listed wrappers never own their accessors, the
/// terrain manager does. Positions count the manager's accessors in its order; names are
/// compared without regard to case. Used on the browser's thread only.
class VXTerrainLayers : public FB::JSAPIAuto
{
public:
    VXTerrainLayers();
    ~VXTerrainLayers() override;

    /// The engine scene whose terrain the collection fronts; null while detached.
    QZR::QZScene3D* GetQZScene3D() const { return m_pQZScene3D; }
    /// Sets the engine scene (null to detach, which unbinds every listed wrapper); the
    /// collection does not own it.
    void SetQZScene3D(QZR::QZScene3D* scene);

    /// Lists a wrapper at the tail (the scene's terrain placeholders); it must not own its
    /// accessor.
    void AddWrapper(const boost::shared_ptr<VXTerrainLayer>& wrapper);

    // Script properties and methods.
    /// "Count": the number of terrains of the scene.
    int GetCount() const;
    /// The listed wrapper of the terrain at a position (a number) or with a name (a text); null
    /// outside the range, for a name no terrain has, or a terrain no wrapper holds.
    boost::shared_ptr<VXTerrainLayer> get_Item(const FB::variant& key) const;
    /// Removes every terrain of the scene; every listed wrapper is unbound and the list emptied.
    void RemoveAll();
    /// Position of the first terrain with the name; -1 when there is none.
    int IndexOf(const std::string& name) const;

private:
    QZR::QZTerrainManager* TerrainManager() const;
    /// Unbinds every listed wrapper and empties the list.
    void UnbindAll();

    QZR::QZScene3D* m_pQZScene3D = nullptr;
    PLTX::PltxList<boost::shared_ptr<VXTerrainLayer>> m_listTerrains;
};
