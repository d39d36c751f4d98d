#include "LogSignalHook.h"

#include <KoToolkit/QZLogFile.h>
#include <csignal>

const int LogSignalHook::kSignals[7] = {SIGINT, SIGILL, SIGFPE, SIGSEGV, SIGBUS, SIGTERM, SIGABRT};

namespace
{
struct sigaction g_previous[NSIG];

void onFatalSignal(int signalNumber)
{
    QZR::QZLogFile::Dump(signalNumber);
    if (signalNumber > 0 && signalNumber < NSIG)
        sigaction(signalNumber, &g_previous[signalNumber], nullptr);
    raise(signalNumber);
}
} // namespace

LogSignalHook::LogSignalHook()
{
    QZR::QZLogFile::PrepareDump();
    for (int signalNumber : kSignals)
    {
        // Installing again while the hook is in place would make it its own predecessor.
        struct sigaction current = {};
        if (sigaction(signalNumber, nullptr, &current) == 0 && current.sa_handler == onFatalSignal)
            continue;
        struct sigaction action = {};
        action.sa_handler = onFatalSignal;
        sigemptyset(&action.sa_mask);
        // The handler re-raises after restoring the previous action: run it once, not nested.
        action.sa_flags = SA_RESETHAND | SA_NODEFER;
        sigaction(signalNumber, &action, &g_previous[signalNumber]);
    }
}

LogSignalHook::~LogSignalHook()
{
    for (int signalNumber : kSignals)
    {
        struct sigaction current = {};
        if (sigaction(signalNumber, nullptr, &current) == 0 && current.sa_handler == onFatalSignal)
            sigaction(signalNumber, &g_previous[signalNumber], nullptr);
    }
}

// Installed while the library loads, before any entry point is called.
static LogSignalHook s_logSignalHook;
