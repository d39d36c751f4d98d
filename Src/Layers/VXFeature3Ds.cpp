/*
 * Mirrors an engine KML folder as a tree of page objects, one child per feature or sub-folder in
 * the folder's order. The object owns a fresh folder made by the factory when built. Pointing it
 * at another folder with SetQZContainer rebuilds the children through RefreshItems, which recurses
 * because each sub-folder child fills itself the same way. Ownership of the folder and of the base
 * feature changes together through SetAutoRelease.
 */
#include "Layers/VXFeature3Ds.h"

#include <KoScene/QZKmlContainer3D.h>
#include <KoScene/QZKmlFactory.h>
#include <KoScene/QZKmlFeature3D.h>
#include <boost/make_shared.hpp>

namespace
{
/// KML feature type that gets no object of its own.
constexpr int kHiddenFeatureType = 5;
} // namespace

VXFeature3Ds::VXFeature3Ds()
{
    if (QZR::QZKmlFactory* factory = QZR::QZKmlFactory::GetKmlFactory())
        m_container.Reset(factory->CreateKmlContainer());
}

VXFeature3Ds::~VXFeature3Ds()
{
    m_items.clear();
}

void VXFeature3Ds::SetQZContainer(QZR::QZKmlContainer3D* container)
{
    m_container.Reset(container);
    if (container)
        RefreshItems();
    else
        m_items.clear();
}

QZR::QZKmlContainer3D* VXFeature3Ds::GetQZContainer() const
{
    return m_container.Get();
}

void VXFeature3Ds::SetAutoRelease(bool owned)
{
    VXFeature3D::SetAutoRelease(owned);
    m_container.SetOwned(owned);
}

void VXFeature3Ds::RefreshItems()
{
    QZR::QZKmlContainer3D* container = m_container.Get();
    if (!container)
        return;
    // Children are rebuilt from scratch on each refresh, so objects handed out earlier stay alive
    // but no longer sit in the list.
    m_items.clear();
    for (int i = 0; i < container->GetSize(); ++i)
    {
        QZR::QZRenderObject* item = container->GetAt(i);
        if (auto* feature = dynamic_cast<QZR::QZKmlFeature3D*>(item))
        {
            // Features of this type are left out, so a child's position can differ from its index
            // in the engine folder.
            if (feature->GetFeatureType() == kHiddenFeatureType)
                continue;
            auto child = boost::make_shared<VXFeature3D>();
            // The order matters: the feature the child's constructor made is dropped while still
            // owned, ownership is then turned off, and only after that does the child show the
            // folder's feature, which it must never delete.
            child->SetQZFeature(nullptr);
            child->SetAutoRelease(false);
            child->SetQZFeature(feature);
            m_items.push_back(child);
        }
        else if (auto* folder = dynamic_cast<QZR::QZKmlContainer3D*>(item))
        {
            auto child = boost::make_shared<VXFeature3Ds>();
            // The same order as for features, for both the child's own new folder and its base
            // feature, so the engine folder shown is never deleted by the child.
            child->SetQZContainer(nullptr);
            child->SetQZFeature(nullptr);
            child->SetAutoRelease(false);
            child->SetQZContainer(folder);
            m_items.push_back(child);
        }
    }
}
