#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace QZR
{
/// Asked by every download into a file, on the thread that writes it, before the file grows, so
/// that whoever keeps the disk it writes on may refuse: one guard serves the process, none by
/// default.
class QZFileWriteGuard
{
public:
    /// The failure of a download the guard refused; the guard leaves the one record of it.
    static constexpr const char* kRefused = "refused by the keeper of its disk";

    virtual ~QZFileWriteGuard() = default;

    /// The download of `url` into `target` asks to take up to `bytes` bytes: the length the
    /// server announces before the first byte is written, else more as it streams. True grants
    /// it; false stops the download, which then fails with kRefused.
    virtual bool Grow(const std::string& target, const std::string& url, uint64_t bytes) = 0;
    /// The download into `target` that asked before has arrived whole in `partial`, beside
    /// `target`, and is about to be renamed over it.
    virtual void Landing(const std::string& target, const std::string& partial) = 0;
    /// The download into `target` that asked before has ended: `landed` when its file is in
    /// place at `target`, else it left nothing behind. Called once after the first Grow.
    virtual void End(const std::string& target, bool landed) = 0;

    /// Sets the guard of the process (null for none); downloads that start later ask it.
    static void Set(std::shared_ptr<QZFileWriteGuard> guard);
    /// The guard of the process; null when there is none.
    static std::shared_ptr<QZFileWriteGuard> Get();
};
} // namespace QZR
