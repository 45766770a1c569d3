// The value options of the import: one table of what each takes, shared by the command
// line and the import dialog.
#include "core/io/importoptions.h"

#include <algorithm>
#include <charconv>

namespace {

// Takes digits alone, so a sign, a blank, a "." or an empty text is refused. "-1" therefore can't
// come in as a number, though it is the value that means automatic for the header lines.
bool wholeNumber(const std::string& s, int& n)
{
    if (s.empty() || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    // The digits are checked above, so the end pointer needs no test. What can still fail is the
    // range: a number too large for an int gives an error code and leaves n as it was.
    const auto r = std::from_chars(s.data(), s.data() + s.size(), n);
    return r.ec == std::errc() && n >= 0;
}

// A mass as "9.00": digits with an optional ".", above 0, no sign, no exponent.
bool plainPositiveNumber(const std::string& s)
{
    double v = 0;
    if (s.empty() || s[0] == '+' || s[0] == '-') return false;
    // The fixed format doesn't read an exponent, so "1e3" stops at the "e". The end pointer then
    // falls short of the end of the text and the value is refused, as is "9,00" at its comma.
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::fixed);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && v > 0;
}

// The names the command line writes for each unit, the first of each its own. (Characters,
// not a pointer: a table of pointers needs writable storage.)
struct UnitName {
    // Five characters and the closing zero: "mW/mg" just fits, and a longer name needs a larger
    // array.
    char text[6];
    // The enum value as an int, so that one struct serves three enums. The compiler can't tell
    // them apart any more: Seconds, Celsius and MilliWatt are all 1, so a unit must be looked up
    // in its own table.
    int unit;
};
constexpr UnitName kTimeUnits[] = {{"s", int(TimeUnit::Seconds)}, {"min", int(TimeUnit::Minutes)},
                                   {"h", int(TimeUnit::Hours)}, {"ms", int(TimeUnit::Milliseconds)}};
constexpr UnitName kTemperatureUnits[] = {{"C", int(TemperatureUnit::Celsius)},
                                          {"K", int(TemperatureUnit::Kelvin)},
                                          {"F", int(TemperatureUnit::Fahrenheit)}};
constexpr UnitName kSignalUnits[] = {{"mW", int(SignalUnit::MilliWatt)}, {"W", int(SignalUnit::Watt)},
                                     {"uW", int(SignalUnit::MicroWatt)}, {"nW", int(SignalUnit::NanoWatt)},
                                     {"uV", int(SignalUnit::MicroVolt)},
                                     {"mW/mg", int(SignalUnit::MilliWattPerMilligram)},
                                     {"C", int(SignalUnit::Degree)}};

template <std::size_t N>
std::string unitText(const UnitName (&names)[N], int unit)
{
    for (const UnitName& n : names)
        if (n.unit == unit) return n.text;
    // Automatic has no entry in the tables and ends here, as an empty text.
    return {};
}

template <std::size_t N>
std::vector<std::string> unitTexts(const UnitName (&names)[N])
{
    std::vector<std::string> texts;
    for (const UnitName& n : names) texts.emplace_back(n.text);
    return texts;
}

// The column an option names, of a changeable or a const `ImportOptions`.
template <class Options>
auto columnOption(Options& o, std::string_view option) -> decltype(&o.timeColumn)
{
    // The pointer leads into the caller's object, so writing through it changes the options
    // themselves. For const options the return type becomes a pointer to const. Null tells the
    // callers to go on to the options that aren't columns.
    if (option == "--time") return &o.timeColumn;
    if (option == "--sample") return &o.sampleColumn;
    if (option == "--reference") return &o.referenceColumn;
    if (option == "--signal") return &o.signalColumn;
    return nullptr;
}

}  // namespace

// Returns nullopt when the value was taken, else the message to show. Each value is tested before
// it is assigned, so a refusal leaves the options unchanged. Column names and the identification
// are stored untested.
std::optional<std::string> setImportOption(ImportOptions& options, std::string_view option,
                                           const std::string& value)
{
    const std::string given = std::string(option) + " " + value + ": ";
    if (std::string* column = columnOption(options, option)) {
        *column = value;
    } else if (option == "--time-unit") {
        const auto u = parseTimeUnit(value);
        if (!u) return given + "not s, min, h or ms";
        options.timeUnit = *u;
    } else if (option == "--temp-unit") {
        const auto u = parseTemperatureUnit(value);
        if (!u) return given + "not C, K or F";
        options.temperatureUnit = *u;
    } else if (option == "--signal-unit") {
        const auto u = parseSignalUnit(value);
        // This list is written out apart from kSignalUnits, so a new unit has to be added in both;
        // the same holds for time and temperature.
        if (!u) return given + "not mW, W, uW, nW, uV, mW/mg or C";
        options.signalUnit = *u;
    } else if (option == "--mass") {
        if (!plainPositiveNumber(value)) return given + "not a mass in mg such as 9.00 (with \".\")";
        options.mass = value;
    } else if (option == "--every") {
        int n = 0;
        if (!wholeNumber(value, n) || n < 1) return given + "not a whole number from 1";
        options.every = n;
    } else if (option == "--header-lines") {
        int n = 0;
        if (!wholeNumber(value, n)) return given + "not a number of lines";
        options.headerLines = n;
    } else if (option == "--ident") {
        options.identification = value;
    } else {
        return std::string(option) + ": not an option of the import";
    }
    return std::nullopt;
}

// Gives the text form of an option, empty when it stands at its default. An unknown option gives
// an empty text too.
std::string importOptionValue(const ImportOptions& options, std::string_view option)
{
    if (const std::string* column = columnOption(options, option)) return *column;
    if (option == "--time-unit") return unitText(kTimeUnits, int(options.timeUnit));
    if (option == "--temp-unit") return unitText(kTemperatureUnits, int(options.temperatureUnit));
    if (option == "--signal-unit") return unitText(kSignalUnits, int(options.signalUnit));
    if (option == "--mass") return options.mass;
    // 1 keeps every row and is the default, so it shows as empty; 2 gives "2".
    if (option == "--every") return options.every > 1 ? std::to_string(options.every) : std::string();
    // Only the negative default is empty here: 0 gives "0", an export fixed as having no header
    // lines.
    if (option == "--header-lines")
        return options.headerLines >= 0 ? std::to_string(options.headerLines) : std::string();
    if (option == "--ident") return options.identification;
    return {};
}

// Puts one option back to its default. This is needed beside setImportOption, which refuses an
// empty mass and a header count of -1. An unknown option changes nothing.
void clearImportOption(ImportOptions& options, std::string_view option)
{
    // A fresh object supplies the defaults, so they stay in step with the initialisers in
    // ImportOptions.
    const ImportOptions defaults;
    if (std::string* column = columnOption(options, option)) column->clear();
    else if (option == "--time-unit") options.timeUnit = defaults.timeUnit;
    else if (option == "--temp-unit") options.temperatureUnit = defaults.temperatureUnit;
    else if (option == "--signal-unit") options.signalUnit = defaults.signalUnit;
    else if (option == "--mass") options.mass.clear();
    else if (option == "--every") options.every = defaults.every;
    else if (option == "--header-lines") options.headerLines = defaults.headerLines;
    else if (option == "--ident") options.identification.clear();
}

// The choices come in table order. An empty list means the option has no fixed set of values, as
// with a column or the mass.
std::vector<std::string> importOptionChoices(std::string_view option)
{
    if (option == "--time-unit") return unitTexts(kTimeUnits);
    if (option == "--temp-unit") return unitTexts(kTemperatureUnits);
    if (option == "--signal-unit") return unitTexts(kSignalUnits);
    return {};
}
