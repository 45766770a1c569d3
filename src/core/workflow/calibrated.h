// The calibration in force, and the caption group of calibrated values each result gains
// while one is: the enthalpy in J/g of an area, the ITS-90 temperature of an onset or a
// peak, the Δcp and ITS-90 temperatures of a glass transition, and the warnings that go
// with them. Qt-free.
#pragma once

struct SharedState;

#include <string>

#include "core/analysis/calibration.h"
#include "core/analysis/results.h"
#include "core/model/result.h"

struct ActiveCalibration {
    Calibration calibration;
    CalibrationFits fits;
    std::string path;  // the file it was read from or saved to
};

// The calibrated text of a result ("-28.57 J/g", "156.60 °C (ITS-90)") and its warnings,
// for a run heated at `runRate` K/min (NaN when unknown) whose signal is in `unit`; `kind`
// is an area, an onset, a peak temperature or a glass transition.
CalibratedValue calibratedValue(const ActiveCalibration& active, ResultKind kind,
                                const EvalOutcome& outcome, double runRate, DtUnit unit);

// A glass transition's onset, midpoint and end (sample temperatures, °C).
struct GlassTemperatures {
    double onset = 0, mid = 0, end = 0;
};

// Appends the calibrated group for the result stored last (TEXTS[TEXTSP], of `kind`)
// and returns the result's message line with the calibrated value after the result's own ("… -2.85°Cs/mg
// = -28.57 J/g …") and the warnings at its end. A glass transition gains a second group,
// its `temperatures` on ITS-90, each under the result's caption of it and after that
// caption in the line. The room was checked with the result.
std::string appendCalibratedGroup(SharedState& ev, const ActiveCalibration& active, ResultKind kind,
                                  const EvalOutcome& outcome, double runRate,
                                  const GlassTemperatures& temperatures = {});
// The same for any evaluation: its tables, its signal's unit and the height of its dT
// range (QMAX - QMIN), which spaces the captions.
std::string appendCalibratedGroup(AnnotationTables& tables, DtUnit unit, double dTSpan,
                                  const ActiveCalibration& active, ResultKind kind,
                                  const EvalOutcome& outcome, double runRate,
                                  const GlassTemperatures& temperatures = {});
