#include <KoBase/QZCallJournal.h>
#include <KoRender/QZTerrainAccessor.h>
#include <KoRender/QZTerrainManager.h>
#include <KoScene/QZTerrainLayer3Ds.h>

namespace QZR
{
QZTerrainLayer3Ds::QZTerrainLayer3Ds(QZTerrainManager* manager) : m_manager(manager) {}

QZTerrainLayer3Ds::~QZTerrainLayer3Ds() = default;

int QZTerrainLayer3Ds::FindTerrainName(const PLTX::PltxUnicodeString& name) const
{
    if (!m_manager)
        return -1;
    SyncTerrainManager lock(m_manager);
    for (int i = 0; i < m_manager->GetAccessorCount(); ++i)
    {
        if (m_manager->GetAccessorAt(i)->GetName() == name)
            return i;
    }
    return -1;
}

void QZTerrainLayer3Ds::Release()
{
    QZCallJournal::Record("QZTerrainLayer3Ds::Release");
    if (m_manager)
        m_manager->Release();
}

} // namespace QZR
