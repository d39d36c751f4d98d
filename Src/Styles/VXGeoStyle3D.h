#pragma once

#include "Base/EngineHolder.h"
#include "Base/EngineRows.h"
#include "Conversions.h"

#include <KoBase/PltxArray.h>
#include <KoBase/PltxUnicodeString.h>
#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <firebreath/JSAPIAuto.h>
#include <string>
#include <vector>

namespace QZR
{
class QZStyle;
}
class VXPoint2D;

/// A 3D style of the page over one engine QZStyle, which a new object makes and owns.
///
/// Colours are packed 32-bit integers (read back signed); sizes, heights, scales and tilings are
/// held by the engine as 32-bit floats. The file properties take addresses, give the engine the
/// local files of the download cache, and read back what the page gave. An object without an
/// engine style reads 0, false, "" or null and changes nothing.
class VXGeoStyle3D : public FB::JSAPIAuto, public EngineRows<VXGeoStyle3D, QZR::QZStyle>
{
public:
    VXGeoStyle3D();
    ~VXGeoStyle3D() override;

    /// "AltitudeMode": how heights are measured: 0 on the ground, 1 above the ground, 2 absolute.
    /// "BottomAltitude": the altitude of an extruded shape's bottom, in metres.
    /// "ExtendHeight": the height a shape is extruded by, in metres.
    /// "FillForeColor": the fill colour, a packed colour (read back signed).
    /// Takes the low 32 bits of the integer, so signed and unsigned spellings give one colour.
    /// "Fill3DMode": how an extruded shape is drawn: 0 outline, 1 faces, 2 both.
    /// "LineColor": the line colour, a packed colour (read back signed).
    /// "LineWidth": the line width, passed to the engine unchanged.
    /// "MarkerColor": the marker colour, a packed colour (read back signed).
    void SetLineWidth(double width);
    /// The text last given, else the engine's icon path (so a clone, which starts with no text,
    /// reads the cached file, or "" once an address that could not be fetched cleared it).
    std::string GetMarkerFile();
    /// Gives the engine the cached file of the address; an address that cannot be fetched (the
    /// log tells why) and "" clear the engine's icon, while the text given is still read back.
    void SetMarkerFile(const std::string& file);
    /// "MarkerScale": the factor the marker is scaled by.
    /// "MarkerSize": the marker size, kept by the engine as a 32-bit float.

    /// The text last given, else the engine's top texture.
    std::string GetTopTextureFile();
    /// As "MarkerFile", for the top texture.
    void SetTopTextureFile(const std::string& file);
    /// The texts last given, else the engine's side textures.
    std::vector<std::string> GetSideTextureFiles();
    /// Gives the engine the cached files that resolve, each followed by ";"; an empty list
    /// leaves the engine's side textures.
    void SetSideTextureFiles(const std::vector<std::string>& files);
    /// "TilingU": how often the texture repeats across a face.
    /// "TilingV": how often the texture repeats up a face.

    /// "IconAnchorPoint": a new point holding the icon's anchor, 0 to 1 across and up the icon;
    /// anything but a point object written changes nothing.
    boost::shared_ptr<VXPoint2D> GetIconAnchorPoint() const;
    /// Anything but a point object changes nothing.
    void SetIconAnchorPoint(const FB::variant& point);
    /// "IsMarkerSizeFixed": whether the marker keeps its size on screen whatever the distance.
    /// "MarkerSymbolID": the marker symbol's id in the engine's symbol library.
    /// "LineSymbolID": the line symbol's id in the engine's symbol library.
    /// "FillSymbolID": the fill symbol's id in the engine's symbol library.

    /// A new owning style with a copy of the engine style; null without one.
    boost::shared_ptr<VXGeoStyle3D> Clone() const;
    /// Lowers or raises the ownership flag; raising it over a style the object did not receive
    /// as owned (a view) is refused and logged.
    void SetAutoRelease(bool owned);
    /// "GetAutoRelease": whether the object deletes its engine style when it dies.
    bool GetAutoRelease() const;
    /// The engine style's handle; 0 for none.
    int32_t GetQZGeoObject() const;
    /// Replaces the engine style by the one behind the handle (the current one is deleted when
    /// owned); the object owns it only while the flag is up and the style is free-standing and
    /// owned by no other object, else it is a view. 0 leaves the object without one; an
    /// unknown, stale or wrong-kind handle changes nothing.
    void SetQZGeoObject(int32_t handle);
    /// "RemoveSideTextureFiles": empties the pending side textures ("AddSideTextureFile").
    void RemoveSideTextureFiles();
    /// Appends the cached file of the address to the pending side textures ("" when it cannot
    /// be fetched).
    void AddSideTextureFile(const std::string& file);
    /// Gives the engine the pending side textures, each followed by ";".
    void CommitSideTextureFiles();

    /// Makes the object a view of `style` (null: of none), which something else keeps; the
    /// current one is deleted when owned, and the object can never own `style`.
    void SetQZStyle(QZR::QZStyle* style);
    /// The engine style; null when there is none or it no longer exists.
    QZR::QZStyle* GetQZStyle() const;
    /// Keeps `holder`, the wrapper whose engine object holds this object's engine style, alive
    /// as long as this object.
    void SetHolder(const boost::shared_ptr<const FB::JSAPI>& holder) { m_holder = holder; }

private:
    // Declared first, so the holder goes last.
    boost::shared_ptr<const FB::JSAPI> m_holder;
    std::string m_markerFile;
    std::string m_topTextureFile;
    std::vector<std::string> m_sideTextureFiles;
    PLTX::PltxArray<PLTX::PltxUnicodeString> m_pendingSideTextures;
    EngineHolder<QZR::QZStyle> m_style;

    friend class EngineRows<VXGeoStyle3D, QZR::QZStyle>;
    QZR::QZStyle* GetEngine() const { return GetQZStyle(); }
};
