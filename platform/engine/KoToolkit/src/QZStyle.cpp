#include <KoToolkit/QZStyle.h>

namespace QZR
{
QZStyle::QZStyle() = default;
QZStyle::QZStyle(const QZStyle& other) = default;
QZStyle& QZStyle::operator=(const QZStyle& other) = default;
QZStyle::~QZStyle() = default;
} // namespace QZR
