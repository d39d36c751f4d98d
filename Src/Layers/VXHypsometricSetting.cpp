#include "Layers/VXHypsometricSetting.h"

#include "Conversions.h"

#include <KoRender/PltxColorDictTable.h>
#include <KoToolkit/QZColorValue3D.h>

VXHypsometricSetting::VXHypsometricSetting()
    : FB::JSAPIAuto("<JSAPI-Auto Javascript Object>"), m_setting(new QZR::QZHypsometricSetting())
{
    using H = VXHypsometricSetting;
    registerClassMembers<H>(
        [](auto& r)
        {
            // Lines, opacity and range.
            r.GetSet("Interval", &H::GetInterval, &H::SetInterval);
            r.GetSet("Opacity", &H::GetOpacity, &H::SetOpacity);
            r.GetSet("DisplayMode", &H::GetDisplayMode, &H::SetDisplayMode);
            r.GetSet("MinVisibleValue", &H::GetMinVisibleValue, &H::SetMinVisibleValue);
            r.GetSet("MaxVisibleValue", &H::GetMaxVisibleValue, &H::SetMaxVisibleValue);
            r.GetSet("LineColor", &H::GetLineColor, &H::SetLineColor);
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

double VXHypsometricSetting::GetInterval() const
{
    const QZR::QZHypsometricSetting* setting = m_setting.Get();
    return setting ? setting->GetLinesInterval() : 0.0;
}

void VXHypsometricSetting::SetInterval(double interval)
{
    if (QZR::QZHypsometricSetting* setting = m_setting.Get())
        setting->SetLinesInterval(interval);
}

double VXHypsometricSetting::GetOpacity() const
{
    const QZR::QZHypsometricSetting* setting = m_setting.Get();
    return setting ? setting->GetOpacity() : 0.0;
}

void VXHypsometricSetting::SetOpacity(double opacity)
{
    if (QZR::QZHypsometricSetting* setting = m_setting.Get())
        setting->SetOpacity(opacity);
}

int VXHypsometricSetting::GetDisplayMode() const
{
    const QZR::QZHypsometricSetting* setting = m_setting.Get();
    return setting ? setting->GetDisplayMode() : 0;
}

void VXHypsometricSetting::SetDisplayMode(int mode)
{
    if (QZR::QZHypsometricSetting* setting = m_setting.Get())
        setting->SetDisplayMode(mode);
}

double VXHypsometricSetting::GetMinVisibleValue() const
{
    const QZR::QZHypsometricSetting* setting = m_setting.Get();
    return setting ? setting->GetMinVisibleValue() : 0.0;
}

void VXHypsometricSetting::SetMinVisibleValue(double value)
{
    if (QZR::QZHypsometricSetting* setting = m_setting.Get())
        setting->SetMinVisibleValue(value);
}

double VXHypsometricSetting::GetMaxVisibleValue() const
{
    const QZR::QZHypsometricSetting* setting = m_setting.Get();
    return setting ? setting->GetMaxVisibleValue() : 0.0;
}

void VXHypsometricSetting::SetMaxVisibleValue(double value)
{
    if (QZR::QZHypsometricSetting* setting = m_setting.Get())
        setting->SetMaxVisibleValue(value);
}

int VXHypsometricSetting::GetLineColor() const
{
    const QZR::QZHypsometricSetting* setting = m_setting.Get();
    return setting ? ColorToPacked(setting->GetLinesColor()) : 0;
}

void VXHypsometricSetting::SetLineColor(ScriptColor color)
{
    if (QZR::QZHypsometricSetting* setting = m_setting.Get())
        setting->SetLinesColor(PackedToColor(color));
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
