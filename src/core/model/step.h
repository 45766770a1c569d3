// The step the workflow is in: what the next marker release, key or Set leads to. One value
// in place of a flag for each mode; the flags the evaluation has always named are queries
// on it under those names (docs/style.md has the table). Kept in the evaluation state, so
// undo puts the step back with everything else.
#pragma once

#include <cstdint>

enum class BaselineKind : uint8_t { Straight, Curved, Sigmoid };

// What the markers of a result step lead to.
// OitSwitch: marker 1 marks the gas switch of an OIT; Oit: the two markers bracket its exotherm.
enum class ResultStep : uint8_t { Area, Onset, PeakTemperature, Glass, Split, OitSwitch, Oit };

struct WorkflowStep {
    enum class Kind : uint8_t {
        Idle,        // no step under way
        LowerLimit,  // the next release of marker 1 takes the lower limit
        UpperLimit,  // ... the upper limit
        Baseline,    // a baseline of `baseline` is being set; `point` says how far
        Result,      // the markers lead to `result`; `point` is the marker being placed
        TextOut,     // the captions are being placed one by one
    };
    // How far a baseline or result step is: its first point is being placed, its second,
    // or (a baseline only) both are placed and Set may accept it.
    enum class Point : uint8_t { None, First, Second, Ready };

    Kind kind = Kind::Idle;
    BaselineKind baseline = BaselineKind::Straight;  // Baseline: the kind being set
    ResultStep result = ResultStep::Area;            // Result: what the markers lead to
    Point point = Point::None;                       // Baseline and Result

    static WorkflowStep limit(bool lower) { return {lower ? Kind::LowerLimit : Kind::UpperLimit}; }
    static WorkflowStep baselineStep(BaselineKind k) { return {Kind::Baseline, k, ResultStep::Area, Point::First}; }
    static WorkflowStep resultStep(ResultStep r, Point p = Point::First)
    {
        return {Kind::Result, BaselineKind::Straight, r, p};
    }
    static WorkflowStep textOut() { return {Kind::TextOut}; }

    bool idle() const { return kind == Kind::Idle; }
    bool isBaseline() const { return kind == Kind::Baseline; }
    bool isResult() const { return kind == Kind::Result; }
    bool isTextOut() const { return kind == Kind::TextOut; }

    // The flags under their names.
    bool LOWERLIMITB() const { return kind == Kind::LowerLimit; }
    bool UPPERLIMITB() const { return kind == Kind::UpperLimit; }
    bool STRAIGHTBASELINEB() const { return baselineOf(BaselineKind::Straight); }
    bool CURVEDBASELINEB() const { return baselineOf(BaselineKind::Curved); }
    bool SIGMOIDBASELINEB() const { return baselineOf(BaselineKind::Sigmoid); }
    bool BASELINEINDEX1B() const { return isBaseline() && point == Point::First; }
    bool BASELINEINDEX2B() const { return isBaseline() && (point == Point::Second || point == Point::Ready); }
    bool BASELINESETREADY() const { return isBaseline() && point == Point::Ready; }
    bool INTEGRATIONINDEX1B() const { return isResult() && point == Point::First; }
    bool INTEGRATIONINDEX2B() const { return isResult() && point == Point::Second; }
    bool AREAPROCB() const { return resultOf(ResultStep::Area); }
    bool ONSETPROCB() const { return resultOf(ResultStep::Onset); }
    bool TMAXPROCB() const { return resultOf(ResultStep::PeakTemperature); }
    bool GLASSPROCB() const { return resultOf(ResultStep::Glass); }
    bool SPLITPROCB() const { return resultOf(ResultStep::Split); }

    bool operator==(const WorkflowStep&) const = default;

private:
    bool baselineOf(BaselineKind k) const { return isBaseline() && baseline == k; }
    bool resultOf(ResultStep r) const { return isResult() && result == r; }
};
