// Benchmarks of the interactive paths on a 20,000-row run.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/state.h"
#include "baseline/baseline.h"
#include "chart/scale.h"
#include "evaluation/fit.h"
#include "evaluation/results.h"
#include "files/measfile.h"
#include "files/savedfile.h"
#include "testplatform.h"

namespace {

// A synthetic heating run: 20,000 rows, 0.5 s apart, 10 K/min, one melting peak.
void fillSyntheticRun()
{
    G.DATANUM1 = kCapacity;
    for (int i = 1; i <= G.DATANUM1; ++i) {
        const double t = 0.5 * i;
        G.T1[i] = t;
        G.TEMP2[i] = 25 + t / 6;
        G.TEMP1[i] = G.TEMP2[i] - 0.3;
        G.A1[i] = 0.02 * std::sin(t / 300) + 2.5 * std::exp(-std::pow((t - 5000) / 60, 2));
        G.A2[i] = G.A1[i];
    }
}

Windows& windows()
{
    static Windows* w = [] {
        auto* made = new Windows("/tmp");
        fillSyntheticRun();
        made->main->TimemaxEdit->setValue(10000);
        made->main->SETTIMEMAX();
        made->main->TempmaxEdit->setValue(900);
        made->main->SETTEMPMAX();
        made->main->QminEdit->setValue(-0.5);
        made->main->SETQMIN();
        made->main->QmaxEdit->setValue(3);
        made->main->SETQMAX();
        return made;
    }();
    return *w;
}

void BM_Redraw(benchmark::State& state)
{
    auto& w = windows();
    for (auto _ : state) w.main->REDRAW();
}
BENCHMARK(BM_Redraw)->Unit(benchmark::kMillisecond);

void BM_RedrawAndPaint(benchmark::State& state)
{
    auto& w = windows();
    QImage image(w.main->Chart1->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        w.main->REDRAW();
        QPainter p(&image);
        w.main->Chart1->paintChart(p, image.rect());
    }
}
BENCHMARK(BM_RedrawAndPaint)->Unit(benchmark::kMillisecond);

// Saving the 20,000-row run: formatting, writing a temporary file, fsync and rename.
void BM_SAVEP(benchmark::State& state)
{
    auto& w = windows();
    const auto folder = std::filesystem::temp_directory_path() / "calorvex_bench_saved";
    std::filesystem::create_directories(folder);
    G.SAVEDIRECTORY = folder.string() + "/";
    G.FILENAME = "bench.dat";
    for (auto _ : state) w.main->SAVEP();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SAVEP)->Unit(benchmark::kMillisecond);

// The formatting alone, without the disk.
void BM_SavedFileText(benchmark::State& state)
{
    windows();
    for (auto _ : state) benchmark::DoNotOptimize(savedFileText());
}
BENCHMARK(BM_SavedFileText)->Unit(benchmark::kMillisecond);

// Drawing the saved 20,000-row run: reading, ranges and redraw. The run is put back after.
void BM_DRAWP(benchmark::State& state)
{
    auto& w = windows();
    const auto kept = std::make_unique<SharedState>(G);
    const auto folder = std::filesystem::temp_directory_path() / "calorvex_bench_draw";
    std::filesystem::create_directories(folder);
    G.DRAWFILE = (folder / "bench.da$").string();
    writeSavedFile(G.DRAWFILE);
    for (auto _ : state) w.main->DRAWP();
    std::filesystem::remove_all(folder);
    G = *kept;
}
BENCHMARK(BM_DRAWP)->Unit(benchmark::kMillisecond);

// A straight line fitted to all 20,000 rows of the run (the onset's tangent fit).
void BM_Polifit20000(benchmark::State& state)
{
    windows();
    static X_VECTOR sigma;
    sigma.fill(1.0);
    for (auto _ : state) {
        FIT.MFIT = 2;
        PARAMTYPE a{};
        POLIFIT(G.T1, G.A1, sigma, kCapacity, 0, a);
        benchmark::DoNotOptimize(a);
    }
}
BENCHMARK(BM_Polifit20000)->Unit(benchmark::kMillisecond);

// The area over all 20,000 rows with its captions, without the redraw.
void BM_AreaResult(benchmark::State& state)
{
    windows();
    for (auto _ : state) {
        G.TEXTSP = 0;
        G.MARKERSP = 0;
        G.INDEX1 = 1;
        G.INDEX2 = kCapacity;
        benchmark::DoNotOptimize(areaResult());
    }
}
BENCHMARK(BM_AreaResult)->Unit(benchmark::kMillisecond);

// One drag event of the middle handle of a curved baseline over all 20,000 rows: the
// handle sits 2.5 dT units above the curve, far enough that COURVELINE runs all 20 passes;
// then the preview of 20,000 points is refilled.
void BM_CurvedBaselineDrag(benchmark::State& state)
{
    auto& w = windows();
    auto& m = *w.main;
    G.INDEX1 = 1;
    G.INDEX2 = kCapacity;
    G.XAXISPOINTER = 1;
    m.CURVEDBASELINE();
    auto* handles = m.curvedbaselinedraggLineSeries;
    handles->SetYValue(1, Q2_01(G.Y1DRAG + 2.5));
    for (auto _ : state) m.CurvedbaselineDataPointDragToolDrag();
    m.CLEARBASELINESET();
    G.A2 = G.A1;
}
BENCHMARK(BM_CurvedBaselineDrag)->Unit(benchmark::kMillisecond);

// One press of Filter on 20,000 rows: both columns smoothed, the ranges rescanned and
// the chart rebuilt.
void BM_FilterPress(benchmark::State& state)
{
    auto& w = windows();
    const X_VECTOR a1 = G.A1, a2 = G.A2;
    G.FILELOADED = true;
    G.BIMIN = 1;
    G.BIMAX = kCapacity;
    for (auto _ : state) w.main->FilterbuttonClick();
    G.A1 = a1;
    G.A2 = a2;
}
BENCHMARK(BM_FilterPress)->Unit(benchmark::kMillisecond);

// The smoothing alone, without the rescan and redraw.
void BM_Filterp(benchmark::State& state)
{
    windows();
    const X_VECTOR a1 = G.A1, a2 = G.A2;
    for (auto _ : state) FILTERP();
    G.A1 = a1;
    G.A2 = a2;
}
BENCHMARK(BM_Filterp)->Unit(benchmark::kMillisecond);

// Reading the 20,000-row sample run with READDATA, file read included. The run is put back.
const std::string kLongRun = std::string(EXAMPLES_DIR) + "/zinc_20000.dat";

void BM_READDATA(benchmark::State& state)
{
    windows();
    const auto kept = std::make_unique<SharedState>(G);
    double mass = 0;
    std::string ident, info;
    int32_t rows = 0;
    for (auto _ : state) READDATA(kLongRun, mass, ident, info, rows);
    if (rows != kCapacity) state.SkipWithError("the sample run did not load");
    G = *kept;
}
BENCHMARK(BM_READDATA)->Unit(benchmark::kMillisecond);

// The floor for READDATA: the same file read into a string and its rows converted by a
// bare from_chars loop, without any of the format's rules.
void BM_FromCharsBare(benchmark::State& state)
{
    windows();
    const auto kept = std::make_unique<SharedState>(G);
    for (auto _ : state) {
        std::ifstream in(kLongRun, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const char* p = text.data();
        const char* last = p + text.size();
        for (int line = 0; line < 10; ++line) p = static_cast<const char*>(std::memchr(p, '\n', last - p)) + 1;
        X_VECTOR* columns[5] = {&G.T1, &G.A1, &G.TEMP1, &G.TEMP2, &G.TEMPF};
        for (int k = 1; k <= kCapacity; ++k)
            for (X_VECTOR* column : columns) {
                while (*p == ' ' || *p == '\n') ++p;
                p = std::from_chars(p, last, (*column)[k]).ptr;
            }
        benchmark::DoNotOptimize(G.TEMPF[kCapacity]);
    }
    G = *kept;
}
BENCHMARK(BM_FromCharsBare)->Unit(benchmark::kMillisecond);

// LOADFILES end to end on the 20,000-row sample run: read, reset, ranges applied through
// the edits twice (each range routine redraws), redraw.
void BM_LOADFILES(benchmark::State& state)
{
    auto& w = windows();
    const auto kept = std::make_unique<SharedState>(G);
    G.FILENAME1 = kLongRun;
    G.MEASFILE = "zinc_20000.dat";
    for (auto _ : state) w.main->LOADFILES();
    G = *kept;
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
    const bool measure = G.MEASUREFILES, draw = G.DRAWFILES;
    G.MEASUREFILES = true;
    G.DRAWFILES = false;
    std::size_t found = 0;
    for (auto _ : state) found = recognisedFiles(folder.path.string(), "*.*").size();
    if (found != 10) state.SkipWithError("the folder does not list its 10 measurements");
    G.MEASUREFILES = measure;
    G.DRAWFILES = draw;
}
BENCHMARK(BM_RecognisedFiles10000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
