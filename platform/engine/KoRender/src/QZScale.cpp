/*
 * Stores the scale value as given, without checking it.
 */
#include <KoRender/QZScale.h>

namespace QZR
{
QZScale::QZScale() = default;

QZScale::~QZScale() = default;

void QZScale::SetScale(double scale)
{
    m_scale = scale;
}

} // namespace QZR
