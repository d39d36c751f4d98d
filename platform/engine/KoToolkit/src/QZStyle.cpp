#include <KoToolkit/QZStyle.h>
#include <cstdio>
#include <pugixml.hpp>
#include <string>

namespace QZR
{
namespace
{
/// The first element named `name` at or below `node`, in document order.
pugi::xml_node FindElement(const pugi::xml_node& node, const char* name)
{
    return node.find_node(
        [name](const pugi::xml_node& n)
        { return n.type() == pugi::node_element && std::string(n.name()) == name; });
}

/// Reads "r,g,b,a" into `color`; false (nothing changed) for any other text.
bool ReadColor(const pugi::xml_node& style, const char* name, QZColorValue3D& color)
{
    const pugi::xml_node node = style.child(name);
    float r = 0, g = 0, b = 0, a = 0;
    char tail = 0;
    if (!node ||
        std::sscanf(node.child_value(), " %f , %f , %f , %f %c", &r, &g, &b, &a, &tail) != 4)
        return false;
    color = QZColorValue3D(r, g, b, a);
    return true;
}

/// Reads a number into `value`; false (nothing changed) for an absent or unreadable child.
template <class T> bool ReadNumber(const pugi::xml_node& style, const char* name, T& value)
{
    const pugi::xml_node node = style.child(name);
    double number = 0;
    char tail = 0;
    if (!node || std::sscanf(node.child_value(), " %lf %c", &number, &tail) != 1)
        return false;
    value = static_cast<T>(number);
    return true;
}
} // namespace

QZStyle::QZStyle() = default;
QZStyle::QZStyle(const QZStyle& other) = default;
QZStyle& QZStyle::operator=(const QZStyle& other) = default;
QZStyle::~QZStyle() = default;

bool QZStyle::FromXML(const PLTX::PltxUnicodeString& xml, int)
{
    pugi::xml_document document;
    const std::string text = xml.ToStd();
    if (!document.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8))
        return false;
    const pugi::xml_node style = FindElement(document, "ovl:Style");
    if (!style)
        return false;
    ReadColor(style, "ovl:LineColor", m_lineColor);
    ReadColor(style, "ovl:FillColor", m_fillColor);
    ReadColor(style, "ovl:MarkerColor", m_pointColor);
    ReadNumber(style, "ovl:LineWidth", m_lineWidth);
    ReadNumber(style, "ovl:MarkerSize", m_pointSize);
    ReadNumber(style, "ovl:BottomAltitude", m_bottomAltitude);
    ReadNumber(style, "ovl:ExtendHeight", m_extendHeight);
    int mode = m_altitudeMode;
    if (ReadNumber(style, "ovl:AltitudeMode", mode) && mode >= kClampToGround && mode <= kAbsolute)
        m_altitudeMode = static_cast<AltitudeMode>(mode);
    return true;
}
} // namespace QZR
