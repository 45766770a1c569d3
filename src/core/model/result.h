// A result as a value: its kind, its numbers, the rows of its marks and the caption group
// that shows it. The caption texts are made from it, and read back into it, by the one
// codec (core/analysis/resultcodec.h); nothing else reads a caption's words. Qt-free.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/model/captions.h"

enum class ResultKind {
    Area,             // peak area per mass between two marks
    Onset,            // onset (melting) temperature where the fitted tangent meets the baseline
    PeakTemperature,  // sample temperature at the peak under the marker
    GlassTransition,  // onset, midpoint, end and step of a glass transition
    SplitPart,        // one of the two parts of a split area; its captions are an area's
    Calibrated,       // the calibrated value of the result before it
    CalibratedTg,     // the ITS-90 temperatures of the glass transition before it
    Purity,           // mole fraction of impurity of a melting by the van 't Hoff law (ASTM E928)
    Crystallinity,    // degree of crystallinity from a melting and a cold crystallisation (ISO 11357-3)
    OxidationInduction,  // oxidation induction time of an isothermal run (ISO 11357-6, ASTM D3895)
    Unknown,          // a group of a kind this program does not know: kept as it stands
};

// The calibrated value of a result, as its calibrated group shows it.
struct CalibratedValue {
    std::string calibration;  // the calibration's name
    std::string head;         // "ΔH ", "T onset ", "T peak ", "Δcp "
    std::string text;         // "-28.57 J/g", "156.60 °C (ITS-90)", "not calibrated"
    std::string warnings;     // "" or the warnings joined by "; "
    // A glass transition's onset, midpoint and end on ITS-90 ("156.60 °C (ITS-90)"); empty
    // for the other kinds.
    std::array<std::string, 3> its90{};

    bool operator==(const CalibratedValue&) const = default;
};

struct Result {
    static constexpr double kUnknown = std::numeric_limits<double>::quiet_NaN();

    ResultKind kind = ResultKind::Unknown;
    // The numbers, by kind; NaN where a kind has none or a caption read holds no number.
    // A result just evaluated has them unrounded, one read from a saved file as its
    // captions show them.
    //   Area, SplitPart   value: area per mass (signal·s/mg); temperatures[0..1]: reference
    //                     temperature at the lower and upper limit (°C); time: duration (s)
    //   Onset             value: onset temperature (sample, °C); time: onset time (s)
    //   PeakTemperature   value: sample temperature (°C); time: the row's time (s)
    //   GlassTransition   value: the step (signal/mg); temperatures[0..2]: onset, midpoint
    //                     and end (sample, °C)
    //   Purity            value: purity (mol %); temperatures[0]: T0, the melting point of
    //                     the pure substance (°C); figures[0]: c, the part of the melting
    //                     before the curve leaves the baseline, in % of the measured area
    //   Crystallinity     value: X (%); figures[0]: ΔHm − ΔHcc (J/g, or the areas' unit
    //                     where not calibrated); figures[1]: ΔH100 (J/g); figures[2]: w
    //   OxidationInduction  value: the induction time (s); time: the gas switch (s)
    double value = kUnknown;
    std::array<double, 3> temperatures{kUnknown, kUnknown, kUnknown};
    double time = kUnknown;
    std::array<double, 3> figures{kUnknown, kUnknown, kUnknown};
    // A crystallinity whose enthalpies are areas as measured, no calibration being in force.
    bool notCalibrated = false;
    // The sample temperature a calibration takes for the result (°C): an onset's or a
    // peak's own, a glass transition's midpoint, an area's on its row of largest |signal|
    // (peakRow); NaN and 0 when not known.
    double peakTemperature = kUnknown;
    int32_t peakRow = 0;
    int32_t row = 0;  // the row the result hangs on, and its calibrated group with it

    std::vector<int32_t> marks;  // data rows of its ticks, in table order; empty when unknown
    std::optional<CalibratedValue> calibrated;  // while a calibration is in force

    // The caption group: where each caption hangs (INDEX, Y), whether Text Out placed it
    // (B) and its texts (HEAD, STR), which the codec makes from the numbers. A group read
    // from a file keeps its texts byte for byte.
    TEXTSTYPE captions{};
    int captionCount = 0;  // 2, or 4 where caption 3 or 4 holds a text

    // Equal results hold the same numbers to the last bit, NaN as NaN.
    bool operator==(const Result& o) const
    {
        const auto same = [](double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); };
        return kind == o.kind && same(value, o.value) && same(temperatures[0], o.temperatures[0]) &&
               same(temperatures[1], o.temperatures[1]) && same(temperatures[2], o.temperatures[2]) &&
               same(time, o.time) && same(figures[0], o.figures[0]) && same(figures[1], o.figures[1]) &&
               same(figures[2], o.figures[2]) && notCalibrated == o.notCalibrated &&
               same(peakTemperature, o.peakTemperature) && peakRow == o.peakRow &&
               row == o.row && marks == o.marks && calibrated == o.calibrated && captions == o.captions &&
               captionCount == o.captionCount;
    }
};
