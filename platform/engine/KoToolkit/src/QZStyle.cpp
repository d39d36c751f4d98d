#include <KoToolkit/QZMarkup.h>
#include <KoToolkit/QZStyle.h>
#include <cstdio>
#include <string>

namespace QZR
{
namespace
{
/// The text of the first child of the style named `name`; false when there is none.
bool ReadChild(QZMarkup& style, const char16_t* name, std::string& text)
{
    style.ResetChildPos();
    if (!style.FindChildElem(name))
        return false;
    text = style.GetChildData().ToStd();
    return true;
}

/// Reads "r,g,b,a" into `color`; false (nothing changed) for any other text.
bool ReadColor(QZMarkup& style, const char16_t* name, QZColorValue3D& color)
{
    std::string text;
    float r = 0, g = 0, b = 0, a = 0;
    char tail = 0;
    if (!ReadChild(style, name, text) ||
        std::sscanf(text.c_str(), " %f , %f , %f , %f %c", &r, &g, &b, &a, &tail) != 4)
        return false;
    color = QZColorValue3D(r, g, b, a);
    return true;
}

/// Reads a number into `value`; false (nothing changed) for an absent or unreadable child.
template <class T> bool ReadNumber(QZMarkup& style, const char16_t* name, T& value)
{
    std::string text;
    double number = 0;
    char tail = 0;
    if (!ReadChild(style, name, text) || std::sscanf(text.c_str(), " %lf %c", &number, &tail) != 1)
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
    QZMarkup style;
    if (!style.SetDoc(xml) || !style.FindElem(u"ovl:Style"))
        return false;
    ReadColor(style, u"ovl:LineColor", m_lineColor);
    ReadColor(style, u"ovl:FillColor", m_fillColor);
    ReadColor(style, u"ovl:MarkerColor", m_pointColor);
    ReadNumber(style, u"ovl:LineWidth", m_lineWidth);
    ReadNumber(style, u"ovl:MarkerSize", m_pointSize);
    ReadNumber(style, u"ovl:BottomAltitude", m_bottomAltitude);
    ReadNumber(style, u"ovl:ExtendHeight", m_extendHeight);
    int mode = m_altitudeMode;
    if (ReadNumber(style, u"ovl:AltitudeMode", mode) && mode >= kClampToGround && mode <= kAbsolute)
        m_altitudeMode = static_cast<AltitudeMode>(mode);
    return true;
}
} // namespace QZR
