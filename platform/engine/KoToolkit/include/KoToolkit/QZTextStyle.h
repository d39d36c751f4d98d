#pragma once

#include <KoBase/PltxUnicodeString.h>
#include <KoBase/QZObject.h>
#include <cstdint>

namespace QZR
{
/// The engine's text style record: font, decorations, colours, alignment, rotation and the
/// fixed-size and 3D settings with which a text is drawn.
///
/// It only records what it is given. Colours are packed unsigned values (PltxColor.h); the
/// alignment is an 8-bit code; sizes are in the engine's units and angles in degrees. Copies and
/// assignment copy every setting; a copy is a new engine object.
class QZTextStyle : public QZObject, public QZInstanceCounter<QZTextStyle>
{
public:
    QZTextStyle();
    QZTextStyle(const QZTextStyle& other);
    QZTextStyle& operator=(const QZTextStyle& other);
    ~QZTextStyle() override;

    uint8_t GetAlign() const { return m_align; }
    void SetAlign(uint8_t align) { m_align = align; }
    uint32_t GetBackColor() const { return m_backColor; }
    void SetBackColor(uint32_t color) { m_backColor = color; }
    bool IsBackOpaque() const { return m_backOpaque; }
    void SetBackOpaque(bool opaque) { m_backOpaque = opaque; }
    bool IsBold() const { return m_bold; }
    void SetBold(bool bold) { m_bold = bold; }
    double GetHeight() const { return m_height; }
    void SetHeight(double height) { m_height = height; }
    const PLTX::PltxUnicodeString& GetFaceName() const { return m_faceName; }
    void SetFaceName(const PLTX::PltxUnicodeString& name) { m_faceName = name; }
    double GetText3DScale() const { return m_text3DScale; }
    void SetText3DScale(double scale) { m_text3DScale = scale; }
    double GetWidth() const { return m_width; }
    void SetWidth(double width) { m_width = width; }
    bool IsFixedSize() const { return m_fixedSize; }
    void SetFixedSize(bool fixed) { m_fixedSize = fixed; }
    double GetSizeForFixed() const { return m_sizeForFixed; }
    void SetSizeForFixed(double size) { m_sizeForFixed = size; }
    bool IsItalic() const { return m_italic; }
    void SetItalic(bool italic) { m_italic = italic; }
    double GetItalicAngle() const { return m_italicAngle; }
    void SetItalicAngle(double angle) { m_italicAngle = angle; }
    int GetText3DOpaque() const { return m_text3DOpaque; }
    void SetText3DOpaque(int rate) { m_text3DOpaque = rate; }
    bool IsHalo() const { return m_halo; }
    void SetHalo(bool halo) { m_halo = halo; }
    double GetAngle() const { return m_angle; }
    void SetAngle(double angle) { m_angle = angle; }
    bool IsShadow() const { return m_shadow; }
    void SetShadow(bool shadow) { m_shadow = shadow; }
    bool IsStrikeOut() const { return m_strikeOut; }
    void SetStrikeOut(bool strikeOut) { m_strikeOut = strikeOut; }
    bool IsUnderline() const { return m_underline; }
    void SetUnderline(bool underline) { m_underline = underline; }
    int GetWeight() const { return m_weight; }
    void SetWeight(int weight) { m_weight = weight; }
    uint32_t GetForeColor() const { return m_foreColor; }
    void SetForeColor(uint32_t color) { m_foreColor = color; }

private:
    uint8_t m_align = 0;
    uint32_t m_backColor = 0xFF000000u;
    bool m_backOpaque = false;
    bool m_bold = false;
    double m_height = 12.0;
    PLTX::PltxUnicodeString m_faceName;
    double m_text3DScale = 1.0;
    double m_width = 0.0;
    bool m_fixedSize = true;
    double m_sizeForFixed = 12.0;
    bool m_italic = false;
    double m_italicAngle = 0.0;
    int m_text3DOpaque = 100;
    bool m_halo = false;
    double m_angle = 0.0;
    bool m_shadow = false;
    bool m_strikeOut = false;
    bool m_underline = false;
    int m_weight = 400;
    uint32_t m_foreColor = 0xFFFFFFFFu;
};

} // namespace QZR
