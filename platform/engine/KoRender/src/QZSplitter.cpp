/*
 * Holds a splitter's ratio and orientation and calls a user function when the split bar is moved.
 * The ratio is atomic, while the function and its user value are guarded together by one mutex.
 */
#include <KoBase/QZCallJournal.h>
#include <KoRender/QZSplitter.h>

namespace QZR
{
QZSplitter::QZSplitter(const PLTX::PltxUnicodeString& name) : m_name(name) {}

QZSplitter::~QZSplitter() = default;

void QZSplitter::SetSplitRatio(float ratio)
{
    // Stores the ratio without calling the changed function; only MoveSplitBar calls it.
    m_ratio.store(ratio);
}

void QZSplitter::SetOrientation(SplitterOrientation orientation)
{
    m_orientation = orientation;
}

void QZSplitter::SetSplitRatioChangedFunc(QZSplitRatioChangedFunc func, uint64_t userValue)
{
    QZCallJournal::Record("QZSplitter::SetSplitRatioChangedFunc(" + m_name.ToStd() + ")");
    std::lock_guard<std::mutex> lock(m_funcMutex);
    m_func = func;
    m_userValue = userValue;
}

QZSplitRatioChangedFunc QZSplitter::GetSplitRatioChangedFunc() const
{
    std::lock_guard<std::mutex> lock(m_funcMutex);
    return m_func;
}

uint64_t QZSplitter::GetSplitRatioChangedUserValue() const
{
    std::lock_guard<std::mutex> lock(m_funcMutex);
    return m_userValue;
}

void QZSplitter::MoveSplitBar(float ratio)
{
    m_ratio.store(ratio);
    QZSplitRatioChangedFunc func = nullptr;
    uint64_t userValue = 0;
    {
        std::lock_guard<std::mutex> lock(m_funcMutex);
        func = m_func;
        userValue = m_userValue;
    }
    // The call happens after the lock is released, so the function may install a new function
    // without deadlocking on the non-recursive mutex. It receives the ratio passed in, not a
    // reread of m_ratio.
    if (func)
        func(userValue, ratio);
}

} // namespace QZR
