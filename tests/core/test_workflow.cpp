// The workflow explored exhaustively: from several start states every sequence of user
// actions up to a depth is played on a small run, and every state reached is checked for
// the promises that make the workflow sound (a way back to idle, data changed only by the
// steps that may change it, results only from the release that completes them, undo and
// redo exact, no silent refusal). CALORVEX_EXPLORE_DEPTH sets a deeper run
// (scripts/explore-workflow.sh).
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include <gtest/gtest.h>

#include "core/analysis/baseline.h"
#include "core/analysis/results.h"
#include "core/analysis/resultcodec.h"
#include "core/io/savedfile.h"
#include "core/model/run.h"
#include "core/model/numbers.h"
#include "core/model/scale.h"
#include "core/workflow/ranges.h"
#include "core/workflow/reset.h"
#include "core/workflow/workflow.h"
#include "evalstate.h"
#include "workflowrun.h"

namespace {

enum Action {
    kLower, kUpper, kBaseline, kStraight, kCurved, kSigmoid, kCloseChooser, kSetBaseline,
    kEscBaseline, kDifference, kFilter, kArea, kOnset, kTmax, kGlass, kSplit, kTextOut,
    kSetCaption, kEscCaption, kXaxis, kSave, kLoad, kDraw, kEscKey, kUndo, kRedo,
    kMarker1To5, kMarker1To12, kMarker1To30, kMarker1Click,
    kMarker2To5, kMarker2To12, kMarker2To30, kCaptionDrag,
    kKeyRight, kKeyShiftLeft, kKeyEnter, kKeyUp, kOit, kPurity,
    kActionCount
};

const char* const kActionNames[] = {
    "Lower Limit", "Upper Limit", "Baseline", "StraightBaseline", "CurvedBaseline",
    "SigmoidalBaseline", "close chooser", "Set (baseline)", "Esc (baseline)", "Difference",
    "Filter", "Area", "Onset/Melt", "Temp", "Tg", "Split", "Text Out", "Set (caption)",
    "Esc (caption)", "Time/Temp", "Save", "New + take", "Draw + take", "Esc key", "Ctrl+Z",
    "Ctrl+Shift+Z", "marker 1 to row 5", "marker 1 to row 12", "marker 1 to row 30",
    "marker 1 clicked", "marker 2 to row 5", "marker 2 to row 12", "marker 2 to row 30",
    "caption dragged", "Right key", "Shift+Left key", "Enter key", "Up key",
    "OIT (switch at row 3)", "Purity"};
static_assert(sizeof(kActionNames) / sizeof(kActionNames[0]) == kActionCount);

bool isPress(int a) { return a <= kSave || a == kOit || a == kPurity; }

// What the test remembers beside the program's state, to judge where data may come from.
struct Trail {
    int evaluation = -1;          // the evaluation button accepted last (kArea ... kSplit)
    bool evaluationMarker1 = false;  // its marker 1 was released in it
    bool baselinePoint1 = false;  // the baseline being placed got its first point
    bool baselinePoint2 = false;  // ... and its second
};

// Everything that makes up a state, for saving and restoring around each branch.
struct Snapshot {
    EvaluationState state;
    ChartView chart;              // the range edits' values and limits
    std::vector<double> a1, a2, by;
    int32_t datanum = 0;
    Workflow workflow;
    Trail trail;
    EvaluationState armedFrom;    // the state before the limit or evaluation armed last
    std::vector<double> armedA1, armedA2;
    WorkflowView armedView;
};

std::vector<double> rows(const X_VECTOR& c) { return {c.begin() + 1, c.begin() + 1 + kRows}; }
void putRows(X_VECTOR& c, const std::vector<double>& v) { std::copy(v.begin(), v.end(), c.begin() + 1); }

bool sameBits(const std::vector<double>& a, const std::vector<double>& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

// The first difference between two states, named, for the failure message.
std::string difference(const EvaluationState& a, const EvaluationState& b)
{
    if (a == b) return {};
#define CALORVEX_FIELD(f) if (!(a.f == b.f)) return #f;
    CALORVEX_FIELD(XAXISPOINTER) CALORVEX_FIELD(YAXISPOINTER) CALORVEX_FIELD(YAXIS)
    CALORVEX_FIELD(TIMEMIN) CALORVEX_FIELD(TIMEMAX) CALORVEX_FIELD(TIMESCALE) CALORVEX_FIELD(TIMEOFFSET)
    CALORVEX_FIELD(QMIN) CALORVEX_FIELD(QMAX) CALORVEX_FIELD(QSCALE) CALORVEX_FIELD(QOFFSET)
    CALORVEX_FIELD(TEMPMIN) CALORVEX_FIELD(TEMPMAX) CALORVEX_FIELD(TEMPSCALE) CALORVEX_FIELD(TEMPOFFSET)
    CALORVEX_FIELD(TEMPUNIT) CALORVEX_FIELD(FILELOADED) CALORVEX_FIELD(NOBASELINESET)
    CALORVEX_FIELD(BASELINEB) CALORVEX_FIELD(step.STRAIGHTBASELINEB()) CALORVEX_FIELD(step.CURVEDBASELINEB())
    CALORVEX_FIELD(step.BASELINESETREADY()) CALORVEX_FIELD(step.LOWERLIMITB()) CALORVEX_FIELD(step.UPPERLIMITB())
    CALORVEX_FIELD(step.BASELINEINDEX1B()) CALORVEX_FIELD(step.BASELINEINDEX2B()) CALORVEX_FIELD(step.INTEGRATIONINDEX1B())
    CALORVEX_FIELD(step.INTEGRATIONINDEX2B()) CALORVEX_FIELD(UPALLOWED) CALORVEX_FIELD(MARKER1DRAGGED)
    CALORVEX_FIELD(MARKER2DRAGGED) CALORVEX_FIELD(step.AREAPROCB()) CALORVEX_FIELD(step.ONSETPROCB())
    CALORVEX_FIELD(step.TMAXPROCB()) CALORVEX_FIELD(MONOTONB) CALORVEX_FIELD(BIMIN) CALORVEX_FIELD(BIMAX)
    CALORVEX_FIELD(INDEX1) CALORVEX_FIELD(INDEX2) CALORVEX_FIELD(LINEINDEX) CALORVEX_FIELD(BINDEX1)
    CALORVEX_FIELD(BINDEX2) CALORVEX_FIELD(TEXTS) CALORVEX_FIELD(TEXTSP) CALORVEX_FIELD(MARKERS)
    CALORVEX_FIELD(MARKERSP) CALORVEX_FIELD(LINES) CALORVEX_FIELD(LINESP)
    CALORVEX_FIELD(TEXTSPINDEX) CALORVEX_FIELD(TEXTINDEX) CALORVEX_FIELD(TEXTXPOS) CALORVEX_FIELD(TEXTYPOS)
    CALORVEX_FIELD(step.GLASSPROCB()) CALORVEX_FIELD(step.SIGMOIDBASELINEB()) CALORVEX_FIELD(step.SPLITPROCB())
    CALORVEX_FIELD(GLASSBEFORE) CALORVEX_FIELD(GLASSAFTER) CALORVEX_FIELD(AREAROW1) CALORVEX_FIELD(AREAROW2)
#undef CALORVEX_FIELD
    return "another field";
}

WorkflowView withoutMessage(WorkflowView v)
{
    v.message.clear();
    return v;
}

class Explorer {
public:
    FakeHost host;
    Workflow wf{host, &ev};
    Trail trail;
    EvaluationState armedFrom;
    std::vector<double> armedA1, armedA2;
    WorkflowView armedView;
    int maxDepth = 6;
    bool saveWentOn = false;   // Save passed its guards and would ask for a folder
    long states = 0;
    long transitions = 0;
    std::vector<std::string> failures;
    std::vector<int> path;

    Snapshot save() const
    {
        return {ev, ev.CHARTVIEW, rows(ev.A1), rows(ev.A2), rows(ev.BY), ev.DATANUM1, wf, trail,
                armedFrom, armedA1, armedA2, armedView};
    }
    void restore(const Snapshot& s)
    {
        static_cast<EvaluationState&>(ev) = s.state;
        ev.CHARTVIEW = s.chart;
        putRows(ev.A1, s.a1);
        putRows(ev.A2, s.a2);
        putRows(ev.BY, s.by);
        ev.DATANUM1 = s.datanum;
        wf = s.workflow;
        trail = s.trail;
        armedFrom = s.armedFrom;
        armedA1 = s.armedA1;
        armedA2 = s.armedA2;
        armedView = s.armedView;
    }

    bool available(int a) const
    {
        const WorkflowView& v = wf.view;
        switch (a) {
        case kStraight: case kCurved: case kSigmoid: case kCloseChooser: return v.chooserShown;
        case kSetBaseline: case kEscBaseline: return v.baselineSetEscShown;
        case kBaseline: return !v.baselineSetEscShown;
        case kSetCaption: case kEscCaption: case kCaptionDrag: return v.textOutSetEscShown;
        case kTextOut: return !v.textOutSetEscShown;
        case kMarker1To5: case kMarker1To12: case kMarker1To30: case kMarker1Click:
            return v.marker1.toolEnabled;
        case kMarker2To5: case kMarker2To12: case kMarker2To30: return v.marker2.toolEnabled;
        case kKeyRight: case kKeyShiftLeft: case kKeyEnter: return wf.markerBeingPlaced() != 0;
        case kKeyUp: return ev.step.GLASSPROCB() && wf.markerBeingPlaced() != 0;
        default: return true;
        }
    }

    void perform(int a)
    {
        switch (a) {
        case kLower: wf.lowerLimit(); break;
        case kUpper: wf.upperLimit(); break;
        case kBaseline: wf.baselineButton(); break;
        case kStraight: wf.chooseStraight(); break;
        case kCurved: wf.chooseCurved(); break;
        case kSigmoid: wf.chooseSigmoidal(); break;
        case kCloseChooser: wf.chooserClosed(); break;
        case kSetBaseline: wf.setBaseline(); break;
        case kEscBaseline: wf.escBaseline(); break;
        case kDifference: wf.differenceButton(); break;
        case kFilter: wf.filterButton(); break;
        case kArea: wf.areaButton(); break;
        case kOnset: wf.onsetButton(); break;
        case kTmax: wf.tmaxButton(); break;
        case kGlass: wf.glassButton(); break;
        case kSplit: wf.splitButton(); break;
        case kTextOut: wf.textOutButton(); break;
        case kSetCaption: wf.setCaption(); break;
        case kEscCaption: wf.escCaption(); break;
        case kXaxis: wf.xAxisButton(); break;
        case kSave: saveWentOn = wf.saveAllowed(); break;
        case kLoad: load(host, wf); break;
        case kDraw: draw(host, wf); break;
        case kEscKey: wf.escapeKey(); break;
        case kUndo: wf.undo(); break;
        case kRedo: wf.redo(); break;
        case kMarker1To5: case kMarker1To12: case kMarker1To30: {
            const int32_t r = a == kMarker1To5 ? 5 : a == kMarker1To12 ? 12 : 30;
            wf.marker1Pressed();
            wf.marker1DragStarted();
            wf.marker1Released(positionOfRow(r));
            break;
        }
        case kMarker1Click:
            wf.marker1Pressed();
            wf.marker1Released(wf.view.marker1.position);
            break;
        case kMarker2To5: case kMarker2To12: case kMarker2To30: {
            const int32_t r = a == kMarker2To5 ? 5 : a == kMarker2To12 ? 12 : 30;
            wf.marker2DragStarted();
            wf.marker2Dragged();
            wf.marker2Released(positionOfRow(r));
            break;
        }
        case kCaptionDrag: wf.captionDragged(0.5, 0.25); break;
        case kKeyRight: wf.markerKeyStep(1); break;
        case kKeyShiftLeft: wf.markerKeyStep(-10); break;
        case kKeyEnter: wf.markerEnterKey(); break;
        case kKeyUp: wf.glassStretchKey(1); break;
        case kOit: wf.oitButton(ev.T1[3]); break;
        case kPurity: wf.purityButton(180, 0); break;
        }
    }

    uint64_t hash() const
    {
        uint64_t h = 1469598103934665603ull;
        const auto mix = [&](const void* p, size_t n) {
            const auto* b = static_cast<const unsigned char*>(p);
            for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
        };
        const auto val = [&](auto x) { mix(&x, sizeof x); };
        for (bool f : {ev.FILELOADED, ev.NOBASELINESET, ev.BASELINEB, ev.step.STRAIGHTBASELINEB(),
                       ev.step.CURVEDBASELINEB(), ev.step.BASELINESETREADY(), ev.step.LOWERLIMITB(), ev.step.UPPERLIMITB(),
                       ev.step.BASELINEINDEX1B(), ev.step.BASELINEINDEX2B(), ev.step.INTEGRATIONINDEX1B(),
                       ev.step.INTEGRATIONINDEX2B(), ev.UPALLOWED, ev.MARKER1DRAGGED, ev.MARKER2DRAGGED,
                       ev.step.AREAPROCB(), ev.step.ONSETPROCB(), ev.step.TMAXPROCB(), ev.CURVEVALID, ev.step.GLASSPROCB(),
                       ev.step.SIGMOIDBASELINEB(), ev.step.SPLITPROCB()})
            val(f);
        for (int32_t i : {ev.XAXISPOINTER, ev.BIMIN, ev.BIMAX, ev.INDEX1, ev.INDEX2, ev.LINEINDEX,
                          ev.BINDEX1, ev.BINDEX2, ev.TEXTSP, ev.MARKERSP, ev.LINESP, ev.TEXTSPINDEX,
                          ev.TEXTINDEX, ev.GLASSBEFORE, ev.GLASSAFTER, ev.AREAROW1, ev.AREAROW2})
            val(i);
        for (double d : {ev.TIMEMIN, ev.TIMEMAX, ev.QMIN, ev.QMAX, ev.TEMPMIN, ev.TEMPMAX,
                         ev.TEXTXPOS, ev.TEXTYPOS, ev.Y1DRAG})
            val(d);
        for (int32_t g = 1; g <= ev.TEXTSP; ++g)
            for (int k = 1; k <= 4; ++k) val(ev.TEXTS[g].INDEX[k]), val(ev.TEXTS[g].B[k]);
        mix(&ev.A1[1], kRows * sizeof(double));
        mix(&ev.A2[1], kRows * sizeof(double));
        const WorkflowView& v = wf.view;
        for (bool f : {v.marker1.shown, v.marker1.toolEnabled, v.marker2.shown,
                       v.marker2.toolEnabled, v.curveShown, v.handleToolEnabled, v.chooserShown,
                       v.baselineSetEscShown, v.textOutSetEscShown, v.captionShown,
                       v.captionToolEnabled})
            val(f);
        val(v.marker1.position), val(v.marker2.position), val(v.marker1.row), val(v.marker2.row);
        val(wf.undoDepth()), val(wf.redoDepth());
        val(trail.evaluation), val(trail.evaluationMarker1), val(trail.baselinePoint1),
            val(trail.baselinePoint2);
        return h;
    }

    void fail(const std::string& what)
    {
        if (failures.size() >= 20) return;
        std::string p;
        for (int a : path) p += std::string(kActionNames[a]) + " > ";
        failures.push_back(what + " after: " + p);
    }

    bool idle() const { return !wf.anyPending(); }

    // A drag of marker 1 or 2 released, or the Enter key that ends its step as one.
    static bool release1(int a, const Snapshot& b)
    {
        return (a >= kMarker1To5 && a <= kMarker1To30) ||
               (a == kKeyEnter && b.workflow.markerBeingPlaced() == 1);
    }
    static bool release2(int a, const Snapshot& b)
    {
        return (a >= kMarker2To5 && a <= kMarker2To30) ||
               (a == kKeyEnter && b.workflow.markerBeingPlaced() == 2);
    }

    // The promises that hold in every state.
    void checkState()
    {
        const WorkflowView& v = wf.view;
        if (v.marker1.toolEnabled && !v.marker1.shown) fail("marker 1 draggable but hidden");
        if (v.marker2.toolEnabled && !v.marker2.shown) fail("marker 2 draggable but hidden");
        if (v.handleToolEnabled && !v.curveShown) fail("handles draggable but hidden");
        if (v.captionToolEnabled && !v.captionShown) fail("caption draggable but hidden");
        if (v.baselineSetEscShown != (ev.step.BASELINEINDEX1B() || ev.step.BASELINEINDEX2B()))
            fail("Set/Esc of the baseline shown without a baseline step, or missing");
        if (v.textOutSetEscShown != (ev.TEXTSPINDEX >= 1 && ev.TEXTSPINDEX <= ev.TEXTSP &&
                                     v.captionShown))
            fail("Set/Esc of Text Out shown without a caption step, or missing");
        const int pendingKinds = (wf.baselinePending() ? 1 : 0) + (wf.limitPending() ? 1 : 0) +
                                 (wf.resultPending() ? 1 : 0) + (wf.textOutRunning() ? 1 : 0);
        if (pendingKinds > 1) fail("two steps pending at once");
        if (ev.step.LOWERLIMITB() && ev.step.UPPERLIMITB()) fail("both limits pending");
        // Every pending marker step shows its marker, draggable.
        const bool marker1Step = ev.step.LOWERLIMITB() || ev.step.UPPERLIMITB() || ev.step.BASELINEINDEX1B() ||
                                 ev.step.INTEGRATIONINDEX1B();
        if (marker1Step && !v.marker1.toolEnabled) fail("marker-1 step without its marker");
        if (ev.step.INTEGRATIONINDEX2B() && !v.marker2.toolEnabled) fail("marker-2 step without its marker");
        if (ev.step.BASELINEINDEX2B() && !ev.step.BASELINESETREADY() && !v.marker2.toolEnabled)
            fail("second baseline point without its marker");
        if (resultFlagsWithoutStep()) fail("an evaluation is armed without its marker step");
        // A fixed marker stands on its row, drawn at that row's x.
        for (const WorkflowView::Marker* m : {&v.marker1, &v.marker2})
            if (m->shown && !m->toolEnabled && (m->row < 1 || m->position != rowXc(ev, m->row)))
                fail("a fixed marker off its row");
        if (ev.FILELOADED && ev.DATANUM1 > 0) {
            const auto inRows = [&](int32_t r) { return r >= 1 && r <= ev.DATANUM1; };
            if (!inRows(ev.BIMIN) || !inRows(ev.BIMAX) || !inRows(ev.LINEINDEX))
                fail("a range row off the data");
            if (wf.anyPending() && (!inRows(ev.INDEX1) || !inRows(ev.INDEX2)))
                fail("a marker row off the data");
            for (int32_t i = 1; i <= ev.MARKERSP; ++i)
                if (!inRows(ev.MARKERS[i])) fail("a tick off the data");
        }
        if (ev.BASELINEB && ev.FILELOADED)
            for (int32_t r = 1; r <= ev.DATANUM1; ++r)
                if (ev.A2[r] != 0) {
                    fail("A2 not zero after the difference");
                    break;
                }
        checkWayBack();
    }

    bool resultFlagsWithoutStep() const
    {
        const int armed = (ev.step.AREAPROCB() ? 1 : 0) + (ev.step.ONSETPROCB() ? 1 : 0) + (ev.step.TMAXPROCB() ? 1 : 0) +
                          (ev.step.GLASSPROCB() ? 1 : 0) + (ev.step.SPLITPROCB() ? 1 : 0);
        if (armed > 1) return true;
        return armed == 1 && !ev.step.INTEGRATIONINDEX1B() && !ev.step.INTEGRATIONINDEX2B();
    }

    // The Esc key, pressed at most twice, leads back to idle.
    void checkWayBack()
    {
        if (idle()) return;
        const Snapshot s = save();
        wf.escapeKey();
        if (!idle()) wf.escapeKey();
        if (!idle()) fail("the Esc key does not lead back to idle");
        restore(s);
    }

    // The promises of one transition from `before` (state b) by action a.
    void checkTransition(int a, const Snapshot& b, int saidBefore, int boxesBefore)
    {
        const bool loadLike = a == kLoad || a == kDraw || a == kUndo || a == kRedo;
        const bool differenceApplied = !b.state.BASELINEB && ev.BASELINEB;
        if (!loadLike && !sameBits(b.a1, rows(ev.A1)) && a != kFilter && !differenceApplied)
            fail(std::string("A1 changed by ") + kActionNames[a]);
        if (!loadLike && !sameBits(b.a2, rows(ev.A2)) && a != kFilter && !differenceApplied) {
            if (a != kSetBaseline) fail(std::string("A2 changed by ") + kActionNames[a]);
            else if (!(b.trail.baselinePoint1 && b.trail.baselinePoint2))
                fail("A2 written by Set before both points were placed in this workflow");
        }
        if (!loadLike && (ev.TEXTSP != b.state.TEXTSP || ev.MARKERSP != b.state.MARKERSP ||
                          ev.LINESP != b.state.LINESP)) {
            const int e = b.trail.evaluation;
            const bool ok = (release2(a, b) && (e == kArea || e == kOnset || e == kGlass || e == kOit) &&
                             b.trail.evaluationMarker1 && b.state.step.INTEGRATIONINDEX2B()) ||
                            (release1(a, b) && (e == kTmax || e == kSplit) &&
                             b.state.step.INTEGRATIONINDEX1B()) ||
                            a == kPurity;  // stored by its press, from the last area
            if (!ok) fail(std::string("a result stored by ") + kActionNames[a]);
        }
        if (!loadLike && (ev.BIMIN != b.state.BIMIN || ev.BIMAX != b.state.BIMAX)) {
            const bool release = release1(a, b) && (b.state.step.LOWERLIMITB() || b.state.step.UPPERLIMITB());
            const bool armOrEnd = a == kLower || a == kUpper || b.state.step.LOWERLIMITB() ||
                                  b.state.step.UPPERLIMITB();
            if (!release && !armOrEnd) fail(std::string("BIMIN/BIMAX changed by ") + kActionNames[a]);
        }
        // Filter lets a pending limit or result step go on.
        if (a == kFilter && (ev.step.LOWERLIMITB() != b.state.step.LOWERLIMITB() || ev.step.UPPERLIMITB() != b.state.step.UPPERLIMITB() ||
                             ev.step.AREAPROCB() != b.state.step.AREAPROCB() || ev.step.ONSETPROCB() != b.state.step.ONSETPROCB() ||
                             ev.step.TMAXPROCB() != b.state.step.TMAXPROCB() || ev.step.GLASSPROCB() != b.state.step.GLASSPROCB() ||
                             ev.step.SPLITPROCB() != b.state.step.SPLITPROCB() ||
                             ev.step.INTEGRATIONINDEX1B() != b.state.step.INTEGRATIONINDEX1B() ||
                             ev.step.INTEGRATIONINDEX2B() != b.state.step.INTEGRATIONINDEX2B()))
            fail("Filter ended a pending step");
        // No refused press is silent: a press that changed nothing said why, except before
        // the first load.
        const bool asksForFolder = a == kSave && saveWentOn;
        if (isPress(a) && b.state.FILELOADED && !asksForFolder && host.said == saidBefore &&
            host.boxes == boxesBefore && wf.view == b.workflow.view &&
            static_cast<const EvaluationState&>(ev) == b.state && sameBits(b.a1, rows(ev.A1)) &&
            sameBits(b.a2, rows(ev.A2)) && wf.undoDepth() == b.workflow.undoDepth())
            fail(std::string("silent press of ") + kActionNames[a]);
        checkUndo(a, b);
    }

    // A step that entered the history is taken back exactly by Ctrl+Z and made again by
    // Ctrl+Shift+Z.
    void checkUndo(int a, const Snapshot& b)
    {
        if (a == kUndo || a == kRedo || a == kLoad || a == kDraw) return;
        if (wf.undoDepth() <= b.workflow.undoDepth() && wf.redoDepth() == b.workflow.redoDepth())
            return;
        if (wf.undoDepth() != b.workflow.undoDepth() + 1) {
            fail(std::string("history grew by more than one step on ") + kActionNames[a]);
            return;
        }
        // The step began at the press that armed it for limits and results.
        const bool armedStep = release1(a, b) || release2(a, b);
        const Snapshot after = save();
        // A press ends a pending limit or result step first, and the step then begins from
        // the state that the Esc key leaves. Filter lets the step go on, but is a step of
        // its own from that same state.
        Snapshot from = b;
        if (!armedStep && (b.state.step.LOWERLIMITB() || b.state.step.UPPERLIMITB() || b.state.step.AREAPROCB() ||
                           b.state.step.ONSETPROCB() || b.state.step.TMAXPROCB() || b.state.step.GLASSPROCB() ||
                           b.state.step.SPLITPROCB() || b.state.step.isResult())) {
            restore(b);
            wf.escapeKey();
            from = save();
            restore(after);
        }
        const EvaluationState& wantState = armedStep ? armedFrom : from.state;
        const std::vector<double>& wantA1 = armedStep ? armedA1 : from.a1;
        const std::vector<double>& wantA2 = armedStep ? armedA2 : from.a2;
        const WorkflowView wantView = withoutMessage(armedStep ? armedView : from.workflow.view);
        const bool armedPress = a == kArea || a == kOnset || a == kTmax || a == kGlass;
        undoPastPending();
        if (armedPress) {
            // The press applied the difference: undo ends the evaluation and takes it back.
            if (!(static_cast<const EvaluationState&>(ev) == from.state) ||
                !sameBits(rows(ev.A1), from.a1) || !sameBits(rows(ev.A2), from.a2) ||
                !(withoutMessage(wf.view) == withoutMessage(from.workflow.view)))
                fail(std::string("undo after ") + kActionNames[a] + " does not give back the state before it");
            restore(after);
            return;
        }
        if (!(static_cast<const EvaluationState&>(ev) == wantState) || !sameBits(rows(ev.A1), wantA1) ||
            !sameBits(rows(ev.A2), wantA2) || !(withoutMessage(wf.view) == wantView))
            fail(std::string("undo after ") + kActionNames[a] +
                 " does not give back the state before it (" + difference(ev, wantState) + ")");
        // Undo ends what was pending after the step first: redo gives the step's outcome
        // as the Esc key leaves it.
        restore(after);
        wf.escapeKey();
        const Snapshot outcome = save();
        restore(after);
        undoPastPending();
        wf.redo();
        if (!(static_cast<const EvaluationState&>(ev) == outcome.state) ||
            !sameBits(rows(ev.A1), outcome.a1) || !sameBits(rows(ev.A2), outcome.a2) ||
            !(withoutMessage(wf.view) == withoutMessage(outcome.workflow.view)))
            fail(std::string("redo after undoing ") + kActionNames[a] +
                 " does not give the step again (" + difference(ev, outcome.state) + ")");
        restore(after);
    }

    // Ctrl+Z during a pending step only ends that step; the next one undoes.
    void undoPastPending()
    {
        const std::size_t depth = wf.undoDepth();
        if (wf.anyPending()) {
            wf.undo();
            if (wf.anyPending()) fail("Ctrl+Z did not end the pending step");
            if (wf.undoDepth() != depth) fail("Ctrl+Z ended a step and undid another");
        }
        wf.undo();
    }

    void noteTrail(int a, const Snapshot& b)
    {
        if (a == kLoad || a == kDraw) {
            trail = {};
            return;
        }
        if (a == kUndo || a == kRedo) {
            if (wf.undoDepth() == b.workflow.undoDepth()) return;   // nothing to take back
            // Undo and redo end what was pending; a baseline may come back ready for Set.
            trail = {};
            trail.baselinePoint1 = ev.step.BASELINEINDEX2B();
            trail.baselinePoint2 = ev.step.BASELINESETREADY();
            return;
        }
        // A filter during a limit or result step: undoing the step keeps the filter.
        if (a == kFilter && (wf.limitPending() || wf.resultPending())) {
            armedA1 = rows(ev.A1);
            armedA2 = rows(ev.A2);
            armedFrom.taken = ev.taken;  // and its note among the steps taken
        }
        const bool armed = (ev.step.LOWERLIMITB() && !b.state.step.LOWERLIMITB()) ||
                           (ev.step.UPPERLIMITB() && !b.state.step.UPPERLIMITB()) ||
                           // The OIT's step, needing no baseline, may be pending when
                           // Area, Onset or Temp is refused for want of one.
                           (((a == kArea && ev.step.AREAPROCB()) || (a == kOnset && ev.step.ONSETPROCB()) ||
                             (a == kTmax && ev.step.TMAXPROCB())) &&
                            ev.step.INTEGRATIONINDEX1B()) ||
                           // Tg and Split are refused now and then with another step pending:
                           // only their own flag says they armed.
                           (a == kGlass && ev.step.GLASSPROCB() && ev.step.INTEGRATIONINDEX1B()) ||
                           (a == kSplit && ev.step.SPLITPROCB()) ||
                           (a == kOit && ev.step.isResult() && ev.step.result == ResultStep::Oit);
        if (armed) {
            noteArmed();
            if (a == kArea || a == kOnset || a == kTmax || a == kGlass || a == kSplit || a == kOit) {
                trail.evaluation = a;
                trail.evaluationMarker1 = false;
            }
        }
        if (release1(a, b) && b.state.step.INTEGRATIONINDEX1B() && ev.step.INTEGRATIONINDEX2B())
            trail.evaluationMarker1 = true;
        if (a == kStraight || a == kCurved || a == kSigmoid || a == kBaseline)
            trail.baselinePoint1 = trail.baselinePoint2 = false;
        if (release1(a, b) && b.state.step.BASELINEINDEX1B() && ev.step.BASELINEINDEX2B())
            trail.baselinePoint1 = true;
        if (release2(a, b) && ev.step.BASELINESETREADY()) trail.baselinePoint2 = true;
    }

    // What the undo of the limit or result step just armed must give back: the state
    // before its press, which the Esc key gives back at once (a difference the press
    // applied stays).
    void noteArmed()
    {
        {
            const Snapshot s = save();
            wf.escapeKey();
            const EvaluationState from = ev;
            const std::vector<double> fromA1 = rows(ev.A1), fromA2 = rows(ev.A2);
            const WorkflowView fromView = wf.view;
            restore(s);
            armedFrom = from;
            armedA1 = fromA1;
            armedA2 = fromA2;
            armedView = fromView;
        }
    }

    void explore(std::unordered_map<uint64_t, int>& seen, int depth)
    {
        const uint64_t h = hash();
        auto it = seen.find(h);
        if (it != seen.end() && it->second <= depth) return;
        if (it == seen.end()) ++states;
        seen[h] = depth;
        checkState();
        if (depth == maxDepth) return;
        const Snapshot b = save();
        for (int a = 0; a < kActionCount; ++a) {
            if (!available(a)) continue;
            ++transitions;
            path.push_back(a);
            const int said = host.said, boxes = host.boxes;
            perform(a);
            noteTrail(a, b);
            checkTransition(a, b, said, boxes);
            explore(seen, depth + 1);
            path.pop_back();
            restore(b);
        }
    }
};

int depthFromEnvironment(int fallback)
{
    const char* d = std::getenv("CALORVEX_EXPLORE_DEPTH");
    return d ? std::atoi(d) : fallback;
}

struct Start {
    const char* name;
    std::function<void(Explorer&)> make;
};

void pressMarker1(Explorer& e, int32_t r)
{
    e.wf.marker1Pressed();
    e.wf.marker1DragStarted();
    e.wf.marker1Released(positionOfRow(r));
}

void pressMarker2(Explorer& e, int32_t r)
{
    e.wf.marker2DragStarted();
    e.wf.marker2Dragged();
    e.wf.marker2Released(positionOfRow(r));
}


void baselineSet(Explorer& e)
{
    load(e.host, e.wf);
    e.wf.baselineButton();
    e.wf.chooseStraight();
    pressMarker1(e, 8);
    pressMarker2(e, 32);
    e.wf.setBaseline();
}

const Start kStarts[] = {
    {"nothing loaded", [](Explorer&) {}},
    {"loaded", [](Explorer& e) { load(e.host, e.wf); }},
    {"baseline set", [](Explorer& e) { baselineSet(e); }},
    {"difference applied", [](Explorer& e) { baselineSet(e); e.wf.differenceButton(); }},
    {"a drawn evaluation", [](Explorer& e) { draw(e.host, e.wf); }},
    {"Text Out running", [](Explorer& e) {
         baselineSet(e);
         e.wf.tmaxButton();
         pressMarker1(e, 20);
         e.wf.textOutButton();
     }},
    {"a limit pending", [](Explorer& e) { load(e.host, e.wf); e.wf.lowerLimit(); }},
};

// Keys and drags: a marker stepped by keys and ended by Enter leaves the state that a drag
// released on the same row leaves, for every marker step.
struct KeyCase {
    const char* name;
    std::function<void(Workflow&)> press;
    bool twoMarkers;
};

class MarkerKeys : public testing::TestWithParam<KeyCase> {};

TEST_P(MarkerKeys, EnterAfterKeyStepsEqualsADragReleasedOnTheSameRow)
{
    const KeyCase& c = GetParam();
    const auto run = [&](bool keys) {
        resetState();
        ev.XAXISPOINTER = 1;
        ev.YAXISPOINTER = 1;
        ev.YAXIS = {false, true, true};
        FakeHost host;
        Workflow wf(host, &ev);
        baselineSetOn(host, wf);
        c.press(wf);
        int32_t at[2] = {0, 0};
        for (int k = 0; k < (c.twoMarkers ? 2 : 1); ++k) {
            const WorkflowView::Marker& m = k == 0 ? wf.view.marker1 : wf.view.marker2;
            wf.markerKeyStep(k == 0 ? 7 : 12);
            wf.markerKeyStep(-1);
            at[k] = wf.markerRow(m);
            if (keys) {
                wf.markerEnterKey();
            } else if (k == 0) {
                wf.marker1Pressed();
                wf.marker1DragStarted();
                wf.marker1Released(positionOfRow(at[k]));
            } else {
                wf.marker2DragStarted();
                wf.marker2Dragged();
                wf.marker2Released(positionOfRow(at[k]));
            }
        }
        EXPECT_FALSE(wf.anyPending() && !wf.view.baselineSetEscShown);
        return std::make_pair(static_cast<EvaluationState>(ev), std::vector<double>(rows(ev.A2)));
    };
    const auto byKeys = run(true);
    const auto byDrag = run(false);
    EXPECT_EQ(difference(byKeys.first, byDrag.first), "");
    EXPECT_TRUE(sameBits(byKeys.second, byDrag.second));
}

INSTANTIATE_TEST_SUITE_P(
    EachStep, MarkerKeys,
    testing::Values(KeyCase{"LowerLimit", [](Workflow& wf) { wf.lowerLimit(); }, false},
                    KeyCase{"UpperLimit", [](Workflow& wf) { wf.upperLimit(); }, false},
                    KeyCase{"StraightBaseline", [](Workflow& wf) { wf.baselineButton(); wf.chooseStraight(); }, true},
                    KeyCase{"CurvedBaseline", [](Workflow& wf) { wf.baselineButton(); wf.chooseCurved(); }, true},
                    KeyCase{"Area", [](Workflow& wf) { wf.areaButton(); }, true},
                    KeyCase{"Onset", [](Workflow& wf) { wf.onsetButton(); }, true},
                    KeyCase{"Tmax", [](Workflow& wf) { wf.tmaxButton(); }, false}),
    [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

class WorkflowExploration : public testing::TestWithParam<int> {};

TEST_P(WorkflowExploration, EveryReachableStateKeepsThePromises)
{
    const Start& start = kStarts[GetParam()];
    resetState();
    ev.XAXISPOINTER = 1;
    ev.YAXISPOINTER = 1;
    ev.YAXIS = {false, true, true};
    ev.TIMEMIN = 0, ev.TIMEMAX = 100, ev.TIMESCALE = 0.01, ev.TIMEOFFSET = 0;
    ev.TEMPMIN = 0, ev.TEMPMAX = 1000, ev.TEMPSCALE = 0.001, ev.TEMPOFFSET = 0;
    ev.QMIN = -10, ev.QMAX = 10, ev.QSCALE = 0.05, ev.QOFFSET = 0.5;
    Explorer e;
    e.maxDepth = depthFromEnvironment(6);
    start.make(e);
    if (e.wf.limitPending() || e.wf.resultPending()) e.noteArmed();
    std::unordered_map<uint64_t, int> seen;
    e.explore(seen, 0);
    std::printf("[ explored ] %s: %ld distinct states, %ld transitions, depth %d\n", start.name,
                e.states, e.transitions, e.maxDepth);
    for (const auto& f : e.failures) ADD_FAILURE() << f;
}

INSTANTIATE_TEST_SUITE_P(FromEachStart, WorkflowExploration,
                         testing::Range(0, static_cast<int>(std::size(kStarts))),
                         [](const testing::TestParamInfo<int>& info) {
                             std::string n = kStarts[info.param].name;
                             for (char& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });

}  // namespace
