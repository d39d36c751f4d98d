/*
 * Wraps one engine hypsometric setting for the page. The constructor registers each script
 * property through EngineRows Read/Write templates, which reach the engine through GetEngine. The
 * holder decides whether the setting is owned or only viewed. TakeQZHypsometricSetting and Keep
 * let a layer keep one page object while adopting the setting of another, and they move ownership
 * so that exactly one holder deletes it.
 */
#include "Layers/VXHypsometricSetting.h"

#include "Conversions.h"

#include <KoRender/PltxColorDictTable.h>
#include <KoToolkit/QZColorValue3D.h>

VXHypsometricSetting::VXHypsometricSetting()
    : FB::JSAPIAuto("<JSAPI-Auto Javascript Object>"), m_setting(new QZR::QZHypsometricSetting())
{
    using S = VXHypsometricSetting;
    using E = QZR::QZHypsometricSetting;
    // Each Read/Write pair forwards the number to the engine getter or setter named in its
    // template argument, with an optional converter applied on the way.
    registerClassMembers<S>(
        [](auto& r)
        {
            // Lines, opacity and range.
            r.GetSet("Interval", &S::Read<&E::GetLinesInterval>, &S::Write<&E::SetLinesInterval>);
            r.GetSet("Opacity", &S::Read<&E::GetOpacity>, &S::Write<&E::SetOpacity>);
            // The engine's display-mode code.
            r.GetSet("DisplayMode", &S::Read<&E::GetDisplayMode>, &S::Write<&E::SetDisplayMode>);
            r.GetSet("MinVisibleValue",
                     &S::Read<&E::GetMinVisibleValue>,
                     &S::Write<&E::SetMinVisibleValue>);
            r.GetSet("MaxVisibleValue",
                     &S::Read<&E::GetMaxVisibleValue>,
                     &S::Write<&E::SetMaxVisibleValue>);
            // "LineColor": the packed 32-bit colour, read as a signed integer (negative with the
            // top bit set); the setter takes the low 32 bits of the number.
            r.GetSet("LineColor",
                     &S::Read<&E::GetLinesColor, &ColorToPacked>,
                     &S::Write<&E::SetLinesColor, &PackedToColor>);
            // Colour dictionary.
            r.Method("GetColorDictTable", &S::GetColorDictTable);
            r.Method("SetColorDictTable", &S::SetColorDictTable);
        });
}

// The holder deletes an owned setting and leaves a viewed one alone.
VXHypsometricSetting::~VXHypsometricSetting() = default;

void VXHypsometricSetting::ViewQZHypsometricSetting(QZR::QZHypsometricSetting* setting)
{
    m_setting.View(setting);
}

void VXHypsometricSetting::TakeQZHypsometricSetting(VXHypsometricSetting& other)
{
    QZR::QZHypsometricSetting* setting = other.m_setting.Get();
    // Taking from itself, or from an object holding the same setting, would release and re-wrap
    // one pointer, so both cases return untouched.
    if (&other == this || (setting && setting == m_setting.Get()))
        return;
    if (setting && other.m_setting.IsOwned())
    {
        // Other gives up the setting before this object wraps it as owned; the assignment then
        // deletes the setting this object owned, if any. For example, if A owns S1 and B owns S2,
        // then after A.Take(B) A owns S2, B views S2, and S1 is gone.
        other.m_setting.Release();
        m_setting = EngineHolder<QZR::QZHypsometricSetting>(setting, true);
        other.m_setting.View(setting);
        return;
    }
    // A viewed or null setting is only viewed here, so this object never deletes what other did
    // not own.
    m_setting.View(setting);
}

QZR::QZHypsometricSetting*
VXHypsometricSetting::Keep(boost::shared_ptr<VXHypsometricSetting>& member,
                           const boost::shared_ptr<VXHypsometricSetting>& given)
{
    if (!given)
        return nullptr;
    // The first object the page gives becomes the kept one itself, so the page and the layer share
    // it.
    if (!member)
        member = given;
    else
        member->TakeQZHypsometricSetting(*given);
    return member->GetQZHypsometricSetting();
}

std::vector<int> VXHypsometricSetting::GetColorDictTable() const
{
    // Without a setting the empty array is returned, so the page gets an empty list.
    PLTX::PltxArray<int> colors;
    if (const QZR::QZHypsometricSetting* setting = m_setting.Get())
        setting->GetColorDictTable().ColorDictTableToColorTable(colors);
    return IntArrayToVector(colors);
}

void VXHypsometricSetting::SetColorDictTable(const std::vector<double>& values,
                                             const std::vector<ScriptColor>& colors)
{
    QZR::QZHypsometricSetting* setting = m_setting.Get();
    if (!setting || values.size() != colors.size())
        return;
    // A fresh table is filled, so the setting's old dictionary is replaced and not merged.
    PLTX::PltxColorDictTable table;
    for (size_t i = 0; i < values.size(); ++i)
        table.Insert(values[i], PackedColorBits(colors[i]));
    setting->SetColorDictTable(table);
}
