// The texts that name a file, a line or a reason.
#include "core/workflow/messages.h"

namespace msg {

// The sentence gives both ends as inclusive, so capacity has to be the largest count that still
// loads.
std::string notLoadedCount(const std::string& path, int32_t capacity)
{
    return "File " + path + " cannot be loaded: its number of points is not between 0 and " +
           std::to_string(capacity);
}

std::string notLoadedLine(const std::string& path, int32_t line)
{
    // The parentheses hold the choice together as one operand, because + binds tighter than > and
    // ?:.
    return "File " + path + " cannot be loaded: " +
           (line > 0 ? "line " + std::to_string(line) + " could not be read"
                     : std::string("it could not be opened"));
}

// The line number is printed as it comes; unlike notLoadedLine, 0 has no meaning of its own here.
std::string damagedFrom(const std::string& path, int32_t line)
{
    return "File " + path + " is damaged from line " + std::to_string(line) +
           " on: the values from there on read as 0";
}

std::string saved(const std::string& path) { return "File " + path + " saved"; }

// The reason ends the sentence and no full stop is added, so it reads best as a clause without
// one.
std::string notSaved(const std::string& path, const std::string& reason)
{
    return "File " + path + " could not be saved: " + reason;
}

std::string discardQuestion(const std::string& measurement)
{
    return "The evaluation of " + measurement + " is not saved. Discard it?";
}

std::string importDialogTitle(const std::string& exportName) { return "Import " + exportName; }

// Looks the option up in a fixed table by its full text. An option without a row comes back
// unchanged, so a new one still gets a usable label, if a bare one.
std::string importFieldLabel(const std::string& option)
{
    // Characters, not pointers: a table of pointers needs writable storage.
    static constexpr struct {
        // The size counts the terminating null: "--signal-unit" has 13 characters and fills the
        // array exactly. A longer option does not compile until this is raised.
        char option[14];
        // The longest label, the one for "--signal", takes 47 characters and the null, so there is
        // a little room left.
        char label[56];
    } labels[] = {
        {"--mass", "Sample mass [mg]"},
        {"--signal-unit", "Signal unit"},
        {"--signal", "Signal column (dT or heat flow): name or number"},
        {"--time", "Time column: name or number"},
        {"--sample", "Sample temperature column: name or number"},
        {"--reference", "Reference temperature column: name or number"},
        {"--time-unit", "Time unit"},
        {"--temp-unit", "Temperature unit"},
        {"--every", "Keep every n-th row"},
    };
    // The comparison takes the whole string, so "--signal" cannot match the row of "--signal-unit"
    // and the order of the rows does not matter.
    for (const auto& l : labels)
        if (option == l.option) return l.label;
    return option;
}

std::string replaceImported(const std::string& stationName)
{
    return stationName + " is in the measurement folder already. Replace it?";
}

std::string imageNotSaved(const std::string& name, const std::string& error)
{
    return "The image " + name + " could not be saved: " + error;
}

// The phrase passed in stands in the middle of the sentence, so it must read on from "The print".
std::string printNotStarted(const std::string& where) { return "The print " + where + " could not start."; }

// ---- The calibration window ----------------------------------------------------------------

std::string calibrationInForce(const std::string& name)
{
    return "Calibration \"" + name + "\" in force: every result also gives its calibrated value";
}

// An empty date drops the word "of" along with it: "Calibration: lab" instead of a line that
// breaks off after "of".
std::string calibrationMemoLine(const std::string& name, const std::string& date)
{
    return "Calibration: " + name + (date.empty() ? "" : " of " + date);
}

namespace {
// "The calibration "lab"", or the one in the window where it has no name yet.
std::string calibrationCalled(const std::string& name)
{
    return name.empty() ? std::string("The calibration in the Calibration window")
                        : "The calibration \"" + name + "\"";
}
}  // namespace

// The subject comes from calibrationCalled, so a calibration without a name does not show up as a
// pair of empty quotes. calibrationWithoutFit begins the same way.
std::string calibrationUnsavedQuestion(const std::string& name)
{
    return calibrationCalled(name) + " is not saved. Save it before quitting?";
}

std::string calibrationWithoutFit(const std::string& name, const std::string& why)
{
    return calibrationCalled(name) + " cannot be saved: " + why;
}

std::string calibrationReplaceQuestion(const std::string& path)
{
    return "The calibration " + path + " exists. Replace it?";
}

std::string calibrationNotSaved(const std::string& path, const std::string& reason)
{
    return "The calibration " + path + " was not saved: " + reason;
}

std::string calibrationNotRead(const std::string& path, const std::string& reason)
{
    return "The calibration " + path + " cannot be used: " + reason;
}

std::string calibrationPointRefused(const std::string& source, const std::string& reason)
{
    return source + " gives no calibration point: " + reason;
}

// The assumed metal is written into the text and not passed in, so the sentence is true only while
// the caller assumes indium; change both together.
std::string calibrationMetalAssumed(const std::string& source)
{
    return source + ": its identification line names no reference metal; indium is assumed. "
                    "Choose the right one in its row.";
}

// The unit belongs to source and others to the points it is compared with. Both are plain strings,
// so swapping them compiles and turns the message round.
std::string calibrationOtherSignal(const std::string& source, const std::string& unit,
                                   const std::string& others)
{
    return source + ": its signal is in " + unit + ", the other points' in " + others +
           "; one calibration takes one kind of signal";
}

}  // namespace msg

// ---- The glass transition, the sigmoidal baseline, the split and partial areas ----------

std::string msg::glassStretches(int32_t before, int32_t after)
{
    // Both numbers are percentages of the bracket, counted from opposite ends: 20 and 30 read as
    // the first 20 % for L1 and the last 30 % for L2.
    return "L1 is fitted to the first " + std::to_string(before) + " %, L2 to the last " +
           std::to_string(after) + " % of the bracket (Up and Down change the stretch of the "
           "marker being placed)";
}

std::string msg::partialTitle(const std::string& file, int32_t first, int32_t last)
{
    // The row numbers are printed without an offset; whether they count from 0 or 1 is settled by
    // the caller.
    return file + ": rows " + std::to_string(first) + " to " + std::to_string(last);
}

std::string msg::partialSaved(const std::string& path)
{
    return "The fraction reached is saved to " + path;
}

std::string msg::partialNotSaved(const std::string& path, const std::string& reason)
{
    return "The fraction reached could not be saved to " + path + ": " + reason;
}

std::string msg::cpReplaceQuestion(const std::string& path)
{
    return path + " exists already. Replace it?";
}

std::string msg::cpRefused(const std::string& reason, bool massMissing)
{
    std::string s = "No c_p: " + reason;
    // The addition continues the sentence, and its "it" refers back to the reason, which therefore
    // has to name the mass and end without a full stop.
    if (massMissing) s += "; type it into the mass field and press Cp again";
    return s;
}
