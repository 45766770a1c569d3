// The purity, crystallinity and OIT dialogs' fields and their answers read back.
#include "core/workflow/methodquestions.h"

#include <charconv>
#include <cmath>

#include "core/analysis/crystallinity.h"
#include "core/model/numbers.h"

namespace {

// Serves both as the first choice of the cold crystallisation and as its preset value, so chosen
// finds it at 0.
constexpr const char* kNone = "none";
constexpr const char* kTypedR0Note =
    "No calibration in force gives R0: with 0 the thermal lag is left uncorrected";

// The area results of the evaluation (areas and split parts), in table order.
std::vector<int> areaResults(const SharedState& ev)
{
    // Holds positions in ev.results, not the results themselves: an area, another kind and a split
    // part give 0 and 2. Both crystallinityQuestion and crystallinityAnswer build this list, so
    // the results must not change while the dialog is open.
    std::vector<int> out;
    for (std::size_t i = 0; i < ev.results.size(); ++i) {
        const Result& r = ev.results[i];
        if ((r.kind == ResultKind::Area || r.kind == ResultKind::SplitPart) && r.marks.size() == 2)
            out.push_back(static_cast<int>(i));
    }
    return out;
}

// "area 2: -2.850 from 130.0 to 136.0 °C", the area's number counting areas only.
std::string areaLabel(const SharedState& ev, int index, int ordinal)
{
    // The index points into ev.results, while the ordinal is the number shown. The ordinal also
    // keeps the labels of two equal areas apart, which matters because chosen finds an answer by
    // its text.
    const Result& r = ev.results[static_cast<std::size_t>(index)];
    // The degree sign and the C are separate literals because C is a hex digit and would be read
    // as part of the escape.
    return "area " + std::to_string(ordinal) + ": " + NUMCONV(r.value, 3) + " from " +
           NUMCONV(r.temperatures[0], 1) + " to " + NUMCONV(r.temperatures[1], 1) + " \xc2\xb0" "C";
}

std::string polymerLabel(const PolymerReference& p)
{
    return std::string(p.abbreviation) + " (" + std::string(p.name) + "), " + NUMCONV(p.enthalpy, 1) + " J/g";
}

// The index of `value` among `choices`, -1 when it is none of them.
int chosen(const MethodField& f)
{
    for (std::size_t i = 0; i < f.choices.size(); ++i)
        if (f.choices[i] == f.value) return static_cast<int>(i);
    return -1;
}

}  // namespace

// Returns NaN for whatever is not entirely a number, so callers need one test for empty and
// unreadable input.
double typedNumber(const std::string& text)
{
    std::string s;
    // Blanks go wherever they stand and a comma becomes a point: "1 234,5" reads as 1234.5, but
    // "1,234.5" ends up with two points and is refused.
    for (char c : text)
        if (c != ' ' && c != '\t') s += c == ',' ? '.' : c;
    double v = std::nan("");
    if (s.empty()) return v;
    const char* end = s.data() + s.size();
    const auto [ptr, ec] = std::from_chars(s.data(), end, v);
    // The whole text must be used up, so "5 mg" gives NaN and not 5.
    return ec == std::errc() && ptr == end ? v : std::nan("");
}

MethodQuestion purityQuestion(std::optional<double> calibrationR0)
{
    MethodQuestion q{"Purity (van 't Hoff, ASTM E928)", {{"Molar mass (g/mol)", "", {}, true, ""}}};
    // This second field exists only without a calibration R0, and purityAnswer relies on that.
    if (!calibrationR0) q.fields.push_back({"R0 (K per signal unit)", "0", {}, true, kTypedR0Note});
    return q;
}

PurityAnswer purityAnswer(const MethodQuestion& q, std::optional<double> calibrationR0)
{
    PurityAnswer a;
    a.molarMass = typedNumber(q.fields.at(0).value);
    // Pass the same calibrationR0 as to purityQuestion: if it was set there and is empty here,
    // at(1) throws.
    a.r0 = calibrationR0 ? *calibrationR0 : typedNumber(q.fields.at(1).value);
    return a;
}

MethodQuestion crystallinityQuestion(const SharedState& ev)
{
    const std::vector<int> areas = areaResults(ev);
    MethodField melting{"Melting", "", {}, false, ""};
    MethodField cold{"Cold crystallisation", kNone, {kNone}, false, ""};
    for (std::size_t k = 0; k < areas.size(); ++k) {
        const std::string label = areaLabel(ev, areas[k], static_cast<int>(k) + 1);
        melting.choices.push_back(label);
        // With "none" in front, area k sits at k + 1 in this list but at k in the melting list.
        cold.choices.push_back(label);
    }
    if (!areas.empty()) melting.value = melting.choices.back();
    // The area before the melting, when it points the other way, is its cold crystallisation.
    if (areas.size() >= 2) {
        const double m = ev.results[static_cast<std::size_t>(areas.back())].value;
        const double c = ev.results[static_cast<std::size_t>(areas[areas.size() - 2])].value;
        // Opposite signs make the product negative. With three areas the one before the last is
        // areas[1], which is cold.choices[2], hence size - 1.
        if (m * c < 0) cold.value = cold.choices[areas.size() - 1];
    }
    MethodField reference{"\xce\x94H100 (J/g)", "", {}, true, "Choose a polymer or type its enthalpy of fusion"};
    for (const PolymerReference& p : polymerReferences()) reference.choices.push_back(polymerLabel(p));
    MethodField fraction{"Polymer mass fraction w", "1", {}, true, ""};
    // The answers are read back by position, so this order must match the at() calls in
    // crystallinityAnswer.
    return {"Degree of crystallinity (ISO 11357-3)", {melting, cold, reference, fraction}};
}

CrystallinityAnswer crystallinityAnswer(const MethodQuestion& q, const SharedState& ev)
{
    const std::vector<int> areas = areaResults(ev);
    CrystallinityAnswer a;
    const int m = chosen(q.fields.at(0));
    if (m >= 0) a.melting = areas[static_cast<std::size_t>(m)];
    const int c = chosen(q.fields.at(1));
    // Subtracting 1 undoes the shift made by "none"; both "none" and no match leave a.cold as it
    // was.
    if (c >= 1) a.cold = areas[static_cast<std::size_t>(c - 1)];
    const MethodField& ref = q.fields.at(2);
    const int p = chosen(ref);
    // A listed polymer takes its enthalpy from the table, not from the figure printed in its
    // label. Other text is tried as a polymer first and then as a number, so an unknown name ends
    // as NaN.
    if (p >= 0) {
        a.reference = polymerReferences()[static_cast<std::size_t>(p)].enthalpy;
    } else if (const auto polymer = findPolymer(ref.value)) {
        a.reference = polymer->enthalpy;
    } else {
        a.reference = typedNumber(ref.value);
    }
    a.massFraction = typedNumber(q.fields.at(3).value);
    return a;
}

MethodQuestion oitQuestion()
{
    return {"Oxidation induction time (ISO 11357-6)",
            {{"Gas switch (s)", "", {}, true, "Leave it empty to mark the switch's row with marker 1"}}};
}

// Three outcomes: NaN for an empty field, nullopt for unreadable text, otherwise the time. Test
// the optional before testing for NaN.
std::optional<double> oitAnswer(const MethodQuestion& q)
{
    const std::string& text = q.fields.at(0).value;
    // Has to come before typedNumber, which returns NaN for empty and unreadable text alike.
    if (text.find_first_not_of(" \t") == std::string::npos) return std::nan("");
    const double v = typedNumber(text);
    if (std::isnan(v)) return std::nullopt;
    return v;
}
