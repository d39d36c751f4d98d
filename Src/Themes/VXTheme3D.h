#pragma once

#include "Base/EngineHolder.h"

#include <KoScene/QZTheme3D.h>
#include <boost/enable_shared_from_this.hpp>
#include <firebreath/JSAPIAuto.h>
#include <string>
#include <vector>

/// Base of the page's thematic maps: it owns one engine thematic map, of which a layer made with
/// the map gets a copy, and gives the page its type, its external ("memory") data and its XML.
class VXTheme3D : public FB::JSAPIAuto, public boost::enable_shared_from_this<VXTheme3D>
{
public:
    /// Over the engine map, which the object owns from then on.
    explicit VXTheme3D(QZR::QZTheme3D* theme);
    ~VXTheme3D() override;

    /// The engine map, only to read; null when there is none.
    QZR::QZTheme3D* GetQZTheme3D() const;

    /// The engine's type code: 1 unique value, 2 range, 3 label, 4 graph; 0 without a map.
    int GetType() const;
    /// Replaces the external data by the keys paired with the values at their positions; values
    /// beyond the keys are dropped, and fewer values than keys change nothing (logged).
    void SetMemoryData(const std::vector<std::string>& keys,
                       const std::vector<std::string>& values);
    /// The keys of the external data in ascending order.
    std::vector<std::string> GetMemoryDataKeys() const;
    /// The values of the external data, in the order of their keys.
    std::vector<std::string> GetMemoryDataValues() const;
    /// "GetMemoryDataCount": the number of memory values the map holds.
    int GetMemoryDataCount() const;
    /// Replaces the whole map by the one the XML of that format version describes; false, with
    /// nothing changed, for an unknown version, another kind or a malformed document, logged
    /// with the reason (the version the XML does not have, or the text that is no map).
    bool FromXML(const std::string& xml, int version);
    /// The map as XML of that format version (1); "" for another version.
    std::string ToXML(int version) const;

protected:
    /// Lets a kind follow its engine map after FromXML has replaced it.
    virtual void EngineMapReplaced() {}

private:
    EngineHolder<QZR::QZTheme3D> m_theme;
};
