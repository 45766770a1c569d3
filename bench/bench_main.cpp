// Benchmarks of the interactive paths on a 20,000-row run.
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

void BM_Redraw(benchmark::State& state)
{
    auto& w = windows();
    for (auto _ : state) w.main->REDRAW();
}
BENCHMARK(BM_Redraw)->Unit(benchmark::kMillisecond);

void BM_RedrawAndPaint(benchmark::State& state)
{
    auto& w = windows();
    QImage image(w.main->controls().Chart1->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        w.main->REDRAW();
        QPainter p(&image);
        w.main->controls().Chart1->paintChart(p, image.rect());
    }
}
BENCHMARK(BM_RedrawAndPaint)->Unit(benchmark::kMillisecond);

// One repaint of the 20,000-row chart in a scaled window: the chart at the window's
// layout factor (per mille) on a screen of some device pixel ratio (per cent), as 1366 x
// 768 at 100 %, 1920 x 1080 at 150 %, 2560 x 1440 at 200 %, and the design and a window
// enlarged by half at 100 %.
void BM_PaintScaled(benchmark::State& state)
{
    auto& w = windows();
    w.main->REDRAW();
    const double dpr = state.range(0) / 100.0, zoom = state.range(1) / 1000.0;
    const QSize logical(static_cast<int>(std::lround(1032 * zoom)), static_cast<int>(std::lround(544 * zoom)));
    QImage image(logical * dpr, QImage::Format_RGB32);
    image.setDevicePixelRatio(dpr);
    for (auto _ : state) {
        QPainter p(&image);
        w.main->controls().Chart1->paintChart(p, QRect(QPoint(0, 0), logical), zoom);
    }
}
BENCHMARK(BM_PaintScaled)
    ->Args({100, 1000})->Args({100, 895})->Args({150, 836})->Args({200, 835})->Args({100, 1500})
    ->Unit(benchmark::kMillisecond);

// Saving the 20,000-row run: formatting, writing a temporary file, fsync and rename.
void BM_SAVEP(benchmark::State& state)
{
    auto& w = windows();
    const auto folder = std::filesystem::temp_directory_path() / "calorvex_bench_saved";
    std::filesystem::create_directories(folder);
    ev.FILENAME = "bench.dat";
    for (auto _ : state) w.main->SAVEP(folder.string() + "/");
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SAVEP)->Unit(benchmark::kMillisecond);

// The formatting alone, without the disk.
void BM_SavedFileText(benchmark::State& state)
{
    windows();
    for (auto _ : state) benchmark::DoNotOptimize(savedFileText(ev));
}
BENCHMARK(BM_SavedFileText)->Unit(benchmark::kMillisecond);

// Drawing the saved 20,000-row run: reading, ranges and redraw. The run is put back after.
void BM_DRAWP(benchmark::State& state)
{
    auto& w = windows();
    const auto kept = std::make_unique<SharedState>(ev);
    const auto folder = std::filesystem::temp_directory_path() / "calorvex_bench_draw";
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "bench.da$").string();
    writeSavedFile(ev, path);
    for (auto _ : state) w.main->DRAWP("bench.da$", path);
    std::filesystem::remove_all(folder);
    ev = *kept;
}
BENCHMARK(BM_DRAWP)->Unit(benchmark::kMillisecond);

// A straight line fitted to all 20,000 rows of the run (the onset's tangent fit).
void BM_Polifit20000(benchmark::State& state)
{
    windows();
    static X_VECTOR sigma;
    sigma.fill(1.0);
    for (auto _ : state) {
        FitState fit;
        fit.MFIT = 2;
        PARAMTYPE a{};
        POLIFIT(fit, ev.T1, ev.A1, sigma, kCapacity, 0, a);
        benchmark::DoNotOptimize(a);
    }
}
BENCHMARK(BM_Polifit20000)->Unit(benchmark::kMillisecond);

// The area over all 20,000 rows with its captions, without the redraw.
void BM_AreaResult(benchmark::State& state)
{
    windows();
    for (auto _ : state) {
        ev.TEXTSP = 0;
        ev.MARKERSP = 0;
        ev.results.clear();  // the tables keep one result per caption group
        ev.INDEX1 = 1;
        ev.INDEX2 = kCapacity;
        benchmark::DoNotOptimize(areaResult(ev));
    }
}
BENCHMARK(BM_AreaResult)->Unit(benchmark::kMillisecond);

// The curved baseline between INDEX1 and INDEX2 shown with its handles, as the release of
// marker 2 leaves it.
void showCurve(TmainForm& m)
{
    curvedBaseline(ev);
    m.workflow.view.curveShown = true;
    m.workflow.view.handleToolEnabled = true;
    m.REDRAW();
}

// A curved baseline set from row i1 to row i2, its middle handle pulled `pull` dT units
// above the curve. Over the whole run with a pull of 2.5, COURVELINE never reaches the
// handle and runs all 20 passes over 20,000 rows: the worst case of a handle drag.
TmainForm& curveWithPulledHandle(int32_t i1, int32_t i2, double pull)
{
    auto& m = *windows().main;
    ev.INDEX1 = i1;
    ev.INDEX2 = i2;
    ev.XAXISPOINTER = 1;
    showCurve(m);
    m.controls().curvedbaselinedraggLineSeries->SetYValue(1, Q2_01(ev, ev.Y1DRAG + pull));
    return m;
}

TmainForm& curveOverTheWholeRun() { return curveWithPulledHandle(1, kCapacity, 2.5); }

// A typical curved baseline: rows 8000..12000 under the peak, the handle pulled 0.04 dT
// units, which COURVELINE follows in a few passes.
TmainForm& typicalCurve() { return curveWithPulledHandle(8000, 12000, 0.04); }

// The passes that the drag handler's computation runs for the handles as they stand;
// shown beside a drag row, so the row says what it measured.
void labelPasses(benchmark::State& state, const TmainForm& m)
{
    const auto* h = m.controls().curvedbaselinedraggLineSeries;
    const int passes = curvedBaselineDrag(ev, h->GetXValue(0), h->GetYValue(0), h->GetXValue(1),
                                          h->GetYValue(1), h->GetXValue(2), h->GetYValue(2));
    state.counters["passes"] = passes;
    state.SetLabel(std::to_string(ev.BINDEX2 - ev.BINDEX1 + 1) + " rows, " +
                   std::to_string(passes) + " passes");
}

void endCurve(TmainForm& m)
{
    m.workflow.CLEARBASELINESET();
    m.renderWorkflow();
    ev.A2 = ev.A1;
}

// One drag event of the middle handle, worst case, without the repaint: the subdivision
// and the refill of the preview of 20,000 points.
void BM_CurvedBaselineDrag(benchmark::State& state)
{
    auto& m = curveOverTheWholeRun();
    for (auto _ : state) m.CurvedbaselineDataPointDragToolDrag();
    labelPasses(state, m);
    endCurve(m);
}
BENCHMARK(BM_CurvedBaselineDrag)->Unit(benchmark::kMillisecond);

// The floor of a worst-case handle drag: the bare recurrence of 20 whole in-place
// subdivision passes over 20,000 rows (positions 0..19,999), each pass seeded with the
// previous pass's middle value, without the copy into BY or any preview.
void BM_SubdivisionFloor(benchmark::State& state)
{
    constexpr int32_t d = kCapacity - 1;
    std::vector<double> BA(kCapacity + 2);
    const auto cell = [](double v) { return static_cast<int32_t>(v); };
    for (auto _ : state) {
        clearUpperVectorState();   // as the routine does before its loops
        double m = 1.0;
        for (int pass = 0; pass < 20; ++pass) {
            const double D = d;
            double h = D * 0.25;
            BA[0] = BA[1] = 0.25;
            BA[d] = BA[d + 1] = 0.75;
            BA[cell(h) + 1] = 0.5;
            BA[cell(3 * h) + 1] = 0.6;
            BA[cell(2 * h) + 1] = m;
            while (h > 1.0) {
                const int32_t n = cell((D + 1) / h);
                const double half = h * 0.5;
                for (int32_t i = 1; i <= n; ++i) {
                    const double r = i * h;
                    BA[cell(r - half) + 1] = (BA[cell(r - h) + 1] + BA[cell(r) + 1]) * 0.5;
                }
                for (int32_t i = 1; i <= n - 1; ++i) {
                    const double r = i * h;
                    BA[cell(r) + 1] = (BA[cell(r - half) + 1] + BA[cell(r + half) + 1]) * 0.25
                                      + BA[cell(r) + 1] * 0.5;
                }
                h = h * 0.5;
            }
            m = m + (1.0 - BA[d / 2]) * 0.2;
        }
        benchmark::DoNotOptimize(BA.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SubdivisionFloor)->Unit(benchmark::kMillisecond);

// One press of Filter on 20,000 rows: both columns smoothed, the ranges rescanned and
// the chart rebuilt.
void BM_FilterPress(benchmark::State& state)
{
    auto& w = windows();
    const X_VECTOR a1 = ev.A1, a2 = ev.A2;
    ev.FILELOADED = true;
    ev.BIMIN = 1;
    ev.BIMAX = kCapacity;
    for (auto _ : state) w.main->FilterbuttonClick();
    ev.A1 = a1;
    ev.A2 = a2;
}
BENCHMARK(BM_FilterPress)->Unit(benchmark::kMillisecond);

// The smoothing alone, without the rescan and redraw.
void BM_Filterp(benchmark::State& state)
{
    windows();
    const X_VECTOR a1 = ev.A1, a2 = ev.A2;
    for (auto _ : state) FILTERP(ev);
    ev.A1 = a1;
    ev.A2 = a2;
}
BENCHMARK(BM_Filterp)->Unit(benchmark::kMillisecond);

// The subtraction alone, without the rescans and redraw of DIFFERENCEP.
void BM_SubtractBaseline(benchmark::State& state)
{
    windows();
    const X_VECTOR a1 = ev.A1, a2 = ev.A2;
    const double mass = ev.MASS1;
    ev.MASS1 = 4.2;
    for (auto _ : state) {
        ev.BASELINEB = false;
        subtractBaseline(ev);
        benchmark::DoNotOptimize(ev.A1[kCapacity]);
    }
    ev.A1 = a1;
    ev.A2 = a2;
    ev.BASELINEB = false;
    ev.MASS1 = mass;
}
BENCHMARK(BM_SubtractBaseline)->Unit(benchmark::kMillisecond);

// Sends one mouse event to the chart as the window system would.
void mouse(chart::TChart* chart, QEvent::Type type, QPointF at)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, chart->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QCoreApplication::sendEvent(chart, &event);
}

// One pointer move while marker 1 is dragged over the 20,000-row chart, with the repaint
// that shows it: what the user waits for on every mouse event.
void BM_MarkerDragEvent(benchmark::State& state)
{
    auto& w = windows();
    auto& m = *w.main;
    m.REDRAW();
    m.controls().marker1ConstantLine->Active = true;
    m.controls().marker1ConstantLine->Position = 0.3;
    m.controls().marker1DataPointDragTool->Enabled = true;
    auto* chart = m.controls().Chart1;
    const double y = chart->yPx(0.5);
    mouse(chart, QEvent::MouseButtonPress, {chart->xPx(0.3), y});
    QImage image(chart->size(), QImage::Format_RGB32);
    int step = 0;
    for (auto _ : state) {
        const double xc = 0.3 + 0.001 * (step++ % 200);
        mouse(chart, QEvent::MouseMove, {chart->xPx(xc), y});
        QPainter p(&image);
        chart->paintChart(p, image.rect());
    }
    mouse(chart, QEvent::MouseButtonRelease, {chart->xPx(0.3), y});
    m.controls().marker1DataPointDragTool->Enabled = false;
    m.controls().marker1ConstantLine->Active = false;
    ev.UPALLOWED = ev.MARKER1DRAGGED = false;
}
BENCHMARK(BM_MarkerDragEvent)->Unit(benchmark::kMillisecond);

// One handle drag event with the repaint that shows it, the handler called directly and
// the chart painted into an image: worst case (20 passes over 20,000 rows) and a typical
// curve (4,000 rows, a few passes).
void handleDragEventAndPaint(benchmark::State& state, TmainForm& m)
{
    QImage image(m.controls().Chart1->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        m.CurvedbaselineDataPointDragToolDrag();
        QPainter p(&image);
        m.controls().Chart1->paintChart(p, image.rect());
    }
    labelPasses(state, m);
    endCurve(m);
}

void BM_HandleDragEventAndPaint(benchmark::State& state)
{
    handleDragEventAndPaint(state, curveOverTheWholeRun());
}
BENCHMARK(BM_HandleDragEventAndPaint)->Unit(benchmark::kMillisecond);

void BM_HandleDragEventAndPaintTypical(benchmark::State& state)
{
    handleDragEventAndPaint(state, typicalCurve());
}
BENCHMARK(BM_HandleDragEventAndPaintTypical)->Unit(benchmark::kMillisecond);

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// The handle drag as the user makes it: the main window shown, the middle handle pressed
// with the mouse, then each iteration one mouse move to the other of two heights (both far
// enough above the curve for the worst case) and the window's own repaint through its
// backing store, as the event loop delivers it. Arg 0: the whole run, 1: a typical curve.
void BM_HandleDragMouseEvent(benchmark::State& state)
{
    auto& w = windows();
    auto& m = *w.main;
    m.show();
    if (!QTest::qWaitForWindowExposed(&m)) {
        state.SkipWithError("the main window was not shown");
        return;
    }
    const bool whole = state.range(0) == 0;
    if (whole) curveOverTheWholeRun(); else typicalCurve();
    auto* chart = m.controls().Chart1;
    const auto* handles = m.controls().curvedbaselinedraggLineSeries;
    const double x = chart->xPx(handles->GetXValue(1));
    const double pull = whole ? 2.5 : 0.04;
    const QPoint heights[2] = {
        QPoint(qRound(x), qRound(chart->yPx(Q2_01(ev, ev.Y1DRAG + pull)))),
        QPoint(qRound(x), qRound(chart->yPx(Q2_01(ev, ev.Y1DRAG + 1.2 * pull))))};
    const QPoint handle(qRound(x), qRound(chart->yPx(handles->GetYValue(1))));
    QTest::mousePress(chart, Qt::LeftButton, {}, handle);
    QCoreApplication::processEvents();
    PaintCounter counter;
    chart->installEventFilter(&counter);
    int step = 0;
    for (auto _ : state) {
        QTest::mouseMove(chart, heights[step++ % 2]);
        QCoreApplication::processEvents();
    }
    chart->removeEventFilter(&counter);
    const double grabbedAt = handles->GetYValue(1);
    labelPasses(state, m);
    QTest::mouseRelease(chart, Qt::LeftButton, {}, heights[(step + 1) % 2]);
    QCoreApplication::processEvents();
    if (counter.paints != step)
        state.SkipWithError("not every mouse move was painted");
    if (std::fabs(chart->yPx(grabbedAt) - heights[(step + 1) % 2].y()) > 1)
        state.SkipWithError("the middle handle did not follow the mouse");
    endCurve(m);
    m.hide();
    QCoreApplication::processEvents();
}
BENCHMARK(BM_HandleDragMouseEvent)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The baseline difference on 20,000 rows with its rescans and redraw; the measured
// curve is put back between the runs.
void BM_DIFFERENCEP(benchmark::State& state)
{
    auto& w = windows();
    const X_VECTOR a1 = ev.A1, a2 = ev.A2;
    const double mass = ev.MASS1;
    ev.MASS1 = 4.2;
    ev.FILELOADED = true;
    ev.BIMIN = 1;
    ev.BIMAX = kCapacity;
    for (auto _ : state) {
        state.PauseTiming();
        ev.A1 = a1;
        ev.A2 = a2;
        ev.BASELINEB = false;
        state.ResumeTiming();
        w.main->DIFFERENCEP();
    }
    ev.A1 = a1;
    ev.A2 = a2;
    ev.BASELINEB = false;
    ev.MASS1 = mass;
}
BENCHMARK(BM_DIFFERENCEP)->Unit(benchmark::kMillisecond);

// Annotations on the 20,000-row chart: n ticks, n tangents of 499 dots and n caption
// groups with every caption placed; n = 3 is a typical evaluated run, n = 50 full tables.
void fillAnnotations(int n)
{
    ev.MARKERSP = ev.LINESP = ev.TEXTSP = n;
    for (int i = 1; i <= n; ++i) {
        const int row = 300 * i;
        ev.MARKERS[i] = row;
        ev.LINES[i] = {ev.T1[row], ev.TEMP1[row], 0, ev.T1[row + 100], ev.TEMP2[row + 100], 1.5};
        auto& g = ev.TEXTS[i];
        for (int k = 1; k <= 4; ++k) {
            g.HEAD[k] = "h";
            g.STR[k] = "123.45 [\xC2\xB0" "C]";
            g.INDEX[k] = row + 20 * k;
            g.Y[k] = 0.5 * k;
            g.B[k] = true;
        }
    }
}

void clearAnnotations() { ev.MARKERSP = ev.LINESP = ev.TEXTSP = 0; }

void BM_PaintAnnotated(benchmark::State& state)
{
    auto& w = windows();
    fillAnnotations(static_cast<int>(state.range(0)));
    w.main->REDRAW();
    QImage image(w.main->controls().Chart1->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter p(&image);
        w.main->controls().Chart1->paintChart(p, image.rect());
    }
    clearAnnotations();
    w.main->REDRAW();
}
BENCHMARK(BM_PaintAnnotated)->Arg(3)->Arg(kTableSize)->Unit(benchmark::kMillisecond);

// The Image button's work: the annotated chart painted and written as a JPEG file.
void BM_SaveToFile(benchmark::State& state)
{
    auto& w = windows();
    fillAnnotations(static_cast<int>(state.range(0)));
    w.main->REDRAW();
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("calorvex-bench-" + std::to_string(::getpid()) + ".jpg")).string();
    for (auto _ : state)
        if (!w.main->controls().Chart1->SaveToFile(path)) state.SkipWithError("the image was not written");
    std::filesystem::remove(path);
    clearAnnotations();
    w.main->REDRAW();
}
BENCHMARK(BM_SaveToFile)->Arg(0)->Arg(3)->Arg(kTableSize)->Unit(benchmark::kMillisecond);

// Ctrl+Z and Ctrl+Shift+Z of a Filter press on 20,000 rows: both columns put back, the
// ranges and edits restored and the chart rebuilt. The history's memory after 50 such
// steps is reported as a counter.
void BM_UndoRedoFilter(benchmark::State& state)
{
    auto& m = *windows().main;
    const X_VECTOR a1 = ev.A1, a2 = ev.A2;
    ev.FILELOADED = true;
    ev.BIMIN = 1;
    ev.BIMAX = kCapacity;
    m.workflow.measurementLoaded();
    for (int i = 0; i < 50; ++i) m.FilterbuttonClick();
    state.counters["history_MB"] = m.workflow.historyBytes() / 1e6;
    const bool redo = state.range(0) == 1;
    for (auto _ : state) {
        if (redo) {
            state.PauseTiming();
            m.undoKeyPressed();
            state.ResumeTiming();
            m.redoKeyPressed();
        } else {
            m.undoKeyPressed();
            state.PauseTiming();
            m.redoKeyPressed();
            state.ResumeTiming();
        }
    }
    m.workflow.measurementLoaded();
    ev.A1 = a1;
    ev.A2 = a2;
}
BENCHMARK(BM_UndoRedoFilter)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Marker key steps on the 20,000-row chart, with the readout beside the marker and the
// repaint that shows them: a lower limit being placed in the time view over the whole
// run, some twenty rows to a pixel. What the user waits for on every key press. `rows`
// is the key's reach: Right and Left (1), PageUp and PageDown (100); the marker goes
// 500 rows right and back, again and again.
void markerKeySteps(benchmark::State& state, Qt::Key forward, Qt::Key back, int rows)
{
    auto& m = *windows().main;
    ev.FILELOADED = true;
    ev.BIMIN = 1;
    ev.BIMAX = kCapacity;
    m.workflow.measurementLoaded();
    if (ev.XAXISPOINTER != 1) {
        XXSET(ev);
        m.render();
    }
    m.LowerlimitbuttonClick();
    auto* chart = m.controls().Chart1;
    m.workflow.markerToValue(ev.T1[kCapacity / 2]);
    m.renderWorkflow();
    QImage image(chart->size(), QImage::Format_RGB32);
    const long turn = 500 / rows;
    long n = 0;
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, (n++ / turn) % 2 == 0 ? forward : back, Qt::NoModifier);
        QCoreApplication::sendEvent(chart, &press);
        QPainter p(&image);
        chart->paintChart(p, image.rect(), 1, true);
    }
    if (!m.controls().markerReadoutBox->Active) state.SkipWithError("the readout is not shown");
    m.escapeKeyPressed();
}

void BM_MarkerKeyStep(benchmark::State& state) { markerKeySteps(state, Qt::Key_Right, Qt::Key_Left, 1); }
BENCHMARK(BM_MarkerKeyStep)->Unit(benchmark::kMillisecond);

void BM_MarkerPageUpStep(benchmark::State& state)
{
    markerKeySteps(state, Qt::Key_PageUp, Qt::Key_PageDown, 100);
}
BENCHMARK(BM_MarkerPageUpStep)->Unit(benchmark::kMillisecond);

// Resident size of this process in bytes.
long residentBytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * ::sysconf(_SC_PAGESIZE);
}

// The memory a 20,000-row run costs: the windows at start-up, then the sample run loaded,
// a baseline set and subtracted, an area, an onset and a peak temperature evaluated,
// painted and exported. Printed as one line for the comparison script.
int measureMemory()
{
    Windows w("/tmp");
    auto& m = *w.main;
    QImage image(m.controls().Chart1->size(), QImage::Format_RGB32);
    {
        QPainter p(&image);
        m.controls().Chart1->paintChart(p, image.rect());
    }
    const long empty = residentBytes();
    m.LOADFILES("zinc_20000.dat", kLongRun);
    ev.INDEX1 = 2000;
    ev.INDEX2 = 18000;
    straightBaseline(ev);
    m.REDRAW();
    ev.NOBASELINESET = false;
    m.DIFFERENCEP();
    ev.INDEX1 = 8000;
    ev.INDEX2 = 12000;
    areaResult(ev);
    m.REDRAW();
    ev.INDEX1 = 9000;
    ev.INDEX2 = 9400;
    onsetResult(ev);
    m.REDRAW();
    ev.INDEX1 = 10000;
    tmaxResult(ev);
    m.REDRAW();
    showCurve(m);
    m.FilterbuttonClick();
    {
        QPainter p(&image);
        m.controls().Chart1->paintChart(p, image.rect());
    }
    m.controls().Chart1->SaveToFile("/tmp/calorvex-bench-memory.jpg");
    std::filesystem::remove("/tmp/calorvex-bench-memory.jpg");
    const long loaded = residentBytes();
    std::printf("memory: empty start %.1f MB, 20000 rows loaded and evaluated %.1f MB, "
                "difference %.1f MB\n",
                empty / 1048576.0, loaded / 1048576.0, (loaded - empty) / 1048576.0);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    // Offscreen unless a platform is named: QT_QPA_PLATFORM=xcb under an X server puts the
    // mouse-event rows on a real X window.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--memory") == 0) return measureMemory();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
