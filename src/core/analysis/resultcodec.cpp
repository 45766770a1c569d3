// The caption codec: the heads of each kind's captions, the texts made from a result's
// numbers, and the kinds, numbers and marks read back from a saved evaluation's tables.
#include "core/analysis/resultcodec.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>

#include "core/model/numbers.h"
#include "core/model/run.h"

namespace {

// One row of the text format that both directions share: encodeCaptions writes these heads,
// decodeGroup recognises a kind by comparing a group's first head with heads[0], and
// decodeEvaluation deals out the mark table by `marks`. The comparison is exact, blanks included
// (" Onset T=" starts with one), so changing a first head leaves evaluations saved with the old
// one decoding as Unknown.
struct KindHeads {
    ResultKind kind;
    std::array<const char*, 4> heads;  // HEAD[1..4]; "" where the caption's head varies or is unused
    int marks;                         // ticks appended to the mark table
};

// The kinds a group's first head names; a split part is saved as an area and reads back
// as one.
constexpr std::array<ResultKind, 9> kKnownKinds = {
    ResultKind::Area,       ResultKind::Onset,        ResultKind::PeakTemperature,
    ResultKind::GlassTransition, ResultKind::Calibrated, ResultKind::CalibratedTg,
    ResultKind::Purity,     ResultKind::Crystallinity, ResultKind::OxidationInduction};

// A function rather than a table of pointers: the texts stay in read-only memory.
KindHeads headsOf(ResultKind kind)
{
    switch (kind) {
    case ResultKind::Area:
    case ResultKind::SplitPart: return {ResultKind::Area, {"From ", "to ", "int dT/m=", "t="}, 2};
    case ResultKind::Onset: return {kind, {" Onset T=", "t= ", "", ""}, 2};
    case ResultKind::PeakTemperature: return {kind, {" T= ", "t= ", "", ""}, 1};
    case ResultKind::GlassTransition: return {kind, {"Tg onset=", "Tg mid=", "Tg end=", "step="}, 2};
    case ResultKind::Calibrated: return {kind, {"calibrated ", "", "warning: ", ""}, 0};
    case ResultKind::CalibratedTg:
        return {kind, {"calibrated Tg onset ", "calibrated Tg mid ", "calibrated Tg end ", ""}, 0};
    case ResultKind::Purity: return {kind, {"purity=", "T0=", "c=", ""}, 0};
    case ResultKind::Crystallinity:
        return {kind, {"crystallinity=", "\xce\x94Hm-\xce\x94Hcc=", "\xce\x94H100=", "w="}, 0};
    case ResultKind::OxidationInduction: return {kind, {"OIT=", "gas switch t=", "", ""}, 2};
    case ResultKind::Unknown: break;
    }
    return {ResultKind::Unknown, {"", "", "", ""}, 0};
}

// Written by encodeCaptions and looked for at the end of the text by decodeGroup; the leading
// blank is part of the match.
constexpr std::string_view kNotCalibrated = " (not calibrated)";

// ASCII digits only, whatever the locale, and defined for negative char values too, such as UTF-8
// bytes in a unit.
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Returns a string of its own, so readCaptionNumber can assign `unit` from a view into `unit`
// itself.
std::string trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return std::string(s);
}

double numberOf(const std::string& text) { return readCaptionNumber(text).value; }

}  // namespace

// Splits a caption text into its digits, value and unit, taking "." or "," as decimal separator. "
// -007,50 [mW]" gives digits "-7.50", value -7.5 and unit "mW". Exponents are not read: "1e5"
// gives 1 with the unit "e5".
CaptionNumber readCaptionNumber(const std::string& text)
{
    CaptionNumber c;
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    std::string number;
    if (i < text.size() && text[i] == '-') number += text[i++];
    const std::size_t digitsStart = i;
    while (i < text.size() && isDigit(text[i])) number += text[i++];
    const bool ok = i > digitsStart;
    // Without a digit, as in plain words or a lone "-", the defaults go back and no unit is
    // reported.
    if (!ok) return c;
    // A separator counts only with a digit behind it; in "5." the number is 5 and the dot goes to
    // the unit.
    if (i + 1 < text.size() && (text[i] == '.' || text[i] == ',') && isDigit(text[i + 1])) {
        number += '.';
        ++i;
        while (i < text.size() && isDigit(text[i])) number += text[i++];
    }
    // JSON and spreadsheets want no leading zeros: "007.5" -> "7.5".
    const std::size_t sign = number[0] == '-' ? 1 : 0;
    while (number.size() > sign + 1 && number[sign] == '0' && isDigit(number[sign + 1])) number.erase(sign, 1);
    // The digits keep the precision as written: "12.50" stays so here, while the value is 12.5.
    c.digits = number;
    std::string unit = trimmed(std::string_view(text).substr(i));
    // The size test also keeps front() and back() off an empty unit.
    if (unit.size() >= 2 && unit.front() == '[' && unit.back() == ']')
        unit = trimmed(std::string_view(unit).substr(1, unit.size() - 2));
    c.unit = unit;
    double v = 0;
    // from_chars reads "." in every locale, which is why a comma was replaced above. A number out
    // of double's range leaves the default value, with digits and unit still filled.
    if (std::from_chars(number.data(), number.data() + number.size(), v).ec == std::errc()) c.value = v;
    return c;
}

// The caption (1 to 4) behind which messageLine puts the calibrated text: the one holding the
// figure that was calibrated, so the integral of an area and the step of a glass transition.
int calibratedCaption(ResultKind kind)
{
    switch (kind) {
    case ResultKind::Area:
    case ResultKind::SplitPart: return 3;
    case ResultKind::GlassTransition: return 4;
    default: return 1;
    }
}

int marksOf(ResultKind kind)
{
    return headsOf(kind).marks;
}

// Starts from the result's present captions and replaces only the heads and texts its kind uses,
// so the INDEX positions and unused slots pass through. An Unknown result comes back as it was.
// Texts hold rounded numbers, so decodeGroup recovers no more digits than are written here.
TEXTSTYPE encodeCaptions(const Result& result, const CaptionUnits& units)
{
    const KindHeads h = headsOf(result.kind);
    TEXTSTYPE g = result.captions;
    if (h.kind == ResultKind::Unknown) return g;
    const auto temperature = [&](double temp) { return NUMCONV(temp, 2) + " " + units.temperature; };
    const auto time = [](double t) { return NUMCONV(t, 2) + " " + "s"; };
    // HEAD and STR count from 1, the heads array from 0.
    const auto set = [&](int k, std::string str) {
        g.HEAD[k] = h.heads[static_cast<std::size_t>(k - 1)];
        g.STR[k] = std::move(str);
    };
    // Stands in where the result has no calibrated value, so that `c` can be a plain reference; it
    // must live as long as `c` does.
    const CalibratedValue none;
    const CalibratedValue& c = result.calibrated ? *result.calibrated : none;
    switch (result.kind) {
    case ResultKind::Area:
    case ResultKind::SplitPart:
        set(1, temperature(result.temperatures[0]));
        set(2, temperature(result.temperatures[1]));
        set(3, NUMCONV(result.value, 2) + areaPerMassUnit(units.signal));
        set(4, time(result.time));
        break;
    case ResultKind::Onset:
    case ResultKind::PeakTemperature:
        set(1, temperature(result.value));
        set(2, time(result.time));
        break;
    case ResultKind::GlassTransition:
        for (int k = 1; k <= 3; ++k) set(k, temperature(result.temperatures[k - 1]));
        // A step is a few thousandths of a °C per mg: four decimals.
        set(4, NUMCONV(result.value, 4) + signalPerMassUnit(units.signal));
        break;
    case ResultKind::Calibrated:
        set(1, "calibrated with " + c.calibration);
        set(2, c.text);
        // Has to follow set(2, …), which puts the table's empty head there.
        g.HEAD[2] = c.head;
        if (!c.warnings.empty()) set(3, c.warnings);
        break;
    case ResultKind::CalibratedTg:
        for (int k = 1; k <= 3; ++k) set(k, c.its90[k - 1]);
        break;
    case ResultKind::Purity:
        set(1, NUMCONV(result.value, 2) + " mol %");
        set(2, temperature(result.temperatures[0]));
        set(3, NUMCONV(result.figures[0], 2) + " %");
        break;
    case ResultKind::Crystallinity:
        set(1, NUMCONV(result.value, 2) + " %");
        set(2, result.notCalibrated
                   ? NUMCONV(result.figures[0], 2) + areaPerMassUnit(units.signal) + std::string(kNotCalibrated)
                   : NUMCONV(result.figures[0], 2) + " J/g");
        set(3, NUMCONV(result.figures[1], 2) + " J/g");
        set(4, NUMCONV(result.figures[2], 3));
        break;
    case ResultKind::OxidationInduction:
        set(1, time(result.value));
        set(2, time(result.time));
        break;
    case ResultKind::Unknown: break;
    }
    return g;
}

// The inverse of encodeCaptions, by the first head alone. The captions are kept word for word, so
// a group of unknown kind can still be shown and written back.
Result decodeGroup(const TEXTSTYPE& group)
{
    Result r;
    r.captions = group;
    // Counts are 2 or 4, never 3: a purity group fills three texts and counts as 4, an onset fills
    // two and counts as 2.
    r.captionCount = group.STR[3].empty() && group.STR[4].empty() ? 2 : 4;
    const auto it = std::find_if(kKnownKinds.begin(), kKnownKinds.end(),
                                 [&](ResultKind k) { return group.HEAD[1] == headsOf(k).heads[0]; });
    if (it == kKnownKinds.end()) return r;
    r.kind = *it;
    // The first caption's row is the rule; an area takes that of its integral (caption 3) and a
    // glass transition that of its midpoint (caption 2) below.
    r.row = group.INDEX[1];
    switch (r.kind) {
    case ResultKind::Area:
        r.temperatures[0] = numberOf(group.STR[1]);
        r.temperatures[1] = numberOf(group.STR[2]);
        r.value = numberOf(group.STR[3]);
        r.time = numberOf(group.STR[4]);
        r.row = group.INDEX[3];
        break;
    case ResultKind::Onset:
    case ResultKind::PeakTemperature:
        r.value = numberOf(group.STR[1]);
        r.time = numberOf(group.STR[2]);
        r.peakTemperature = r.value;
        break;
    case ResultKind::GlassTransition:
        for (int k = 1; k <= 3; ++k) r.temperatures[k - 1] = numberOf(group.STR[k]);
        r.value = numberOf(group.STR[4]);
        r.peakTemperature = r.temperatures[1];
        r.row = group.INDEX[2];
        break;
    case ResultKind::Calibrated: {
        CalibratedValue c;
        constexpr std::string_view with = "calibrated with ";
        // A text without the prefix is kept whole as the calibration's name.
        c.calibration = group.STR[1].starts_with(with) ? group.STR[1].substr(with.size()) : group.STR[1];
        c.head = group.HEAD[2];
        c.text = group.STR[2];
        c.warnings = group.STR[3];
        r.calibrated = std::move(c);
        break;
    }
    case ResultKind::CalibratedTg: {
        CalibratedValue c;
        for (int k = 1; k <= 3; ++k) c.its90[k - 1] = group.STR[k];
        r.calibrated = std::move(c);
        break;
    }
    case ResultKind::Purity:
        r.value = numberOf(group.STR[1]);
        r.temperatures[0] = numberOf(group.STR[2]);
        r.figures[0] = numberOf(group.STR[3]);
        break;
    case ResultKind::Crystallinity:
        r.value = numberOf(group.STR[1]);
        r.figures = {numberOf(group.STR[2]), numberOf(group.STR[3]), numberOf(group.STR[4])};
        r.notCalibrated = group.STR[2].ends_with(kNotCalibrated);
        break;
    case ResultKind::OxidationInduction:
        r.value = numberOf(group.STR[1]);
        r.time = numberOf(group.STR[2]);
        break;
    default: break;
    }
    return r;
}

// The mark table does not say which group a mark belongs to, so marks are dealt out by order and
// by each kind's count. An unknown group has an unknown count: groups before the first one are
// counted from the front, groups after the last one from the back, and those between get none.
// With onset, unknown, peak, unknown, area and 9 marks, the onset takes marks 0 and 1, the area 7
// and 8, the peak none.
std::vector<Result> decodeEvaluation(const RunEvaluation& evaluation)
{
    std::vector<Result> results;
    for (const TEXTSTYPE& group : evaluation.texts) results.push_back(decodeGroup(group));
    const auto groups = static_cast<std::ptrdiff_t>(results.size());
    const auto markers = static_cast<int32_t>(evaluation.markers.size());
    const auto unknown = [](const Result& r) { return r.kind == ResultKind::Unknown; };
    const auto unknownAt = std::find_if(results.begin(), results.end(), unknown) - results.begin();
    // base() points one past the group found, hence the -1; with no unknown group the result is -1
    // and the front pass has served every group.
    const auto lastUnknown = std::find_if(results.rbegin(), results.rend(), unknown).base() - results.begin() - 1;
    const auto takeMarks = [&](Result& r, int32_t first) {
        // A table that is too short yields fewer marks than the kind calls for, so users of
        // `marks` must check its size.
        for (int32_t m = first; m < first + marksOf(r.kind) && m < markers; ++m)
            r.marks.push_back(evaluation.markers[static_cast<std::size_t>(m)]);
    };
    int32_t next = 0;
    for (std::ptrdiff_t g = 0; g < unknownAt; ++g) {
        takeMarks(results[static_cast<std::size_t>(g)], next);
        next += marksOf(results[static_cast<std::size_t>(g)].kind);
    }
    if (lastUnknown >= 0) {
        int32_t tail = 0;
        for (auto g = lastUnknown + 1; g < groups; ++g) tail += marksOf(results[static_cast<std::size_t>(g)].kind);
        // The max keeps the back groups off marks the front ones took: with 2 in front, 2 behind
        // and only 3 marks, the back starts at 2, not 1.
        next = std::max(next, markers - tail);
        for (auto g = lastUnknown + 1; g < groups; ++g) {
            takeMarks(results[static_cast<std::size_t>(g)], next);
            next += marksOf(results[static_cast<std::size_t>(g)].kind);
        }
    }
    // The calibrated group follows the result it calibrates; a glass transition's second
    // group adds its ITS-90 temperatures.
    for (std::size_t g = 1; g < results.size(); ++g) {
        Result& before = results[g - 1];
        const Result& group = results[g];
        // A calibrated group right behind another calibrated one, or behind an unknown one, is
        // attached to nothing. It stays in the list either way, so results and text groups keep
        // the same indices.
        if (group.kind == ResultKind::Calibrated && before.kind != ResultKind::Calibrated &&
            before.kind != ResultKind::CalibratedTg && before.kind != ResultKind::Unknown)
            before.calibrated = group.calibrated;
        // Relies on the ascending loop: the pass before this one gave the glass transition its
        // calibrated value, to which the three temperatures are now added.
        if (group.kind == ResultKind::CalibratedTg && g >= 2 && before.kind == ResultKind::Calibrated &&
            results[g - 2].kind == ResultKind::GlassTransition && results[g - 2].calibrated)
            results[g - 2].calibrated->its90 = group.calibrated->its90;
    }
    return results;
}

// Adds what the captions do not hold: the peak row and temperature of each area, looked up in the
// run's columns between its two marks.
std::vector<Result> decodeRun(const Run& run)
{
    std::vector<Result> results = decodeEvaluation(run.evaluation);
    for (Result& r : results) {
        if (r.kind != ResultKind::Area || r.marks.size() != 2) continue;
        // Marks may stand in either order. They count rows from 1 and the columns from 0, hence
        // the i - 1 below.
        const int32_t lo = std::min(r.marks[0], r.marks[1]), hi = std::max(r.marks[0], r.marks[1]);
        // Marks beyond the rows give no peak, rather than that of the last row.
        if (lo < 1 || hi > run.rows) continue;
        int32_t peak = lo;
        // Largest by magnitude, so peaks of either direction are found; among equal values the
        // first row wins.
        for (int32_t i = lo; i <= hi; ++i)
            if (std::fabs(run.dT[i - 1]) > std::fabs(run.dT[peak - 1])) peak = i;
        r.peakRow = peak;
        r.peakTemperature = run.sampleTemp[peak - 1];
    }
    return results;
}

// Joins the four captions into one line, with calibrated values set in behind the figures they
// belong to. Empty captions still add their blank.
std::string messageLine(const Result& result)
{
    const TEXTSTYPE& g = result.captions;
    const std::optional<CalibratedValue>& c = result.calibrated;
    // The calibrated groups already carry these values as their own captions and would otherwise
    // show them twice.
    const bool calibratable = result.kind != ResultKind::Calibrated && result.kind != ResultKind::CalibratedTg &&
                              result.kind != ResultKind::Unknown;
    // The row number needs no blank after it, since the peak's head " T= " begins with one.
    std::string line = result.kind == ResultKind::PeakTemperature ? std::to_string(result.row) : "";
    for (int k = 1; k <= 4; ++k) {
        line += g.HEAD[k] + g.STR[k];
        if (c && calibratable) {
            if (k == calibratedCaption(result.kind)) line += " = " + c->text;
            if (result.kind == ResultKind::GlassTransition && k <= 3 && !c->its90[k - 1].empty())
                line += " = " + c->its90[k - 1];
        }
        line += " ";
    }
    if (c && calibratable && !c->warnings.empty()) line += " warning: " + c->warnings;
    return line;
}
