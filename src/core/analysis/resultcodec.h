// The one caption codec: typed results into caption groups (TEXTSTYPE) and back. Save,
// Draw, the report, the series, the calibration's points and the calibrated groups go
// through it; no other code recognises a result by the words of its captions. Qt-free;
// touches no global.
//
//   kind               caption 1 (HEAD STR)      2                 3                  4
//   Area, SplitPart    "From " T [°C]            "to " T [°C]      "int dT/m=" A unit "t=" Δt s
//   Onset              " Onset T=" T [°C]        "t= " t s
//   PeakTemperature    " T= " T [°C]             "t= " t s
//   GlassTransition    "Tg onset=" T [°C]        "Tg mid=" T       "Tg end=" T        "step=" S unit
//   Calibrated         "calibrated " "calibrated with " name        head text          "warning: " w
//   CalibratedTg       "calibrated Tg onset " T  "calibrated Tg mid " T  "calibrated Tg end " T
//   Purity             "purity=" P mol %         "T0=" T [°C]      "c=" c %
//   Crystallinity      "crystallinity=" X %      "ΔHm-ΔHcc=" H J/g "ΔH100=" H J/g     "w=" w
//   OxidationInduction "OIT=" t s                "gas switch t=" t s
//
// A crystallinity from areas no calibration turned into J/g shows their unit and
// " (not calibrated)" after its enthalpy ("25.00°Cs/mg (not calibrated)"); w has three
// decimals.
// Numbers are written by NUMCONV with two decimals (the step with four). A saved file holds
// only the captions, so a result read back has the numbers its captions show.
#pragma once

#include <string>
#include <vector>

#include "core/model/result.h"
#include "core/model/signalunit.h"

struct Run;
struct RunEvaluation;

// What the captions' units are made of: the temperature unit ("[°C]" after the first
// load; TEMPUNIT) and the signal's unit, which names the area's and the step's.
struct CaptionUnits {
    std::string temperature = "[\xc2\xb0" "C]";
    DtUnit signal = DtUnit::Celsius;
};

// `result.captions` with the texts of `result`'s kind made from its numbers; where each
// caption hangs and whether it is placed are kept. A group of unknown kind is returned as
// it stands.
TEXTSTYPE encodeCaptions(const Result& result, const CaptionUnits& units);

// The result a caption group shows: its kind (by its first caption's head), its numbers as
// its captions show them, the group itself. Neither marks nor a peak row: those need the
// table and the curve (decodeEvaluation, decodeRun).
Result decodeGroup(const TEXTSTYPE& group);

// The caption of a result of `kind` whose value its calibrated value calibrates: the
// area's (3), the glass transition's step (4), else the temperature (1).
int calibratedCaption(ResultKind kind);

// How many ticks a result of `kind` appends to the mark table (0 for an unknown kind,
// whose count is not known).
int marksOf(ResultKind kind);

// The results of a saved evaluation's tables, one per caption group in order, each with
// the rows of its marks. Each result appends its ticks to the mark table in the groups'
// order: those before the first group of unknown kind take theirs from the table's start,
// those after the last such group from its end; between two of them none is known.
//   marks:  a a o o | ? ? ? | p        groups: area, onset, unknown, peak temperature
// A calibrated group's value is also given to the result before it.
std::vector<Result> decodeEvaluation(const RunEvaluation& evaluation);

// decodeEvaluation of the run's tables, and for each area whose two marks lie within the
// run's rows its row of largest |signal| (the earliest of equal ones) and the sample
// temperature there.
std::vector<Result> decodeRun(const Run& run);

// The message line of a result: HEAD + STR + " " of each caption (a peak temperature's
// preceded by its row), with its calibrated value after the caption it calibrates
// ("… int dT/m=-2.85°Cs/mg = -28.57 J/g t=…"), a glass transition's ITS-90 temperatures
// after their captions, and the calibration's warnings at the end.
std::string messageLine(const Result& result);

// A caption's number and unit: "120.50 [°C]" -> "120.50", "°C"; "-2,85°Cs/mg" (written
// under a comma locale) -> "-2.85", "°Cs/mg". The number keeps the digits as shown, with
// "." as its decimal point and without leading zeros; both are empty where the caption
// begins with no number.
struct CaptionNumber {
    std::string digits;
    std::string unit;
    double value = Result::kUnknown;  // the digits' number; NaN where there are none
};
CaptionNumber readCaptionNumber(const std::string& text);
