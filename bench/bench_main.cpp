// Benchmarks of the interactive paths on a 20,000-row run.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <cmath>

#include "app/state.h"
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
