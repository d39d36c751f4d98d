/*
 * Builds render parameters that own a new style and global grid, both freed with the parameters.
 */
#include <KoRender/QZGlobalGrid.h>
#include <KoScene/QZRenderParam.h>
#include <KoToolkit/QZStyle.h>

namespace QZR
{
QZRenderParam::QZRenderParam()
    : m_style(std::make_unique<QZStyle>()), m_globalGrid(std::make_unique<QZGlobalGrid>())
{
}

QZRenderParam::~QZRenderParam() = default;

} // namespace QZR
