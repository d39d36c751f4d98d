#pragma once

#include "Themes/BoundThemeItem.h"

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>
#include <string>

namespace QZR
{
class QZTheme3DUnique;
}

/// One item of a unique-value map. A free-standing item (made by the factory) keeps its own
/// values; a bound item (made by its map) reads and writes the map's engine item at its position
/// in the map's list, and gives "", false or null once the map or its place in it is gone.
class VXTheme3DUniqueItem : public BoundThemeItem<VXTheme3DUniqueItem, QZR::QZTheme3DUnique>
{
public:
    /// A free-standing item: empty value and caption, visible, modelling style off, no style.
    VXTheme3DUniqueItem();
    /// An item bound to the map, which it holds weakly.
    explicit VXTheme3DUniqueItem(const boost::weak_ptr<Owner>& owner);
    ~VXTheme3DUniqueItem() override;

    /// "Unique": the value the item stands for.
    std::string GetUnique();
    /// Refused (logged) on a bound item when another item of the map has the value.
    void SetUnique(const std::string& value);

private:
    friend class BoundThemeItem<VXTheme3DUniqueItem, QZR::QZTheme3DUnique>;

    /// The engine item of list position i is i.
    static constexpr int kRecordOffset = 0;

    std::string m_unique;
};
