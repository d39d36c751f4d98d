#include "Styles/VXTextStyle.h"

#include "Base/EngineHandles.h"
#include "Conversions.h"

#include <KoToolkit/QZLogFile.h>
#include <KoToolkit/QZTextStyle.h>
#include <boost/make_shared.hpp>

namespace
{
using QZR::QZTextStyle;

// What `read` gives for the style; the type's zero without one.
template <class F> auto readOr(const QZTextStyle* style, F read) -> decltype(read(*style))
{
    using R = decltype(read(*style));
    return style ? read(*style) : R{};
}

// Runs `write` on the style when there is one.
template <class F> void writeTo(QZTextStyle* style, F write)
{
    if (style)
        write(*style);
}
} // namespace

VXTextStyle::VXTextStyle()
{
    using T = VXTextStyle;
    registerClassMembers<T>(
        [](auto& r)
        {
            r.GetSet("Alignment", &T::GetAlignment, &T::SetAlignment);
            r.GetSet("BackColor", &T::GetBackColor, &T::SetBackColor);
            r.GetSet("BackOpaque", &T::GetBackOpaque, &T::SetBackOpaque);
            r.GetSet("Bold", &T::GetBold, &T::SetBold);
            r.GetSet("FontHeight", &T::GetFontHeight, &T::SetFontHeight);
            r.GetSet("FontName", &T::GetFontName, &T::SetFontName);
            r.GetSet("FontScale", &T::GetFontScale, &T::SetFontScale);
            r.GetSet("FontWidth", &T::GetFontWidth, &T::SetFontWidth);
            r.GetSet("IsSizeFixed", &T::GetIsSizeFixed, &T::SetIsSizeFixed);
            r.GetSet("FixedSize", &T::GetFixedSize, &T::SetFixedSize);
            r.GetSet("Italic", &T::GetItalic, &T::SetItalic);
            r.GetSet("ItalicAngle", &T::GetItalicAngle, &T::SetItalicAngle);
            r.GetSet("OpaqueRate", &T::GetOpaqueRate, &T::SetOpaqueRate);
            r.GetSet("Outline", &T::GetOutline, &T::SetOutline);
            r.GetSet("Rotation", &T::GetRotation, &T::SetRotation);
            r.GetSet("Shadow", &T::GetShadow, &T::SetShadow);
            r.GetSet("Strikeout", &T::GetStrikeout, &T::SetStrikeout);
            r.GetSet("Underline", &T::GetUnderline, &T::SetUnderline);
            r.GetSet("Weight", &T::GetWeight, &T::SetWeight);
            r.GetSet("ForeColor", &T::GetForeColor, &T::SetForeColor);
            r.Method("Clone", &T::Clone);
            r.Method("SetAutoRelease", &T::SetAutoRelease);
            r.Method("GetAutoRelease", &T::GetAutoRelease);
            r.Method("GetQZGeoObject", &T::GetQZGeoObject);
            r.Method("SetQZGeoObject", &T::SetQZGeoObject);
        });
    m_style.Reset(new QZTextStyle());
}

VXTextStyle::~VXTextStyle() = default;

VXTextStyle::VXTextAlignment VXTextStyle::GetAlignment() const
{
    return readOr(GetQZTextStyle(), [](const QZTextStyle& s) { return int{s.GetAlign()}; });
}

void VXTextStyle::SetAlignment(VXTextAlignment alignment)
{
    writeTo(GetQZTextStyle(),
            [alignment](QZTextStyle& s) { s.SetAlign(static_cast<uint8_t>(alignment)); });
}

int32_t VXTextStyle::GetBackColor() const
{
    return readOr(GetQZTextStyle(),
                  [](const QZTextStyle& s) { return PackedColorToScript(s.GetBackColor()); });
}

void VXTextStyle::SetBackColor(ScriptColor color)
{
    writeTo(GetQZTextStyle(), [color](QZTextStyle& s) { s.SetBackColor(PackedColorBits(color)); });
}

bool VXTextStyle::GetBackOpaque() const
{
    return readOr(GetQZTextStyle(), [](const QZTextStyle& s) { return s.IsBackOpaque(); });
}

void VXTextStyle::SetBackOpaque(bool opaque)
{
    writeTo(GetQZTextStyle(), [opaque](QZTextStyle& s) { s.SetBackOpaque(opaque); });
}

bool VXTextStyle::GetBold() const
{
    return readOr(GetQZTextStyle(), [](const QZTextStyle& s) { return s.IsBold(); });
}

void VXTextStyle::SetBold(bool bold)
{
    writeTo(GetQZTextStyle(), [bold](QZTextStyle& s) { s.SetBold(bold); });
}

double VXTextStyle::GetFontHeight() const
{
    return readOr(GetQZTextStyle(), [](const QZTextStyle& s) { return s.GetHeight(); });
}

void VXTextStyle::SetFontHeight(double height)
{
    writeTo(GetQZTextStyle(), [height](QZTextStyle& s) { s.SetHeight(height); });
}

std::string VXTextStyle::GetFontName() const
{
    return readOr(GetQZTextStyle(),
                  [](const QZTextStyle& s) { return UnicodeToStdString(s.GetFaceName()); });
}

void VXTextStyle::SetFontName(const std::string& name)
{
    writeTo(GetQZTextStyle(), [&name](QZTextStyle& s) { s.SetFaceName(StdStringToUnicode(name)); });
}

double VXTextStyle::GetFontScale() const
{
    return readOr(GetQZTextStyle(), [](const QZTextStyle& s) { return s.GetText3DScale(); });
}

void VXTextStyle::SetFontScale(double scale)
{
    writeTo(GetQZTextStyle(), [scale](QZTextStyle& s) { s.SetText3DScale(scale); });
}

double VXTextStyle::GetFontWidth() const
{
    return readOr(GetQZTextStyle(), [](const QZTextStyle& s) { return s.GetWidth(); });
}

void VXTextStyle::SetFontWidth(double width)
{
    writeTo(GetQZTextStyle(), [width](QZTextStyle& s) { s.SetWidth(width); });
}

bool VXTextStyle::GetIsSizeFixed() const
{
    return readOr(GetQZTextStyle(), [](const QZTextStyle& s) { return s.IsFixedSize(); });
}

void VXTextStyle::SetIsSizeFixed(bool fixed)
{
    writeTo(GetQZTextStyle(), [fixed](QZTextStyle& s) { s.SetFixedSize(fixed); });
}

double VXTextStyle::GetFixedSize() const
{
    return readOr(GetQZTextStyle(), [](const QZTextStyle& s) { return s.GetSizeForFixed(); });
}

void VXTextStyle::SetFixedSize(double size)
{
    writeTo(GetQZTextStyle(), [size](QZTextStyle& s) { s.SetSizeForFixed(size); });
}

bool VXTextStyle::GetItalic() const
{
    return readOr(GetQZTextStyle(), [](const QZTextStyle& s) { return s.IsItalic(); });
}

void VXTextStyle::SetItalic(bool italic)
{
    writeTo(GetQZTextStyle(), [italic](QZTextStyle& s) { s.SetItalic(italic); });
}

double VXTextStyle::GetItalicAngle() const
{
    return readOr(GetQZTextStyle(), [](const QZTextStyle& s) { return s.GetItalicAngle(); });
}

void VXTextStyle::SetItalicAngle(double angle)
{
    writeTo(GetQZTextStyle(), [angle](QZTextStyle& s) { s.SetItalicAngle(angle); });
}

int VXTextStyle::GetOpaqueRate() const
{
    return readOr(GetQZTextStyle(), [](const QZTextStyle& s) { return s.GetText3DOpaque(); });
}

void VXTextStyle::SetOpaqueRate(int rate)
{
    writeTo(GetQZTextStyle(), [rate](QZTextStyle& s) { s.SetText3DOpaque(rate); });
}

bool VXTextStyle::GetOutline() const
{
    return readOr(GetQZTextStyle(), [](const QZTextStyle& s) { return s.IsHalo(); });
}

void VXTextStyle::SetOutline(bool outline)
{
    writeTo(GetQZTextStyle(), [outline](QZTextStyle& s) { s.SetHalo(outline); });
}

double VXTextStyle::GetRotation() const
{
    return readOr(GetQZTextStyle(), [](const QZTextStyle& s) { return s.GetAngle(); });
}

void VXTextStyle::SetRotation(double rotation)
{
    writeTo(GetQZTextStyle(), [rotation](QZTextStyle& s) { s.SetAngle(rotation); });
}

bool VXTextStyle::GetShadow() const
{
    return readOr(GetQZTextStyle(), [](const QZTextStyle& s) { return s.IsShadow(); });
}

void VXTextStyle::SetShadow(bool shadow)
{
    writeTo(GetQZTextStyle(), [shadow](QZTextStyle& s) { s.SetShadow(shadow); });
}

bool VXTextStyle::GetStrikeout() const
{
    return readOr(GetQZTextStyle(), [](const QZTextStyle& s) { return s.IsStrikeOut(); });
}

void VXTextStyle::SetStrikeout(bool strikeout)
{
    writeTo(GetQZTextStyle(), [strikeout](QZTextStyle& s) { s.SetStrikeOut(strikeout); });
}

bool VXTextStyle::GetUnderline() const
{
    return readOr(GetQZTextStyle(), [](const QZTextStyle& s) { return s.IsUnderline(); });
}

void VXTextStyle::SetUnderline(bool underline)
{
    writeTo(GetQZTextStyle(), [underline](QZTextStyle& s) { s.SetUnderline(underline); });
}

int VXTextStyle::GetWeight() const
{
    return readOr(GetQZTextStyle(), [](const QZTextStyle& s) { return s.GetWeight(); });
}

void VXTextStyle::SetWeight(int weight)
{
    writeTo(GetQZTextStyle(), [weight](QZTextStyle& s) { s.SetWeight(weight); });
}

int32_t VXTextStyle::GetForeColor() const
{
    return readOr(GetQZTextStyle(),
                  [](const QZTextStyle& s) { return PackedColorToScript(s.GetForeColor()); });
}

void VXTextStyle::SetForeColor(ScriptColor color)
{
    writeTo(GetQZTextStyle(), [color](QZTextStyle& s) { s.SetForeColor(PackedColorBits(color)); });
}

boost::shared_ptr<VXTextStyle> VXTextStyle::Clone() const
{
    const QZTextStyle* style = GetQZTextStyle();
    if (!style)
        return {};
    auto copy = boost::make_shared<VXTextStyle>();
    *copy->GetQZTextStyle() = *style;
    return copy;
}

void VXTextStyle::SetAutoRelease(bool owned)
{
    if (!m_style.SetOwned(owned))
        QZ_LOG(300,
               PLTX::PltxUnicodeString("SetAutoRelease: a text style this object does not own "
                                       "stays a view"));
}

bool VXTextStyle::GetAutoRelease() const
{
    return m_style.IsOwned();
}

int32_t VXTextStyle::GetQZGeoObject() const
{
    return EngineHandles::ToHandle(GetQZTextStyle());
}

void VXTextStyle::SetQZGeoObject(int32_t handle)
{
    if (handle == 0)
    {
        m_style.Reset(nullptr);
        return;
    }
    QZTextStyle* style = EngineHandles::FromHandle<QZTextStyle>(handle);
    if (!style)
    {
        QZ_LOG(400,
               PLTX::PltxUnicodeString("SetQZGeoObject: no live text style behind the handle"));
        return;
    }
    m_style.Reset(style);
}

QZTextStyle* VXTextStyle::GetQZTextStyle() const
{
    return m_style.Get();
}

void VXTextStyle::SetQZTextStyle(QZTextStyle* style)
{
    m_style.View(style);
}
