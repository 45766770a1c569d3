// The specific-heat window: the measurement files of the load window's folder, which is
// the blank, the sapphire and the sample as the user says, their masses, c_p against the
// sample temperature with the mean over a stretch the user sets, and its CSV. Every number
// lives in the core's CpModel; the window only shows it.
#pragma once

#include <QWidget>

#include <string>

#include "core/workflow/cpmodel.h"
#include "gui/widgets.h"

class QLabel;
class QListWidget;
class Platform;
class TColorButton;
namespace chart {
class TChart;
}

class TCpForm : public QWidget {
    Q_OBJECT
public:
    // A window of `parent` (a tool window beside it) on the files of `folder`.
    TCpForm(Platform& platform, const std::string& folder, QWidget* parent = nullptr);

    static constexpr QSize kDesignSize{800, 568};

    CpModel model;

    QListWidget* FolderList;  // the folder's measurement files
    TColorButton *Blankbutton, *Sapphirebutton, *Samplebutton;  // the selected file takes that role
    QLabel *BlankLabel, *SapphireLabel, *SampleLabel;           // the file of each role
    TFloatSpinEdit *SapphireMassEdit, *SampleMassEdit;          // mg; 0 until a header or the user gives one
    TColorButton* Cpbutton;                                     // finds c_p
    chart::TChart* CpChart;                                     // c_p against the sample temperature
    TFloatSpinEdit *FromEdit, *ToEdit;                          // the stretch of the mean, °C
    QLabel* MeanLabel;
    TColorButton *Exportbutton, *Exitbutton;
    TMessageLine* MessageLabel;

    // The folder listed anew (the load window may have moved to another).
    void setFolder(const std::string& folder);
    void roleClick(CpRole role);
    void CpbuttonClick();
    // A stretch edit's typed value applied.
    void STRETCHEDITED();
    void ExportbuttonClick();

private:
    Platform& platform_;
    DesignLayout layout_;
    void showFiles();
    void showChoice();
    void showPlot();
    void showMean();
};
