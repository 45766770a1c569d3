// The controls under the chart: the dT zoom, the view switch and the labelled y axis.
#include "app/mainform.h"
#include "app/state.h"
#include "app/widgets.h"

void TmainForm::QbuttonMouseUp(Qt::MouseButton button)
{
    // Centre and half-width come from the edits, so a value typed without Enter counts,
    // but only a whole number: other text leaves the value in force.
    const double qmax = QmaxEdit->typedValue(), qmin = QminEdit->typedValue();
    const double M = (qmax + qmin) * 0.5;
    double D = (qmax - qmin) * 0.5;
    if (button == Qt::LeftButton) D = D * 0.5;
    if (button == Qt::RightButton) D = D * 2;
    // A range that begins or ends exactly at 0 keeps that end at 0.
    int mode = 0;
    if (G.QMIN == 0) mode = 1;
    if (G.QMAX == 0) mode = 2;
    if (mode == 0) {
        G.QMIN = M - D;
        G.QMAX = G.QMIN + 2 * D;
    } else if (mode == 1) {
        G.QMAX = 2 * D;
    } else {
        G.QMIN = -2 * D;
    }
    QminEdit->setValue(G.QMIN);
    QmaxEdit->setValue(G.QMAX);
    RedrawBatch batch(*this);
    SETQMIN();
    SETQMAX();
    REDRAW();
}

void TmainForm::TimebuttonClick() {}

void TmainForm::TempbuttonMouseUp() {}

void TmainForm::XaxisbuttonClick() { forward(&Workflow::xAxisButton); }

void TmainForm::YaxisbuttonClick()
{
    const int32_t before = G.YAXISPOINTER;
    G.YAXISPOINTER += 1;
    if (G.YAXISPOINTER > 2) G.YAXISPOINTER = 1;
    SETYAXIS();
    // The temperature view labels only the dT axis: the press changes nothing there.
    if (G.YAXISPOINTER == before && G.FILELOADED)
        RESULTOUT("The temperature axis is labelled in the time view only");
}
