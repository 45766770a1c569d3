// The evaluation workflow in one place: which press, release or key is taken in which
// state, which flags it sets, what the chart and the buttons show, what the message line
// says, and the undo history. Qt-free; the windows forward their events here and show
// `view` afterwards.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/analysis/partial.h"
#include "core/analysis/purity.h"
#include "core/model/state.h"
#include "core/workflow/calibrated.h"
#include "core/workflow/ranges.h"

struct EvalOutcome;
struct Recipe;
struct Run;

// The readout beside a marker being placed: row r and its time, sample and reference
// temperatures and dT, one per line, in fixed notation.
std::string markerReadout(const SharedState& ev, int32_t r);

// What only the windows can do for the workflow. The ranges, axes and series are the
// core's (core/workflow/ranges.h); the window shows them after each event.
class WorkflowHost {
public:
    virtual ~WorkflowHost() = default;
    virtual void RESULTOUT(const std::string& text) = 0;  // the message line
    virtual void messageBox(const std::string& text) = 0; // a modal message
    // Caption `k` of group `g` was placed: draw it among the placed captions.
    virtual void captionPlaced(int32_t g, int32_t k) = 0;
    // Text Out began: the placed captions leave the chart until placed again or redrawn.
    virtual void hidePlacedCaptions() = 0;
    // A step that waits for the chart began: the chart takes the keyboard focus.
    virtual void focusChart() = 0;
};

// What the chart and the buttons show of the workflow.
struct WorkflowView {
    struct Marker {
        bool shown = false;        // the line is on the chart
        bool toolEnabled = false;  // its drag tool takes the mouse
        double position = 0;       // chart x of the line
        // The row the marker stands on: placed there by a step or a key, or taken by its
        // release; 0 while a drag holds it between rows (GETMARKER of position decides).
        // A marker on a row is always drawn at that row's chart x.
        int32_t row = 0;
        bool offPlot = false;      // its row lies beyond the x range shown: not drawn
        bool operator==(const Marker&) const = default;
    };
    Marker marker1, marker2;
    bool curveShown = false;          // the curved baseline, its handles and direction lines
    bool handleToolEnabled = false;   // the handles can be dragged
    bool chooserShown = false;        // the window that asks for the kind of baseline
    bool baselineSetEscShown = false; // Set and Esc stand in place of Baseline
    bool textOutSetEscShown = false;  // Set and Esc stand in place of Text Out
    bool captionShown = false;        // the caption being placed, at TEXTXPOS, TEXTYPOS
    bool captionToolEnabled = false;  // the caption being placed can be dragged
    std::string message;              // the message line as the workflow left it

    bool operator==(const WorkflowView&) const = default;
};

// The evaluation state a workflow works on: its own, which a copy of the workflow copies,
// or its caller's, which a copy shares. Assigning copies the state's content; the state a
// workflow works on never changes.
class WorkflowState {
protected:
    explicit WorkflowState(SharedState* state);
    WorkflowState(const WorkflowState& other);
    WorkflowState& operator=(const WorkflowState& other);
    ~WorkflowState();

    std::unique_ptr<SharedState> own_;  // the state, unless the caller keeps it
    SharedState& ev;                    // the evaluation state the workflow works on
};

class Workflow : private WorkflowState {
public:
    // A workflow on an evaluation state of its own, fresh; or, given `state`, on one its
    // caller keeps alive and fills (the tests and benchmarks set columns and flags up
    // directly).
    explicit Workflow(WorkflowHost& host, SharedState* state = nullptr);

    // The evaluation on screen: what the windows read. Only the workflow's calls change it.
    const SharedState& state() const { return ev; }

    WorkflowView view;


    // Buttons of the main window and of the chooser.
    void lowerLimit();
    void upperLimit();
    void baselineButton();
    void chooseStraight();
    void chooseCurved();
    void chooserClosed();
    void setBaseline();
    void escBaseline();
    void differenceButton();
    void filterButton();
    void areaButton();
    void onsetButton();
    void tmaxButton();
    void textOutButton();
    void setCaption();
    void escCaption();
    void xAxisButton();
    // Save's guards and its difference: true when Save may go on and ask for a folder.
    bool saveAllowed();

    // Events of the chart's drag tools; positions in chart units.
    void marker1Pressed();
    void marker1DragStarted();
    void marker1Released(double position);
    // A release of marker 1 or 2 that keeps the step open for the keys (Shift held): the
    // marker stays draggable on the row under it.
    void markerReleasedKeepingStep(int marker, double position);
    void marker2DragStarted();
    void marker2Dragged();
    void marker2Released(double position);
    void captionDragged(double xc, double yc);

    // A drag moves marker 1 or 2 to chart x `xc`: it no longer stands on a row.
    void markerDragged(int marker, double xc);

    // Keys on the chart while a marker is being placed (marker 2 while its step is under
    // way, else marker 1). A step moves it `rows` reachable rows to the right (rows > 0) or
    // to the left; Home and End put it on the first or last reachable row; a typed value
    // (time, or reference temperature on the temperature axis) on the reachable row
    // nearest to it. Enter ends the step as a release there would, taking the row the
    // marker stands on. False when no marker is being placed.
    bool markerKeyStep(int32_t rows);
    bool markerToEnd(bool last);
    bool markerToValue(double x);
    bool markerEnterKey();
    // The marker being placed: 2, 1, or 0 for none.
    int markerBeingPlaced() const;
    // The row a marker gives: the one it stands on, else GETMARKER of its position.
    int32_t markerRow(const WorkflowView::Marker& m) const;
    // The ranges or the x axis changed: markers standing on rows move to those rows' new
    // chart x, or leave the chart while their row lies beyond the range.
    void placeMarkersOnRows();

    // Keys.
    void escapeKey();
    void undo();
    void redo();

    // A measurement was loaded or a saved evaluation drawn (after RESETPARAM): every step
    // ends and the history starts anew.
    void measurementLoaded();
    // A run read from a measurement file or a saved evaluation becomes the curve
    // evaluated: RESETPARAM, the run made active, measurementLoaded, the evaluated range
    // and the ranges over all its rows, and what it holds counts as saved. A saved
    // evaluation comes with its baseline subtracted. The run's path and list name become
    // the evaluation's file names. The window shows it afterwards.
    void runLoaded(const Run& run);

    // The calibration in force: while one is, every result also stores its calibrated
    // value in a caption group of its own. Results already stored keep theirs.
    void setCalibration(std::optional<ActiveCalibration> calibration);
    const std::optional<ActiveCalibration>& calibration() const { return calibration_; }

    // The baseline difference, once per measurement; false when it was refused.
    bool DIFFERENCEP();
    // Routines that the windows' handlers of the same names call.
    void CLEARBASELINESET();
    void CLEARTEXTOUTSET();
    void NEXTTEXT();

    // ---- What the window's controls change outside the steps (controls.cpp) ----
    // A range edit's value goes to the core's routine of the same name (SETTIMEMIN ..
    // SETQMAX): kept within the edit's limits, applied when the range is usable.
    enum class RangeBound { TimeMin, TimeMax, TempMin, TempMax, QMin, QMax };
    void enterRange(RangeBound bound, double value);
    // The dT zoom, the vertical axis switched, and the ranges the window starts with.
    void zoomDT(DTZoom zoom, double qmin, double qmax);
    bool switchYAxis();
    void initRanges();
    // A handle of the curved baseline dragged: the candidate recomputed through the three
    // handles at their chart positions.
    void curvedBaselineDrag(double p0x, double p0y, double p1x, double p1y, double p2x, double p2y);
    // The evaluation on screen was saved: what it holds counts as saved.
    void evaluationSaved();
    // The window rebuilt the series as the core asked.
    void redrawDone();

    // What is pending.
    bool baselinePending() const;   // the kind is being chosen or a baseline is being placed
    bool limitPending() const { return ev.step.LOWERLIMITB() || ev.step.UPPERLIMITB(); }
    bool resultPending() const { return ev.step.isResult(); }
    bool textOutRunning() const { return ev.step.isTextOut(); }
    bool anyPending() const;

    // ---- The glass transition, the sigmoidal baseline, the split and partial areas ----
    // Tg: the markers bracket the step, as Onset/Melt's bracket its edge.
    void glassButton();
    // The third kind of the chooser: Set writes it as the other kinds.
    void chooseSigmoidal();
    // Split: marker 1 starts at the valley of the last area stored, and its release
    // divides that area there.
    void splitButton();
    // Up (+1) or Down (-1) during the Tg step: the stretch on the side of the marker being
    // placed grows or shrinks by 1 % of the bracket. False when no Tg marker is placed.
    bool glassStretchKey(int32_t delta);
    // The fraction reached of the last area stored, row by row; empty when there is none.
    std::vector<PartialRow> lastAreaPartial() const;

    // ---- Purity, crystallinity and the oxidation induction time (workflow_methods.cpp) ----
    // Whether the method may start, before its dialog asks anything: false after the
    // refusal was shown (no curve, no baseline, a step under way, no area stored; for the
    // OIT, not the time axis).
    bool purityAllowed();
    bool crystallinityAllowed();
    bool oitAllowed();
    // R0 of the calibration in force, K per signal unit; none where it gives none.
    std::optional<double> calibrationR0() const;
    // The purity of the last area stored: one undo step when stored, else the refusal in a
    // message box. `purity()` keeps the outcome of the last try, for the van 't Hoff plot.
    bool purityButton(double molarMass, double r0);
    const PurityOutcome& purity() const { return purity_; }
    // X from the area results `melting` and `cold` (indices into the results; -1: none).
    bool crystallinityButton(int melting, int cold, double reference, double massFraction);
    // The OIT: the gas switch typed (s), or NaN for marker 1 to mark its row first; then the
    // two markers bracket the exotherm, as Onset's bracket its edge.
    void oitButton(double switchTime);
    // ---- Recipes (workflow_recipe.cpp) ----
    // The evaluation on screen written as a recipe named `name`: the steps taken since the
    // load, their marker rows as points on the x axis in force, the calibration in force by
    // name. Nothing, with the reason in `why`, when no recipe can hold them.
    std::optional<Recipe> recipeOfEvaluation(const std::string& name, std::string& why) const;
    // The run on screen, as loaded, evaluated by `recipe` as if its markers had been placed
    // on the rows its points give: one step of the history, with the message line of its
    // last result. `calibration` is the recipe's own, used when none is in force. A recipe
    // that does not fit is refused in a message box, naming why, and changes nothing.
    bool applyRecipe(const Recipe& recipe, const ActiveCalibration* calibration = nullptr);

    // The history: steps that can be undone and redone, and the memory they hold.
    std::size_t undoDepth() const { return undo_.size(); }
    std::size_t redoDepth() const { return redo_.size(); }
    std::size_t historyBytes() const;
    static constexpr std::size_t kHistorySteps = 50;
    static constexpr std::size_t kHistoryBytes = 20u << 20;

    // One step's "before": the evaluation state, the view and the data rows it changed.
    struct Record {
        std::string step;  // what the step was, for the message line
        EvaluationState state;
        WorkflowView view;
        struct Rows {
            X_VECTOR SharedState::*column = nullptr;
            int32_t first = 0;             // row of values[0]
            std::vector<double> values;
        };
        std::vector<Rows> rows;
        std::size_t bytes() const;
    };

private:
    WorkflowHost* host_;
    std::deque<Record> undo_, redo_;
    std::optional<Record> pending_;  // the "before" of the limit or result step under way
    std::optional<ActiveCalibration> calibration_;
    std::optional<double> runRate_;  // K/min of the run evaluated, once a result needs it

    void say(const std::string& text);
    bool refusedWhileBusy(bool allowDuringTextOut);
    void endLimitOrResult();
    void startLimit(bool lower);
    void startEvaluation(ResultStep kind);
    void startBaseline(BaselineKind kind);
    // `refusal`, when given, is the message box's text for an outcome not stored.
    void takeResultOutcome(const EvalOutcome& outcome, const char* refusal = nullptr);
    void takeResult(ResultKind kind);
    // The heating rate of the run evaluated (K/min; NaN for fewer than two rows), found
    // once per run.
    double runRate();
    void takeGlassMarker2();
    void takeSigmoidMarker2();
    void takeSplitMarker(int32_t row);
    PurityOutcome purity_;
    double oitSwitch_ = 0;  // the gas switch of the OIT step under way, s
    bool methodRefused(bool needsArea, const char* noArea);
    void startOitBracket();
    // Marker 1 shown on `row` and draggable, `prompt` said, the step `kind` begun.
    void startMarker1Step(int32_t row, const char* prompt, ResultStep kind);
    void takeOitSwitch(int32_t row);
    void takeOitMarker2();
    // What Save recipe needs of the steps taken (workflow_recipe.cpp).
    void noteFilterTaken();
    void noteBaselineTaken();
    void noteCurveHandles();
    void noteResultTaken(ResultKind kind, int32_t first, int32_t second, bool atValley = false);
    bool differenceStep(Record before);
    std::string pendingStepName() const;
    void takeMarker1(int32_t row);
    void takeLimit(bool lower);
    void takeFirstPoint();
    void takeMarker2(int32_t row);
    void keepMarker2(const char* why);
    void takeStraightMarker2();
    void takeCurvedMarker2();
    WorkflowView::Marker* markerForKeys();
    void showMarker(WorkflowView::Marker& m, int32_t row);
    static void hideMarker(WorkflowView::Marker& m);
    Record::Rows rowsNow(X_VECTOR SharedState::*column, int32_t first, std::size_t count) const;
    Record capture(const std::string& step, bool withCurve) const;
    void commit(Record record);
    void restore(const Record& record);
    void keepChangedRows(Record& record) const;
    void stepThroughHistory(std::deque<Record>& from, std::deque<Record>& to, const char* done,
                            const char* nothing);
};
