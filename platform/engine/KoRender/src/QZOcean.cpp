/*
 * Builds and destroys the ocean with default member values only.
 */
#include <KoRender/QZOcean.h>

namespace QZR
{
QZOcean::QZOcean() = default;

QZOcean::~QZOcean() = default;

} // namespace QZR
