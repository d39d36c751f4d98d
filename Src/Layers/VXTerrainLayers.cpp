#include "Layers/VXTerrainLayers.h"

#include "Conversions.h"
#include "Layers/VXTerrainLayer.h"

#include <KoRender/QZTerrainAccessor.h>
#include <KoRender/QZTerrainManager.h>
#include <KoScene/QZScene3D.h>
#include <KoScene/QZTerrainLayer3Ds.h>

VXTerrainLayers::VXTerrainLayers() : FB::JSAPIAuto("<JSAPI-Auto Javascript Object>")
{
    using T = VXTerrainLayers;
    registerClassMembers<T>(
        [](auto& r)
        {
            r.Get("Count", &T::GetCount);
            r.Method("get_Item", &T::get_Item);
            r.Method("RemoveAll", &T::RemoveAll);
            r.Method("IndexOf", &T::IndexOf);
        });
}

VXTerrainLayers::~VXTerrainLayers()
{
    m_pQZScene3D = nullptr;
}

void VXTerrainLayers::SetQZScene3D(QZR::QZScene3D* scene)
{
    if (!scene)
        UnbindAll();
    m_pQZScene3D = scene;
}

void VXTerrainLayers::AddWrapper(const boost::shared_ptr<VXTerrainLayer>& wrapper)
{
    if (wrapper)
        m_listTerrains.AddTail(wrapper);
}

QZR::QZTerrainManager* VXTerrainLayers::TerrainManager() const
{
    return m_pQZScene3D ? m_pQZScene3D->GetTerrainManager() : nullptr;
}

int VXTerrainLayers::GetCount() const
{
    const QZR::QZTerrainManager* manager = TerrainManager();
    return manager ? manager->GetAccessorCount() : 0;
}

boost::shared_ptr<VXTerrainLayer> VXTerrainLayers::get_Item(const FB::variant& key) const
{
    QZR::QZTerrainManager* manager = TerrainManager();
    if (!manager)
        return nullptr;
    int index = -1;
    if (key.is_of_type<std::string>())
    {
        index = IndexOf(key.cast<std::string>());
    }
    else
    {
        try
        {
            index = key.convert_cast<int>();
        }
        catch (const FB::bad_variant_cast&)
        {
            return nullptr;
        }
    }
    const QZR::QZTerrainAccessor* accessor = manager->GetAccessorAt(index);
    if (!accessor)
        return nullptr;
    for (const auto& wrapper : m_listTerrains.List())
    {
        if (wrapper->GetQZTerrainAccessor() == accessor)
            return wrapper;
    }
    return nullptr;
}

void VXTerrainLayers::RemoveAll()
{
    if (m_pQZScene3D)
        m_pQZScene3D->GetTerrainLayer3Ds()->Release();
    UnbindAll();
}

int VXTerrainLayers::IndexOf(const std::string& name) const
{
    QZR::QZTerrainManager* manager = TerrainManager();
    if (!manager)
        return -1;
    const PLTX::PltxUnicodeString wanted = StdStringToUnicode(name);
    QZR::SyncTerrainManager lock(manager);
    for (int i = 0; i < manager->GetAccessorCount(); ++i)
    {
        if (manager->GetAccessorAt(i)->GetName().CompareNoCase(wanted) == 0)
            return i;
    }
    return -1;
}

void VXTerrainLayers::UnbindAll()
{
    for (const auto& wrapper : m_listTerrains.List())
        wrapper->SetQZTerrainAccessor(nullptr);
    m_listTerrains.RemoveAll();
}
