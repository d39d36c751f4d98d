/*
 * Wraps one engine graph-item record. The record is made in the constructor, or is one of a map's
 * records once SetQZGraphItem binds it. Every accessor goes through m_record.Get() and does
 * nothing, or reads empty, when that is null. The uniform style object is made once in InitStyle
 * and rebound in SetQZGraphItem, so the page keeps the same style object across binding.
 */
#include "Themes/VXTheme3DGraphItem.h"

#include "Conversions.h"
#include "Styles/VXGeoStyle3D.h"
#include "Themes/ThemeItemRecord.h"

#include <KoTheme3DBase/QZ3DGraphItem.h>
#include <KoToolkit/QZLogFile.h>

VXTheme3DGraphItem::VXTheme3DGraphItem() : m_record(new QZR::QZ3DGraphItem(), true)
{
    using S = VXTheme3DGraphItem;
    registerClassMembers<S>(
        [](auto& r)
        {
            r.GetSet("Caption", &S::GetCaption, &S::SetCaption);
            r.GetSet("GraphExpression", &S::GetGraphExpression, &S::SetGraphExpression);
            r.GetSet("UniformStyle", &S::GetUniformStyle, &S::SetUniformStyle);
            r.Method("SetMemoryDoubleValues", &S::SetMemoryDoubleValues);
            r.Method("GetMemoryDoubleValues", &S::GetMemoryDoubleValues);
        });
    // The default caption is set on the record made just above, before the style view is built.
    m_record->m_strCaption = PLTX::PltxUnicodeString("UntitledTheme3DGraphItem");
    InitStyle();
}

VXTheme3DGraphItem::~VXTheme3DGraphItem() = default;

void VXTheme3DGraphItem::InitStyle()
{
    QZR::QZ3DGraphItem* record = m_record.Get();
    // The style view points into the record's own m_style member, so no separate style is kept.
    m_uniformStyle = StyleViewOf(record ? &record->m_style : nullptr);
}

QZR::QZ3DGraphItem* VXTheme3DGraphItem::GetQZGraphItem() const
{
    return m_record.Get();
}

void VXTheme3DGraphItem::SetQZGraphItem(QZR::QZ3DGraphItem* record)
{
    m_record.View(record);
    // The same style object is repointed at the new record's style; a null record leaves it
    // pointing at nothing.
    m_uniformStyle->SetQZStyle(record ? &record->m_style : nullptr);
}

std::string VXTheme3DGraphItem::GetCaption() const
{
    const QZR::QZ3DGraphItem* record = m_record.Get();
    return record ? UnicodeToStdString(record->m_strCaption) : std::string();
}

void VXTheme3DGraphItem::SetCaption(const std::string& caption)
{
    if (QZR::QZ3DGraphItem* record = m_record.Get())
        record->m_strCaption = StdStringToUnicode(caption);
}

std::string VXTheme3DGraphItem::GetGraphExpression() const
{
    const QZR::QZ3DGraphItem* record = m_record.Get();
    return record ? UnicodeToStdString(record->m_strExpression) : std::string();
}

void VXTheme3DGraphItem::SetGraphExpression(const std::string& expression)
{
    if (QZR::QZ3DGraphItem* record = m_record.Get())
        record->m_strExpression = StdStringToUnicode(expression);
}

boost::shared_ptr<VXGeoStyle3D> VXTheme3DGraphItem::GetUniformStyle() const
{
    return m_uniformStyle;
}

void VXTheme3DGraphItem::SetUniformStyle(const boost::shared_ptr<VXGeoStyle3D>& style)
{
    const QZR::QZStyle* given = style ? style->GetQZStyle() : nullptr;
    QZR::QZStyle* target = m_uniformStyle->GetQZStyle();
    // Only the settings are copied into the record's style, so the view keeps pointing at the
    // record. Null input is logged; when the record is gone, nothing is copied and nothing is
    // logged.
    if (!given)
    {
        QZ_LOG(300, PLTX::PltxUnicodeString("UniformStyle: no style given; nothing changed"));
        return;
    }
    if (target)
        *target = *given;
}

void VXTheme3DGraphItem::SetMemoryDoubleValues(const std::vector<double>& values)
{
    if (QZR::QZ3DGraphItem* record = m_record.Get())
    {
        // Switching to memory mode is what makes the map's Add take these values through
        // AddArrayField, provided the list is non-empty.
        record->m_nDataMode = QZR::QZ3DGraphItem::DataModeMemory;
        VectorToDoubleArray(values, record->m_arrMemoryValues);
    }
}

std::vector<double> VXTheme3DGraphItem::GetMemoryDoubleValues() const
{
    const QZR::QZ3DGraphItem* record = m_record.Get();
    return record ? DoubleArrayToVector(record->m_arrMemoryValues) : std::vector<double>();
}
