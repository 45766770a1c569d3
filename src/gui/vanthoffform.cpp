// The van 't Hoff window: the plot of the last purity, drawn from the core's figures.
#include "gui/vanthoffform.h"

#include <QLabel>

#include "chart/chartwidget.h"
#include "gui/colours.h"
#include "gui/rangeaxes.h"

// Builds a fixed-size tool window with a chart above a caption and redraws both from each purity
// outcome it is given. The constructor adds three empty series, and showPurity fetches them by
// index with unchecked casts, so the order and type of the series must match in both. The computed
// plot stays in a member, so plot() returns the figures last drawn.
TVantHoffForm::TVantHoffForm(QWidget* parent) : QWidget(parent, Qt::Tool)
{
    setObjectName("VantHoffForm");
    setWindowTitle("Purity: van 't Hoff plot");
    setFixedSize(kDesignSize);
    VantHoffChart = new chart::TChart(this);
    VantHoffChart->setObjectName("VantHoffChart");
    layout_.place(VantHoffChart, QRect(8, 8, 544, 392));
    CaptionLabel = new QLabel(this);
    CaptionLabel->setObjectName("CaptionLabel");
    CaptionLabel->setFont(pixelFont("Sans", 14));
    layout_.place(CaptionLabel, QRect(16, 404, 536, 28));
    layout_.takeFonts();
    layout_.apply(1, QPointF(0, 0));

    chart::TChart& c = *VantHoffChart;
    auto* rows = c.addSeries<chart::LineSeries>("rows");
    rows->color = QColor(0x80, 0x80, 0x80);
    rows->showLine = false;
    rows->pointer = chart::PointerStyle::Circle;
    rows->pointerWidth = rows->pointerHeight = 2;
    auto* fitted = c.addSeries<chart::LineSeries>("fitted rows");
    fitted->color = QColor(0x1F, 0x77, 0xB4);
    fitted->showLine = false;
    fitted->pointer = chart::PointerStyle::Circle;
    fitted->pointerWidth = fitted->pointerHeight = 4;
    c.addSeries<chart::LineSeries>("line")->color = kRed;
}

void TVantHoffForm::showPurity(const PurityOutcome& purity)
{
    plot_ = vantHoffPlot(purity);
    chart::TChart& c = *VantHoffChart;
    const SeriesRange& r = plot_.range;
    // The label is split before C because a hex escape takes in every hex digit after it, and C is
    // one.
    setRangeAxes(c, r, "1/F", "Corrected sample temperature [\xc2\xb0" "C]");
    auto* rows = static_cast<chart::LineSeries*>(c.seriesAt(0));
    auto* fitted = static_cast<chart::LineSeries*>(c.seriesAt(1));
    auto* line = static_cast<chart::LineSeries*>(c.seriesAt(2));
    rows->Clear();
    fitted->Clear();
    line->Clear();
    // Points go through the xc and yc of the same range the axes were set from.
    for (std::size_t k = 0; k < plot_.x.size(); ++k) rows->Add(r.xc(plot_.x[k]), r.yc(plot_.y[k]));
    for (std::size_t k = 0; k < plot_.fitX.size(); ++k) fitted->Add(r.xc(plot_.fitX[k]), r.yc(plot_.fitY[k]));
    // Two end points make the line; when shown is false it stays empty from the Clear above, while
    // the rows still appear.
    if (plot_.shown)
        for (int k = 0; k < 2; ++k) line->Add(r.xc(plot_.lineX[k]), r.yc(plot_.lineY[k]));
    c.changed();
    CaptionLabel->setText(QString::fromStdString(plot_.caption));
}
