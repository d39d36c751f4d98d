/*
 * Writes a label map to XML and reads it back through the shared Theme3DXml helpers: the common
 * root, then a "NumFormat" element and a "TextStyle" element.
 */
#include "Theme3DXml.h"

#include <KoTheme3DBase/QZTheme3DLabel.h>

namespace QZR
{
using PLTX::PltxUnicodeString;

QZTheme3DLabel::QZTheme3DLabel() = default;

QZTheme3DLabel::~QZTheme3DLabel() = default;

PltxUnicodeString QZTheme3DLabel::ToXML(int version, const PltxUnicodeString&) const
{
    // Any other version writes nothing and returns an empty string.
    if (version != Theme3DXml::kVersion)
        return PltxUnicodeString();
    QZMarkup xml;
    Theme3DXml::Begin(xml, "label", *this);
    xml.AddElem(PltxUnicodeString("NumFormat"), m_numFormat);
    Theme3DXml::AddTextStyle(xml, "TextStyle", m_textStyle);
    return xml.GetDoc();
}

bool QZTheme3DLabel::FromXML(const PltxUnicodeString& text, int version, const PltxUnicodeString&)
{
    QZMarkup xml;
    // The text is read into a fresh map that is copied in only at the end, so any failure leaves
    // this map unchanged.
    QZTheme3DLabel read;
    if (!Theme3DXml::Open(xml, text, version, "label", read))
        return false;
    if (Theme3DXml::Find(xml, "NumFormat"))
        read.m_numFormat = xml.GetData();
    if (Theme3DXml::Find(xml, "TextStyle") && !Theme3DXml::ReadTextStyle(xml, read.m_textStyle))
        return false;
    *this = read;
    return true;
}

} // namespace QZR
