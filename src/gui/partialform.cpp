// The window of the fraction reached: α against the sample temperature, and Save CSV.
#include "gui/partialform.h"

#include <QLabel>
#include <QVBoxLayout>

#include "chart/chartwidget.h"
#include "gui/widgets.h"

// Draws rows of temperature and fraction reached as one curve and scales both axes anew for each
// new set of rows. The constructor puts the left axis at index 0 and the bottom axis at index 1,
// and showRows relies on that order when it writes Scale and Offset. A press of the button is only
// passed on as csvWanted.
TpartialForm::TpartialForm(QWidget* parent) : QWidget(parent, Qt::Tool)
{
    setObjectName("partialForm");
    setWindowTitle("Fraction reached");
    resize(520, 380);
    Chart = new chart::TChart(this);
    Chart->setObjectName("partialChart");
    chart::Axis left;
    left.side = chart::Axis::Side::Left;
    left.Visible = true;
    left.title = "α";
    left.titleAngle = 88;
    left.hasTransform = true;
    chart::Axis bottom;
    bottom.side = chart::Axis::Side::Bottom;
    bottom.Visible = true;
    bottom.title = "Tsample [°C]";
    bottom.hasTransform = true;
    Chart->Axes = {left, bottom};
    alphaLineSeries = Chart->addSeries<chart::LineSeries>("alphaLineSeries");
    alphaLineSeries->color = QColor(0x00, 0x80, 0x00);
    infolabel = new QLabel(this);
    infolabel->setObjectName("partialInfo");
    SaveCsvbutton = new TColorButton("Save CSV", QColor(0x00, 0xFF, 0xFF), this);
    SaveCsvbutton->setObjectName("SaveCsvbutton");
    SaveCsvbutton->setToolTip("Save temperature, time and the fraction reached as CSV");
    SaveCsvbutton->setFixedSize(100, 36);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Chart, 1);
    layout->addWidget(infolabel);
    layout->addWidget(SaveCsvbutton, 0, Qt::AlignRight);
    connect(SaveCsvbutton, &QPushButton::clicked, this, &TpartialForm::csvWanted);
}

void TpartialForm::showRows(const std::vector<PartialRow>& rows, const std::string& title)
{
    infolabel->setText(QString::fromStdString(title));
    SaveCsvbutton->setEnabled(!rows.empty());
    // The public series may have been changed from elsewhere, so its point count is compared as
    // well. A first call without rows also ends here: shown_ is empty and the series holds 0
    // points.
    if (rows == shown_ && alphaLineSeries->Count() == static_cast<int>(rows.size())) return;
    shown_ = rows;
    const PartialAxes axes = partialAxes(rows);
    Chart->Axes[0].Scale = axes.alphaScale;
    Chart->Axes[0].Offset = axes.alphaOffset;
    Chart->Axes[1].Scale = axes.tempScale;
    Chart->Axes[1].Offset = axes.tempOffset;
    alphaLineSeries->Clear();
    alphaLineSeries->reserve(rows.size());
    // The points are mapped with the same axes that gave Scale and Offset above; with others, the
    // curve and the axis labels would disagree.
    for (const auto& [x, y] : partialChartPoints(rows, axes)) alphaLineSeries->Add(x, y);
    Chart->changed();
}
