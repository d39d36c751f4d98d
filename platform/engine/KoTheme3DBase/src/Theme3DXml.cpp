/*
 * Implements the XML layer the thematic maps share: writers turn numbers, styles and item records
 * into attributes on QZMarkup elements, and readers parse them back. Writing starts with Begin,
 * which opens the root and leaves the position inside it. Reading starts with Open, which checks
 * version and kind and enters the root, and Find then locates each child from the start of that
 * level. Attribute readers keep the caller's value when an attribute is empty or missing and fail
 * only on text that does not parse or is out of range.
 */
#include "Theme3DXml.h"

#include <KoBase/PltxNumberText.h>
#include <KoScene/QZTheme3D.h>
#include <KoTheme3DBase/QZTheme3DItem.h>
#include <KoToolkit/QZStyle.h>
#include <KoToolkit/QZTextStyle.h>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

namespace QZR
{
namespace Theme3DXml
{
namespace
{
using PLTX::PltxUnicodeString;

// Fills text with the attribute and reports whether it is non-empty; every numeric and boolean
// reader calls this first.
bool Present(const QZMarkup& xml, const char* name, std::string& text)
{
    // An attribute written empty reads as absent, which keeps the value.
    text = xml.GetAttrib(PltxUnicodeString(name)).ToStd();
    return !text.empty();
}

// Bounds are inclusive, and on failure value is left as it was. With low 0 and high 4294967295,
// both "4294967296" and "-1" fail.
bool ParseLong(const std::string& text, long long low, long long high, long long& value)
{
    const std::optional<long long> parsed = PLTX::ReadWholeInteger(text);
    if (!parsed || *parsed < low || *parsed > high)
        return false;
    value = *parsed;
    return true;
}

// Seeded from value, so an absent attribute leaves it unchanged. A finite double beyond the float
// range, such as 1e39, fails instead of turning into infinity in the cast.
bool ReadFloat(const QZMarkup& xml, const char* name, float& value)
{
    double wide = value;
    if (!ReadDouble(xml, name, wide) || std::fabs(wide) > std::numeric_limits<float>::max())
        return false;
    value = static_cast<float>(wide);
    return true;
}

// Parsing goes through long long, so a negative text is caught by the 0 to 4294967295 range
// instead of wrapping.
bool ReadUInt(const QZMarkup& xml, const char* name, uint32_t& value)
{
    std::string text;
    if (!Present(xml, name, text))
        return true;
    long long parsed = 0;
    if (!ParseLong(text, 0, std::numeric_limits<uint32_t>::max(), parsed))
        return false;
    value = static_cast<uint32_t>(parsed);
    return true;
}

// Starting from the current packed value means an absent attribute keeps the color.
bool ReadColor(const QZMarkup& xml, const char* name, QZColorValue3D& color)
{
    uint32_t packed = color.GetValue();
    if (!ReadUInt(xml, name, packed))
        return false;
    color.SetValue(packed);
    return true;
}

// This reader never fails. An empty attribute keeps the old text, so it cannot clear a non-empty
// value.
bool ReadText(const QZMarkup& xml, const char* name, PltxUnicodeString& value)
{
    const PltxUnicodeString text = xml.GetAttrib(PltxUnicodeString(name));
    if (!text.IsEmpty())
        value = text;
    return true;
}

// The value is widened to long long so numbers above the int range print unsigned, for example
// 4294967295 instead of a negative number.
PltxUnicodeString Text(uint32_t value)
{
    return PltxUnicodeString::From(static_cast<long long>(value));
}

void Attrib(QZMarkup& xml, const char* name, const PltxUnicodeString& value)
{
    xml.SetAttrib(PltxUnicodeString(name), value);
}
} // namespace

PltxUnicodeString Text(int value)
{
    return PltxUnicodeString::From(static_cast<long long>(value));
}

PltxUnicodeString Text(double value)
{
    char buffer[40];
    // Seventeen significant digits are enough to read an IEEE double back to the same value, and
    // 40 bytes hold the longest such text.
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    return PltxUnicodeString(buffer);
}

PltxUnicodeString Text(bool value)
{
    // ReadBool accepts these digits as well as "true" and "false".
    return PltxUnicodeString(value ? "1" : "0");
}

// Returns with the main position inside the root on "ExternalData", so the caller's next AddElem
// adds a sibling after it.
void Begin(QZMarkup& xml, const char* kind, const QZTheme3D& theme)
{
    xml.AddElem(PltxUnicodeString("Theme3D"));
    Attrib(xml, "kind", PltxUnicodeString(kind));
    Attrib(xml, "version", Text(kVersion));
    xml.IntoElem();
    xml.AddElem(PltxUnicodeString("Expression"), theme.GetExpression());
    xml.AddElem(PltxUnicodeString("ExternalData"));
    Attrib(xml, "type", Text(theme.GetDataType()));
    xml.IntoElem();
    const QZTheme3D::ExternalData& data = theme.GetExternalData();
    for (auto position = data.GetStartPosition(); !data.IsEOF(position); ++position)
    {
        // The key attribute is set after AddElem so that it lands on this entry.
        xml.AddElem(PltxUnicodeString("Entry"), position->second);
        Attrib(xml, "key", position->first);
    }
    xml.OutOfElem();
}

void AddStyle(QZMarkup& xml, const char* name, const QZStyle& style)
{
    xml.AddElem(PltxUnicodeString(name));
    // Enums are written as ints, and float members are widened to double so they go through the
    // 17-digit Text. Colors are written as their packed value in decimal for ReadColor.
    Attrib(xml, "altitudeMode", Text(static_cast<int>(style.GetAltitudeMode())));
    Attrib(xml, "bottomAltitude", Text(static_cast<double>(style.GetBottomAltitude())));
    Attrib(xml, "extendHeight", Text(static_cast<double>(style.GetExtendHeight())));
    Attrib(xml, "fillColor", Text(style.GetFillColor().GetValue()));
    Attrib(xml, "fill3DMode", Text(static_cast<int>(style.GetFill3DMode())));
    Attrib(xml, "fillStyle", Text(style.GetFillStyle()));
    Attrib(xml, "lineColor", Text(style.GetLineColor3D().GetValue()));
    Attrib(xml, "lineWidth", Text(style.GetLineWidth()));
    Attrib(xml, "lineStyle", Text(style.GetLineStyle()));
    Attrib(xml, "markerColor", Text(style.GetPointColor().GetValue()));
    Attrib(xml, "markerSize", Text(static_cast<double>(style.GetPointSize())));
    Attrib(xml, "markerSizeFixed", Text(style.GetFixedPixelSize()));
    Attrib(xml, "markerStyle", Text(style.GetMarkerStyle()));
    Attrib(xml, "icon", style.GetIconName());
    Attrib(xml, "iconScale", Text(static_cast<double>(style.GetIconScale())));
    Attrib(xml, "iconAnchorX", Text(style.GetIconAnchorPoint().x));
    Attrib(xml, "iconAnchorY", Text(style.GetIconAnchorPoint().y));
    Attrib(xml, "topTexture", style.GetTopTexture());
    Attrib(xml, "sideTexture", style.GetSideTexture());
    Attrib(xml, "tilingU", Text(static_cast<double>(style.GetTilingU())));
    Attrib(xml, "tilingV", Text(static_cast<double>(style.GetTilingV())));
}

// These attribute names must match the ones ReadTextStyle looks up; if one side is renamed, that
// field silently keeps its old value when read.
void AddTextStyle(QZMarkup& xml, const char* name, const QZTextStyle& style)
{
    xml.AddElem(PltxUnicodeString(name));
    Attrib(xml, "align", Text(static_cast<int>(style.GetAlign())));
    Attrib(xml, "backColor", Text(style.GetBackColor()));
    Attrib(xml, "backOpaque", Text(style.IsBackOpaque()));
    Attrib(xml, "bold", Text(style.IsBold()));
    Attrib(xml, "height", Text(style.GetHeight()));
    Attrib(xml, "faceName", style.GetFaceName());
    Attrib(xml, "scale", Text(style.GetText3DScale()));
    Attrib(xml, "width", Text(style.GetWidth()));
    Attrib(xml, "fixedSize", Text(style.IsFixedSize()));
    Attrib(xml, "sizeForFixed", Text(style.GetSizeForFixed()));
    Attrib(xml, "italic", Text(style.IsItalic()));
    Attrib(xml, "italicAngle", Text(style.GetItalicAngle()));
    Attrib(xml, "opaque", Text(style.GetText3DOpaque()));
    Attrib(xml, "halo", Text(style.IsHalo()));
    Attrib(xml, "angle", Text(style.GetAngle()));
    Attrib(xml, "shadow", Text(style.IsShadow()));
    Attrib(xml, "strikeOut", Text(style.IsStrikeOut()));
    Attrib(xml, "underline", Text(style.IsUnderline()));
    Attrib(xml, "weight", Text(style.GetWeight()));
    Attrib(xml, "foreColor", Text(style.GetForeColor()));
}

// Sets attributes on the element the caller just added, then enters it so "Style" becomes its
// child. It steps back out so the caller's next AddElem adds a sibling.
void AddItem(QZMarkup& xml, const QZTheme3DItem& item)
{
    Attrib(xml, "visible", Text(item.m_bVisible));
    Attrib(xml, "caption", item.m_strCaption);
    Attrib(xml, "modellingStyle", Text(item.m_bModellingStyleEnabled));
    xml.IntoElem();
    AddStyle(xml, "Style", item.m_style);
    xml.OutOfElem();
}

bool Open(
    QZMarkup& xml, const PltxUnicodeString& text, int version, const char* kind, QZTheme3D& theme)
{
    // The version argument is checked before any parsing, and the version written in the text must
    // also be present and equal.
    if (version != kVersion || !xml.SetDoc(text) || !xml.FindElem(PltxUnicodeString("Theme3D")))
        return false;
    if (xml.GetAttrib(PltxUnicodeString("kind")) != PltxUnicodeString(kind))
        return false;
    int written = 0;
    std::string versionText;
    // Present is checked first because ReadInt succeeds on a missing attribute and would leave
    // written at 0, so a document with no version is refused.
    if (!Present(xml, "version", versionText) || !ReadInt(xml, "version", written) ||
        written != kVersion)
        return false;
    // The root is entered and left entered on return, so the kind's later Find calls search the
    // root's children.
    xml.IntoElem();
    if (Find(xml, "Expression"))
        theme.SetExpression(xml.GetData());
    if (Find(xml, "ExternalData"))
    {
        // Seeded with the current type, so an "ExternalData" element without "type" keeps it.
        int type = theme.GetDataType();
        if (!ReadInt(xml, "type", type))
            return false;
        theme.SetDataType(type);
        xml.IntoElem();
        while (xml.FindElem(PltxUnicodeString("Entry")))
            theme.SetExternalValue(xml.GetAttrib(PltxUnicodeString("key")), xml.GetData());
        xml.OutOfElem();
    }
    return true;
}

bool Find(QZMarkup& xml, const char* name)
{
    // Resetting first makes each lookup start at the first element of the level, so children are
    // found in any order. Without it, a search would continue after the previous match.
    xml.ResetMainPos();
    return xml.FindElem(PltxUnicodeString(name));
}

bool ReadStyle(const QZMarkup& xml, QZStyle& style)
{
    int altitudeMode = style.GetAltitudeMode();
    float bottom = style.GetBottomAltitude();
    float extend = style.GetExtendHeight();
    QZColorValue3D fill = style.GetFillColor();
    int fill3DMode = style.GetFill3DMode();
    int fillStyle = style.GetFillStyle();
    QZColorValue3D line = style.GetLineColor3D();
    double lineWidth = style.GetLineWidth();
    int lineStyle = style.GetLineStyle();
    QZColorValue3D marker = style.GetPointColor();
    float markerSize = style.GetPointSize();
    bool fixed = style.GetFixedPixelSize();
    int markerStyle = style.GetMarkerStyle();
    PltxUnicodeString icon = style.GetIconName();
    float iconScale = style.GetIconScale();
    PLTX::PltxPoint2D anchor = style.GetIconAnchorPoint();
    PltxUnicodeString top = style.GetTopTexture();
    PltxUnicodeString side = style.GetSideTexture();
    float tilingU = style.GetTilingU();
    float tilingV = style.GetTilingV();
    // The chained && stops at the first attribute that fails. The locals are applied only after
    // every one has parsed, so a failure leaves the style untouched.
    const bool read =
        ReadInt(xml, "altitudeMode", altitudeMode) && ReadFloat(xml, "bottomAltitude", bottom) &&
        ReadFloat(xml, "extendHeight", extend) && ReadColor(xml, "fillColor", fill) &&
        ReadInt(xml, "fill3DMode", fill3DMode) && ReadInt(xml, "fillStyle", fillStyle) &&
        ReadColor(xml, "lineColor", line) && ReadDouble(xml, "lineWidth", lineWidth) &&
        ReadInt(xml, "lineStyle", lineStyle) && ReadColor(xml, "markerColor", marker) &&
        ReadFloat(xml, "markerSize", markerSize) && ReadBool(xml, "markerSizeFixed", fixed) &&
        ReadInt(xml, "markerStyle", markerStyle) && ReadText(xml, "icon", icon) &&
        ReadFloat(xml, "iconScale", iconScale) && ReadDouble(xml, "iconAnchorX", anchor.x) &&
        ReadDouble(xml, "iconAnchorY", anchor.y) && ReadText(xml, "topTexture", top) &&
        ReadText(xml, "sideTexture", side) && ReadFloat(xml, "tilingU", tilingU) &&
        ReadFloat(xml, "tilingV", tilingV);
    if (!read)
        return false;
    style.SetAltitudeMode(static_cast<AltitudeMode>(altitudeMode));
    style.SetBottomAltitude(bottom);
    style.SetExtendHeight(extend);
    style.SetFillColor(fill);
    style.SetFill3DMode(static_cast<QZFill3DMode>(fill3DMode));
    style.SetFillStyle(fillStyle);
    style.SetLineColor3D(line);
    style.SetLineWidth(lineWidth);
    style.SetLineStyle(lineStyle);
    style.SetPointColor(marker);
    style.SetPointSize(markerSize);
    style.SetFixedPixelSize(fixed);
    style.SetMarkerStyle(markerStyle);
    style.SetIconName(icon);
    style.SetIconScale(iconScale);
    style.SetIconAnchorPoint(anchor);
    style.SetTopTexture(top);
    style.SetSideTexture(side);
    style.SetTilingU(tilingU);
    style.SetTilingV(tilingV);
    return true;
}

bool ReadTextStyle(const QZMarkup& xml, QZTextStyle& style)
{
    int align = style.GetAlign();
    uint32_t back = style.GetBackColor();
    bool backOpaque = style.IsBackOpaque();
    bool bold = style.IsBold();
    double height = style.GetHeight();
    PltxUnicodeString face = style.GetFaceName();
    double scale = style.GetText3DScale();
    double width = style.GetWidth();
    bool fixed = style.IsFixedSize();
    double sizeForFixed = style.GetSizeForFixed();
    bool italic = style.IsItalic();
    double italicAngle = style.GetItalicAngle();
    int opaque = style.GetText3DOpaque();
    bool halo = style.IsHalo();
    double angle = style.GetAngle();
    bool shadow = style.IsShadow();
    bool strikeOut = style.IsStrikeOut();
    bool underline = style.IsUnderline();
    int weight = style.GetWeight();
    uint32_t fore = style.GetForeColor();
    // Align must fit 0 to 255 because it is stored through a uint8_t cast, so 300 is refused
    // instead of wrapping to 44. As in ReadStyle, nothing is applied unless every attribute
    // parses.
    const bool read =
        ReadInt(xml, "align", align) && align >= 0 && align <= 255 &&
        ReadUInt(xml, "backColor", back) && ReadBool(xml, "backOpaque", backOpaque) &&
        ReadBool(xml, "bold", bold) && ReadDouble(xml, "height", height) &&
        ReadText(xml, "faceName", face) && ReadDouble(xml, "scale", scale) &&
        ReadDouble(xml, "width", width) && ReadBool(xml, "fixedSize", fixed) &&
        ReadDouble(xml, "sizeForFixed", sizeForFixed) && ReadBool(xml, "italic", italic) &&
        ReadDouble(xml, "italicAngle", italicAngle) && ReadInt(xml, "opaque", opaque) &&
        ReadBool(xml, "halo", halo) && ReadDouble(xml, "angle", angle) &&
        ReadBool(xml, "shadow", shadow) && ReadBool(xml, "strikeOut", strikeOut) &&
        ReadBool(xml, "underline", underline) && ReadInt(xml, "weight", weight) &&
        ReadUInt(xml, "foreColor", fore);
    if (!read)
        return false;
    style.SetAlign(static_cast<uint8_t>(align));
    style.SetBackColor(back);
    style.SetBackOpaque(backOpaque);
    style.SetBold(bold);
    style.SetHeight(height);
    style.SetFaceName(face);
    style.SetText3DScale(scale);
    style.SetWidth(width);
    style.SetFixedSize(fixed);
    style.SetSizeForFixed(sizeForFixed);
    style.SetItalic(italic);
    style.SetItalicAngle(italicAngle);
    style.SetText3DOpaque(opaque);
    style.SetHalo(halo);
    style.SetAngle(angle);
    style.SetShadow(shadow);
    style.SetStrikeOut(strikeOut);
    style.SetUnderline(underline);
    style.SetWeight(weight);
    style.SetForeColor(fore);
    return true;
}

bool ReadItem(QZMarkup& xml, QZTheme3DItem& item)
{
    // The caption is taken as written, so an absent or empty caption clears it, unlike the readers
    // that keep the old value.
    item.m_strCaption = xml.GetAttrib(PltxUnicodeString("caption"));
    if (!ReadBool(xml, "visible", item.m_bVisible) ||
        !ReadBool(xml, "modellingStyle", item.m_bModellingStyleEnabled))
        return false;
    // Entering here makes the search for "Style" look among this item's children. The item is left
    // on both outcomes so the caller's FindElem loop continues at the item level, and a missing
    // "Style" keeps the item's style.
    xml.IntoElem();
    const bool read = !Find(xml, "Style") || ReadStyle(xml, item.m_style);
    xml.OutOfElem();
    return read;
}

bool ReadBool(const QZMarkup& xml, const char* name, bool& value)
{
    std::string text;
    if (!Present(xml, name, text))
        return true;
    // Only these four spellings are accepted; any other text, such as "yes" or "2", fails the
    // read.
    if (text == "1" || text == "true")
        value = true;
    else if (text == "0" || text == "false")
        value = false;
    else
        return false;
    return true;
}

bool ReadInt(const QZMarkup& xml, const char* name, int& value)
{
    std::string text;
    if (!Present(xml, name, text))
        return true;
    long long parsed = 0;
    // The bounds are the int range, so "2147483648" fails instead of being truncated.
    if (!ParseLong(text, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), parsed))
        return false;
    value = static_cast<int>(parsed);
    return true;
}

bool ReadDouble(const QZMarkup& xml, const char* name, double& value)
{
    std::string text;
    if (!Present(xml, name, text))
        return true;
    const std::optional<double> parsed = PLTX::ReadWholeNumber(text);
    // A result that is infinite or NaN is refused, so every double this stores is finite.
    if (!parsed || !std::isfinite(*parsed))
        return false;
    value = *parsed;
    return true;
}

} // namespace Theme3DXml
} // namespace QZR
