#pragma once

/// Hands fatal signals to the engine log.
///
/// Constructing it installs one handler for SIGINT, SIGILL, SIGFPE, SIGSEGV, SIGBUS, SIGTERM
/// and SIGABRT. The handler writes a record through `QZR::QZLogFile::Dump`, puts back the handler
/// that was there before and raises the signal again, so the process still ends as it would
/// have (or the host's own handler still runs). Installing again changes nothing.
class LogSignalHook
{
public:
    LogSignalHook();
    /// Puts back the handlers that were there before, where the hook's own is still in place:
    /// the library that holds the handler may be unloaded right after.
    ~LogSignalHook();

    /// The signals the hook covers.
    static const int kSignals[7];
};
