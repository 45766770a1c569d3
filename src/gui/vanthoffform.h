// The van 't Hoff window: a purity's rows, their corrected temperature against 1/F, the
// rows the line was fitted to marked, and the line. Its numbers are the core's
// (core/workflow/vanthoffplot.h); the window only draws them.
#pragma once

#include <QWidget>

#include "core/workflow/vanthoffplot.h"
#include "gui/widgets.h"

class QLabel;
namespace chart {
class TChart;
}

class TVantHoffForm : public QWidget {
    Q_OBJECT
public:
    explicit TVantHoffForm(QWidget* parent = nullptr);
    static constexpr QSize kDesignSize{560, 440};

    // Shows the plot of `purity`.
    void showPurity(const PurityOutcome& purity);
    const VantHoffPlot& plot() const { return plot_; }

    chart::TChart* VantHoffChart;
    QLabel* CaptionLabel;

private:
    DesignLayout layout_;
    VantHoffPlot plot_;
};
