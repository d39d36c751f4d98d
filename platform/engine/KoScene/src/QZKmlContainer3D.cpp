/*
 * Holds an ordered list of render objects that it owns: RemoveAt, RemoveAll and the destructor
 * delete what they drop. Add and InsertAt refuse null. Every index is an int checked against
 * GetSize, so an out-of-range call returns false or null and leaves the vector untouched.
 */
#include <KoScene/QZKmlContainer3D.h>
#include <utility>

namespace QZR
{
QZKmlContainer3D::QZKmlContainer3D() = default;

QZKmlContainer3D::~QZKmlContainer3D()
{
    RemoveAll();
}

void QZKmlContainer3D::SetCamera(const QZCameraState* camera)
{
    if (camera)
        m_camera = std::make_unique<QZCameraState>(*camera);
    else
        m_camera.reset();
}

QZRenderObject* QZKmlContainer3D::GetAt(int index) const
{
    if (index < 0 || index >= GetSize())
        return nullptr;
    return m_items[static_cast<size_t>(index)];
}

bool QZKmlContainer3D::SetAt(int index, QZRenderObject* item)
{
    if (index < 0 || index >= GetSize())
        return false;
    m_items[static_cast<size_t>(index)] = item;
    return true;
}

bool QZKmlContainer3D::Add(QZRenderObject* item)
{
    if (!item)
        return false;
    m_items.push_back(item);
    return true;
}

bool QZKmlContainer3D::InsertAt(int index, QZRenderObject* item)
{
    if (!item || index < 0 || index > GetSize())
        return false;
    // An index equal to GetSize appends, so inserting at 0 into an empty container works.
    m_items.insert(m_items.begin() + index, item);
    return true;
}

bool QZKmlContainer3D::RemoveAt(int index)
{
    if (index < 0 || index >= GetSize())
        return false;
    QZRenderObject* item = m_items[static_cast<size_t>(index)];
    // The pointer leaves the vector before it is deleted, so the list never holds a freed object.
    m_items.erase(m_items.begin() + index);
    delete item;
    return true;
}

bool QZKmlContainer3D::Exchange(int first, int second)
{
    if (first < 0 || second < 0 || first >= GetSize() || second >= GetSize())
        return false;
    std::swap(m_items[static_cast<size_t>(first)], m_items[static_cast<size_t>(second)]);
    return true;
}

void QZKmlContainer3D::RemoveAll()
{
    std::vector<QZRenderObject*> items;
    // Swapping empties m_items before any delete runs, so the container already reads as empty
    // while its objects are destroyed.
    items.swap(m_items);
    for (QZRenderObject* item : items)
        delete item;
}

} // namespace QZR
