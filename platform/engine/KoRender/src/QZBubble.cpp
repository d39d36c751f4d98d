#include <KoRender/QZBubble.h>
#include <atomic>

namespace QZR
{
namespace
{
std::atomic<int> g_nextBubbleId{1};
}

QZBubble::QZBubble() : m_id(g_nextBubbleId++) {}

QZBubble::~QZBubble() = default;

PLTX::PltxUnicodeString QZBubble::GetName() const
{
    return m_name;
}

void QZBubble::SetName(const PLTX::PltxUnicodeString& name)
{
    m_name = name;
}

} // namespace QZR
