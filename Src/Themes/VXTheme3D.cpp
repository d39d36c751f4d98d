/*
 * Wraps one engine QZTheme3D for script: its type, the key and value data attached to it, and
 * loading and saving as XML. Every method first fetches the theme from m_theme and returns 0,
 * false or empty when there is none. A successful FromXML calls EngineMapReplaced, so that code
 * depending on the engine map can react to its new contents.
 */
#include "Themes/VXTheme3D.h"

#include "Conversions.h"

#include <KoToolkit/QZLogFile.h>

using PLTX::PltxUnicodeString;

VXTheme3D::VXTheme3D(QZR::QZTheme3D* theme) : m_theme(theme, true)
{
    using S = VXTheme3D;
    registerClassMembers<S>(
        [](auto& r)
        {
            r.Get("Type", &S::GetType);
            r.Method("SetMemoryData", &S::SetMemoryData);
            r.Method("GetMemoryDataKeys", &S::GetMemoryDataKeys);
            r.Method("GetMemoryDataValues", &S::GetMemoryDataValues);
            r.Method("GetMemoryDataCount", &S::GetMemoryDataCount);
            r.Method("FromXML", &S::FromXML);
            r.Method("ToXML", &S::ToXML);
        });
}

VXTheme3D::~VXTheme3D() = default;

QZR::QZTheme3D* VXTheme3D::GetQZTheme3D() const
{
    return m_theme.Get();
}

int VXTheme3D::GetType() const
{
    const QZR::QZTheme3D* theme = m_theme.Get();
    return theme ? theme->GetType() : 0;
}

void VXTheme3D::SetMemoryData(const std::vector<std::string>& keys,
                              const std::vector<std::string>& values)
{
    QZR::QZTheme3D* theme = m_theme.Get();
    if (!theme)
        return;
    // The check runs before anything is cleared, so a refused call keeps the old data. Values past
    // the number of keys are ignored; three keys with five values store three pairs.
    if (values.size() < keys.size())
    {
        QZ_LOG(300, PltxUnicodeString("SetMemoryData: fewer values than keys; nothing changed"));
        return;
    }
    theme->ClearExternalData();
    // The data type becomes 0 for an empty key list and 1 otherwise. An empty key list therefore
    // clears the data and sets type 0.
    theme->SetDataType(keys.empty() ? 0 : 1);
    for (std::size_t i = 0; i < keys.size(); ++i)
        theme->SetExternalValue(StdStringToUnicode(keys[i]), StdStringToUnicode(values[i]));
}

std::vector<std::string> VXTheme3D::GetMemoryDataKeys() const
{
    std::vector<std::string> keys;
    if (const QZR::QZTheme3D* theme = m_theme.Get())
    {
        const auto& data = theme->GetExternalData();
        // Keys and values walk the same container from its start position. Entry i of this list
        // pairs with entry i of GetMemoryDataValues while the data is unchanged between the two
        // calls.
        for (auto position = data.GetStartPosition(); !data.IsEOF(position); ++position)
            keys.push_back(UnicodeToStdString(position->first));
    }
    return keys;
}

std::vector<std::string> VXTheme3D::GetMemoryDataValues() const
{
    std::vector<std::string> values;
    if (const QZR::QZTheme3D* theme = m_theme.Get())
    {
        const auto& data = theme->GetExternalData();
        for (auto position = data.GetStartPosition(); !data.IsEOF(position); ++position)
            values.push_back(UnicodeToStdString(position->second));
    }
    return values;
}

int VXTheme3D::GetMemoryDataCount() const
{
    const QZR::QZTheme3D* theme = m_theme.Get();
    return theme ? theme->GetExternalData().GetCount() : 0;
}

bool VXTheme3D::FromXML(const std::string& xml, int version)
{
    QZR::QZTheme3D* theme = m_theme.Get();
    if (!theme)
        return false;
    if (!theme->FromXML(StdStringToUnicode(xml), version, PltxUnicodeString()))
    {
        // Chooses the message by version. A version other than kXmlVersion is blamed on the
        // version; with the matching version the text itself is blamed.
        if (version != QZR::QZTheme3D::kXmlVersion)
            QZ_LOG(
                300,
                PltxUnicodeString().Format(
                    "FromXML: the thematic map's XML has no version %d; nothing changed", version));
        else
            QZ_LOG(
                300,
                PltxUnicodeString().Format("FromXML: the text is no thematic map of this kind in "
                                           "XML version %d, or a malformed one; nothing changed",
                                           version));
        return false;
    }
    // Reached only after the engine accepted the XML; a failed load leaves the theme as it was.
    EngineMapReplaced();
    return true;
}

std::string VXTheme3D::ToXML(int version) const
{
    const QZR::QZTheme3D* theme = m_theme.Get();
    return theme ? UnicodeToStdString(theme->ToXML(version, PltxUnicodeString())) : std::string();
}
