// Column names, units, header keyword lines and the roles of the columns.
#include "core/io/import/columns.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/io/import/layout.h"

// Works out from an export's header text which column holds which quantity and in which unit.
// splitName() cuts a column name into base and unit, and readHeader() collects mass, rate,
// identification and column names from the keyword lines. findColumns() then gives each role a
// column index, options before names, and findUnits() needs those indexes to read the units.
// Nothing is kept between calls: trouble comes back as a Refusal, or as text in Units for a signal
// without a unit. Names are compared in ASCII lower case, which leaves the bytes of UTF-8
// characters as they are.
std::string lower(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool startsWith(std::string_view s, std::string_view prefix)
{
    return s.size() >= prefix.size() && s.substr(0, prefix.size()) == prefix;
}

namespace {

bool contains(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

// "heat flow", "heat_flow" and "heat-flow" all become "heatflow", so the role tests below need one
// spelling each.
std::string squeezed(std::string_view s)
{
    std::string out;
    for (const char c : s)
        if (c != ' ' && c != '_' && c != '-' && c != '.') out += c;
    return out;
}

// The unit text without degree signs, blanks and case: "°C" -> "c", "µV" -> "µv".
std::string unitKey(std::string_view unit)
{
    // Blanks within the unit stay; parseSignalUnit() deals with those before a "g^-1".
    std::string u = lower(trim(unit));
    // The degree sign as U+00B0, U+00BA, or U+FFFD where an export's own conversion lost it.
    for (const std::string_view degree : {"\xc2\xb0", "\xc2\xba", "\xef\xbf\xbd", "deg"})
        if (startsWith(u, degree)) u = std::string(trim(std::string_view(u).substr(degree.size())));
    return u;
}

}  // namespace

// An empty text gives nothing, just as an unknown unit does. A caller that must tell "not stated"
// from "not understood" tests for the empty unit first, as findUnits() does.
std::optional<TimeUnit> parseTimeUnit(std::string_view text)
{
    const std::string u = unitKey(text);
    if (u == "s" || u == "sec" || u == "second" || u == "seconds") return TimeUnit::Seconds;
    if (u == "min" || u == "minute" || u == "minutes") return TimeUnit::Minutes;
    if (u == "h" || u == "hr" || u == "hour" || u == "hours") return TimeUnit::Hours;
    if (u == "ms") return TimeUnit::Milliseconds;
    return std::nullopt;
}

std::optional<TemperatureUnit> parseTemperatureUnit(std::string_view text)
{
    const std::string u = unitKey(text);
    if (u == "c") return TemperatureUnit::Celsius;
    if (u == "k") return TemperatureUnit::Kelvin;
    if (u == "f") return TemperatureUnit::Fahrenheit;
    return std::nullopt;
}

std::optional<SignalUnit> parseSignalUnit(std::string_view text)
{
    // The unit is brought to one spelling before it is compared: both encodings of the micro sign
    // become "u", and a trailing negative power becomes "/g" or "/mg". "Wg^-1" is "wg^-1" in lower
    // case, loses "g^-1" and ends as "w/g". The "mg" forms are tried before the "g" forms, since
    // "mw mg^-1" also ends in "g^-1" and would be cut to "mw m".
    std::string u = unitKey(text);
    for (const std::string_view micro : {"\xc2\xb5", "\xce\xbc"})  // micro sign, Greek mu
        if (startsWith(u, micro)) u = "u" + u.substr(micro.size());
    // "Wg^-1" and "W g^-1" are W/g.
    for (const std::string_view perMass : {"mg^-1", "mg-1", "g^-1", "g-1"})
        if (u.size() > perMass.size() && u.compare(u.size() - perMass.size(), perMass.size(), perMass) == 0) {
            u = std::string(trim(std::string_view(u).substr(0, u.size() - perMass.size())));
            while (!u.empty() && (u.back() == '*' || u.back() == '.')) u.pop_back();
            u += perMass[0] == 'm' ? "/mg" : "/g";
            break;
        }
    if (u == "mw") return SignalUnit::MilliWatt;
    if (u == "w") return SignalUnit::Watt;
    if (u == "uw") return SignalUnit::MicroWatt;
    if (u == "nw") return SignalUnit::NanoWatt;
    if (u == "uv") return SignalUnit::MicroVolt;
    // 1 W/g is 1 mW/mg, so both share a value and need no factor.
    if (u == "mw/mg" || u == "w/g") return SignalUnit::MilliWattPerMilligram;
    // A signal in degrees is a temperature difference, for which °C and K are the same size.
    if (u == "c" || u == "k") return SignalUnit::Degree;
    return std::nullopt;
}

// The power units, those per mass included, fall to the default and are called "mW". The name
// therefore does not tell which unit the column was written in.
const char* signalUnitName(SignalUnit u)
{
    switch (u) {
    case SignalUnit::MicroVolt: return "uV";
    case SignalUnit::Degree: return "C";
    default: return "mW";
    }
}

std::string degreeShown(std::string text)
{
    // A replacement character before anything but C or F may stand for some other lost character
    // and is left alone. The search must then step over its three bytes, or it would find the same
    // one again without end.
    for (std::size_t at = text.find("\xef\xbf\xbd"); at != std::string::npos; at = text.find("\xef\xbf\xbd", at)) {
        if (at + 3 < text.size() && (text[at + 3] == 'C' || text[at + 3] == 'F')) text.replace(at, 3, "\xc2\xb0");
        else at += 3;
    }
    return text;
}

// The forms are tried from the most to the least explicit: a unit alone after "/", a closing
// bracket at the end, one word after " in ", and last a plain "/". A name that fits none is all
// base, with an empty unit.
ColumnName splitName(std::string_view name)
{
    ColumnName c;
    name = trim(name);
    // The full name is kept before the '#' marks are taken off, so messages and namedColumn() see
    // it as the export writes it.
    c.full = std::string(name);
    // "##Temp./°C": the marks of a comment line before the first name are no part of it.
    while (!name.empty() && name.front() == '#') name = trim(name.substr(1));
    std::string_view base = name, unit;
    if (name.size() > 1 && name.front() == '/') {
        // A unit alone: "/mW" as a units row writes it.
        unit = name.substr(1);
        base = {};
    } else if (!name.empty() && (name.back() == ')' || name.back() == ']')) {
        // The bracket that opens the last one, nested brackets skipped: "DSC/(mW/(mg))".
        const char close = name.back(), open = close == ')' ? '(' : '[';
        // Read from the end, "DSC/(mW/(mg))" takes the depth to 1, 2, 1 and back to 0 at the
        // bracket after the "/". The unit is then "mW/(mg)" and the base "DSC/", which loses its
        // slash below. Only brackets of the closing one's kind are counted.
        int depth = 0;
        std::size_t at = name.size();
        while (at-- > 0) {
            depth += name[at] == close;
            depth -= name[at] == open;
            if (depth == 0) break;
        }
        // With no matching bracket the loop runs out and `at` wraps round to the largest size_t.
        // This test then fails, and the whole name stays the base.
        if (at < name.size()) {
            // at == 0: a unit alone, "[Wg^-1]".
            unit = name.substr(at + 1, name.size() - at - 2);
            base = trim(name.substr(0, at));
            if (!base.empty() && base.back() == '/') base = trim(base.substr(0, base.size() - 1));
        }
    } else if (const std::size_t in = lower(name).rfind(" in "); in != std::string_view::npos &&
               name.find_first_of(" \t", in + 4) == std::string_view::npos && in + 4 < name.size()) {
        // The unit must be a single word, so a name like "change in heat flow" is not cut here.
        // The position found in the lower-case copy fits `name`, because lower() keeps the length.
        unit = name.substr(in + 4);
        base = trim(name.substr(0, in));
    } else if (const std::size_t slash = name.find('/'); slash != std::string_view::npos &&
               slash > 0 && slash + 1 < name.size()) {
        // The cut is at the first slash, so that "DSC/mW/mg" gives the unit "mW/mg" and not "mg".
        unit = name.substr(slash + 1);
        base = trim(name.substr(0, slash));
    }
    c.unit = std::string(trim(unit));
    c.base = lower(base);
    c.full = degreeShown(c.full);
    c.unit = degreeShown(c.unit);
    return c;
}

namespace {

// A keyword line of a header: "Size<TAB>9.00000<TAB>mg", " Initial Mass : 34.04 mg",
// "Sample = Eicosane", "#SAMPLE MASS /mg:   ,4.05". Gives the key in lower case (without
// a leading '#' and without a unit after a '/', which goes to `keyUnit`) and the value
// text (without a ',' before it).
bool keywordLine(std::string_view line, std::string& key, std::string& keyUnit, std::string_view& value)
{
    line = trim(line);
    while (!line.empty() && line.front() == '#') line.remove_prefix(1);
    // The earliest of tab, ':' and '=' separates key and value, so later ones stay in the value:
    // "Sample ID<TAB>A:B" gives "A:B".
    std::size_t at = line.find('\t');
    for (const char sep : {':', '='}) {
        const std::size_t s = line.find(sep);
        if (s != std::string_view::npos && (at == std::string_view::npos || s < at)) at = s;
    }
    if (at == std::string_view::npos || at == 0) return false;
    std::string_view k = trim(line.substr(0, at));
    keyUnit.clear();
    // The slash counts as the start of a unit just after a blank. "SAMPLE MASS /mg" gives the key
    // "sample mass" and the unit "mg", while a key such as "a/b" stays whole.
    if (const std::size_t slash = k.rfind(" /"); slash != std::string_view::npos) {
        keyUnit = std::string(trim(k.substr(slash + 2)));
        k = trim(k.substr(0, slash));
    }
    key = lower(k);
    // `value` is a view into `line`, so it holds no longer than the text of the header does.
    value = trim(line.substr(at + 1));
    if (!value.empty() && value.front() == ',') value = trim(value.substr(1));
    while (!value.empty() && value.back() == ',') value = trim(value.substr(0, value.size() - 1));
    return true;
}

// A heating rate stated in a header value: the one number before "K/min" or "°C/min"
// ("10.0 K/min", "25°C/10.0(K/min)/700°C"). None where the value gives a span of rates
// ("0.0....40.0K/min") or more than one.
std::optional<double> rateValue(std::string_view value)
{
    // From each unit found, the search walks back over blanks and "(" and then over digits and
    // points. "25°C/10.0(K/min)/700°C" gives 10.0, while "0.0....40.0K/min" yields a text with
    // ".." in it and so no rate.
    std::optional<double> rate;
    int found = 0;
    for (const std::string_view unit : {"K/min", "\xc2\xb0" "C/min", "C/min"}) {
        for (std::size_t at = value.find(unit); at != std::string_view::npos; at = value.find(unit, at + 1)) {
            // "C/min" also occurs inside "°C/min", which has had its own turn; the byte before it
            // tells the two apart.
            if (unit == "C/min" && at > 0 && (value[at - 1] == '\xb0' || value[at - 1] == '\xc2')) continue;
            std::size_t end = at;
            while (end > 0 && (value[end - 1] == ' ' || value[end - 1] == '(')) --end;
            std::size_t begin = end;
            while (begin > 0 && (isDigit(value[begin - 1]) || value[begin - 1] == '.')) --begin;
            if (begin == end) continue;
            std::string_view number = value.substr(begin, end - begin);
            if (begin > 0 && value[begin - 1] == '.') return std::nullopt;
            if (number.find("..") != std::string_view::npos) return std::nullopt;
            Value x;
            if (parseNumber(number, '.', x) != NumberFault::None) continue;
            ++found;
            rate = x.v;
        }
        // The first spelling that gives a number ends the search, so a rate repeated in another
        // unit is not taken for a second one. Two numbers with the same spelling do count as two
        // and give no rate.
        if (found) break;
    }
    return found == 1 ? rate : std::nullopt;
}

// The sample mass of a header line's value ("9.00000<TAB>mg", "34.04 mg", "0,0102 g"):
// the number in mg as plain "." text.
// The number that opens a header value, read with either decimal sign; `rest` is what
// follows it. False when the value opens with no number.
bool leadingNumber(std::string_view value, std::string_view& number, Value& x, std::string_view& rest)
{
    // The number reaches to the first blank or tab, so a unit written directly after it
    // ("34.04mg") makes the number unreadable. A comma anywhere in it makes the comma the decimal
    // sign.
    std::size_t end = 0;
    while (end < value.size() && value[end] != ' ' && value[end] != '\t') ++end;
    number = value.substr(0, end);
    rest = value.substr(end);
    return parseNumber(number, number.find(',') != std::string_view::npos ? ',' : '.', x) == NumberFault::None;
}

std::optional<std::string> massValue(std::string_view value)
{
    std::string_view number, rest;
    Value x;
    // Written as !(x.v > 0), the test turns away NaN along with zero and negative masses.
    if (!leadingNumber(value, number, x, rest) || !(x.v > 0) || !std::isfinite(x.v)) return std::nullopt;
    const std::string unit = lower(trim(rest));
    if (unit == "mg") {
        // A mass in mg keeps its digits as the header has them, "9.00000" included; just the
        // decimal sign and a leading '+' are changed.
        std::string s(number);
        std::replace(s.begin(), s.end(), ',', '.');
        if (s.front() == '+') s.erase(0, 1);
        return s;
    }
    if (unit == "g") {
        std::string s;
        // Multiplying by 1000 moves the point three places, so three decimals fewer are kept:
        // "0,0102 g" has four and becomes 10.2 with one. A negative count of decimals is passed on
        // as -1.
        appendValue(s, Value{x.v * 1000, x.decimals < 0 ? -1 : std::max(0, x.decimals - 3)});
        return s;
    }
    return std::nullopt;
}

// A mass value of 0 ("0 mg", "0.000"): stated, but no mass.
bool statesZero(std::string_view value)
{
    std::string_view number, rest;
    Value x;
    return leadingNumber(value, number, x, rest) && x.v == 0;
}

}  // namespace

HeaderFacts readHeader(const std::vector<std::string_view>& lines, std::size_t headerEnd,
                       std::size_t namesFrom)
{
    const std::array<std::string_view, 8> massKeys = {
        "size", "mass", "initial mass", "sample mass", "weight", "sample weight",
        "sample size", "sample mass (mg)"};
    // The order is a ranking that readHeader() uses, so moving an entry changes which line names
    // the sample.
    const std::array<std::string_view, 6> identKeys = {
        "sample", "sample name", "sample id", "identification", "identity", "name"};
    const std::array<std::string_view, 4> rateKeys = {"heating rate", "rate", "scan rate", "range"};
    HeaderFacts facts;
    std::string firstFreeLine;
    // The starting rank lies past the last key, so the first key met is accepted. After "identity"
    // (4) a later "sample" (0) takes over, but not the other way round; of two lines with the same
    // key the first stays.
    std::ptrdiff_t identRank = static_cast<std::ptrdiff_t>(identKeys.size());
    for (std::size_t i = 0; i < headerEnd && i < namesFrom && i < lines.size(); ++i) {
        std::string key, keyUnit;
        std::string_view value;
        if (!keywordLine(lines[i], key, keyUnit, value)) {
            if (firstFreeLine.empty() && !emptyLine(lines[i]))
                firstFreeLine = std::string(trim(lines[i]));
            continue;
        }
        // The first usable mass or stated zero ends the search. A value that is neither, such as
        // one without a unit, leaves both unset, so a later mass line can still count.
        if (facts.mass.empty() && !facts.zeroMass &&
            std::find(massKeys.begin(), massKeys.end(), key) != massKeys.end()) {
            // The unit from the key is added when the value holds no blank of its own: "#SAMPLE
            // MASS /mg:   ,4.05" becomes "4.05 mg". A value with a blank is taken to bring its
            // unit along.
            const std::string withUnit =
                keyUnit.empty() || value.find_first_of(" \t") != std::string_view::npos
                    ? std::string(value) : std::string(value) + " " + keyUnit;
            if (auto m = massValue(withUnit)) facts.mass = *m;
            else facts.zeroMass = statesZero(withUnit);
        }
        if (!facts.rate && std::find(rateKeys.begin(), rateKeys.end(), key) != rateKeys.end())
            facts.rate = rateValue(value);
        // The earlier key of identKeys wins: the sample's name before the run's identity.
        if (const auto k = std::find(identKeys.begin(), identKeys.end(), key);
            k != identKeys.end() && !value.empty() && k - identKeys.begin() < identRank) {
            identRank = k - identKeys.begin();
            facts.identification = std::string(value);
        }
        // "Sig3<TAB>Heat Flow (mW)": the name of column 3, for columns 1 to 64.
        int k = 0;
        // The limit of 64 also bounds the resize below, so a huge number in a header cannot claim
        // memory. Columns skipped over keep an empty name: "Sig3" alone gives two empty names
        // before its own.
        if (key.size() > 3 && startsWith(key, "sig") &&
            std::all_of(key.begin() + 3, key.end(), isDigit) &&
            std::from_chars(key.data() + 3, key.data() + key.size(), k).ec == std::errc() &&
            k >= 1 && k <= 64) {
            if (facts.sigNames.size() < static_cast<std::size_t>(k)) facts.sigNames.resize(k);
            facts.sigNames[k - 1] = std::string(value);
        }
    }
    // The first line that is not blank and has no key serves as identification when no key gave
    // one.
    if (facts.identification.empty()) facts.identification = firstFreeLine;
    return facts;
}

namespace {

// The base of a name for telling its quantity: without qualifiers in parentheses or
// brackets ("DSC(subtr.2)" -> "dsc") and without blanks, '_', '-' and '.'.
std::string roleKey(const ColumnName& c)
{
    // An opening bracket raises the depth before the test and a closing one lowers it after, so
    // neither is copied. A closing bracket without an opening one leaves the depth at 0; an
    // opening one that is not closed drops the rest of the name.
    std::string out;
    int depth = 0;
    for (const char ch : c.base) {
        depth += ch == '(' || ch == '[';
        if (depth == 0) out += ch;
        depth -= depth > 0 && (ch == ')' || ch == ']');
    }
    return squeezed(out);
}

bool isTimeName(const ColumnName& c)
{
    const std::string s = roleKey(c);
    if (s.empty()) return parseTimeUnit(c.unit).has_value();  // a unit alone: "[s]"
    // The base is in lower case, so "T/°C" and "t/s" both arrive as "t"; the unit has to say which
    // of them is a time.
    return s == "zeit" || startsWith(s, "time") || (s == "t" && parseTimeUnit(c.unit));
}

bool isSignalName(const ColumnName& c)
{
    const std::string s = roleKey(c);
    // A bare degree is no proof of a signal, since a temperature column may be headed "[°C]" just
    // as well.
    if (s.empty()) {
        // A unit alone that only a signal has: "[Wg^-1]", "/mW", "[µV]".
        const auto u = parseSignalUnit(c.unit);
        return u && *u != SignalUnit::Degree;
    }
    return contains(s, "heatflow") || s == "hf" || s == "dsc" || s == "dta" || s == "dt" ||
           s == "deltat" || s == "\xce\x94t" || contains(s, "temperaturedifference") ||
           contains(s, "tempdifference") || s == "power";
}

bool isReferenceName(const ColumnName& c)
{
    const std::string s = roleKey(c);
    return contains(s, "furnace") || contains(s, "reference") || startsWith(s, "tref") ||
           startsWith(s, "ref") || (s == "tr" && parseTemperatureUnit(c.unit));
}

bool isTemperatureName(const ColumnName& c)
{
    const std::string s = roleKey(c);
    if (s.empty()) return parseTemperatureUnit(c.unit).has_value();
    // "rate" rules out columns such as "Temp. rate"; the word "temperature" does not itself
    // contain it.
    return contains(s, "temp") && !contains(s, "rate");
}

bool isSampleName(const ColumnName& c)
{
    const std::string s = roleKey(c);
    // Columns for the sample's mass or weight mention the sample too and must not pass for its
    // temperature.
    return (contains(s, "sample") && !contains(s, "mass") && !contains(s, "weight")) ||
           startsWith(s, "tsample") || (s == "ts" && parseTemperatureUnit(c.unit));
}

}  // namespace

bool isMassPercent(const ColumnName& c)
{
    const std::string s = roleKey(c);
    return trim(c.unit) == "%" && (contains(s, "mass") || contains(s, "tg") || contains(s, "weight"));
}

namespace {

// A column named on the command line: a number from 1, or a header name with or without
// its unit, in any case. -1 when there is none such.
int namedColumn(const std::string& wanted, const std::vector<ColumnName>& names, std::size_t width)
{
    // A text of digits is taken as a column number, not as a name. It is checked against `width`
    // rather than names.size(), so that columns without a name can be chosen as well; the result
    // counts from 0.
    if (!wanted.empty() && std::all_of(wanted.begin(), wanted.end(), isDigit)) {
        int k = 0;
        const auto r = std::from_chars(wanted.data(), wanted.data() + wanted.size(), k);
        if (r.ec != std::errc() || k < 1 || static_cast<std::size_t>(k) > width) return -1;
        return k - 1;
    }
    // Bases are in lower case already, full names are not. Where several columns match, the first
    // is taken.
    const std::string w = lower(trim(wanted));
    for (std::size_t i = 0; i < names.size(); ++i)
        if (lower(names[i].full) == w || names[i].base == w) return static_cast<int>(i);
    return -1;
}

// Sample and reference temperature may share a column; no other two roles may.
bool sharable(int a, int b) { return (a == kSample && b == kReference) || (a == kReference && b == kSample); }

}  // namespace

std::optional<Refusal> findColumns(const std::vector<ColumnName>& names, std::size_t width,
                                   const ImportOptions& options, std::array<int, 4>& column)
{
    column = {-1, -1, -1, -1};
    // The options stand in the order of the Role values, because the same index serves `column`
    // and roleOptions().
    const std::array<const std::string*, 4> wanted = {&options.timeColumn, &options.sampleColumn,
                                                      &options.referenceColumn,
                                                      &options.signalColumn};
    for (int r = 0; r < 4; ++r) {
        if (wanted[r]->empty()) continue;
        column[r] = namedColumn(*wanted[r], names, width);
        if (column[r] < 0) {
            std::string known;
            for (const auto& n : names) known += (known.empty() ? "" : ", ") + ("\"" + n.full + "\"");
            return Refusal{2,
                           std::string(roleOptions()[r]) + " " + *wanted[r] + ": no such column (" +
                               std::to_string(width) + " columns" + (known.empty() ? "" : ": " + known) + ")",
                           {roleOptions()[r]}};
        }
        // Comparing with the earlier roles alone covers each pair once. A role without an option
        // holds -1, which equals no column found.
        for (int other = 0; other < r; ++other)
            if (column[other] == column[r] && !sharable(r, other))
                return Refusal{2, std::string(roleOptions()[other]) + " " + *wanted[other] + " and " +
                                      roleOptions()[r] + " " + *wanted[r] + " name the same column " +
                                      std::to_string(column[r] + 1) +
                                      "; a column holds one quantity: give each role its own column",
                                  {roleOptions()[other], roleOptions()[r]}};
    }
    // A column held by another role is closed to role `r`, except between sample and reference,
    // which may share one.
    auto taken = [&](int i, int r) {
        for (int other = 0; other < 4; ++other)
            if (other != r && column[other] == i && !sharable(r, other)) return true;
        return false;
    };
    // A role set by an option is left as it is; otherwise the first free column whose name passes
    // the test gets it.
    auto pick = [&](Role r, auto test) {
        if (column[r] >= 0) return;
        for (std::size_t i = 0; i < names.size(); ++i)
            if (!taken(static_cast<int>(i), r) && test(names[i])) {
                column[r] = static_cast<int>(i);
                return;
            }
    };
    // The signal is chosen before the temperatures because "temperature difference" also contains
    // "temp"; once taken, it is not counted as a temperature below.
    pick(kTime, isTimeName);
    pick(kSignal, isSignalName);
    pick(kSample, isSampleName);
    pick(kReference, isReferenceName);
    if (column[kSample] < 0) {
        // The one temperature column that is not the reference.
        int found = -1, count = 0;
        // The reference column is excluded by hand, since taken() lets the sample share it. Two or
        // more temperatures left over give no choice, and the sample is then reported as missing.
        for (std::size_t i = 0; i < names.size(); ++i)
            if (!taken(static_cast<int>(i), kSample) && static_cast<int>(i) != column[kReference] &&
                isTemperatureName(names[i])) {
                found = static_cast<int>(i);
                ++count;
            }
        if (count == 1) column[kSample] = found;
        // A single temperature that the command line made the reference is both.
        else if (count == 0 && column[kReference] >= 0) column[kSample] = column[kReference];
    }
    // The reference falls back on the sample's column, so it needs no entry in the list of missing
    // roles below.
    if (column[kReference] < 0) column[kReference] = column[kSample];
    // Every role not found is named at once, so that one more call gives them all.
    Refusal missing;
    std::string roles, how;
    for (const Role r : {kTime, kSample, kSignal}) {
        if (column[r] >= 0) continue;
        missing.options.push_back(roleOptions()[r]);
        roles += std::string(roles.empty() ? "" : ", ") + roleNames()[r];
        how += std::string(how.empty() ? "" : " and ") + roleOptions()[r] + " NAME or NUMBER";
    }
    if (missing.options.empty()) return std::nullopt;
    // The last comma becomes words: "A, B, C" reads "A, B and the C".
    if (const std::size_t comma = roles.rfind(", "); comma != std::string::npos) roles.replace(comma, 2, " and the ");
    missing.message = "cannot tell which column holds the " + roles +
                      (names.empty() ? " (the export names no columns)" : "") + "; give " +
                      (missing.options.size() > 1 ? "them" : "it") + " with " + how;
    return missing;
}

std::optional<Refusal> findUnits(const std::vector<ColumnName>& names,
                                 const std::array<int, 4>& column, const ImportOptions& options,
                                 Units& units)
{
    // A column chosen by number may have no name, and a role may have no column; both give a null
    // pointer, which is then treated like a name without a unit.
    auto nameOf = [&](int i) -> const ColumnName* {
        return i >= 0 && static_cast<std::size_t>(i) < names.size() ? &names[i] : nullptr;
    };
    auto unknown = [](const ColumnName& n, const char* role, const char* known, const char* option) {
        return Refusal{1,
                       std::string("the ") + role + " column \"" + n.full + "\" has the unit \"" + n.unit +
                           "\", which is not " + known + "; if the column holds one of these, give it with " +
                           option + ", otherwise convert the column first",
                       {option}};
    };

    units.time = options.timeUnit;
    if (units.time == TimeUnit::Automatic) {
        const ColumnName* n = nameOf(column[kTime]);
        units.time = TimeUnit::Seconds;
        // Seconds are assumed, and marked as assumed, just where no unit is written. A unit that
        // is written but not understood is refused, because a wrong guess would change every time
        // in the file.
        units.timeAssumed = !n || n->unit.empty();
        if (!units.timeAssumed) {
            const auto u = parseTimeUnit(n->unit);
            if (!u) return unknown(*n, "time", "s, min, h or ms", "--time-unit");
            units.time = *u;
        }
    }
    units.temperature = options.temperatureUnit;
    if (units.temperature == TemperatureUnit::Automatic) {
        std::optional<TemperatureUnit> found;
        // A single unit serves both temperatures. A column without one takes the other's, two
        // stated units must agree, and a column shared by both roles agrees with itself. A unit
        // given as an option skips this comparison.
        for (const Role r : {kSample, kReference}) {
            const ColumnName* n = nameOf(column[r]);
            if (!n || n->unit.empty()) continue;
            const auto u = parseTemperatureUnit(n->unit);
            if (!u) return unknown(*n, "temperature", "\xc2\xb0" "C, K or \xc2\xb0" "F", "--temp-unit");
            if (found && *found != *u)
                return Refusal{1, "the sample and the reference temperature columns have different units "
                                  "(" + nameOf(column[kSample])->unit + ", " + nameOf(column[kReference])->unit +
                                  "); convert one of them first",
                               {}};
            found = u;
        }
        units.temperatureAssumed = !found;
        units.temperature = found.value_or(TemperatureUnit::Celsius);
    }
    units.signal = options.signalUnit;
    if (units.signal == SignalUnit::Automatic) {
        const ColumnName* n = nameOf(column[kSignal]);
        // The guess needs all three signs: a signal called "power" without a unit, a scan-rate
        // column and a pressure column. The role key makes "Scan Rate" and "scan_rate" alike.
        if (n && n->unit.empty() && roleKey(*n) == "power" && std::any_of(names.begin(), names.end(), [](const ColumnName& c) {
                return roleKey(c) == "scanrate";
            }) && std::any_of(names.begin(), names.end(), [](const ColumnName& c) { return roleKey(c) == "pressure"; })) {
            // Exports of a column "power" beside "pressure" and "scan rate" write the
            // power in µW without saying so.
            units.signal = SignalUnit::MicroWatt;
            units.signalNote = "the signal \"" + n->full +
                               "\" taken as \xc2\xb5W, as exports with pressure and scan-rate columns write it "
                               "(another unit? give --signal-unit)";
            return std::nullopt;
        }
        // This is not a refusal: the function returns nothing with units.signal still Automatic. A
        // caller must look at signalMissing before it uses the signal's unit.
        if (!n || n->unit.empty()) {
            // Asked for with whatever else the export lacks, once the rows are read.
            units.signalMissing = "the signal column" + (n ? " \"" + n->full + "\"" : std::string()) +
                                  " gives no unit; give it with --signal-unit " + std::string(kSignalUnits);
            return std::nullopt;
        }
        const auto u = parseSignalUnit(n->unit);
        if (!u) return unknown(*n, "signal", "mW, W, \xc2\xb5W, nW, \xc2\xb5V, mW/mg or \xc2\xb0" "C", "--signal-unit");
        units.signal = *u;
    }
    return std::nullopt;
}
