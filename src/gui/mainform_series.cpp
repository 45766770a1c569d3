// The main window's side of the series window: the Series button, and a run the series
// window chose becoming the curve evaluated.
#include "gui/mainform.h"

#include "core/workflow/messages.h"
#include "gui/seriesform.h"

void TmainForm::SeriesbuttonClick()
{
    if (!SeriesForm) {
        SeriesForm = new TSeriesForm(*this);
        connect(SeriesForm, &TSeriesForm::runChosen, this, &TmainForm::takeSeriesRun);
        SeriesForm->model.setCalibration(workflow.calibration());
    }
    SeriesForm->setVisible(!SeriesForm->isVisible());
}

void TmainForm::takeSeriesRun(const std::string& path, const std::string& name, bool savedEvaluation)
{
    if (!CONFIRMDISCARD()) {
        SeriesForm->showMessage(msg::kSeriesKept);
        return;
    }
    if (savedEvaluation) drawSavedNamed(name, path);
    else loadMeasurementNamed(name, path);
    SeriesForm->showMessage(savedEvaluation ? msg::kSeriesDrawn : msg::kSeriesLoaded);
}
