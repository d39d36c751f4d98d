#pragma once

namespace PLTX
{
/// Process-wide switches of the engine.
class PltxSystem
{
public:
    /// Non-zero when the engine must put the process's current folder back after it changed it
    /// (set by a host whose current folder matters, such as a browser plug-in); 0 at start.
    static int ms_bNeedResetCurrentDirectory;
};

} // namespace PLTX
