#pragma once

#include <mutex>
#include <utility>

/// A value shared between the browser thread and download threads, behind its own mutex.
///
/// Lock order, for code that must hold two at once: the settings (`g_strCachePath`,
/// `g_strTempSettingsFile`, the extension lists), then `g_dictCacheAccessKeys`, then the
/// "temp.xml" file lock, then the engine's session map. The engine's layer lock
/// (QZR::SyncLayer3Ds) comes before all of these; the layer collection's wrapper list and the
/// registry of layer wrappers come after them and are never held together. The terrain manager's
/// lock stands where the layer lock does, and the two are never held together; a scene object's
/// load mutex comes before both.
template <class T> class Guarded
{
public:
    Guarded() = default;
    explicit Guarded(T value) : m_value(std::move(value)) {}
    Guarded(const Guarded&) = delete;
    Guarded& operator=(const Guarded&) = delete;

    /// A copy of the value.
    T Get() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_value;
    }

    void Set(T value)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_value = std::move(value);
    }

    /// Runs f on the value with the lock held and returns what f returns.
    template <class F> decltype(auto) With(F&& f)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return f(m_value);
    }

private:
    mutable std::mutex m_mutex;
    T m_value{};
};
