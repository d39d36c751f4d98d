// Thematic maps through the page's script names: filling a unique-value map ("Add") and a range
// map ("AddToTail") with 1,000 and with 10,000 items to see how they grow, and finding the range
// of 100 values ("IndexOf") in a map of 1,000 ranges beside a plain C++ walk over the same
// breakpoints. Ends with "figure theme_growth_exponent VALUE" (the larger of the two maps'
// exponents) and "figure range_indexof_ratio VALUE".
//
// Every path here runs on the benchmark's thread and never waits, so it is timed by that thread's
// CPU time. The two sizes of each map, and the lookups and their reference, run in turns; each
// figure takes the median of each side over the turns.
#include "BenchScene.h"

#include <Themes/VXTheme3DRange.h>
#include <Themes/VXTheme3DRangeItem.h>
#include <Themes/VXTheme3DUnique.h>
#include <Themes/VXTheme3DUniqueItem.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <boost/make_shared.hpp>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
using gavrona::bench::call;
using gavrona::bench::get;
using gavrona::bench::set;
using gavrona::bench::threadSeconds;

constexpr int kRanges = 1000;
constexpr int kLookups = 100;

/// Range i runs from 10 i to 10 (i + 1).
boost::shared_ptr<VXTheme3DRange> rangeMap(int ranges)
{
    auto theme = boost::make_shared<VXTheme3DRange>();
    for (int i = 0; i < ranges; ++i)
    {
        auto item = boost::make_shared<VXTheme3DRangeItem>();
        set(item, "Start", 10.0 * i);
        set(item, "End", 10.0 * (i + 1));
        set(item, "Caption", "range " + std::to_string(i));
        call(theme, "AddToTail", {item});
    }
    return theme;
}

/// The values looked up: spread over the ranges and a little beyond, so that some are in none.
std::vector<double> lookups()
{
    std::vector<double> values;
    for (int i = 0; i < kLookups; ++i)
        values.push_back(10.0 * kRanges * 1.05 * (i + 0.5) / kLookups);
    return values;
}

/// A unique-value map of that many items, each added as a page adds it; false when one was
/// refused.
bool uniqueMap(int items)
{
    auto theme = boost::make_shared<VXTheme3DUnique>();
    for (int i = 0; i < items; ++i)
    {
        auto item = boost::make_shared<VXTheme3DUniqueItem>();
        set(item, "Unique", "value " + std::to_string(i));
        set(item, "Caption", "caption " + std::to_string(i));
        if (call(theme, "Add", {item}).convert_cast<int>() != i)
            return false;
    }
    return true;
}

/// A range map of that many ranges; false when one was lost.
bool rangeMapHolds(int items)
{
    return get(rangeMap(items), "Count").convert_cast<int>() == items + 1;
}

constexpr int kSmallMap = 1000;
constexpr int kLargeMap = 10000;

/// Fills (and drops) a map of 1,000 items and one of 10,000 in turn, so that a change of the
/// machine's load reaches both sizes alike; `fill` makes one map of the size given.
void GrowthInTurn(benchmark::State& state, const std::string& name, bool (*fill)(int))
{
    for (auto _ : state)
    {
        double start = threadSeconds();
        const bool small = fill(kSmallMap);
        const double smallSeconds = threadSeconds() - start;
        start = threadSeconds();
        const bool large = fill(kLargeMap);
        const double largeSeconds = threadSeconds() - start;
        if (!small || !large)
        {
            state.SkipWithError("an item was refused or lost");
            break;
        }
        gavrona::bench::Samples::instance().add(name + "/1000", smallSeconds);
        gavrona::bench::Samples::instance().add(name + "/10000", largeSeconds);
    }
}

void UniqueAdd(benchmark::State& state)
{
    GrowthInTurn(state, "UniqueAdd", &uniqueMap);
}

void RangeAddToTail(benchmark::State& state)
{
    GrowthInTurn(state, "RangeAddToTail", &rangeMapHolds);
}

// Rounds of the 100 lookups timed together in one turn.
constexpr int kRoundsPerTurn = 10;

/// The product's lookups and the reference's in turn, so that a change of the machine's load
/// reaches both alike.
///
/// The reference walks the same breakpoints for the same values the way the map does, each
/// breakpoint read once, and finds the same ranges; what it leaves out is the product's own part:
/// the script call, its arguments and the map itself.
void IndexOfInTurn(benchmark::State& state)
{
    const auto theme = rangeMap(kRanges);
    std::vector<double> breakpoints;
    for (int i = 0; i <= kRanges; ++i)
        breakpoints.push_back(10.0 * i);
    const std::vector<double> values = lookups();
    for (auto _ : state)
    {
        int found = 0;
        double start = threadSeconds();
        for (int round = 0; round < kRoundsPerTurn; ++round)
        {
            for (double value : values)
                found += call(theme, "IndexOf", {value}).convert_cast<int>();
        }
        const double product = threadSeconds() - start;
        start = threadSeconds();
        for (int round = 0; round < kRoundsPerTurn; ++round)
        {
            for (double value : values)
            {
                benchmark::DoNotOptimize(breakpoints.data());
                int index = -1;
                double start = breakpoints[0];
                for (int i = 0; i < kRanges; ++i)
                {
                    const double end = breakpoints[i + 1];
                    if (start <= value && value < end)
                    {
                        index = i;
                        break;
                    }
                    start = end;
                }
                found -= index;
            }
        }
        const double reference = threadSeconds() - start;
        benchmark::DoNotOptimize(found);
        if (found != 0)
        {
            state.SkipWithError("the lookups found different ranges");
            break;
        }
        gavrona::bench::Samples::instance().add("RangeIndexOf", product);
        gavrona::bench::Samples::instance().add("LinearScan", reference);
    }
}
} // namespace

BENCHMARK(UniqueAdd)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(RangeAddToTail)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(IndexOfInTurn)->Iterations(50)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    gavrona::bench::FigureKeeper keeper;
    if (!gavrona::bench::runBenchmarks(&argc, argv, keeper))
        return 1;
    using gavrona::bench::growthExponent;
    const gavrona::bench::Samples& samples = gavrona::bench::Samples::instance();
    const std::optional<double> unique =
        growthExponent(samples.seconds("UniqueAdd/1000"), samples.seconds("UniqueAdd/10000"));
    const std::optional<double> range = growthExponent(samples.seconds("RangeAddToTail/1000"),
                                                       samples.seconds("RangeAddToTail/10000"));
    std::optional<double> growth;
    if (unique && range)
    {
        std::printf(
            "growth exponents: unique-value Add %.3f, range AddToTail %.3f\n", *unique, *range);
        growth = std::max(*unique, *range);
    }
    bool printed = gavrona::bench::printFigure("theme_growth_exponent", growth);
    printed = gavrona::bench::printFigure("range_indexof_ratio",
                                          samples.ratio("RangeIndexOf", "LinearScan")) &&
              printed;
    return printed ? 0 : 1;
}
