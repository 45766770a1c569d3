// The degree of crystallinity of a polymer (ISO 11357-3) from its melting and an optional
// cold crystallisation in one run, against the enthalpy of fusion of the fully crystalline
// polymer:  X = (ΔHm − ΔHcc) / (w · ΔH100),  w the polymer's mass fraction. Qt-free.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/analysis/calibration.h"
#include "core/analysis/results.h"
#include "core/model/evaluation.h"

// ΔH100 of a common polymer; the sources are listed in the README.
struct PolymerReference {
    std::string_view abbreviation;  // "PE"
    std::string_view name;          // "polyethylene"
    double enthalpy;                // J/g
};
std::vector<PolymerReference> polymerReferences();
// The polymer of that abbreviation or name, case ignored ("pet", "Polyethylene").
std::optional<PolymerReference> findPolymer(std::string_view name);

enum class CrystallinityStatus {
    Found,         // the outcome's figures hold
    NoMelting,     // no melting area, or one of 0 or not finite
    NoColdArea,    // the cold crystallisation given is no area, or not finite
    SameSign,      // the cold crystallisation points the same way as the melting
    BadReference,  // ΔH100 is 0, below 0 or not finite
    BadFraction,   // w lies outside 0 < w <= 1
};

struct CrystallinityInput {
    double melting = 0;             // ΔHm with its sign: J/g, or the area as measured
    double coldCrystallisation = 0; // ΔHcc with its sign, 0 for none
    bool calibrated = true;         // both are J/g from a calibration (or typed)
    double reference = 0;           // ΔH100, J/g
    double massFraction = 1;        // w
};

struct CrystallinityOutcome {
    CrystallinityStatus status = CrystallinityStatus::NoMelting;
    double crystallinity = 0;  // X, %
    double net = 0;            // |ΔHm| − |ΔHcc|, in the unit of the input
};

CrystallinityOutcome degreeOfCrystallinity(const CrystallinityInput& input);

// The enthalpy per mass of an area result of the run: J/g by the calibration where one is
// given for the run's signal unit (K at the sample temperature of the area's row of largest
// |signal|), else its area as measured, not calibrated.
struct AreaEnthalpy {
    double value = Result::kUnknown;
    bool calibrated = false;
};
AreaEnthalpy areaEnthalpy(const RunColumns& run, const Result& area, const Calibration* calibration,
                          const CalibrationFits* fits);

// X from the area results `melting` and `coldCrystallisation` (indices into
// tables.results; -1: none), each as areaEnthalpy gives it, with ΔH100 `reference` (J/g)
// and w `massFraction`: a group of four captions "crystallinity=", "ΔHm-ΔHcc=", "ΔH100=",
// "w=" hung at the melting area's middle row, and no tick. Where the areas are not
// calibrated the enthalpy caption says so. Anything but Stored appends nothing; `outcome`
// says why (Found when the tables were full).
EvalOutcome crystallinityResult(const RunColumns& run, AnnotationTables& tables, int melting,
                                int coldCrystallisation, double reference, double massFraction,
                                const Calibration* calibration, const CalibrationFits* fits,
                                CrystallinityOutcome& outcome, int groupsAfter = 0);
