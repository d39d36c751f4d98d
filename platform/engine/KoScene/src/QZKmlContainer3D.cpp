#include <KoScene/QZKmlContainer3D.h>

namespace QZR
{
QZKmlContainer3D::QZKmlContainer3D() = default;

QZKmlContainer3D::~QZKmlContainer3D()
{
    RemoveAll();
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

void QZKmlContainer3D::RemoveAll()
{
    std::vector<QZRenderObject*> items;
    items.swap(m_items);
    for (QZRenderObject* item : items)
        delete item;
}

} // namespace QZR
