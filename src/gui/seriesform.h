// The series window: several runs overlaid on one chart, their results with replicate
// statistics, and the kinetics over their peak temperatures. It holds no state of its
// own beyond what it shows: the runs and every number live in the core's SeriesModel.
#pragma once

#include <QWidget>

#include <string>

#include "core/workflow/recipebatch.h"
#include "core/workflow/seriesmodel.h"
#include "gui/widgets.h"

class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QProgressBar;
class QSpinBox;
class QTableWidget;
class Platform;
class TColorButton;
class TmainForm;
namespace chart {
class TChart;
}

class TSeriesForm : public QWidget {
    Q_OBJECT
public:
    explicit TSeriesForm(TmainForm& main);

    // The window's design, its place given within the main window's design.
    static constexpr QRect kDesign{40, 40, 1380, 724};
    void followMainWindow();

    SeriesModel model;

    QListWidget* FolderList;     // the load window's folder: measurements and saved evaluations
    TColorButton *Addbutton, *Removebutton, *Axisbutton, *Copybutton, *Exportbutton, *Exitbutton;
    QListWidget* Legend;         // one entry per run, in its colour; checked = shown
    QSpinBox* PeakChoiceEdit;    // which Temp result of the legend's current run the kinetics
                                 // take: "last", or its number from 1
    chart::TChart* SeriesChart;  // the runs overlaid
    chart::TChart* KineticsChart;  // ln(β/Tp²) against 1000/Tp with the Kissinger line
    QLabel* KineticsLabel;       // both fits' E and A, or why there is none
    QComboBox* IsoMethodBox;     // the isoconversional method of IsoChart and the table
    chart::TChart* IsoChart;     // E against α with error bars, beside the Kissinger plot
    QLabel* IsoLabel;            // E's range over α and the multi-step warning, or why none
    // The chart's ranges: typed values take effect on Enter or a release of the mouse over
    // the edit, as the main window's range edits do; Full goes back to the data's range.
    TFloatSpinEdit *XminEdit, *XmaxEdit, *YminEdit, *YmaxEdit;
    TColorButton* Fullbutton;
    QTableWidget* ResultsTable;  // the model's table rows
    TMessageLine* MessageLabel;  // what the last press did or refused

    // The folder's files listed anew (on showing the window).
    void FILLFOLDERLIST();
    void AddbuttonClick();
    void RemovebuttonClick();
    void AxisbuttonClick();
    // A range edit's typed value applied: `x` for the x edits, else the y edits.
    void RANGEEDITED(bool x);
    void FullbuttonClick();
    // The legend's current run changed: PeakChoiceEdit shows its choice.
    void LegendCurrentChanged();
    void PeakChoiceEdited(int choice);
    void IsoMethodBoxChange(int index);
    void CopybuttonClick();
    void ExportbuttonClick();
    // A legend entry's check box: the run shown or hidden.
    void LegendItemChanged(QListWidgetItem* item);
    // A click on a legend entry's name: that run becomes the one the main window evaluates.
    void LegendItemClicked(QListWidgetItem* item);
    // Everything shown anew from the model.
    void SHOWSERIES();
    // A line in the window's message label (what the main window did with a chosen run).
    void showMessage(const std::string& text);

    // Apply recipe (gui/seriesform_recipe.cpp): every run of the list evaluated by a recipe
    // chosen and saved beside it, one at a time with the progress bar, until done or
    // Cancel; the one question before saved evaluations that exist are replaced.
    RecipeBatch batch;
    TColorButton *Recipebutton, *Cancelbutton;
    QProgressBar* BatchProgress;
    void RecipebuttonClick();
    // The batch on the recipe at `path`.
    void applyRecipeToSeries(const std::string& path);

    // The palette the runs take their colours from, by the model's colour index.
    static QColor runColour(int index);

signals:
    // A run of the batch was evaluated: `done` of the batch's runs so far.
    void batchStepped(std::size_t done);
    // The run of `path` should become the main window's curve: a measurement loaded, or a
    // saved evaluation drawn.
    void runChosen(const std::string& path, const std::string& name, bool savedEvaluation);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TmainForm& main_;
    Platform& platform_;
    DesignLayout layout_;
    // The check state of the legend entry under the last mouse press: a click that changed
    // it toggled the check box and chose no run.
    int pressedCheck_ = -1;
    bool filling_ = false;       // the legend is being filled: its changes are not the user's
    void showCurves();
    void showLegend();
    void showTable();
    void showKinetics();
    void showIso();
    void createRecipeControls();
    void stepBatch();
};
