// The fraction reached of the last area: α against the sample temperature in a small
// window of its own, with a button that saves it as CSV. It shows what the main window
// hands it and tells it, by a signal, that the CSV is wanted.
#pragma once

#include <string>
#include <vector>

#include <QWidget>

#include "core/analysis/partial.h"

class TColorButton;
class QLabel;
namespace chart {
class TChart;
class LineSeries;
}

class TpartialForm : public QWidget {
    Q_OBJECT
public:
    explicit TpartialForm(QWidget* parent);
    // Shows `rows` (computed by the core) as the curve, with the line `title`; no rows:
    // an empty plot and no CSV to save. Rows equal to those shown are not drawn again.
    void showRows(const std::vector<PartialRow>& rows, const std::string& title);

    chart::TChart* Chart;
    chart::LineSeries* alphaLineSeries;
    TColorButton* SaveCsvbutton;
    QLabel* infolabel;

private:
    std::vector<PartialRow> shown_;

signals:
    void csvWanted();   // Save CSV pressed
};
