// Speed of `calorvex import` on the real exports: the conversion in memory, and the whole
// import from reading the export to the station file on disk (fsync included).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/io/importer.h"

namespace {

const char* const kExports[] = {"eicosane_ta2920.txt", "steel_setaram.txt"};

// The Setaram export names no unit for its heat flow column: mW, given as the command
// line would (the TA export's own "mW" agrees).
const ImportOptions kOptions = [] {
    ImportOptions o;
    o.signalUnit = SignalUnit::MilliWatt;
    return o;
}();

std::string exportPath(int64_t which)
{
    return std::string(REALDATA_DIR) + "/exports/" + kExports[which];
}

void BM_ImportConvert_Real(benchmark::State& state)
{
    const std::string path = exportPath(state.range(0));
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        state.SkipWithError("no real data");
        return;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string text = bytes.str();
    for (auto _ : state) {
        ImportResult r = convertExport(text, path, kOptions);
        benchmark::DoNotOptimize(r.station.data());
        if (r.exitCode != 0) state.SkipWithError(r.message.c_str());
    }
}
BENCHMARK(BM_ImportConvert_Real)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ImportFile_Real(benchmark::State& state)
{
    const std::string path = exportPath(state.range(0));
    if (!std::filesystem::exists(path)) {
        state.SkipWithError("no real data");
        return;
    }
    const auto dir = std::filesystem::temp_directory_path() / "calorvex-bench-import";
    std::filesystem::create_directories(dir);
    for (auto _ : state) {
        ImportResult r = importExport(path, dir.string(), true, kOptions);
        if (r.exitCode != 0) state.SkipWithError(r.message.c_str());
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ImportFile_Real)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
