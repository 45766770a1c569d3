// The marker workflow of the main window: evaluated range limits, the baseline steps with
// Set and Esc, the curved-baseline preview and its handles, Difference and Filter.
#include "app/mainform.h"
#include "app/platform.h"
#include "app/state.h"
#include "app/widgets.h"
#include "baseline/baseline.h"
#include "baseline/baselineform.h"
#include "chart/scale.h"

namespace {

// While a point of a baseline or result is being placed, the buttons that start another
// step, and the view switch, do nothing.
bool stepFlagSet()
{
    return G.BASELINEINDEX1B || G.BASELINEINDEX2B || G.INTEGRATIONINDEX1B
           || G.INTEGRATIONINDEX2B;
}

// Markers map to rows by searching x upwards, which needs x rising with the row: a
// temperature view of a run that does not only heat is switched to time first.
void switchToTimeWhenNotMonotonic(TmainForm& form)
{
    if (G.XAXISPOINTER == 2 && !G.MONOTONB) form.XXSET();
}

}  // namespace

void TmainForm::placeMarker(chart::ConstantLine* marker, int32_t row)
{
    marker->Position = rowXc(clampRow(row));
    Chart1->changed();
}

void TmainForm::LowerlimitbuttonClick()
{
    if (!G.FILELOADED) return;
    switchToTimeWhenNotMonotonic(*this);
    if (stepFlagSet()) return;
    G.BIMIN = 1;
    G.INDEX1 = G.BIMIN + 2;
    MINMAX();
    G.MARKER1DRAGGED = false;
    marker1ConstantLine->Active = true;
    placeMarker(marker1ConstantLine, 1);
    G.LOWERLIMITB = true;
    RESULTOUT("Set lower limit by dragging the line");
    marker1DataPointDragTool->Enabled = true;
}

void TmainForm::UpperlimitbuttonClick()
{
    if (!G.FILELOADED) return;
    switchToTimeWhenNotMonotonic(*this);
    if (stepFlagSet()) return;
    G.BIMAX = G.DATANUM1;
    G.INDEX2 = G.BIMIN + 2;
    MINMAX();
    G.MARKER1DRAGGED = false;
    marker1ConstantLine->Active = true;
    placeMarker(marker1ConstantLine, G.DATANUM1 - 1);
    G.UPPERLIMITB = true;
    RESULTOUT("Set upper limit by dragging the line");
    marker1DataPointDragTool->Enabled = true;
}

void TmainForm::BaselinebuttonClick()
{
    if (!G.FILELOADED || G.BASELINEB || stepFlagSet()) return;
    switchToTimeWhenNotMonotonic(*this);
    if (!baseline || baseline->isVisible()) return;
    G.MARKER1DRAGGED = false;
    G.MARKER2DRAGGED = false;
    G.STRAIGHTBASELINEB = false;
    G.CURVEDBASELINEB = false;
    baseline->show();
    // A further baseline of the same measurement starts next to the previous one.
    if (G.NOBASELINESET) {
        G.INDEX1 = clampRow(G.BIMIN + 5);
        G.INDEX2 = G.INDEX1;
    }
}

void TmainForm::StraightBaselinebuttonClick()
{
    STARTBASELINESET();
    G.STRAIGHTBASELINEB = true;
    BASELINEINDEXES();
}

void TmainForm::curvedBaselinebuttonClick()
{
    STARTBASELINESET();
    G.CURVEDBASELINEB = true;
    BASELINEINDEXES();
}

void TmainForm::STARTBASELINESET()
{
    if (baseline) baseline->hide();
    Baselinebutton->hide();
    SetBaselinebutton->show();
    EscBaselinebutton->show();
}

void TmainForm::BASELINEINDEXES()
{
    G.INDEX1 = clampRow(G.INDEX2 + 10);
    marker1ConstantLine->Active = true;
    marker1DataPointDragTool->Enabled = true;
    placeMarker(marker1ConstantLine, G.INDEX1);
    G.BASELINEINDEX1B = true;
    RESULTOUT("Set lower baseline point by dragging the line");
    G.UPALLOWED = false;
}

void TmainForm::SetBaselinebuttonClick()
{
    if (!G.BASELINESETREADY) return;
    // A curved baseline is accepted only when a curve of this measurement exists to copy.
    const bool written = G.STRAIGHTBASELINEB || (G.CURVEDBASELINEB && G.CURVEVALID);
    if (written) G.NOBASELINESET = false;
    if (G.STRAIGHTBASELINEB) STRAIGHTBASELINE();
    if (G.CURVEDBASELINEB) CURVEDBASELINEFINISH();
    CLEARBASELINESET();
}

void TmainForm::EscBaselinebuttonClick() { CLEARBASELINESET(); }

void TmainForm::CLEARBASELINESET()
{
    Baselinebutton->show();
    SetBaselinebutton->hide();
    EscBaselinebutton->hide();
    marker1DataPointDragTool->Enabled = false;
    marker2DataPointDragTool->Enabled = false;
    CurvedbaselineDataPointDragTool->Enabled = false;
    curvedbaselinedraggLineSeries->Active = false;
    CurvedbaselineLineSeries->Active = false;
    CurvedbaselinedirectionLineSeries1->Active = false;
    CurvedbaselinedirectionLineSeries2->Active = false;
    marker1ConstantLine->Active = false;
    marker2ConstantLine->Active = false;
    G.BASELINEINDEX1B = false;
    G.BASELINEINDEX2B = false;
    G.CURVEDBASELINEB = false;
    G.STRAIGHTBASELINEB = false;
    RESULTOUT("");
    Chart1->changed();
}

void TmainForm::marker1DataPointDragToolAfterMouseDown() { G.UPALLOWED = true; }

void TmainForm::marker1DataPointDragToolDragStart()
{
    G.UPALLOWED = true;
    G.MARKER1DRAGGED = true;
}

void TmainForm::marker1DataPointDragToolDrag() {}

void TmainForm::marker1DataPointDragToolAfterMouseUp()
{
    // A release counts only after a real drag of marker 1 in this step.
    if (!G.UPALLOWED || !G.MARKER1DRAGGED) return;
    G.LINEINDEX = GETMARKER(marker1ConstantLine->Position);
    if (G.LOWERLIMITB) {
        G.BIMIN = G.LINEINDEX;
        G.LOWERLIMITB = false;
        MINMAX();
        marker1ConstantLine->Active = false;
        marker1DataPointDragTool->Enabled = false;
        G.MARKER1DRAGGED = false;
        RESULTOUT("");
    } else if (G.UPPERLIMITB) {
        G.BIMAX = G.LINEINDEX;
        G.UPPERLIMITB = false;
        MINMAX();
        marker1ConstantLine->Active = false;
        marker1DataPointDragTool->Enabled = false;
        G.MARKER1DRAGGED = false;
        RESULTOUT("");
    } else if (G.TMAXPROCB) {
        marker1ConstantLine->Active = false;
        marker1DataPointDragTool->Enabled = false;
        G.TMAXPROCB = false;
        G.INDEX1 = G.LINEINDEX;
        G.INTEGRATIONINDEX1B = false;
        G.MARKER1DRAGGED = false;
        TMAXRESULT();
    } else if (G.BASELINEINDEX1B || G.INTEGRATIONINDEX1B) {
        G.INDEX1 = G.LINEINDEX;
        G.INDEX2 = G.INDEX1 + 5;
        G.MARKER1DRAGGED = false;
        // Tested against DATANUM1, so INDEX2 = DATANUM1 stays.
        if (G.INDEX2 > G.DATANUM1) G.INDEX2 = G.DATANUM1 - 1;
        G.INDEX2 = clampRow(G.INDEX2);
        marker1DataPointDragTool->Enabled = false;
        marker2ConstantLine->Active = true;
        placeMarker(marker2ConstantLine, G.INDEX2);
        if (G.BASELINEINDEX1B) {
            RESULTOUT("Set upper baseline point by dragging the line");
            G.BASELINEINDEX1B = false;
            G.BASELINEINDEX2B = true;
        }
        if (G.INTEGRATIONINDEX1B) {
            if (G.AREAPROCB) RESULTOUT("Set upper integration point by dragging the line");
            if (G.ONSETPROCB) RESULTOUT("Set upper fitting point by dragging the line");
            G.INTEGRATIONINDEX1B = false;
            G.INTEGRATIONINDEX2B = true;
        }
        G.UPALLOWED = false;
        marker2DataPointDragTool->Enabled = true;
    } else {
        marker1DataPointDragTool->Enabled = false;
    }
    Chart1->changed();
}

void TmainForm::marker2DataPointDragToolDragStart() { G.MARKER2DRAGGED = true; }

void TmainForm::marker2DataPointDragToolDrag(chart::DragTool& sender)
{
    if (&sender == marker2DataPointDragTool) G.UPALLOWED = true;
}

void TmainForm::marker2DataPointDragToolAfterMouseUp()
{
    // The release does not clear MARKER2DRAGGED; the next Baseline, Area or Onset does.
    if (!G.MARKER2DRAGGED) return;
    G.INDEX2 = GETMARKER(marker2ConstantLine->Position);
    marker2DataPointDragTool->Enabled = false;
    if (G.STRAIGHTBASELINEB) {
        G.BASELINESETREADY = true;
        RESULTOUT("Press \"set\" to set the baseline");
    }
    if (G.CURVEDBASELINEB) {
        RESULTOUT("");
        CURVEDBASELINE();
        G.BASELINESETREADY = true;
    }
    if (G.AREAPROCB) AREARESULT();
    if (G.ONSETPROCB) ONSETRESULT();
    Chart1->changed();
}

void TmainForm::STRAIGHTBASELINE()
{
    if (straightBaseline()) REDRAW();
}

void TmainForm::CURVEDBASELINE()
{
    if (!curvedBaseline()) return;   // fewer than four rows apart: no curve, no handles
    CurvedbaselineLineSeries->Active = true;
    curvedbaselinedraggLineSeries->Active = true;
    CurvedbaselineDataPointDragTool->Enabled = true;
    REDRAW();
}

void TmainForm::CURVEDBASELINEFINISH()
{
    if (curvedBaselineFinish()) REDRAW();
}

void TmainForm::DRAWCURVEDBASELINE()
{
    auto* s = CurvedbaselineLineSeries;
    s->Clear();
    if (s->Active) {
        for (int32_t i = G.BINDEX1; i <= G.BINDEX2; ++i) s->Add(rowXc(i), Q2_01(G.BY[i]));
    }
    Chart1->changed();
}

void TmainForm::BASELINEREDRAW()
{
    auto* handles = curvedbaselinedraggLineSeries;
    auto* dir1 = CurvedbaselinedirectionLineSeries1;
    auto* dir2 = CurvedbaselinedirectionLineSeries2;
    dir1->Clear();
    dir2->Clear();
    handles->Clear();
    DRAWCURVEDBASELINE();
    if (!handles->Active) return;
    dir1->Active = true;
    dir2->Active = true;
    handles->Add(rowXc(G.X0DRAG), Q2_01(G.Y0DRAG));
    handles->Add(rowXc(G.X1DRAG), Q2_01(G.Y1DRAG));
    handles->Add(rowXc(G.X2DRAG), Q2_01(G.Y2DRAG));
    dir1->Add(rowXc(G.BINDEX1), Q2_01(G.A1[G.BINDEX1]));
    dir1->Add(rowXc(G.X0DRAG), Q2_01(G.Y0DRAG));
    dir2->Add(rowXc(G.BINDEX2), Q2_01(G.A1[G.BINDEX2]));
    dir2->Add(rowXc(G.X2DRAG), Q2_01(G.Y2DRAG));
}

void TmainForm::CurvedbaselineDataPointDragToolDrag()
{
    // Raised before the chart moves the grabbed handle: the handle points read here are
    // those of the previous event, so the curve follows the pointer one event behind.
    const auto* handles = curvedbaselinedraggLineSeries;
    if (handles->Count() < 3) return;
    const double p0x = handles->GetXValue(0), p0y = handles->GetYValue(0);
    const double p1x = handles->GetXValue(1), p1y = handles->GetYValue(1);
    const double p2x = handles->GetXValue(2), p2y = handles->GetYValue(2);
    if (CurvedbaselinedirectionLineSeries1->Count() > 1) {
        CurvedbaselinedirectionLineSeries1->SetXValue(1, p0x);
        CurvedbaselinedirectionLineSeries1->SetYValue(1, p0y);
    }
    if (CurvedbaselinedirectionLineSeries2->Count() > 1) {
        CurvedbaselinedirectionLineSeries2->SetXValue(1, p2x);
        CurvedbaselinedirectionLineSeries2->SetYValue(1, p2y);
    }
    curvedBaselineDrag(p0x, p0y, p1x, p1y, p2x, p2y);
    CurvedbaselineLineSeries->Active = true;
    DRAWCURVEDBASELINE();
}

void TmainForm::CurvedbaselineDataPointDragToolAfterMouseUp()
{
    // The outer handles return to their rows on the new tangents, the middle one to its
    // row at the dragged value.
    BASELINEREDRAW();
}

void TmainForm::CurvedbaselineDataPointDragToolAfterMouseDown() {}

bool TmainForm::DIFFERENCEP()
{
    if (G.BASELINEB) return true;
    if (G.MASS1 == 0) {
        platform.message(this, "The sample mass is 0: the difference cannot be formed");
        return false;
    }
    subtractBaseline();
    SETAXISLABELS();
    RedrawBatch batch(*this);
    MINMAX();
    G.INDEX1 = G.BIMIN;
    G.INDEX2 = G.BIMIN;
    MINMAX();
    REDRAW();
    return true;
}

void TmainForm::DiferencebuttonClick()
{
    if (G.NOBASELINESET) {
        platform.message(this, "Baseline was not selected");
        return;
    }
    DIFFERENCEP();
}

void TmainForm::FilterbuttonClick()
{
    if (!G.FILELOADED) return;
    FILTERP();
    RedrawBatch batch(*this);
    MINMAX();
    REDRAW();
}
