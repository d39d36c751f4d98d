#include <KoTheme3DBase/QZTheme3DUnique.h>

namespace QZR
{
QZTheme3DUnique::QZTheme3DUnique() = default;

QZTheme3DUnique::~QZTheme3DUnique() = default;

} // namespace QZR
