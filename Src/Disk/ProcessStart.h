#pragma once

#include <cstdint>
#include <optional>

/// When the process `pid` started, in clock ticks after the system's boot (the 22nd field of
/// "/proc/PID/stat"), which tells a process from a later one given the same id; nothing when no
/// process has the id or the system does not tell.
std::optional<uint64_t> ProcessStartTime(long pid);

/// True while the process `pid` that started at `started` (ProcessStartTime) runs; false when no
/// process has the id or the one that has it started at another time. True as well on a system
/// that tells no process's start time, where no process can be known to be gone.
bool IsProcessRunning(long pid, uint64_t started);
