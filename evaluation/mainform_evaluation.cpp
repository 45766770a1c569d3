// The peak evaluation in the main window: the Area, Onset/Melt and Temp buttons, the
// display of their results, the ticks, tangents and captions on the chart, and the Text
// Out workflow that places the captions. Every number comes from evaluation/results.
#include <QLabel>

#include "app/mainform.h"
#include "app/platform.h"
#include "app/state.h"
#include "app/widgets.h"
#include "baseline/baseline.h"
#include "chart/scale.h"
#include "evaluation/results.h"

namespace {

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kRed = 0x0000FF;  // colours are 0x00BBGGRR

const char* const kNoBaseline = "Baseline was not selected";
const char* const kTablesFull =
    "The result tables are full: no further result can be stored for this measurement";
const char* const kNoTangent =
    "The marked stretch holds too few points for a tangent: place the markers further apart";

// A prompt of a marker step ("Set ... by dragging the line") left in the message line by
// an evaluation that stored nothing; a result of the same release stays.
bool showsStepPrompt(const QString& text)
{
    return text.startsWith("Set ") && text.endsWith(" by dragging the line");
}

// Chart position of caption k of group g.
double captionXc(const TEXTSTYPE& group, int k) { return rowXc(group.INDEX[k]); }
double captionYc(const TEXTSTYPE& group, int k) { return Q2_01(group.Y[k]); }

}  // namespace

// ---- The three evaluation buttons ---------------------------------------------------

namespace {

// The common start of the three evaluations: the guards, the switch away from a
// temperature view that does not only heat (where the evaluation needs rows in x order),
// the difference, and marker 1 shown two rows right of where marker 2 last stood, kept
// on the data. False when the evaluation does not start.
bool armFirstMarker(TmainForm& f, bool (*room)(), bool needsRisingX, bool resetDrags)
{
    if (!G.FILELOADED) return false;
    if (G.NOBASELINESET) {
        f.platform.message(&f, kNoBaseline);
        return false;
    }
    if (!room()) {
        f.platform.message(&f, kTablesFull);
        return false;
    }
    if (needsRisingX && G.XAXISPOINTER == 2 && !G.MONOTONB) f.XXSET();
    if (!f.DIFFERENCEP()) return false;
    G.INDEX1 = clampRow(G.INDEX2 + 2);
    f.marker1ConstantLine->Active = true;
    if (resetDrags) {
        G.MARKER1DRAGGED = false;
        G.MARKER2DRAGGED = false;
    }
    f.marker1ConstantLine->Position = rowXc(G.INDEX1);
    G.INTEGRATIONINDEX1B = true;
    return true;
}

// The rest is the same for all three: the prompt, the tool, and the evaluation's flag.
void awaitFirstMarker(TmainForm& f, const char* prompt, bool& evaluationFlag)
{
    f.RESULTOUT(prompt);
    f.marker1DataPointDragTool->Enabled = true;
    G.UPALLOWED = false;
    evaluationFlag = true;
    f.Chart1->changed();
}

}  // namespace

void TmainForm::AreabuttonClick()
{
    if (!armFirstMarker(*this, roomForArea, true, true)) return;
    awaitFirstMarker(*this, "Set lower integration point by dragging the line", G.AREAPROCB);
}

void TmainForm::onsetbuttonClick()
{
    if (!armFirstMarker(*this, roomForOnset, true, true)) return;
    awaitFirstMarker(*this, "Set lower fitting point by dragging the line", G.ONSETPROCB);
}

void TmainForm::TmaxbuttonClick()
{
    // The peak is read at the marker's row, so a temperature axis may stay.
    if (!armFirstMarker(*this, roomForTmax, false, false)) return;
    awaitFirstMarker(*this, "Set T_max by dragging the line", G.TMAXPROCB);
}

// ---- Results -------------------------------------------------------------------------

namespace {

// The message line for a stored result; a message box for a refused one, whose step
// prompt is taken off the message line (a result of the same release stays).
void showOutcome(TmainForm& f, const EvalOutcome& outcome)
{
    if (outcome.status == EvalOutcome::Status::Stored) {
        f.RESULTOUT(outcome.message);
        return;
    }
    if (showsStepPrompt(f.resultlabel->text())) f.RESULTOUT("");
    f.platform.message(&f, outcome.status == EvalOutcome::Status::NoTangent ? kNoTangent
                                                                             : kTablesFull);
}

}  // namespace

void TmainForm::AREARESULT()
{
    showOutcome(*this, areaResult());
    marker1ConstantLine->Active = false;
    marker2ConstantLine->Active = false;
    REDRAW();
}

void TmainForm::ONSETRESULT()
{
    showOutcome(*this, onsetResult());
    marker1ConstantLine->Active = false;
    marker2ConstantLine->Active = false;
    REDRAW();
}

void TmainForm::TMAXRESULT()
{
    showOutcome(*this, tmaxResult());
    marker1ConstantLine->Active = false;
    REDRAW();
}

// ---- Annotations ---------------------------------------------------------------------

void TmainForm::MARKERSDRAW()
{
    markersLineSeries->Clear();
    for (int32_t i = 1; i <= G.MARKERSP; ++i) {
        const int32_t r = G.MARKERS[i];
        markersLineSeries->Add(rowXc(r), Q2_01(G.A1[r]), {}, chart::kSeriesColor);
    }
}

void TmainForm::LINESDRAW()
{
    onsetLineSeries->Clear();
    const bool timeAxis = G.XAXISPOINTER == 1;
    for (int32_t i = 1; i <= G.LINESP; ++i) {
        const LINESTYPE& L = G.LINES[i];
        // 499 dots at steps of 1/500, the two end points left out.
        const double dy = (L.A1 - L.A0) / 500;
        const double dx = timeAxis ? (L.T1 - L.T0) / 500 : (L.TEMP1 - L.TEMP0) / 500;
        double x = timeAxis ? L.T0 : L.TEMP0;
        double y = L.A0;
        for (int n = 1; n <= 499; ++n) {
            x = x + dx;
            y = y + dy;
            onsetLineSeries->Add(timeAxis ? TIME2_01(x) : TEMP2_01(x), Q2_01(y), {},
                                 chart::kSeriesColor);
        }
    }
}

void TmainForm::ONETEXTDRAW(int32_t TEXTI, int32_t I)
{
    const TEXTSTYPE& group = G.TEXTS[TEXTI];
    if (!group.B[I]) return;
    Text2LineSeries->Add(captionXc(group, I), captionYc(group, I), group.STR[I], kBlack);
}

void TmainForm::TEXTREDRAW()
{
    Text2LineSeries->Clear();
    for (int32_t g = 1; g <= G.TEXTSP; ++g)
        for (int32_t k = 1; k <= 4; ++k) ONETEXTDRAW(g, k);
    // A redraw while a caption is being placed keeps it where it has been dragged.
    if (Text1LineSeries->Active && G.TEXTSPINDEX >= 1 && G.TEXTSPINDEX <= G.TEXTSP &&
        G.TEXTINDEX >= 1 && G.TEXTINDEX <= 4 && Text1LineSeries->Count() == 0) {
        Text1LineSeries->Add(G.TEXTXPOS, G.TEXTYPOS, G.TEXTS[G.TEXTSPINDEX].STR[G.TEXTINDEX],
                             kRed);
    }
    Chart1->changed();
}

void TmainForm::SINGLETEXTDRAW(int32_t TEXTI, int32_t I)
{
    const TEXTSTYPE& group = G.TEXTS[TEXTI];
    Text1LineSeries->Clear();
    Text1LineSeries->Add(captionXc(group, I), captionYc(group, I), group.STR[I], kRed);
    Chart1->changed();
}

// ---- Text Out workflow ---------------------------------------------------------------

void TmainForm::TextoutbuttonClick()
{
    if (!G.FILELOADED) return;
    if (G.NOBASELINESET) {
        platform.message(this, kNoBaseline);
        return;
    }
    if (G.TEXTSP == 0) return;
    Text2LineSeries->Clear();  // placed captions return when set again or redrawn
    Textoutbutton->hide();
    SetTextoutbutton->show();
    EscTextoutbutton->show();
    Text1LineSeries->Active = true;
    TextDataPointDragTool->Enabled = true;
    RESULTOUT("Dragg text and press \"set\" or \"Esc\"");
    G.TEXTINDEX = 0;
    G.TEXTSPINDEX = 1;
    NEXTTEXT();
    if (G.TEXTSPINDEX <= G.TEXTSP) SINGLETEXTDRAW(G.TEXTSPINDEX, G.TEXTINDEX);
}

void TmainForm::NEXTTEXT()
{
    G.TEXTINDEX += 1;
    // Two-caption groups have no captions 3 and 4.
    if (G.TEXTINDEX == 3 && G.TEXTS[G.TEXTSPINDEX].STR[3].empty()) G.TEXTINDEX = 5;
    if (G.TEXTINDEX > 4) {
        G.TEXTINDEX = 1;
        G.TEXTSPINDEX += 1;
    }
    if (G.TEXTSPINDEX > G.TEXTSP) {
        CLEARTEXTOUTSET();
        return;
    }
    const TEXTSTYPE& group = G.TEXTS[G.TEXTSPINDEX];
    G.TEXTYPOS = captionYc(group, G.TEXTINDEX);
    G.TEXTXPOS = captionXc(group, G.TEXTINDEX);
    SINGLETEXTDRAW(G.TEXTSPINDEX, G.TEXTINDEX);
}

// True while a caption of the stored groups is being placed.
static bool placingCaption()
{
    return G.TEXTSPINDEX >= 1 && G.TEXTSPINDEX <= G.TEXTSP && G.TEXTINDEX >= 1 &&
           G.TEXTINDEX <= 4;
}

void TmainForm::SetTextoutbuttonClick()
{
    if (SetTextoutbutton->isHidden() || !placingCaption()) return;
    TEXTSTYPE& group = G.TEXTS[G.TEXTSPINDEX];
    // The caption snaps to the row at its x; its height is kept in dT units.
    group.INDEX[G.TEXTINDEX] = GETMARKER(G.TEXTXPOS);
    group.Y[G.TEXTINDEX] = T01_Q(G.TEXTYPOS);
    group.B[G.TEXTINDEX] = true;
    ONETEXTDRAW(G.TEXTSPINDEX, G.TEXTINDEX);
    NEXTTEXT();
}

void TmainForm::EscTextoutbuttonClick()
{
    if (EscTextoutbutton->isHidden() || !placingCaption()) return;
    // Text and position stay in the table; only the caption is no longer shown.
    G.TEXTS[G.TEXTSPINDEX].B[G.TEXTINDEX] = false;
    NEXTTEXT();
}

void TmainForm::CLEARTEXTOUTSET()
{
    Textoutbutton->show();
    SetTextoutbutton->hide();
    EscTextoutbutton->hide();
    TextDataPointDragTool->Enabled = false;
    Text1LineSeries->Active = false;
    RESULTOUT("");
    Chart1->changed();
}

void TmainForm::TextDataPointDragToolDrag(chart::DragTool& sender, double x, double y)
{
    if (&sender != TextDataPointDragTool) return;
    G.TEXTXPOS = x;
    G.TEXTYPOS = y;
}

void TmainForm::TextDataPointDragToolAfterMouseUp() {}
