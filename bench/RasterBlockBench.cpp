// Filling a large raster block and copying it row by row through a scan line, each beside
// memset or memcpy over the same bytes. After the runs the ratios to the references are printed:
// near 1 means the block adds little to the raw memory traffic.
#include <KoElement/PltxRasterBlock.h>
#include <KoElement/PltxRasterScanline.h>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace
{
constexpr int kWidth = 4096;
constexpr int kHeight = 2048;
constexpr int kPixelBytes = 4;
constexpr int kRowBytes = kWidth * kPixelBytes;
constexpr size_t kBlockBytes = static_cast<size_t>(kRowBytes) * kHeight;

bool makeBlock(PLTX::PltxRasterBlock& block)
{
    return block.Create(
        PLTX::PF_Int32, 0, 0, 0, 0, kWidth, kHeight, kWidth, kHeight, nullptr, 1, kRowBytes);
}

void setBytes(benchmark::State& state)
{
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(kBlockBytes));
}

// Every 32-bit pixel set to one value whose bytes differ, so that the fill cannot fall back on
// memset.
void RasterBlockFill(benchmark::State& state)
{
    PLTX::PltxRasterBlock block;
    if (!makeBlock(block))
    {
        state.SkipWithError("the block was refused");
        return;
    }
    for (auto _ : state)
    {
        block.InitImage(0x01020304);
        benchmark::DoNotOptimize(block.GetBlockData());
        benchmark::ClobberMemory();
    }
    setBytes(state);
}

void MemsetFill(benchmark::State& state)
{
    std::vector<unsigned char> buffer(kBlockBytes, 0xFF);
    for (auto _ : state)
    {
        std::memset(buffer.data(), 0x04, buffer.size());
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    setBytes(state);
}

// Every row of one block into the same row of another through one scan line.
void RasterBlockScanlineCopy(benchmark::State& state)
{
    PLTX::PltxRasterBlock source;
    PLTX::PltxRasterBlock target;
    if (!makeBlock(source) || !makeBlock(target))
    {
        state.SkipWithError("the block was refused");
        return;
    }
    PLTX::PltxRasterScanline line;
    line.SetPixelFormat(PLTX::PF_Int32);
    line.SetWidth(kWidth);
    line.SetWidthBytes(line.GetWidthBytes());
    for (auto _ : state)
    {
        for (int row = 0; row < kHeight; ++row)
        {
            source.GetScanline(row, line, 0, 0);
            target.SetScanline(row, line, 0, 0);
        }
        benchmark::DoNotOptimize(target.GetBlockData());
        benchmark::ClobberMemory();
    }
    setBytes(state);
}

// The same bytes moved the same way: each row into a row buffer and out again.
void MemcpyRowCopy(benchmark::State& state)
{
    std::vector<unsigned char> source(kBlockBytes, 1);
    std::vector<unsigned char> target(kBlockBytes, 2);
    std::vector<unsigned char> line(kRowBytes);
    for (auto _ : state)
    {
        for (int row = 0; row < kHeight; ++row)
        {
            const size_t offset = static_cast<size_t>(row) * kRowBytes;
            std::memcpy(line.data(), source.data() + offset, kRowBytes);
            std::memcpy(target.data() + offset, line.data(), kRowBytes);
        }
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    setBytes(state);
}

// Prints as the console does and keeps each benchmark's real time per iteration.
class TimeKeeper : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
        {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                times[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    std::map<std::string, double> times;
};

void printRatio(const TimeKeeper& keeper, const char* measured, const char* reference)
{
    const auto m = keeper.times.find(measured);
    const auto r = keeper.times.find(reference);
    if (m == keeper.times.end() || r == keeper.times.end() || r->second <= 0)
        return;
    std::printf("%-24s ratio to %-14s %.2f\n", measured, reference, m->second / r->second);
}
} // namespace

BENCHMARK(RasterBlockFill)->Unit(benchmark::kMillisecond);
BENCHMARK(MemsetFill)->Unit(benchmark::kMillisecond);
BENCHMARK(RasterBlockScanlineCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(MemcpyRowCopy)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TimeKeeper keeper;
    benchmark::RunSpecifiedBenchmarks(&keeper);
    benchmark::Shutdown();
    std::printf("\n");
    printRatio(keeper, "RasterBlockFill", "MemsetFill");
    printRatio(keeper, "RasterBlockScanlineCopy", "MemcpyRowCopy");
    return 0;
}
