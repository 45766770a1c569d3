// The keys of the main window: a marker stepped through its rows and the value typed for
// it, a handle or a caption moved by keys, and the Esc key, undo and redo.
#include <QLineEdit>

#include <algorithm>

#include "core/analysis/baseline.h"
#include "core/model/numbers.h"
#include "core/model/scale.h"
#include "core/model/state.h"
#include "core/workflow/activeevaluation.h"
#include "gui/mainform.h"
#include "gui/widgets.h"

bool TmainForm::chartKeyPressed(int key, Qt::KeyboardModifiers modifiers)
{
    const int by = modifiers & Qt::ControlModifier ? 1000 : modifiers & Qt::ShiftModifier ? 10 : 1;
    const int sideways = key == Qt::Key_Left ? -by : key == Qt::Key_Right ? by : 0;
    const int upwards = key == Qt::Key_Up ? by : key == Qt::Key_Down ? -by : 0;
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    const WorkflowView& v = workflow.view;
    if (workflow.markerBeingPlaced()) {
        // A key ends a drag under way: the marker is the keys' from now on.
        const int page = key == Qt::Key_PageUp ? 100 : key == Qt::Key_PageDown ? -100 : 0;
        const bool home = key == Qt::Key_Home, end = key == Qt::Key_End;
        if (sideways || page) {
            workflow.markerKeyStep(sideways + page);
        } else if (home || end) {
            workflow.markerToEnd(end);
        } else if (enter) {
            workflow.markerEnterKey();
        } else if (upwards && workflow.glassStretchKey(upwards > 0 ? 1 : -1)) {
            // The Tg step's stretch on the marker's side.
        } else {
            return openMarkerValueField(key);
        }
        render();
        return true;
    }
    if (v.handleToolEnabled && curvedbaselinedraggLineSeries->Count() == 3) {
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
            keyHandle_ = (keyHandle_ + (key == Qt::Key_Tab ? 1 : 2)) % 3;
            BASELINEREDRAW();
            Chart1->changed();
            return true;
        }
        if (!sideways && !upwards) return false;
        moveHandleByKey(sideways, upwards);
        return true;
    }
    if (v.captionToolEnabled && (sideways || upwards)) {
        moveCaptionByKey(sideways, upwards);
        return true;
    }
    return false;
}

void TmainForm::moveHandleByKey(int rows, int pixelsUp)
{
    // As a drag of the handle to its new place followed by its release: the curve is
    // recomputed from the moved handle at once, then the handles return to their rows.
    auto* handles = curvedbaselinedraggLineSeries;
    const int32_t handleRows[3] = {ev.X0DRAG, ev.X1DRAG, ev.X2DRAG};
    const int k = keyHandle_;
    double x = handles->GetXValue(k);
    if (rows != 0) x = rowXc(ev, clampRow(ev, handleRows[k] + rows));
    const double y = std::clamp(handles->GetYValue(k) + pixelsUp / Chart1->plotRect().height(), 0.0, 1.0);
    handles->SetXValue(k, x);
    handles->SetYValue(k, y);
    CurvedbaselineDataPointDragToolDrag();
    CurvedbaselineDataPointDragToolAfterMouseUp();
    Chart1->changed();
}

void TmainForm::moveCaptionByKey(int rows, int pixelsUp)
{
    // Sideways through the rows that Set can take the caption to.
    double xc = ev.TEXTXPOS;
    if (rows != 0) {
        if (const std::optional<MarkerStep> step = stepMarker(ev, xc, rows)) xc = step->position;
    }
    const double yc = std::clamp(ev.TEXTYPOS + pixelsUp / Chart1->plotRect().height(), 0.0, 1.0);
    workflow.captionDragged(xc, yc);
    drawCaptionBeingPlaced();
    Chart1->changed();
}

bool TmainForm::openMarkerValueField(int key)
{
    const bool digit = key >= Qt::Key_0 && key <= Qt::Key_9;
    const bool startsNumber = digit || key == Qt::Key_Minus || key == Qt::Key_Period ||
                              key == Qt::Key_Comma;
    const int placing = workflow.markerBeingPlaced();
    if (!startsNumber || !placing) return false;
    const WorkflowView::Marker& m = placing == 2 ? workflow.view.marker2 : workflow.view.marker1;
    const int32_t row = workflow.markerRow(m);
    if (row < 1 || row > ev.DATANUM1) return false;
    // Prefilled with the readout's value, all selected: the typed key replaces it.
    markerValueField->setText(QString::fromStdString(NUMCONV(rowX(ev, row), 3)));
    markerValueField->selectAll();
    const QFontMetrics fm(markerValueField->font());
    const int w = fm.horizontalAdvance(QStringLiteral("-00000.000")) + 12;
    const int h = fm.height() + 8;
    const double xPx = Chart1->xPx(m.position);
    const QRectF plot = Chart1->plotRect();
    const int left = static_cast<int>(std::clamp(xPx + 6, plot.left(), std::max(plot.left(), plot.right() - w)));
    markerValueField->setGeometry(left, static_cast<int>(plot.bottom()) - h - 6, w, h);
    markerValueField->show();
    markerValueField->setFocus(Qt::OtherFocusReason);
    const QString text = key == Qt::Key_Minus ? QStringLiteral("-")
                         : digit              ? QString(QChar('0' + (key - Qt::Key_0)))
                                              : QString::fromStdString(decimalSeparator());
    markerValueField->insert(text);
    return true;
}

void TmainForm::markerValueEntered()
{
    const std::optional<double> value = parseTypedNumber(markerValueField->text().toStdString());
    markerValueField->hide();
    Chart1->setFocus(Qt::OtherFocusReason);
    if (value) workflow.markerToValue(*value);
    render();
}

void TmainForm::escapeKeyPressed() { forward(&Workflow::escapeKey); }
void TmainForm::undoKeyPressed() { forward(&Workflow::undo); }
void TmainForm::redoKeyPressed() { forward(&Workflow::redo); }
