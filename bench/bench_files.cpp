// Benchmarks of reading runs: the measurement reader on the sample and the real runs, the
// run made active, a load through the window, the load window's listing.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>

#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "core/analysis/baseline.h"
#include "core/analysis/fit.h"
#include "core/analysis/results.h"
#include "core/io/measfile.h"
#include "core/io/savedfile.h"
#include "core/model/run.h"
#include "core/model/scale.h"
#include "core/model/state.h"
#include "core/model/vectorstate.h"
#include "core/workflow/activeevaluation.h"
#include "core/workflow/ranges.h"
#include "core/workflow/statefiles.h"
#include "testplatform.h"
#include "evalstate.h"
#include "benchwindows.h"

namespace {

// Reading the 20,000-row sample run with READDATA, file read included. The run is put back.

void BM_READDATA(benchmark::State& state)
{
    windows();
    const auto kept = std::make_unique<SharedState>(ev);
    double mass = 0;
    std::string ident, info;
    int32_t rows = 0;
    for (auto _ : state) READDATA(ev, kLongRun, mass, ident, info, rows);
    if (rows != kCapacity) state.SkipWithError("the sample run did not load");
    ev = *kept;
}
BENCHMARK(BM_READDATA)->Unit(benchmark::kMillisecond);

// The floor for READDATA: the same file read with one read() into a buffer and its rows
// converted by a bare from_chars loop, without any of the format's rules.
void BM_FromCharsBare(benchmark::State& state)
{
    windows();
    const auto kept = std::make_unique<SharedState>(ev);
    std::string text;
    for (auto _ : state) {
        FILE* f = std::fopen(kLongRun.c_str(), "rb");
        std::fseek(f, 0, SEEK_END);
        text.resize(static_cast<size_t>(std::ftell(f)));
        std::fseek(f, 0, SEEK_SET);
        const size_t got = std::fread(text.data(), 1, text.size(), f);
        std::fclose(f);
        const char* p = text.data();
        const char* last = p + got;
        for (int line = 0; line < 10; ++line) p = static_cast<const char*>(std::memchr(p, '\n', last - p)) + 1;
        X_VECTOR* columns[5] = {&ev.T1, &ev.A1, &ev.TEMP1, &ev.TEMP2, &ev.TEMPF};
        for (int k = 1; k <= kCapacity; ++k)
            for (X_VECTOR* column : columns) {
                while (*p == ' ' || *p == '\n') ++p;
                p = std::from_chars(p, last, (*column)[k]).ptr;
            }
        benchmark::DoNotOptimize(ev.TEMPF[kCapacity]);
    }
    ev = *kept;
}
BENCHMARK(BM_FromCharsBare)->Unit(benchmark::kMillisecond);

// The 20,000-row sample read into a run of its own, the shared state untouched: what a
// load reads before it makes the run active.
void BM_ReadMeasurementRun(benchmark::State& state)
{
    Run run;
    for (auto _ : state) readMeasurement(kLongRun, run);
    if (run.rows != kCapacity) state.SkipWithError("the sample run did not load");
}
BENCHMARK(BM_ReadMeasurementRun)->Unit(benchmark::kMillisecond);

// Making the 20,000-row sample the active run: its copy into the shared state, the cost a
// load pays for reading into a value.
void BM_ActivateRun(benchmark::State& state)
{
    windows();
    const auto kept = std::make_unique<SharedState>(ev);
    Run run;
    if (readMeasurement(kLongRun, run) != ReadResult::Read) state.SkipWithError("the sample run did not load");
    for (auto _ : state) {
        activate(ev, run);
        benchmark::DoNotOptimize(ev.A2[kCapacity]);
    }
    ev = *kept;
}
BENCHMARK(BM_ActivateRun)->Unit(benchmark::kMillisecond);

// LOADFILES end to end on the 20,000-row sample run: read, reset, ranges applied through
// the edits twice (each range routine redraws), redraw.
void BM_LOADFILES(benchmark::State& state)
{
    auto& w = windows();
    const auto kept = std::make_unique<SharedState>(ev);
    for (auto _ : state) w.main->LOADFILES("zinc_20000.dat", kLongRun);
    ev = *kept;
}
BENCHMARK(BM_LOADFILES)->Unit(benchmark::kMillisecond);

// A measurement folder of 10,000 entries: 10 measurements among saved evaluations, notes,
// instrument logs and binary files; made once in the temporary folder, removed at exit.
struct CrowdedFolder {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("calorvex-bench-" + std::to_string(::getpid()));
    CrowdedFolder()
    {
        std::filesystem::create_directories(path);
        const std::string binary(512, '\xA5');
        for (int i = 0; i < 10000; ++i) {
            const std::string n = std::to_string(i);
            std::string name, text;
            switch (i % 1000 == 0 ? 0 : 1 + i % 4) {
            case 0: name = "run" + n + ".dat"; text = "DTA measure\nStation\nRun " + n + "\n"; break;
            case 1: name = "run" + n + ".da$"; text = "DTA measure, Saved\nRun " + n + "\n"; break;
            case 2: name = "notes" + n + ".txt"; text = "weighed in at 9:40, crucible 3\n"; break;
            case 3: name = "log" + n + ".dat"; text = "DTA measure \nnot quite\n"; break;
            default: name = "blob" + n + ".bin"; text = binary; break;
            }
            std::ofstream(path / name, std::ios::binary) << text;
        }
    }
    ~CrowdedFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

// The listing of the load window on the crowded folder in measurement mode: the folder is
// enumerated and the first line of every entry is read.
void BM_RecognisedFiles10000(benchmark::State& state)
{
    static const CrowdedFolder folder;
    std::size_t found = 0;
    for (auto _ : state) found = recognisedFiles(folder.path.string(), "*.*", FileKinds{true, false}, "/").size();
    if (found != 10) state.SkipWithError("the folder does not list its 10 measurements");
}
BENCHMARK(BM_RecognisedFiles10000)->Unit(benchmark::kMillisecond);


// The real runs converted into the station's format, read and loaded like the sample.
const char* const kRealRuns[] = {REALDATA_DIR "/eicosane.dat", REALDATA_DIR "/steel.dat"};

void BM_READDATA_Real(benchmark::State& state)
{
    windows();
    const std::string path = kRealRuns[state.range(0)];
    if (!std::filesystem::exists(path)) {
        state.SkipWithError("the real runs are not beside the repository");
        return;
    }
    const auto kept = std::make_unique<SharedState>(ev);
    double mass = 0;
    std::string ident, info;
    int32_t rows = 0;
    for (auto _ : state) READDATA(ev, path, mass, ident, info, rows);
    state.SetLabel(std::filesystem::path(path).filename().string() + ", " +
                   std::to_string(rows) + " rows");
    ev = *kept;
}
BENCHMARK(BM_READDATA_Real)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_LOADFILES_Real(benchmark::State& state)
{
    auto& w = windows();
    const std::string path = kRealRuns[state.range(0)];
    if (!std::filesystem::exists(path)) {
        state.SkipWithError("the real runs are not beside the repository");
        return;
    }
    const auto kept = std::make_unique<SharedState>(ev);
    for (auto _ : state) w.main->LOADFILES(std::filesystem::path(path).filename().string(), path);
    state.SetLabel(ev.MEASFILE + ", " + std::to_string(ev.DATANUM1) + " rows");
    ev = *kept;
    w.main->REDRAW();
}
BENCHMARK(BM_LOADFILES_Real)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
