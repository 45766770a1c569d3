// The data rows of an export, read one line at a time.
#include "core/io/import/rows.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/model/evaluation.h"

// Turns the lines of an export into checked rows of time, sample temperature, reference
// temperature and signal. RowReader::add takes the lines in file order: parse splits and reads a
// line, checkRow compares it with the rows before, and what passes is thinned and stored with its
// line number. finish then looks over the stored times for a gap too large for one run.
// convertUnits rescales the stored values in place, so it must run just once, and after finish if
// messages are to quote times as the export gives them. Bad input comes back as a Refusal.
std::string where(const std::string& name, std::size_t lineNumber)
{
    return name + ":" + std::to_string(lineNumber) + ": ";
}

// Groups the digits from the right: a comma goes before digit i when the digits still to come are
// a multiple of 3. 1234567 has 6 left at i = 1 and 3 left at i = 4, giving 1,234,567. The sign is
// kept apart so that it does not count as a digit.
std::string withThousands(long long n)
{
    const std::string digits = std::to_string(n < 0 ? -n : n);
    std::string out = n < 0 ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

namespace {

// Decimals after a change of scale by 10^shift (a value read with 3 decimals in W has 0
// in mW); -1 stays -1 and more than a double holds becomes -1.
int shifted(int decimals, int shift)
{
    if (decimals < 0) return -1;
    const int d = std::max(0, decimals + shift);
    return d > 17 ? -1 : d;
}

// The temperature in °C of a value in `unit`.
double celsius(double v, TemperatureUnit unit)
{
    if (unit == TemperatureUnit::Kelvin) return v - 273.15;
    if (unit == TemperatureUnit::Fahrenheit) return (v - 32) * 5 / 9;
    return v;
}

// The shortest text of a number, for messages.
std::string shortest(double v)
{
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

constexpr double kLowestTemperature = -273.15;  // °C
constexpr double kHighestTemperature = 3000;    // °C, beyond any DTA furnace
constexpr double kLargestStep = 1000;           // a time step of more medians is no sampling

}  // namespace

std::optional<Refusal> RowReader::parse(std::string_view line, std::size_t lineNumber, std::array<Value, 4>& row)
{
    splitFields(line, layout_.delimiter, fields_);
    // The width check comes before any column is indexed: fields_[c] below is in range only
    // because the line has exactly the layout's number of fields.
    if (fields_.size() != layout_.width)
        return Refusal{1,
                       where(name_, lineNumber) + std::to_string(fields_.size()) + " fields where the rows have " +
                           std::to_string(layout_.width) + " (" + delimiterName(layout_.delimiter) +
                           "); a row of another kind or a second table? cut the export there, or give --delimiter",
                       {"--delimiter"}};
    for (const int r : order_) {
        const int c = column_[r];
        // Without a column of its own the reference repeats the sample's value, already read in
        // this pass. This needs kSample to stand before kReference in order_.
        if (r == kReference && c == column_[kSample]) {
            row[r] = row[kSample];
            continue;
        }
        const NumberFault fault = parseNumber(fields_[c], decimal_, row[r]);
        if (fault == NumberFault::None) continue;
        // The names may be fewer than the columns, so the column's name is added to the message
        // only where there is one.
        const std::string columnName =
            static_cast<std::size_t>(c) < names_.size() ? " (" + names_[c].full + ")" : std::string();
        std::string what = where(name_, lineNumber) + "column " + std::to_string(c + 1) + columnName + ": ";
        const std::string field(trim(fields_[c]));
        const std::string separator = "(decimal separator \"" + std::string(1, decimal_) + "\")";
        const std::string other = decimal_ == '.' ? "," : ".";
        std::vector<std::string> options;
        switch (fault) {
        case NumberFault::Empty:
            what += "no value; fill the gap or cut the export before this row";
            break;
        case NumberFault::Grouping:
            what += "\"" + field + "\" has digit grouping, which is not accepted " + separator +
                    "; if \"" + other + "\" is the decimal separator, give --decimal " + other +
                    ", otherwise remove the grouping in the export";
            options = {"--decimal"};
            break;
        default:
            what += "\"" + field + "\" is not a number " + separator +
                    "; a row of another kind? cut the export there, or give --header-lines";
            options = {"--header-lines"};
        }
        return Refusal{1, what, options};
    }
    return std::nullopt;
}

// A row whose time goes back, or whose temperature no furnace reaches, is no data.
std::optional<Refusal> RowReader::checkRow(const std::array<Value, 4>& row, std::size_t lineNumber)
{
    // Rows are still in the export's unit here, so the limits are compared in °C: 300 K is tested
    // as 26.85. The test asks for being inside the range, so a NaN would be refused too.
    for (const Role r : {kSample, kReference}) {
        const double c = celsius(row[r].v, units_.temperature);
        if (c >= kLowestTemperature && c <= kHighestTemperature) continue;
        return Refusal{1,
                       where(name_, lineNumber) + "the " + roleNames()[r] + " " + shortest(c) +
                           " \xc2\xb0" "C lies outside -273.15 to 3000 \xc2\xb0" "C; a damaged row? cut it out" +
                           (units_.temperature == TemperatureUnit::Celsius ? ", or give --temp-unit if it is not in \xc2\xb0" "C"
                                                                            : std::string()),
                       units_.temperature == TemperatureUnit::Celsius ? std::vector<std::string>{"--temp-unit"}
                                                                      : std::vector<std::string>{}};
    }
    const double t = row[kTime].v;
    if (!std::isfinite(t))
        return Refusal{1, where(name_, lineNumber) + "the time " + shortest(t) + " is no time; a damaged row? cut it out", {}};
    // With times 10, 5000, 11 the last row still follows the first, so the middle one is blamed
    // and its line is named. With 10, 20, 5 the new time lies before both and the next check
    // reports it. Two kept rows are needed for lastButOneTime_ to hold a real time.
    if (anyRow_ && t < lastTime_ && kept >= 2 && t >= lastButOneTime_)
        // The row before stands out of its neighbours: a damaged time.
        return Refusal{1,
                       where(name_, lastLine_) + "the time jumps from " + shortest(lastButOneTime_) + " to " +
                           shortest(lastTime_) + " and back to " + shortest(t) + " on line " +
                           std::to_string(lineNumber) + "; a damaged row? cut it out",
                       {}};
    // Strictly less: two rows with the same time are accepted.
    if (anyRow_ && t < lastTime_) {
        std::string what = where(name_, lineNumber) + "the time goes back from " + shortest(lastTime_) + " to " +
                           shortest(t) + " (line " + std::to_string(lastLine_) + " to this one)";
        std::vector<std::string> options;
        if (kept == 1) {
            // Only the first row lies before: a row of another kind at the start, as some
            // instruments mark one with a time of their own.
            what += "; if the row before is no data, give --header-lines " + std::to_string(lineNumber - 1) +
                    " to leave it out";
            options = {"--header-lines"};
        } else {
            what += "; a second run in the same export? cut the export there";
        }
        return Refusal{1, what, options};
    }
    return std::nullopt;
}

// Once a line fails after the first rows, pending_ holds its refusal and nothing more is stored.
// Further failing lines only raise trailing, while the first line that parses brings the held
// refusal back. A trailer at the end of the export is therefore no error here; it shows only in
// trailing and trailerName.
std::optional<Refusal> RowReader::add(std::string_view line, std::size_t lineNumber)
{
    if (emptyLine(line)) return std::nullopt;
    std::array<Value, 4> row;
    std::optional<Refusal> fault = parse(line, lineNumber, row);
    if (pending_) {
        // Past a line of another kind: more of the same kind is a trailer, a data row
        // shows the line was inside the data.
        if (!fault) return pending_;
        ++trailing;
        return std::nullopt;
    }
    if (fault) {
        // With no row read before it, a failing line cannot be a trailer, so it is refused at
        // once.
        if (!anyRow_ && kept == 0 && sentinels == 0) return fault;
        pending_ = std::move(fault);
        trailing = 1;
        const std::string_view text = trim(line);
        if (startsWith(text, "!&")) trailerName = std::string(trim(text.substr(2, 200)));
        return std::nullopt;
    }
    // Rows with time -1 are counted and dropped before checkRow, since after a time of 120 they
    // would be refused as going back. They leave lastTime_ and kept untouched.
    if (row[kTime].v == -1.0) {
        ++sentinels;
        return std::nullopt;
    }
    if (auto bad = checkRow(row, lineNumber)) return bad;
    anyRow_ = true;
    // The history moves on for each accepted row, also one that thinning drops below, so checkRow
    // compares neighbours in the export and not just stored rows.
    lastButOneTime_ = lastTime_;
    lastTime_ = row[kTime].v;
    lastLine_ = lineNumber;
    // Keeps the first row and then one in every_: with 3, rows 0, 3 and 6. kept counts the rows
    // before thinning, stored those after it.
    if (kept++ % every_ != 0) return std::nullopt;
    ++stored;
    // At capacity the line of the first row that no longer fits is noted. Later rows are still
    // parsed, checked and counted in stored, but not saved.
    if (values[kTime].size() == static_cast<std::size_t>(kCapacity)) {
        if (overflowLine == 0) overflowLine = lineNumber;
        return std::nullopt;
    }
    // The four value vectors and lineOf grow together, so one index means the same row in all of
    // them; finish relies on this to name lines.
    for (int r = 0; r < 4; ++r) values[r].push_back(row[r]);
    lineOf.push_back(lineNumber);
    return std::nullopt;
}

// Works on the stored rows, so with thinning a step spans several rows of the export. Repeated
// times give no step, which keeps them from pulling the median to 0.
std::optional<Refusal> RowReader::finish() const
{
    const std::vector<Value>& t = values[kTime];
    std::vector<double> steps;
    steps.reserve(t.size());
    for (std::size_t k = 1; k < t.size(); ++k)
        if (t[k].v > t[k - 1].v) steps.push_back(t[k].v - t[k - 1].v);
    if (steps.empty()) return std::nullopt;
    const std::size_t mid = steps.size() / 2;
    // Only the middle element is needed, so a partial ordering is enough; for an even count it is
    // the upper of the two middle steps.
    std::nth_element(steps.begin(), steps.begin() + static_cast<long>(mid), steps.end());
    const double median = steps[mid];
    // A pause of the instrument leaves a gap too; one longer than the rest of the run
    // together is no pause.
    const double span = t.back().v - t.front().v;
    for (std::size_t k = 1; k < t.size(); ++k) {
        const double step = t[k].v - t[k - 1].v;
        // Both conditions must hold. Times 0, 1, 2, 3, 5000 have a median step of 1, and the step
        // of 4997 exceeds both 1000 and the remaining 3, so it is refused. A 2000 s gap in 10000 s
        // of one-second rows passes as a pause. Where the span overflows to infinity the
        // comparison with the rest cannot work, and the first condition decides alone.
        if (!(step > kLargestStep * median) || !(step > span - step || !std::isfinite(span))) continue;
        std::string what = where(name_, lineOf[k]) + "the time jumps from " + shortest(t[k - 1].v) + " to " +
                           shortest(t[k].v) + ", more than " + withThousands(static_cast<long long>(kLargestStep)) +
                           " times the rows' median step of " + shortest(median);
        std::vector<std::string> options;
        if (k == 1) {
            what += "; if the row before (line " + std::to_string(lineOf[0]) + ") is no data, give --header-lines " +
                    std::to_string(lineOf[1] - 1) + " to leave it out";
            options = {"--header-lines"};
        } else if (k + 1 < t.size() && t[k + 1].v < t[k].v) {
            what += "; a damaged row? cut it out";
        } else {
            what += "; a second run in the same export? cut the export there";
        }
        return Refusal{1, what, options};
    }
    return std::nullopt;
}

// The rows in s, °C and mW (or µV, or °C for a temperature difference).
void convertUnits(std::array<std::vector<Value>, 4>& values, const Units& units, const Value& mass,
                  bool invert)
{
    for (auto& x : values[kTime]) {
        switch (units.time) {
        // A whole factor needs no further decimals: 0.25 min becomes 15.00 s.
        case TimeUnit::Minutes: x.v *= 60; break;
        case TimeUnit::Hours: x.v *= 3600; break;
        case TimeUnit::Milliseconds:
            x.v /= 1000;
            x.decimals = shifted(x.decimals, 3);
            break;
        default: break;
        }
    }
    for (const Role r : {kSample, kReference})
        for (auto& x : values[r]) {
            x.v = celsius(x.v, units.temperature);
            // 273.15 has two decimals, so 300 K needs them to be written as 26.85.
            if (units.temperature == TemperatureUnit::Kelvin && x.decimals >= 0) x.decimals = std::max(x.decimals, 2);
            // Dividing by 9 seldom ends, so one decimal more is kept and at least three: 100 °F
            // becomes 37.778.
            if (units.temperature == TemperatureUnit::Fahrenheit && x.decimals >= 0)
                x.decimals = std::max(x.decimals + 1, 3);
        }
    for (auto& x : values[kSignal]) {
        if (units.signal == SignalUnit::Watt) {
            x.v *= 1000;
            x.decimals = shifted(x.decimals, -3);
        } else if (units.signal == SignalUnit::MicroWatt) {
            x.v /= 1000;
            x.decimals = shifted(x.decimals, 3);
        } else if (units.signal == SignalUnit::NanoWatt) {
            x.v /= 1e6;
            x.decimals = shifted(x.decimals, 6);
        } else if (units.signal == SignalUnit::MilliWattPerMilligram) {
            x.v *= mass.v;
            // A product can need the decimals of both factors: 0.25 mW/mg times 10.15 mg is 2.5375
            // mW, with 2 + 2 decimals.
            x.decimals = mass.decimals < 0 ? -1 : shifted(x.decimals, mass.decimals);
        }
        // A zero turned into -0 here is still written as 0, because appendValue drops its sign.
        if (invert) x.v = -x.v;
    }
}
