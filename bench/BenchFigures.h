#pragma once

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <map>
#include <optional>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace gavrona::bench
{
/// The median of `values`; empty for none.
inline std::optional<double> median(std::vector<double> values)
{
    if (values.empty())
        return std::nullopt;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

/// `measured` over `reference`; empty when either is missing or the reference is zero.
inline std::optional<double> ratioOf(std::optional<double> measured,
                                     std::optional<double> reference)
{
    if (!measured || !reference || *reference <= 0)
        return std::nullopt;
    return *measured / *reference;
}

/// Seconds since `start` on the steady clock.
inline double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// Runs the two in the order the round gives: the reference first in even rounds, so that
/// neither always finds the heap and the caches as the other left them.
template <class Reference, class Product>
void InTurn(int& round, Reference reference, Product product)
{
    if (round++ % 2 == 0)
    {
        reference();
        product();
    }
    else
    {
        product();
        reference();
    }
}

/// Processor time of this thread in seconds, for paths that never wait: time the thread spends
/// preempted by other programs on a busy machine is left out.
inline double threadSeconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

/// Seconds of single runs, by name, for benchmarks that time a path and its reference in turns
/// within each iteration, so that a change of the machine's load between them reaches both.
class Samples
{
public:
    /// The process-wide store.
    static Samples& instance()
    {
        static Samples samples;
        return samples;
    }

    void add(const std::string& name, double seconds) { m_seconds[name].push_back(seconds); }

    /// The median of the runs of `name`; empty when none was kept.
    std::optional<double> seconds(const std::string& name) const
    {
        const auto it = m_seconds.find(name);
        return it == m_seconds.end() ? std::nullopt : median(it->second);
    }

    /// The median of `measured` over the median of `reference`; empty when either is missing
    /// or zero.
    std::optional<double> ratio(const std::string& measured, const std::string& reference) const
    {
        return ratioOf(seconds(measured), seconds(reference));
    }

    /// The shortest and the longest run of `name`; empty when none was kept.
    std::optional<std::pair<double, double>> range(const std::string& name) const
    {
        const auto it = m_seconds.find(name);
        if (it == m_seconds.end() || it->second.empty())
            return std::nullopt;
        const auto [shortest, longest] = std::minmax_element(it->second.begin(), it->second.end());
        return std::make_pair(*shortest, *longest);
    }

private:
    std::map<std::string, std::vector<double>> m_seconds;
};

/// Prints each run as the console does (colours only on a terminal) and keeps the real time per
/// iteration of every run, named "Function" or "Function/Argument"; with `cpuTime` the processor
/// time instead, for paths that run on one thread and never wait, which a loaded machine then
/// cannot stretch.
class FigureKeeper : public benchmark::ConsoleReporter
{
public:
    explicit FigureKeeper(bool cpuTime = false)
        : benchmark::ConsoleReporter(::isatty(::fileno(stdout)) ? OO_ColorTabular : OO_Tabular),
          m_cpuTime(cpuTime)
    {
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
        {
            if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations <= 0)
                continue;
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty())
                name += "/" + run.run_name.args;
            const double seconds = m_cpuTime ? run.cpu_accumulated_time : run.real_accumulated_time;
            m_runs.add(name, seconds / static_cast<double>(run.iterations));
        }
        ConsoleReporter::ReportRuns(runs);
    }

    /// Seconds per iteration of `name` (the median over repetitions); empty when it did not run
    /// whole.
    std::optional<double> seconds(const std::string& name) const { return m_runs.seconds(name); }

    /// Time of `measured` over time of `reference`; empty when either is missing or zero.
    std::optional<double> ratio(const std::string& measured, const std::string& reference) const
    {
        return m_runs.ratio(measured, reference);
    }

private:
    bool m_cpuTime;
    Samples m_runs;
};

/// Prints "figure NAME VALUE" on one line; false, with a note on stderr, when the value is
/// missing or not finite.
inline bool printFigure(const char* name, std::optional<double> value)
{
    if (!value || !std::isfinite(*value))
    {
        std::fprintf(stderr, "figure %s was not measured\n", name);
        return false;
    }
    std::printf("figure %s %.3f\n", name, *value);
    std::fflush(stdout);
    return true;
}
} // namespace gavrona::bench
