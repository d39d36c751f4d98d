#pragma once

#include "Base/EngineHolder.h"
#include "Base/EngineRows.h"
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
class VXTextStyle : public FB::JSAPIAuto, public EngineRows<VXTextStyle, QZR::QZTextStyle>
{
public:
    VXTextStyle();
    ~VXTextStyle() override;

    /// "Alignment": the engine's alignment code of the text, 0 to 255.
    /// Keeps the low 8 bits: 258 gives 2 and -1 gives 255.
    /// "BackColor": the background colour, a packed colour (read back signed).
    /// Takes the low 32 bits of the integer, so signed and unsigned spellings give one colour.
    /// "BackOpaque": whether the background is drawn.
    /// "Bold": whether the text is bold.
    /// "FontHeight": the font height, kept as given (nothing here draws text, so no unit applies).
    /// "FontName": the font's name.
    /// "FontScale": the factor the font size is scaled by.
    /// "FontWidth": the font width, kept as given (no unit applies here).
    /// "IsSizeFixed": whether the text keeps its size on screen whatever the distance.
    /// "FixedSize": the size the text keeps while "IsSizeFixed" is true, kept as given (no unit
    /// applies here).
    /// "Italic": whether the text is italic.
    /// "ItalicAngle": the slant of italic text, in degrees (passed unchanged).
    /// "OpaqueRate": the text's opacity in percent, 0 to 100.
    /// "Outline": whether the text is drawn with an outline.
    /// "Rotation": the text's rotation, in degrees (passed unchanged).
    /// "Shadow": whether the text casts a shadow.
    /// "Strikeout": whether the text is struck out.
    /// "Underline": whether the text is underlined.
    /// "Weight": the font weight, passed to the engine unchanged.
    /// "ForeColor": the text colour, a packed colour (read back signed).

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
    friend class EngineRows<VXTextStyle, QZR::QZTextStyle>;
    QZR::QZTextStyle* GetEngine() const { return GetQZTextStyle(); }

    // Declared first, so the holder goes last.
    boost::shared_ptr<const FB::JSAPI> m_holder;
    EngineHolder<QZR::QZTextStyle> m_style;
};
