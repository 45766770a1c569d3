// The series window's redraw: 20 runs of 20,000 rows overlaid, the curves rebuilt from the
// core's model and the chart painted once, as a press of Time/Temp or a run hidden does.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <memory>

#include "chart/chartwidget.h"
#include "core/model/run.h"
#include "gui/seriesform.h"
#include "testplatform.h"

namespace {

// Run k of the series: 20,000 rows 0.5 s apart at 2 + k K/min, one peak whose place moves
// with the rate.
SeriesMember syntheticMember(int k)
{
    SeriesMember m;
    m.name = "run" + std::to_string(k) + ".dat";
    m.path = "/nonexistent/" + m.name;
    m.colour = k;
    Run& r = m.run;
    r.rows = 20000;
    const double rate = (2.0 + k) / 60;
    for (int i = 0; i < r.rows; ++i) {
        const double t = 0.5 * i;
        const double temp = 50 + rate * t;
        r.time.push_back(t);
        r.refTemp.push_back(temp);
        r.sampleTemp.push_back(temp - 0.1);
        r.dT.push_back(0.01 * std::sin(i * 0.37) + 0.3 * std::exp(-std::pow((temp - 150 - k) / 8, 2)));
    }
    return m;
}

struct SeriesBench {
    std::unique_ptr<Windows> windows = std::make_unique<Windows>();
    std::unique_ptr<TSeriesForm> form = std::make_unique<TSeriesForm>(*windows->main);
    SeriesBench()
    {
        for (int k = 0; k < 20; ++k) form->model.members.push_back(syntheticMember(k));
        form->resize(TSeriesForm::kDesign.size());
        form->SHOWSERIES();
    }
};

SeriesBench& bench()
{
    static SeriesBench* b = new SeriesBench;
    return *b;
}

// The curves rebuilt (ranges, chart units, legend and table) and one full paint of the
// 600 x 400 chart.
void BM_SeriesRedrawAndPaint(benchmark::State& state)
{
    SeriesBench& b = bench();
    chart::TChart& c = *b.form->SeriesChart;
    QImage image(c.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        b.form->SHOWSERIES();
        QPainter p(&image);
        c.paintChart(p, image.rect());
    }
}
BENCHMARK(BM_SeriesRedrawAndPaint)->Unit(benchmark::kMillisecond);

// The paint alone, as a window uncovered repaints it.
void BM_SeriesPaint(benchmark::State& state)
{
    SeriesBench& b = bench();
    chart::TChart& c = *b.form->SeriesChart;
    QImage image(c.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter p(&image);
        c.paintChart(p, image.rect());
    }
}
BENCHMARK(BM_SeriesPaint)->Unit(benchmark::kMillisecond);

}  // namespace
