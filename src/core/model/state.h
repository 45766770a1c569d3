// The evaluation state: every measurement column, range, flag and annotation table of the
// evaluation on screen. The workflow owns one (core/workflow/workflow.h) and the windows
// read it through the workflow. Qt-free.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "core/model/curvecone.h"
#include "core/model/evaluation.h"
#include "core/model/signalunit.h"
#include "core/model/step.h"
#include "core/model/stepstaken.h"

// One range edit under the chart as the core keeps it: the value in force and the limits it
// is kept within. The window shows it and sends what is typed or stepped there back. Its
// member functions are defined with the range routines (core/workflow/ranges.cpp).
struct RangeEdit {
    double Value = 0;       // the value in force
    double MinValue = 0;    // lower limit: a smaller value is taken as this one
    double MaxValue = 0;    // upper limit
    uint32_t valueSets = 0; // values put in so far; a new one replaces text being typed

    void setValue(double v);     // kept within the limits; a NaN changes nothing
    void setMinValue(double v);  // the value in force moves within the new limits
    void setMaxValue(double v);
    double clamp(double v) const;
    bool operator==(const RangeEdit&) const = default;
};

// The range last put in force for time, dT or temperature: a pair whose maximum does not
// exceed its minimum is never applied, and the edits return to this one.
struct AppliedRange {
    double min = 0, max = 1;
    bool operator==(const AppliedRange&) const = default;
};

// What the chart's frame shows of the ranges: the range edits, the axes, their titles and
// which view's series are active. Kept outside the evaluation state: undo puts the ranges
// back through the edits as they stand, as a user typing them would.
struct ChartView {
    // Time 0 s and more; dT to many thousands, as a heat-flux signal (mW) may run;
    // temperatures from cryogenic runs to high-temperature furnaces.
    RangeEdit TimeminEdit{0, 0, 1000000}, TimemaxEdit{0, 0, 1000000000};
    RangeEdit QminEdit{0, -100000, 100000}, QmaxEdit{0, -100000, 100000};
    RangeEdit TempminEdit{0, -200, 2000}, TempmaxEdit{0, -200, 2000};
    AppliedRange appliedTime, appliedQ, appliedTemp;
    // The chart's axes 0..5: (unused left, unused bottom,) time, temperature below, dT and
    // temperature on the left.
    std::array<bool, 6> axisVisible{false, false, true, false, true, false};
    bool timeSeriesShown = true;   // the four series over time
    bool tempSeriesShown = true;   // the three series over the reference temperature
    std::string dTTitle = "dT [°C]";   // title of the dT axis
    std::string tempTitle = "T [°C]";  // title of both temperature axes
    // The series must be rebuilt from the state at the next render (the ranges, the data
    // or the annotations changed); the render clears it.
    bool redrawDue = false;

    bool operator==(const ChartView&) const = default;
};

// What the evaluation steps change besides the data columns: the ranges and axes in
// force, the workflow's flags and rows, the curved baseline's rows and handles, and the
// annotation tables. Undo keeps whole copies of it.
struct EvaluationState : AnnotationTables {
    // Ranges and axes in force.
    int32_t XAXISPOINTER = 0;    // 1 = time, 2 = reference temperature
    int32_t YAXISPOINTER = 0;    // labelled vertical axis: 1 = dT, 2 = temperature
    std::array<bool, 3> YAXIS{}; // [1..2]: which vertical axis may be shown
    double TIMEMIN = 0, TIMEMAX = 0;      // time range, s
    double TIMESCALE = 0, TIMEOFFSET = 0; // time onto chart units
    double QMIN = 0, QMAX = 0;            // dT range, in the units of A1
    double QSCALE = 0, QOFFSET = 0;       // dT onto chart units
    double TEMPMIN = 0, TEMPMAX = 0;      // temperature range, °C (both temperature axes)
    double TEMPSCALE = 0, TEMPOFFSET = 0; // temperature onto chart units

    // What the evaluation holds of its curve, and the step the workflow is in.
    bool FILELOADED = false;          // a measurement or saved evaluation has been loaded
    bool NOBASELINESET = true;        // no baseline accepted for this measurement
    bool BASELINEB = false;           // the baseline has been subtracted
    WorkflowStep step;                // the step under way (core/model/step.h)
    // The gesture of a marker's drag tool within the step.
    bool UPALLOWED = false;           // marker 1 was pressed or dragged in this step
    bool MARKER1DRAGGED = false;      // a drag of marker 1 has started
    bool MARKER2DRAGGED = false;      // a drag of marker 2 has started
    bool MONOTONB = true;             // the reference temperature rises to the end

    // Row indices.
    int32_t BIMIN = 0, BIMAX = 0;     // evaluated range, rows
    int32_t INDEX1 = 0, INDEX2 = 0;   // rows of marker 1 and marker 2
    int32_t LINEINDEX = 0;            // row of marker 1 at its last release
    int32_t BINDEX1 = 0, BINDEX2 = 0; // rows of the last computed curved baseline
    int32_t X0DRAG = 0, X1DRAG = 0, X2DRAG = 0;  // rows of the three handles
    double Y0DRAG = 0, Y1DRAG = 0, Y2DRAG = 0;   // values of the handles, units of A1

    // Placing the captions of the annotation tables (the tables are the base).
    int32_t TEXTSPINDEX = 0;          // group whose captions are being placed
    int32_t TEXTINDEX = 0;            // caption 1..4 being placed
    double TEXTXPOS = 0, TEXTYPOS = 0;// chart-unit position of the caption being dragged

    bool CURVEVALID = false;          // BY holds a curve computed for the current measurement

    // The glass transition's stretches and the last area, which a split divides.
    int32_t GLASSBEFORE = 20;         // rows fitted by L1: this % of the bracket, from its start
    int32_t GLASSAFTER = 20;          // rows fitted by L2: this % of the bracket, to its end
    int32_t AREAROW1 = 0, AREAROW2 = 0; // limits of the last area stored; 0 when none
    StepsTaken taken;                 // the steps since the load, for Save recipe

    bool operator==(const EvaluationState&) const = default;
};

struct SharedState : EvaluationState, RunColumns {
    // The names of the run evaluated, taken from it by the load or Draw.
    std::string FILENAME;                               // list name of the measurement evaluated
    std::string FILENAME1;                              // full path of the file last read
    std::string DRAWFILE;                               // full path of the saved file to draw
    std::string MEASFILE;                               // list name of the file loaded or drawn

    // The loaded measurement (its columns are the base RunColumns).
    std::string IDENT11;         // identification line of the header
    std::string IDENT21;         // one-line info text built from the header
    X_VECTOR TEMPF{};            // fifth column of a row; kept, used nowhere
    X_VECTOR BA{};               // working nodes of the curved-baseline construction
    X_VECTOR BY{};               // curved-baseline candidate on rows BINDEX1..BINDEX2
    MiddleCone CURVECONE;        // the steps of the candidate's middle value, for its length
    X_VECTOR WORK{};             // working column of the routines on the state (the Filter's input)

    // Digest of the file Save would have written at the last save, load or Draw (none
    // before the first); outside the evaluation state, so that undo and redo never put
    // back an older one.
    std::optional<uint64_t> SAVEDDIGEST;

    // The range edits, axes and titles the chart shows (core/workflow/ranges.h).
    ChartView CHARTVIEW;
};
