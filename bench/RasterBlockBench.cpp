// Filling a large raster block and copying it row by row through a scan line, each beside
// memset or memcpy over the same bytes. Ends with the ratios to the references as figures
// ("figure NAME VALUE"): near 1 means the block adds little to the raw memory traffic.
#include "BenchFigures.h"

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

} // namespace

// Repeated, each figure the median of the repetitions of processor time: one run alone moves
// with the machine's load.
BENCHMARK(RasterBlockFill)->Repetitions(5)->Unit(benchmark::kMillisecond);
BENCHMARK(MemsetFill)->Repetitions(5)->Unit(benchmark::kMillisecond);
BENCHMARK(RasterBlockScanlineCopy)->Repetitions(5)->Unit(benchmark::kMillisecond);
BENCHMARK(MemcpyRowCopy)->Repetitions(5)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    gavrona::bench::FigureKeeper keeper(true);
    benchmark::RunSpecifiedBenchmarks(&keeper);
    benchmark::Shutdown();
    std::printf("\n");
    bool printed = gavrona::bench::printFigure("raster_fill_ratio",
                                               keeper.ratio("RasterBlockFill", "MemsetFill"));
    printed = gavrona::bench::printFigure(
                  "raster_copy_ratio", keeper.ratio("RasterBlockScanlineCopy", "MemcpyRowCopy")) &&
              printed;
    return printed ? 0 : 1;
}
