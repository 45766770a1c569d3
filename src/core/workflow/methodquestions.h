// What the purity, crystallinity and OIT dialogs ask, and their answers read back into
// numbers: the windows only show the fields and hand back the texts. Qt-free.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/model/state.h"

struct MethodField {
    std::string label;                 // "Molar mass (g/mol)"
    std::string value;                 // prefilled; the text the user typed or chose
    std::vector<std::string> choices;  // offered in a list; empty for a plain text field
    bool editable = true;              // a value outside the choices may be typed
    std::string note;                  // a line under the field, "" for none
};

struct MethodQuestion {
    std::string title;
    std::vector<MethodField> fields;
};

// A number typed in a field ("179.2", "179,2"); NaN for an empty or unreadable text.
double typedNumber(const std::string& text);

// The purity's molar mass, and R0 where the calibration in force gives none (0 by
// default, with a note that the lag is then left uncorrected).
MethodQuestion purityQuestion(std::optional<double> calibrationR0);
struct PurityAnswer {
    double molarMass = 0;  // g/mol; NaN where unreadable
    double r0 = 0;         // K per signal unit
};
PurityAnswer purityAnswer(const MethodQuestion& q, std::optional<double> calibrationR0);

// The crystallinity's areas, ΔH100 and w. The melting is one of the areas stored (the last
// by default); the cold crystallisation "none" or another area, by default the area before
// the melting when it points the other way. ΔH100 is a polymer of the table or typed.
MethodQuestion crystallinityQuestion(const SharedState& ev);
struct CrystallinityAnswer {
    int melting = -1, cold = -1;  // indices into ev.results; -1: none
    double reference = 0;         // ΔH100, J/g; NaN where unreadable
    double massFraction = 1;
};
CrystallinityAnswer crystallinityAnswer(const MethodQuestion& q, const SharedState& ev);

// The OIT's gas switch: a time typed (s), or left empty for marker 1 to mark its row.
MethodQuestion oitQuestion();
// The switch typed, NaN for none (marker 1 marks it); nullopt when the text is no number.
std::optional<double> oitAnswer(const MethodQuestion& q);
