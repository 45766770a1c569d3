// The calibration window: the points of the calibration being built (from saved
// evaluations of standards or the run on screen), the two fits with their residuals as
// text and as a small plot, and the buttons that save, load and put a calibration in
// force. Not modal; on top of the main window, placed and scaled with it.
#pragma once

#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/analysis/calibration.h"
#include "core/io/calibrationfile.h"
#include "core/workflow/calibrated.h"
#include "gui/widgets.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;
class Platform;
class TColorButton;
class TmainForm;

// K against temperature with its fit, and the temperature residuals, in two small panels.
class CalibrationPlot : public QWidget {
public:
    using QWidget::QWidget;
    void setCalibration(const Calibration& calibration, const std::optional<CalibrationFits>& fits);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::vector<double> temperatures_, sensitivities_, residuals_;
    std::optional<PolynomialFit> sensitivityFit_;
};

class TCalibrationForm : public QWidget {
    Q_OBJECT
public:
    TCalibrationForm(TmainForm& main, Platform& platform);
    // Its place in the main window's design: over the chart, below the memo.
    static constexpr QRect kDesign{232, 120, 776, 560};
    void followMainWindow();

    // The calibration being built and its fits (nothing when they cannot be made).
    const Calibration& draft() const { return draft_; }
    const std::optional<CalibrationFits>& fits() const { return fits_; }

    // What the buttons do, callable by tests.
    void addSavedEvaluations(const std::vector<std::string>& paths);
    void addShownRun();
    void removeSelected();
    bool saveDraft();                      // to the data folder under the name given
    bool loadCalibration(const std::string& path);
    void useDraft();                       // puts it in force
    void useNone();
    // Points added, removed or changed, a fit or a name changed since the last save or load.
    bool draftUnsaved() const;
    // Asked at Quit: true when nothing unsaved is lost. An unsaved draft asks whether to save
    // it: No loses it, Cancel keeps it and stays, Yes saves it as Save does and stays, with
    // this window shown, when it cannot be saved.
    bool closeDraft();

    QLineEdit* nameEdit;
    QLineEdit* instrumentEdit;
    QTableWidget* pointsTable;
    QComboBox* temperatureFitBox;
    QComboBox* sensitivityFitBox;
    QLabel* fitLabel;
    CalibrationPlot* plot;
    TColorButton* addSavedbutton;
    TColorButton* addShownbutton;
    TColorButton* removebutton;
    TColorButton* loadbutton;
    TColorButton* savebutton;
    TColorButton* usebutton;
    TColorButton* nonebutton;
    TColorButton* closebutton;

signals:
    // A calibration put in force (Use) or none (None).
    void calibrationChosen(std::optional<ActiveCalibration> calibration);

protected:
    void showEvent(QShowEvent* event) override;

private:
    TmainForm& main_;
    Platform& platform_;
    DesignLayout layout_;
    Calibration draft_;
    std::vector<DtUnit> units_;  // the signal unit of each point
    std::optional<CalibrationFits> fits_;
    std::string fitError_;       // why there are no fits
    Calibration kept_;           // as last saved or loaded
    std::string path_;           // where the draft was loaded from or saved to
    bool refreshing_ = false;

    // Reads the point (with no standard given, then as indium where the run names none) and
    // adds it, or tells why not.
    bool addPoint(const std::function<CalibrationPointRead(const std::optional<Standard>&)>& readAs,
                  const std::string& source);
    void refresh();
    void takeNames();
};
