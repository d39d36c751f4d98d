#include <KoTheme3DBase/QZTheme3DGraph.h>

namespace QZR
{
QZTheme3DGraph::QZTheme3DGraph() = default;

QZTheme3DGraph::~QZTheme3DGraph() = default;

} // namespace QZR
