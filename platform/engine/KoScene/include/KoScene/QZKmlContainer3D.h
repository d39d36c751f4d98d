#pragma once

#include <KoBase/PltxUnicodeString.h>
#include <KoRender/QZRenderObject.h>
#include <vector>

namespace QZR
{
/// A folder of a KML document: an ordered list of features and further folders, which it owns.
class QZKmlContainer3D : public QZRenderObject, public QZInstanceCounter<QZKmlContainer3D>
{
public:
    /// Render-object kind of a folder.
    static constexpr int kKind = 3;

    QZKmlContainer3D();
    ~QZKmlContainer3D() override;
    QZKmlContainer3D(const QZKmlContainer3D&) = delete;
    QZKmlContainer3D& operator=(const QZKmlContainer3D&) = delete;

    int GetKind() const { return kKind; }
    const PLTX::PltxUnicodeString& GetName() const { return m_name; }
    void SetName(const PLTX::PltxUnicodeString& name) { m_name = name; }

    /// Number of positions (an emptied position counts).
    int GetSize() const { return static_cast<int>(m_items.size()); }
    /// The item at the position; null for an emptied position or one out of range.
    QZRenderObject* GetAt(int index) const;
    /// Puts an item at the position without deleting the one there (null empties it); false
    /// out of range.
    bool SetAt(int index, QZRenderObject* item);
    /// Appends an item, which the folder owns from then on; null is refused.
    bool Add(QZRenderObject* item);
    /// Deletes every item and empties the folder.
    void RemoveAll();

private:
    PLTX::PltxUnicodeString m_name;
    std::vector<QZRenderObject*> m_items;
};

} // namespace QZR
