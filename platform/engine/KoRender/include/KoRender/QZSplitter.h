#pragma once

#include <KoBase/PltxUnicodeString.h>
#include <KoRender/QZRenderObject.h>
#include <atomic>
#include <cstdint>
#include <mutex>

namespace QZR
{
/// How a splitter divides the view.
enum SplitterOrientation : int
{
    SplitterHorizontal = 0,
    SplitterVertical = 1
};

/// Function called when the split ratio changes, with its user value and the new ratio.
using QZSplitRatioChangedFunc = void (*)(uint64_t userValue, float ratio);

/// One named splitter of a split view: the bar that divides the view at its split ratio (0 to
/// 1). The scene makes it by name and deletes it when it is removed or the scene goes; visible
/// when made, ratio 0.5, horizontal.
///
/// The ratio may be read and the bar moved on any thread; the other operations belong to the
/// scene's thread.
class QZSplitter : public QZRenderObject, public QZInstanceCounter<QZSplitter>
{
public:
    explicit QZSplitter(const PLTX::PltxUnicodeString& name);
    ~QZSplitter() override;

    const PLTX::PltxUnicodeString& GetName() const { return m_name; }

    float GetSplitRatio() const { return m_ratio.load(); }
    /// Sets the ratio as given; the ratio-changed function is not called.
    void SetSplitRatio(float ratio);

    SplitterOrientation GetOrientation() const { return m_orientation; }
    void SetOrientation(SplitterOrientation orientation);

    /// Installs the ratio-changed function and its user value (null for none), in place of the
    /// one before. Recorded in the call journal.
    void SetSplitRatioChangedFunc(QZSplitRatioChangedFunc func, uint64_t userValue);
    QZSplitRatioChangedFunc GetSplitRatioChangedFunc() const;
    uint64_t GetSplitRatioChangedUserValue() const;

    /// The user drags the bar to the ratio: sets it and calls the ratio-changed function, if
    /// any, on the calling thread.
    void MoveSplitBar(float ratio);

private:
    PLTX::PltxUnicodeString m_name;
    std::atomic<float> m_ratio{0.5f};
    SplitterOrientation m_orientation = SplitterHorizontal;
    mutable std::mutex m_funcMutex;
    QZSplitRatioChangedFunc m_func = nullptr;
    uint64_t m_userValue = 0;
};

} // namespace QZR
