#pragma once

#include <functional>
#include <memory>

/// Reads fetched files on a few threads of its own, so that the download queue's thread goes
/// back to downloading as soon as a turn's files have arrived instead of unpacking and reading
/// them one after another first. Each piece of work ends with the hand-over of its result (the
/// sending of its fetch event); the hand-overs run in the order the work was given, whichever
/// thread finished it first.
///
/// Threads start with the first work, up to the maximum, and run until the processor stops.
/// Stopping drops the work not yet begun (and the hand-overs not yet run), waits for the work
/// under way and joins the threads; `StopAll` stops every processor of the process, for the
/// library's unloading, and runs when the process exits. Thread-safe.
class FetchProcessor
{
public:
    /// The hand-over of one result; empty for none.
    using Delivery = std::function<void()>;
    /// One piece of work: reads a file and gives the hand-over of what it made.
    using Work = std::function<Delivery()>;

    /// The threads a processor runs at most by default: half the machine's processor cores,
    /// from 1 to 4.
    static unsigned DefaultThreadCount();

    /// A processor of at most `threads` threads (at least 1); none runs before the first work.
    explicit FetchProcessor(unsigned threads = DefaultThreadCount());
    /// Stops, as `Stop` does.
    ~FetchProcessor();
    FetchProcessor(const FetchProcessor&) = delete;
    FetchProcessor& operator=(const FetchProcessor&) = delete;

    /// Queues `work`, starting a thread for it when all running ones are busy and fewer than
    /// the maximum run. When no thread runs and none can be started, the work runs on the calling
    /// thread. False, with the work dropped, once the processor is stopped.
    bool Submit(Work work);

    /// Drops the work not yet begun and the hand-overs not yet run, waits for the work under way
    /// and joins the threads; no hand-over runs once it has returned, and later work is refused.
    void Stop();

    /// Stops every processor of the process.
    static void StopAll();
    /// Threads started and not yet joined, in the whole process.
    static int GetThreadCount();

    /// What the processor and its threads share (defined with the processor's code).
    struct State;

private:
    std::shared_ptr<State> m_state;
};
