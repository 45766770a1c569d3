// The calibration in force: the window that builds it, and the memo that names it.
#include "gui/mainform.h"

#include <QPlainTextEdit>

#include <utility>

#include "core/model/state.h"
#include "core/workflow/messages.h"
#include "gui/calibrationform.h"
#include "gui/widgets.h"

// Shows the calibration window, or raises it when it is already open, takes over a calibration
// handed in, and builds the memo. A new calibration reaches the workflow before the memo is
// rebuilt, because showMemo reads it from there.
void TmainForm::CalibrationbuttonClick()
{
    if (calibrationForm->isVisible()) {
        calibrationForm->raise();
        return;
    }
    calibrationForm->show();
}

void TmainForm::takeCalibration(std::optional<ActiveCalibration> calibration)
{
    RESULTOUT(calibration ? msg::calibrationInForce(calibration->calibration.name) : msg::kNoCalibration);
    workflow.setCalibration(std::move(calibration));
    showMemo(memoLines_);
}

void TmainForm::showMemo(std::vector<std::string> lines)
{
    // Kept without the calibration line, so a later rebuild cannot add that line twice.
    memoLines_ = lines;
    if (const auto& c = workflow.calibration())
        lines.push_back(msg::calibrationMemoLine(c->calibration.name, c->calibration.date));
    if (lines.empty()) {
        Memo->clear();
        return;
    }
    showLines(Memo, lines);
}
