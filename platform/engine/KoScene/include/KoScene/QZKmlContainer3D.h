#pragma once

#include <KoScene/QZRenderObject3D.h>
#include <memory>
#include <utility>
#include <vector>

namespace QZR
{
/// A folder of a KML document: an ordered list of features and further folders, which it owns,
/// with a name, description and camera of its own.
class QZKmlContainer3D : public QZRenderObject3D, public QZInstanceCounter<QZKmlContainer3D>
{
public:
    /// Render-object kind of a folder.
    static constexpr int kKind = 3;

    QZKmlContainer3D();
    ~QZKmlContainer3D() override;
    QZKmlContainer3D(const QZKmlContainer3D&) = delete;
    QZKmlContainer3D& operator=(const QZKmlContainer3D&) = delete;

    int GetKind() const override { return kKind; }
    PLTX::PltxUnicodeString GetDescription() const override { return m_description; }
    void SetDescription(PLTX::PltxUnicodeString text) override { m_description = std::move(text); }
    const QZCameraState* GetCamera() const override { return m_camera.get(); }
    void SetCamera(const QZCameraState* camera) override;

    /// Number of positions (an emptied position counts).
    int GetSize() const { return static_cast<int>(m_items.size()); }
    /// The item at the position; null for an emptied position or one out of range.
    QZRenderObject* GetAt(int index) const;
    /// Puts an item at the position without deleting the one there (null empties it); false
    /// out of range.
    bool SetAt(int index, QZRenderObject* item);
    /// Appends an item, which the folder owns from then on; null is refused.
    bool Add(QZRenderObject* item);
    /// Puts an item, owned from then on, before the position (0 to the size); false for null
    /// or a position outside.
    bool InsertAt(int index, QZRenderObject* item);
    /// Deletes the item at the position and closes the gap; false out of range.
    bool RemoveAt(int index);
    /// Swaps the items at the two positions; false when either is out of range.
    bool Exchange(int first, int second);
    /// Deletes every item and empties the folder.
    void RemoveAll();

private:
    PLTX::PltxUnicodeString m_description;
    std::unique_ptr<QZCameraState> m_camera;
    std::vector<QZRenderObject*> m_items;
};

} // namespace QZR
