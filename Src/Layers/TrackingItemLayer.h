#pragma once

#include "Conversions.h"
#include "Layers/TrackingItemList.h"

#include <boost/shared_ptr.hpp>
#include <firebreath/variant.h>
#include <string>

class VXGeometry;

/// The item script names the tracking and screen layers share, over the engine layer of class
/// `Engine` (a QZR::QZTrackingLayer3D) that `Wrapper` gives through `EngineLayer()`, null once
/// the scene is detached; every call then gives its failure value (null, false, -1 or "") and
/// touches no engine object. The listed objects are kept in `m_items` (TrackingItemList).
template <class Wrapper, class Engine> class TrackingItemLayer
{
public:
    /// Shows or hides the layer.
    void SetVisible(bool visible)
    {
        if (Engine* layer = Layer())
            layer->SetVisible(visible);
    }
    /// The listed object an item reference (tag or position) names; null when none.
    boost::shared_ptr<VXGeometry> GetItem(const FB::variant& reference) const
    {
        const Engine* layer = Layer();
        return layer ? m_items.Get(TrackingItemList::Position(layer, reference)) : nullptr;
    }
    /// Writes the item's own object back after the page changed it; anything else changes
    /// nothing and is logged.
    void SetItem(const FB::variant& reference, const boost::shared_ptr<VXGeometry>& object)
    {
        Engine* layer = Layer();
        m_items.Set(layer, TrackingItemList::Position(layer, reference), object);
    }
    /// Removes every item; their objects own their geometries again.
    void RemoveAll() { m_items.RemoveAll(Layer()); }
    /// Removes the item the reference names; false when nothing was removed.
    bool RemoveAt(const FB::variant& reference)
    {
        Engine* layer = Layer();
        return m_items.RemoveAt(layer, TrackingItemList::Position(layer, reference));
    }
    /// The item's tag; "" outside the items.
    std::string GetTag(int position) const
    {
        const Engine* layer = Layer();
        const auto* item = layer ? layer->GetAt(position) : nullptr;
        return item ? UnicodeToStdString(item->GetName()) : std::string();
    }
    /// Re-tags the item; an empty tag or a position outside the items changes nothing.
    void SetTag(int position, const std::string& tag)
    {
        Engine* layer = Layer();
        if (layer && !tag.empty() && layer->GetAt(position))
            layer->SetTagAt(position, StdStringToUnicode(tag));
    }
    /// The engine's position of the first item with the tag (-1 when none, or detached).
    int IndexOf(const std::string& tag) const
    {
        const Engine* layer = Layer();
        return layer ? layer->Find(StdStringToUnicode(tag), 0) : -1;
    }
    /// The engine item at the position lets its geometry go back to the listed object.
    void ReleaseItem(int position) { m_items.ReleaseItem(Layer(), position); }

protected:
    Engine* Layer() const { return static_cast<const Wrapper&>(*this).EngineLayer(); }

    TrackingItemList m_items;
};
