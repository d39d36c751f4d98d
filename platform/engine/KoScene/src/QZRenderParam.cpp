#include <KoScene/QZRenderParam.h>
#include <KoToolkit/QZStyle.h>

namespace QZR
{
QZRenderParam::QZRenderParam() : m_style(std::make_unique<QZStyle>()) {}

QZRenderParam::~QZRenderParam() = default;

} // namespace QZR
