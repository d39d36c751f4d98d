#pragma once

#include <KoBase/PltxUnicodeString.h>
#include <KoBase/QZObject.h>
#include <memory>

namespace QZR
{
class QZMarkup;
class QZTerrainAccessor;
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

    /// Opens a terrain on the cache configuration at `path` with the access key and appends it
    /// (terrain type 1) under `name`; the accessor, which the manager owns, or null when the
    /// configuration does not open or there is no manager. `text` and `flag` are passed through.
    /// Recorded in the call journal (without the key).
    QZTerrainAccessor* AddTerrainLayer(const PLTX::PltxUnicodeString& path,
                                       const PLTX::PltxUnicodeString& name,
                                       const PLTX::PltxUnicodeString& text,
                                       const PLTX::PltxUnicodeString& key,
                                       bool flag);
    /// Adds a terrain as `AddTerrainLayer` does, opened on the configuration at `path` already
    /// read into `document` (see QZTerrainAccessor::OpenDocument). Recorded in the call journal
    /// as `AddTerrainLayer` is.
    QZTerrainAccessor* AddTerrainLayerDocument(const PLTX::PltxUnicodeString& path,
                                               QZMarkup& document,
                                               const PLTX::PltxUnicodeString& name,
                                               const PLTX::PltxUnicodeString& key);
    /// Appends a terrain streamed from an STK terrain service (terrain type 2) at the address,
    /// named `name`; null for an empty address or without a manager. Recorded in the call
    /// journal.
    QZTerrainAccessor* AddSTKTerrainLayer(const PLTX::PltxUnicodeString& address,
                                          const PLTX::PltxUnicodeString& name);

    /// Moves the terrain at the index one towards the head, one towards the tail, to the head,
    /// to the tail, or (MoveTo) to the target position; false for a position outside the list
    /// or a move past either end.
    bool MoveUp(int index);
    bool MoveDown(int index);
    bool MoveTop(int index);
    bool MoveBottom(int index);
    bool MoveTo(int index, int target);

private:
    /// Names the opened accessor and hands it to the manager; null when the manager refuses it.
    QZTerrainAccessor* AppendOpened(std::unique_ptr<QZTerrainAccessor> accessor,
                                    const PLTX::PltxUnicodeString& name);

    QZTerrainManager* m_manager;
};

} // namespace QZR
