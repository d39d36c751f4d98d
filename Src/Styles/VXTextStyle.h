#pragma once

#include "Base/EngineHolder.h"
#include "Conversions.h"

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <firebreath/JSAPIAuto.h>
#include <string>

namespace QZR
{
class QZTextStyle;
}

/// A text style of the page over one engine QZTextStyle, which a new object makes and owns.
///
/// Colours are packed 32-bit values (read back signed); the alignment keeps its low 8 bits. An
/// object without an engine text style reads 0, false or "" and changes nothing.
class VXTextStyle : public FB::JSAPIAuto
{
public:
    /// The engine's alignment codes, 0 to 255.
    using VXTextAlignment = int;

    VXTextStyle();
    ~VXTextStyle() override;

    /// "Alignment": the engine's alignment code of the text, 0 to 255.
    VXTextAlignment GetAlignment() const;
    /// Keeps the low 8 bits: 258 gives 2 and -1 gives 255.
    void SetAlignment(VXTextAlignment alignment);
    /// "BackColor": the background colour, a packed colour (read back signed).
    int32_t GetBackColor() const;
    /// Takes the low 32 bits of the integer, so signed and unsigned spellings give one colour.
    void SetBackColor(ScriptColor color);
    /// "BackOpaque": whether the background is drawn.
    bool GetBackOpaque() const;
    void SetBackOpaque(bool opaque);
    /// "Bold": whether the text is bold.
    bool GetBold() const;
    void SetBold(bool bold);
    /// "FontHeight": the font height, in the engine's units (passed unchanged).
    double GetFontHeight() const;
    void SetFontHeight(double height);
    /// "FontName": the font's name.
    std::string GetFontName() const;
    void SetFontName(const std::string& name);
    /// "FontScale": the factor the font size is scaled by.
    double GetFontScale() const;
    void SetFontScale(double scale);
    /// "FontWidth": the font width, in the engine's units (passed unchanged).
    double GetFontWidth() const;
    void SetFontWidth(double width);
    /// "IsSizeFixed": whether the text keeps its size on screen whatever the distance.
    bool GetIsSizeFixed() const;
    void SetIsSizeFixed(bool fixed);
    /// "FixedSize": the size the text keeps while "IsSizeFixed" is true, in the engine's units.
    double GetFixedSize() const;
    void SetFixedSize(double size);
    /// "Italic": whether the text is italic.
    bool GetItalic() const;
    void SetItalic(bool italic);
    /// "ItalicAngle": the slant of italic text, in the engine's units (passed unchanged).
    double GetItalicAngle() const;
    void SetItalicAngle(double angle);
    /// "OpaqueRate": the text's opacity in percent, 0 to 100.
    int GetOpaqueRate() const;
    void SetOpaqueRate(int rate);
    /// "Outline": whether the text is drawn with an outline.
    bool GetOutline() const;
    void SetOutline(bool outline);
    /// "Rotation": the text's rotation, in the engine's units (passed unchanged).
    double GetRotation() const;
    void SetRotation(double rotation);
    /// "Shadow": whether the text casts a shadow.
    bool GetShadow() const;
    void SetShadow(bool shadow);
    /// "Strikeout": whether the text is struck out.
    bool GetStrikeout() const;
    void SetStrikeout(bool strikeout);
    /// "Underline": whether the text is underlined.
    bool GetUnderline() const;
    void SetUnderline(bool underline);
    /// "Weight": the font weight, passed to the engine unchanged.
    int GetWeight() const;
    void SetWeight(int weight);
    /// "ForeColor": the text colour, a packed colour (read back signed).
    int32_t GetForeColor() const;
    void SetForeColor(ScriptColor color);

    /// A new owning text style with a copy of the engine text style; null without one.
    boost::shared_ptr<VXTextStyle> Clone() const;
    /// Lowers or raises the ownership flag; raising it over a text style the object did not
    /// receive as owned (a view) is refused and logged.
    void SetAutoRelease(bool owned);
    /// "GetAutoRelease": whether the object deletes its engine text style when it dies.
    bool GetAutoRelease() const;
    /// The engine text style's handle; 0 for none.
    int32_t GetQZGeoObject() const;
    /// Replaces the engine text style by the one behind the handle (the current one is deleted
    /// when owned); the object owns it only while the flag is up and the text style is
    /// free-standing and owned by no other object, else it is a view. 0 leaves the object
    /// without one; an unknown, stale or wrong-kind handle changes nothing.
    void SetQZGeoObject(int32_t handle);

    /// Makes the object a view of `style` (null: of none), which something else keeps; the
    /// current one is deleted when owned, and the object can never own `style`.
    void SetQZTextStyle(QZR::QZTextStyle* style);
    /// The engine text style; null when there is none or it no longer exists.
    QZR::QZTextStyle* GetQZTextStyle() const;
    /// Keeps `holder`, the wrapper whose engine object holds this object's engine text style,
    /// alive as long as this object.
    void SetHolder(const boost::shared_ptr<const FB::JSAPI>& holder) { m_holder = holder; }

private:
    // Declared first, so the holder goes last.
    boost::shared_ptr<const FB::JSAPI> m_holder;
    EngineHolder<QZR::QZTextStyle> m_style;
};
