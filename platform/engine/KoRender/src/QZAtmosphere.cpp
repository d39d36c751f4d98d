/*
 * Builds and destroys the atmosphere with default member values only.
 */
#include <KoRender/QZAtmosphere.h>

namespace QZR
{
QZAtmosphere::QZAtmosphere() = default;

QZAtmosphere::~QZAtmosphere() = default;

} // namespace QZR
