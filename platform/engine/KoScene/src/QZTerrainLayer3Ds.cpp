/*
 * Fronts a terrain manager held by pointer. It opens terrain accessors from a configuration path
 * or markup document (type 1), or points them at a streaming address (type 2), names them and
 * appends them to the manager. It also finds and reorders the manager's accessors by index. Every
 * method returns null, false or -1, or does nothing, when no manager was given. An accessor stays
 * owned here until the manager accepts it, and it is destroyed on any earlier failure.
 */
#include <KoBase/QZCallJournal.h>
#include <KoRender/QZTerrainAccessor.h>
#include <KoRender/QZTerrainManager.h>
#include <KoScene/QZTerrainLayer3Ds.h>
#include <memory>

namespace QZR
{
namespace
{
/// Terrain type of a terrain opened on a cache configuration.
constexpr int kConfigueTerrainType = 1;
/// Terrain type of a terrain streamed from an STK terrain service.
constexpr int kSTKTerrainType = 2;
} // namespace

QZTerrainLayer3Ds::QZTerrainLayer3Ds(QZTerrainManager* manager) : m_manager(manager) {}

QZTerrainLayer3Ds::~QZTerrainLayer3Ds() = default;

int QZTerrainLayer3Ds::FindTerrainName(const PLTX::PltxUnicodeString& name) const
{
    if (!m_manager)
        return -1;
    // The manager lock is held across the scan so the count and the entries cannot change under
    // it. The first accessor whose name matches gives the index.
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

// The third and fifth parameters are unused.
QZTerrainAccessor* QZTerrainLayer3Ds::AddTerrainLayer(const PLTX::PltxUnicodeString& path,
                                                      const PLTX::PltxUnicodeString& name,
                                                      const PLTX::PltxUnicodeString&,
                                                      const PLTX::PltxUnicodeString& key,
                                                      bool)
{
    QZCallJournal::Record("QZTerrainLayer3Ds::AddTerrainLayer(" + path.ToStd() + "," +
                          name.ToStd() + ")");
    if (!m_manager)
        return nullptr;
    auto accessor = std::make_unique<QZTerrainAccessor>(kConfigueTerrainType);
    if (!accessor->Open(path, key))
        return nullptr;
    return AppendOpened(std::move(accessor), name);
}

QZTerrainAccessor* QZTerrainLayer3Ds::AddTerrainLayerDocument(const PLTX::PltxUnicodeString& path,
                                                              QZMarkup& document,
                                                              const PLTX::PltxUnicodeString& name,
                                                              const PLTX::PltxUnicodeString& key)
{
    // Journaled under the same entry as AddTerrainLayer, so the journal does not tell the two
    // apart.
    QZCallJournal::Record("QZTerrainLayer3Ds::AddTerrainLayer(" + path.ToStd() + "," +
                          name.ToStd() + ")");
    if (!m_manager)
        return nullptr;
    auto accessor = std::make_unique<QZTerrainAccessor>(kConfigueTerrainType);
    if (!accessor->OpenDocument(path, document, key))
        return nullptr;
    return AppendOpened(std::move(accessor), name);
}

QZTerrainAccessor* QZTerrainLayer3Ds::AppendOpened(std::unique_ptr<QZTerrainAccessor> accessor,
                                                   const PLTX::PltxUnicodeString& name)
{
    accessor->SetName(name);
    accessor->SetCaption(name);
    // release() gives up the pointer only after the manager accepted it. If the manager refuses,
    // the unique_ptr destroys the accessor on return.
    if (!m_manager->AppendTerrainAccessor(accessor.get(), kConfigueTerrainType))
        return nullptr;
    return accessor.release();
}

QZTerrainAccessor* QZTerrainLayer3Ds::AddSTKTerrainLayer(const PLTX::PltxUnicodeString& address,
                                                         const PLTX::PltxUnicodeString& name)
{
    QZCallJournal::Record("QZTerrainLayer3Ds::AddSTKTerrainLayer(" + address.ToStd() + "," +
                          name.ToStd() + ")");
    // An empty address is refused before any accessor is made. This type is not opened here; it is
    // only given its data address.
    if (!m_manager || address.IsEmpty())
        return nullptr;
    auto accessor = std::make_unique<QZTerrainAccessor>(kSTKTerrainType);
    accessor->SetName(name);
    accessor->SetCaption(name);
    accessor->SetDataURL(address);
    if (!m_manager->AppendTerrainAccessor(accessor.get(), kSTKTerrainType))
        return nullptr;
    return accessor.release();
}

bool QZTerrainLayer3Ds::MoveUp(int index)
{
    // Only the lower bound is checked here, and MoveDown checks none. Indexes past the end are
    // left to MoveTerrainAccessor.
    return index > 0 && MoveTo(index, index - 1);
}

bool QZTerrainLayer3Ds::MoveDown(int index)
{
    return m_manager && MoveTo(index, index + 1);
}

bool QZTerrainLayer3Ds::MoveTop(int index)
{
    return MoveTo(index, 0);
}

bool QZTerrainLayer3Ds::MoveBottom(int index)
{
    if (!m_manager)
        return false;
    // Holding the lock keeps the count read and the move consistent: with 5 accessors the target
    // is index 4.
    SyncTerrainManager lock(m_manager);
    return MoveTo(index, m_manager->GetAccessorCount() - 1);
}

bool QZTerrainLayer3Ds::MoveTo(int index, int target)
{
    return m_manager && m_manager->MoveTerrainAccessor(index, target);
}

} // namespace QZR
