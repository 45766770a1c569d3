// The peak evaluation in the main window: the Area, Onset/Melt, Temp and Text Out buttons
// forwarded to the workflow, and the ticks, tangents and captions on the chart.
#include <vector>

#include "core/analysis/baseline.h"
#include "core/analysis/partial.h"
#include "core/io/partialfile.h"
#include "core/model/scale.h"
#include "core/model/state.h"
#include "core/workflow/messages.h"
#include "gui/colours.h"
#include "gui/mainform.h"
#include "gui/partialform.h"
#include "gui/platform.h"
#include "gui/widgets.h"

namespace {


// Chart position of caption k of group g.
double captionXc(const SharedState& ev, const TEXTSTYPE& group, int k) { return rowXc(ev, group.INDEX[k]); }
double captionYc(const SharedState& ev, const TEXTSTYPE& group, int k) { return Q2_01(ev, group.Y[k]); }

}  // namespace

// ---- The three evaluations and Text Out, forwarded to the workflow -------------------

void TmainForm::AreabuttonClick() { forward(&Workflow::areaButton); }
void TmainForm::onsetbuttonClick() { forward(&Workflow::onsetButton); }
void TmainForm::TmaxbuttonClick() { forward(&Workflow::tmaxButton); }
void TmainForm::TextoutbuttonClick() { forward(&Workflow::textOutButton); }
void TmainForm::SetTextoutbuttonClick() { forward(&Workflow::setCaption); }
void TmainForm::EscTextoutbuttonClick() { forward(&Workflow::escCaption); }

void TmainForm::TextDataPointDragToolDrag(chart::DragTool& sender, double x, double y)
{
    // Drags reported by another tool are dropped, so only the caption's own tool can move the
    // caption; the workflow gets the pointer's position and decides what becomes of it.
    if (&sender == TextDataPointDragTool) workflow.captionDragged(x, y);
}

void TmainForm::TextDataPointDragToolAfterMouseUp() {}

// ---- Annotations ---------------------------------------------------------------------

void TmainForm::MARKERSDRAW()
{
    // Add only appends, so the series is emptied first. MARKERS is filled from index 1, and a
    // MARKERSP of 0 leaves no ticks.
    markersLineSeries->Clear();
    for (int32_t i = 1; i <= ev.MARKERSP; ++i) {
        const int32_t r = ev.MARKERS[i];
        // The marker stores a row, not a height: the tick takes its height from A1 at drawing time
        // and so sits on the curve as it stands now.
        markersLineSeries->Add(rowXc(ev, r), Q2_01(ev, ev.A1[r]), {}, chart::kSeriesColor);
    }
}

// Draws each stored tangent as a row of dots, stepping in measured units and converting every dot
// to chart coordinates, so the dots follow the current axis and ranges.
void TmainForm::LINESDRAW()
{
    onsetLineSeries->Clear();
    const bool timeAxis = ev.XAXISPOINTER == 1;
    for (int32_t i = 1; i <= ev.LINESP; ++i) {
        const LINESTYPE& L = ev.LINES[i];
        // 499 dots at steps of 1/500, the two end points left out.
        const double dy = (L.A1 - L.A0) / 500;
        // A line keeps its ends both as times and as temperatures, and the axis shown picks the
        // pair. With T0 = 100 and T1 = 200 the step is 0.2, and the dots run from 100.2 to 199.8.
        const double dx = timeAxis ? (L.T1 - L.T0) / 500 : (L.TEMP1 - L.TEMP0) / 500;
        double x = timeAxis ? L.T0 : L.TEMP0;
        double y = L.A0;
        for (int n = 1; n <= 499; ++n) {
            x = x + dx;
            y = y + dy;
            onsetLineSeries->Add(timeAxis ? TIME2_01(ev, x) : TEMP2_01(ev, x), Q2_01(ev, y), {},
                                 chart::kSeriesColor);
        }
    }
}

void TmainForm::ONETEXTDRAW(int32_t TEXTI, int32_t I)
{
    const TEXTSTYPE& group = ev.TEXTS[TEXTI];
    // A caption whose flag is unset has no place on the chart, so callers may pass any of a
    // group's four without checking.
    if (!group.B[I]) return;
    Text2LineSeries->Add(captionXc(ev, group, I), captionYc(ev, group, I), group.STR[I], chartColour(kBlack));
}

void TmainForm::TEXTREDRAW()
{
    // ONETEXTDRAW only appends; without this, each redraw would double the captions.
    Text2LineSeries->Clear();
    for (int32_t g = 1; g <= ev.TEXTSP; ++g)
        for (int32_t k = 1; k <= 4; ++k) ONETEXTDRAW(g, k);
    Chart1->changed();
}

void TmainForm::captionPlaced(int32_t g, int32_t k) { ONETEXTDRAW(g, k); }

// Empties the series alone: the flags and positions in TEXTS stay, which is what lets TEXTREDRAW
// bring the captions back.
void TmainForm::hidePlacedCaptions()
{
    // They return when placed again or when the chart is redrawn.
    Text2LineSeries->Clear();
    Chart1->changed();
}

// ---- The glass transition, the split and the fraction reached ------------------------

void TmainForm::GlassbuttonClick() { forward(&Workflow::glassButton); }
void TmainForm::SplitbuttonClick() { forward(&Workflow::splitButton); }

void TmainForm::PartialbuttonClick()
{
    if (workflow.lastAreaPartial().empty()) {
        RESULTOUT(msg::kNoPartialArea);
        return;
    }
    if (!partialForm) {
        partialForm = new TpartialForm(this);
        // Connected once, together with the window's creation; connecting at each press would run
        // the save several times for one click.
        connect(partialForm, &TpartialForm::csvWanted, this, &TmainForm::partialCsvWanted);
    }
    // Shown before it is filled, because showPartial does nothing while the window is hidden.
    partialForm->show();
    showPartial();
    partialForm->raise();
}

void TmainForm::showPartial()
{
    if (!partialForm || !partialForm->isVisible()) return;
    const std::vector<PartialRow> rows = workflow.lastAreaPartial();
    // With no area left the window stays open, its rows empty and the message as its title.
    partialForm->showRows(rows, rows.empty() ? msg::kNoPartialArea
                                             : msg::partialTitle(ev.FILENAME, ev.AREAROW1, ev.AREAROW2));
}

void TmainForm::partialCsvWanted()
{
    const std::vector<PartialRow> rows = workflow.lastAreaPartial();
    // The window can outlast its area, so the rows are fetched afresh and checked before a folder
    // is asked for.
    if (rows.empty()) {
        RESULTOUT(msg::kNoPartialArea);
        return;
    }
    const auto directory = platform.chooseDirectory(this, paths_.LOADDIRECTORY);
    // A cancelled dialog ends here, with nothing written and no message.
    if (!directory) return;
    const std::string path = *directory + paths_.BS + partialFileName(ev.FILENAME);
    const std::string reason = writePartialFile(path, rows);
    // An empty reason means the file was written; otherwise it is the text shown with the path.
    RESULTOUT(reason.empty() ? msg::partialSaved(path) : msg::partialNotSaved(path, reason));
}
