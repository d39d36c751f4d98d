#pragma once

#include <KoBase/PltxUnicodeString.h>
#include <vector>

namespace QZR
{
class QZGlobalGrid;
class QZRenderObject;

/// A scene's list of render objects that it draws and computes every frame, such as its
/// analyses, found by their names. The list holds what is added to it and deletes what it still
/// holds when it dies; `RemoveAt` gives an object back without deleting it. Terrain analyses in the
/// list work on the list's terrain.
class QZRenderObjectList
{
public:
    /// An empty list over the terrain (not owned; null for flat ground).
    explicit QZRenderObjectList(const QZGlobalGrid* terrain = nullptr);
    ~QZRenderObjectList();
    QZRenderObjectList(const QZRenderObjectList&) = delete;
    QZRenderObjectList& operator=(const QZRenderObjectList&) = delete;

    int GetCount() const { return static_cast<int>(m_objects.size()); }
    /// The object of that name; null when none.
    QZRenderObject* GetAt(const PLTX::PltxUnicodeString& name) const;
    /// The object at the index; null outside 0 to GetCount() - 1.
    QZRenderObject* GetAt(int index) const;
    /// The index of the object of that name; -1 when none.
    int IndexOf(const PLTX::PltxUnicodeString& name) const;
    /// Adds the object, which the list holds from then on; false (nothing kept) for null or an
    /// object the list holds already.
    bool Add(QZRenderObject* object);
    /// Takes the object at the index out of the list without deleting it; false outside the
    /// list.
    bool RemoveAt(int index);

private:
    const QZGlobalGrid* m_terrain;
    std::vector<QZRenderObject*> m_objects;
};

} // namespace QZR
