/*
 * Exposes one engine QZTextStyle to script. The constructor registers each script property as a
 * pair of the inherited Read and Write templates, each named with an engine getter or setter and,
 * where types differ, a converter between the script value and the engine value. It then gives the
 * object its own engine style. Clone, the ownership flag and the handle methods all go through
 * m_style. Reset, View and SetOwned there decide whether the object deletes the engine style when
 * it dies or is re-pointed.
 */
#include "Styles/VXTextStyle.h"

#include "Base/EngineHandles.h"
#include "Conversions.h"

#include <KoToolkit/QZLogFile.h>
#include <KoToolkit/QZTextStyle.h>
#include <boost/make_shared.hpp>

namespace
{
using QZR::QZTextStyle;
using E = QZTextStyle;
} // namespace

VXTextStyle::VXTextStyle()
{
    using S = VXTextStyle;
    // Registered once per class through the lambda. Every row reaches the engine style through
    // GetEngine, so a row on an object without one changes nothing.
    registerClassMembers<S>(
        [](auto& r)
        {
            // The engine's alignment codes, 0 to 255: a write keeps the low 8 bits, so 258 gives
            // 2 and -1 gives 255. Colours take the low 32 bits of the integer, so signed and
            // unsigned spellings give one colour.
            r.GetSet("Alignment",
                     &S::Read<&E::GetAlign, &Converted<int, uint8_t>>,
                     &S::Write<&E::SetAlign, &Converted<uint8_t, int>>);
            r.GetSet("BackColor",
                     &S::Read<&E::GetBackColor, &PackedColorToScript>,
                     &S::Write<&E::SetBackColor, &PackedColorBits>);
            r.GetSet("BackOpaque", &S::Read<&E::IsBackOpaque>, &S::Write<&E::SetBackOpaque>);
            r.GetSet("Bold", &S::Read<&E::IsBold>, &S::Write<&E::SetBold>);
            r.GetSet("FontHeight", &S::Read<&E::GetHeight>, &S::Write<&E::SetHeight>);
            r.GetSet("FontName",
                     &S::Read<&E::GetFaceName, &UnicodeToStdString>,
                     &S::Write<&E::SetFaceName, &StdStringToUnicode>);
            r.GetSet("FontScale", &S::Read<&E::GetText3DScale>, &S::Write<&E::SetText3DScale>);
            r.GetSet("FontWidth", &S::Read<&E::GetWidth>, &S::Write<&E::SetWidth>);
            r.GetSet("IsSizeFixed", &S::Read<&E::IsFixedSize>, &S::Write<&E::SetFixedSize>);
            r.GetSet("FixedSize", &S::Read<&E::GetSizeForFixed>, &S::Write<&E::SetSizeForFixed>);
            r.GetSet("Italic", &S::Read<&E::IsItalic>, &S::Write<&E::SetItalic>);
            r.GetSet("ItalicAngle", &S::Read<&E::GetItalicAngle>, &S::Write<&E::SetItalicAngle>);
            r.GetSet("OpaqueRate", &S::Read<&E::GetText3DOpaque>, &S::Write<&E::SetText3DOpaque>);
            r.GetSet("Outline", &S::Read<&E::IsHalo>, &S::Write<&E::SetHalo>);
            r.GetSet("Rotation", &S::Read<&E::GetAngle>, &S::Write<&E::SetAngle>);
            r.GetSet("Shadow", &S::Read<&E::IsShadow>, &S::Write<&E::SetShadow>);
            r.GetSet("Strikeout", &S::Read<&E::IsStrikeOut>, &S::Write<&E::SetStrikeOut>);
            r.GetSet("Underline", &S::Read<&E::IsUnderline>, &S::Write<&E::SetUnderline>);
            r.GetSet("Weight", &S::Read<&E::GetWeight>, &S::Write<&E::SetWeight>);
            r.GetSet("ForeColor",
                     &S::Read<&E::GetForeColor, &PackedColorToScript>,
                     &S::Write<&E::SetForeColor, &PackedColorBits>);
            r.Method("Clone", &S::Clone);
            r.Method("SetAutoRelease", &S::SetAutoRelease);
            r.Method("GetAutoRelease", &S::GetAutoRelease);
            r.Method("GetQZGeoObject", &S::GetQZGeoObject);
            r.Method("SetQZGeoObject", &S::SetQZGeoObject);
        });
    // Every new object starts with an engine text style it owns. Clone depends on this, since it
    // writes into the copy's style without checking it.
    m_style.Reset(new QZTextStyle());
}

VXTextStyle::~VXTextStyle() = default;

boost::shared_ptr<VXTextStyle> VXTextStyle::Clone() const
{
    const QZTextStyle* style = GetQZTextStyle();
    if (!style)
        return {};
    // The copy's constructor has already made its own engine style, so the assignment copies
    // settings rather than sharing the pointer. The clone stays separate and owning even when this
    // object is only a view.
    auto copy = boost::make_shared<VXTextStyle>();
    *copy->GetQZTextStyle() = *style;
    return copy;
}

void VXTextStyle::SetAutoRelease(bool owned)
{
    // SetOwned returns false only when it refuses; the object then stays a view and the refusal is
    // logged.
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
    // Zero is handled before the lookup, so it empties the object. Otherwise it would count as an
    // unknown handle and leave the current style in place.
    if (handle == 0)
    {
        m_style.Reset(nullptr);
        return;
    }
    // Null here covers unknown and stale handles, and handles that name another kind of engine
    // object. The current style is then kept untouched.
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
    // Unlike Reset in SetQZGeoObject, View never takes ownership, whatever the flag was.
    m_style.View(style);
}
