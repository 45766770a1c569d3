// The controls under the chart: the dT zoom, the view switch and the labelled y axis.
#include "core/model/state.h"
#include "core/workflow/messages.h"
#include "core/workflow/ranges.h"
#include "gui/mainform.h"
#include "gui/widgets.h"

void TmainForm::QbuttonMouseUp(Qt::MouseButton button)
{
    // Centre and half-width come from the edits, so a value typed without Enter counts,
    // but only a whole number: other text leaves the value in force.
    const DTZoom zoom = button == Qt::LeftButton    ? DTZoom::In
                        : button == Qt::RightButton ? DTZoom::Out
                                                    : DTZoom::Keep;
    workflow.zoomDT(zoom, QminEdit->typedValue(), QmaxEdit->typedValue());
    render();
}

void TmainForm::TimebuttonClick() {}

void TmainForm::TempbuttonMouseUp() {}

void TmainForm::XaxisbuttonClick() { forward(&Workflow::xAxisButton); }

void TmainForm::YaxisbuttonClick()
{
    // The temperature view labels only the dT axis: the press changes nothing there.
    if (!workflow.switchYAxis() && ev.FILELOADED) RESULTOUT(msg::kTemperatureAxisInTimeViewOnly);
    render();
}
