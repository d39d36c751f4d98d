#pragma once

#include <KoBase/PltxUnicodeString.h>
#include <KoBase/QZObject.h>

namespace QZR
{
class QZTerrainManager;

/// The terrain layers of a scene: the scene's terrain manager seen by name. The scene makes the
/// collection and deletes it with itself; the terrains themselves belong to the manager.
class QZTerrainLayer3Ds : public QZObject, public QZInstanceCounter<QZTerrainLayer3Ds>
{
public:
    /// A collection over the manager (not owned; null for a collection without terrain).
    explicit QZTerrainLayer3Ds(QZTerrainManager* manager = nullptr);
    ~QZTerrainLayer3Ds() override;

    /// The scene's terrain manager; null when there is none.
    QZTerrainManager* GetTerrainManager() const { return m_manager; }
    /// Index of the first terrain of that name (exact comparison); -1 when there is none.
    int FindTerrainName(const PLTX::PltxUnicodeString& name) const;
    /// Deletes every terrain. Recorded in the call journal.
    void Release();

private:
    QZTerrainManager* m_manager;
};

} // namespace QZR
