/*
 * Turns the unit text in a column-name line into a DtUnit and a DtUnit back into the strings shown
 * or written. Both line readers share one bracket search and one unit match, and differ only in
 * the title looked for and in whether blanks may precede the bracket. A title that is not found,
 * or has no complete bracket, yields an empty text, which ends as Celsius.
 */
#include "core/model/signalunit.h"

namespace {

// The unit between the brackets that follow `name` at the start of a column title, or
// nothing: "dT[mW]" -> "mW"; "dt [C]" -> "C" when blanks are allowed before the bracket.
std::string_view bracketedUnit(std::string_view line, std::string_view name, bool blankBefore)
{
    std::size_t at = line.find(name);
    // The name counts only at the start of the line or after a blank or tab: in "xdT[uV] dT[mW]"
    // the first hit follows an x, so the search goes on to the second.
    while (at != std::string_view::npos && at != 0 && line[at - 1] != ' ' && line[at - 1] != '\t')
        at = line.find(name, at + 1);
    if (at == std::string_view::npos) return {};
    std::size_t p = at + name.size();
    if (blankBefore)
        while (p < line.size() && line[p] == ' ') ++p;
    if (p >= line.size() || line[p] != '[') return {};
    const std::size_t close = line.find(']', p);
    if (close == std::string_view::npos) return {};
    // For "dT[mW]" p is 2 and close is 5, so two characters from position 3 are returned. The view
    // points into the caller's line and owns nothing.
    return line.substr(p + 1, close - p - 1);
}

DtUnit unitOf(std::string_view unit)
{
    if (unit == "mW") return DtUnit::Milliwatt;
    // The micro sign and the Greek letter mu look alike but have different UTF-8 bytes, so both
    // spellings are compared.
    if (unit == "uV" || unit == "\xc2\xb5V" || unit == "\xce\xbcV") return DtUnit::Microvolt;
    return DtUnit::Celsius;  // "C", "°C", and whatever else
}

}  // namespace

DtUnit dtUnitOfColumnLine(std::string_view line)
{
    return unitOf(bracketedUnit(line, "dT", false));
}

DtUnit dtUnitOfSavedLine(std::string_view line)
{
    return unitOf(bracketedUnit(line, "dt", true));
}

const char* dtUnitSymbol(DtUnit u)
{
    switch (u) {
    case DtUnit::Microvolt: return "\xc2\xb5V";
    case DtUnit::Milliwatt: return "mW";
    // The literal is split because C is a hex digit and would otherwise be read as part of the
    // \xb0 escape.
    default: return "\xc2\xb0" "C";
    }
}

const char* dtUnitFileName(DtUnit u)
{
    switch (u) {
    case DtUnit::Microvolt: return "uV";
    case DtUnit::Milliwatt: return "mW";
    default: return "C";
    }
}

const char* signalPerMassUnit(DtUnit u)
{
    switch (u) {
    case DtUnit::Microvolt: return "\xc2\xb5V/mg";
    case DtUnit::Milliwatt: return "mW/mg";
    default: return "\xc2\xb0" "C/mg";
    }
}

const char* areaPerMassUnit(DtUnit u)
{
    switch (u) {
    case DtUnit::Microvolt: return "\xc2\xb5Vs/mg";
    case DtUnit::Milliwatt: return "J/g";
    default: return "\xc2\xb0" "Cs/mg";
    }
}
