#include "Layers/VXHypsometricSetting.h"

#include "Conversions.h"

#include <KoRender/PltxColorDictTable.h>
#include <KoToolkit/QZColorValue3D.h>

VXHypsometricSetting::VXHypsometricSetting()
    : FB::JSAPIAuto("<JSAPI-Auto Javascript Object>"), m_setting(new QZR::QZHypsometricSetting())
{
    using H = VXHypsometricSetting;
    using E = QZR::QZHypsometricSetting;
    registerClassMembers<H>(
        [](auto& r)
        {
            // Lines, opacity and range.
            r.GetSet("Interval", &H::Read<&E::GetLinesInterval>, &H::Write<&E::SetLinesInterval>);
            r.GetSet("Opacity", &H::Read<&E::GetOpacity>, &H::Write<&E::SetOpacity>);
            // The engine's display-mode code.
            r.GetSet("DisplayMode", &H::Read<&E::GetDisplayMode>, &H::Write<&E::SetDisplayMode>);
            r.GetSet("MinVisibleValue",
                     &H::Read<&E::GetMinVisibleValue>,
                     &H::Write<&E::SetMinVisibleValue>);
            r.GetSet("MaxVisibleValue",
                     &H::Read<&E::GetMaxVisibleValue>,
                     &H::Write<&E::SetMaxVisibleValue>);
            // "LineColor": the packed 32-bit colour, read as a signed integer (negative with the
            // top bit set); the setter takes the low 32 bits of the number.
            r.GetSet("LineColor",
                     &H::Read<&E::GetLinesColor, &ColorToPacked>,
                     &H::Write<&E::SetLinesColor, &PackedToColor>);
            // Colour dictionary.
            r.Method("GetColorDictTable", &H::GetColorDictTable);
            r.Method("SetColorDictTable", &H::SetColorDictTable);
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
    if (&other == this || (setting && setting == m_setting.Get()))
        return;
    if (setting && other.m_setting.IsOwned())
    {
        other.m_setting.Release();
        m_setting = EngineHolder<QZR::QZHypsometricSetting>(setting, true);
        other.m_setting.View(setting);
        return;
    }
    m_setting.View(setting);
}

QZR::QZHypsometricSetting*
VXHypsometricSetting::Keep(boost::shared_ptr<VXHypsometricSetting>& member,
                           const boost::shared_ptr<VXHypsometricSetting>& given)
{
    if (!given)
        return nullptr;
    if (!member)
        member = given;
    else
        member->TakeQZHypsometricSetting(*given);
    return member->GetQZHypsometricSetting();
}

std::vector<int> VXHypsometricSetting::GetColorDictTable() const
{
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
    PLTX::PltxColorDictTable table;
    for (size_t i = 0; i < values.size(); ++i)
        table.Insert(values[i], PackedColorBits(colors[i]));
    setting->SetColorDictTable(table);
}
