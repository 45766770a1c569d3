// Specific heat by the sapphire ratio method: the sapphire polynomial, the programme's
// holds and ramps, the isothermal levels, and the ratio on a ramp or over each step.
#include "core/analysis/cp.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <utility>

#include "core/analysis/ramp.h"
#include "core/model/numbers.h"
#include "core/model/run.h"

namespace {

constexpr double kKelvin = 273.15;

// A_0 … A_10 of ISO 11357-4, J/(g K).
constexpr std::array<double, 11> kSapphireA = {1.12705, 0.23260, -0.21704, 0.26410, -0.23778, -0.10023,
                                               0.15393, 0.54579, -0.47824, -0.37623, 0.34407};

// The polynomial without the range check, by Horner's rule.
double sapphirePolynomial(double kelvin)
{
    const double x = (kelvin - 650) / 550;
    double s = 0;
    for (std::size_t i = kSapphireA.size(); i-- > 0;) s = s * x + kSapphireA[i];
    return s;
}

bool inSapphireRange(double kelvin) { return kelvin >= kSapphireLowK && kelvin <= kSapphireHighK; }

std::string celsius(double v) { return pointFixed(v, 1) + " \xc2\xb0" "C"; }

std::string percent(double fraction) { return pointFixed(fraction * 100, 0) + " %"; }

// "the sapphire run sapphire.dat": a run named by its role and its file.
std::string who(CpRole role, const Run& run)
{
    std::string s = std::string("the ") + cpRoleName(role) + " run";
    if (!run.path.empty()) s += " " + std::filesystem::path(run.path).filename().string();
    return s;
}

// Least-squares slope of every row over the kRampWindow rows around it (fewer at the
// ends), from running sums about the first row so that long times keep their digits.
std::vector<double> rowSlopes(std::span<const double> t, std::span<const double> y)
{
    const std::size_t n = std::min(t.size(), y.size());
    std::vector<double> st(n + 1), sy(n + 1), stt(n + 1), sty(n + 1);
    for (std::size_t k = 0; k < n; ++k) {
        const double a = t[k] - t[0], b = y[k] - y[0];
        st[k + 1] = st[k] + a;
        sy[k + 1] = sy[k] + b;
        stt[k + 1] = stt[k] + a * a;
        sty[k + 1] = sty[k] + a * b;
    }
    std::vector<double> slope(n);
    const std::size_t half = kRampWindow / 2;
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t from = k > half ? k - half : 0, to = std::min(n, k + half);
        const double m = static_cast<double>(to - from);
        const double dt = st[to] - st[from], dy = sy[to] - sy[from];
        const double den = m * (stt[to] - stt[from]) - dt * dt;
        slope[k] = den > 0 ? (m * (sty[to] - sty[from]) - dt * dy) / den : 0;
    }
    return slope;
}

// What one run gives the ratio: its programme and each hold's level.
struct Hold {
    double level = 0;        // mean signal over the hold's second half
    double centre = 0;       // mean time of those rows
    double temperature = 0;  // mean sample temperature of those rows, °C
    std::size_t settled = 0; // the first row of that half
};

struct Prepared {
    const Run* run = nullptr;
    CpRole role = CpRole::Sample;
    std::vector<ProgrammeSegment> ramps;
    std::vector<Hold> holds;  // holds[i] before ramps[i], holds[i + 1] after it
    double rate = 0;          // of the reference temperature, per time unit
    std::string refusal;
};

Hold holdOf(const Run& run, const ProgrammeSegment& s)
{
    Hold h;
    h.settled = s.first + (s.last - s.first + 1) / 2;
    const double n = static_cast<double>(s.last - h.settled + 1);
    for (std::size_t k = h.settled; k <= s.last; ++k) {
        h.level += run.dT[k];
        h.centre += run.time[k];
        h.temperature += run.sampleTemp[k];
    }
    h.level /= n;
    h.centre /= n;
    h.temperature /= n;
    return h;
}

Prepared prepare(const Run& run, CpRole role)
{
    Prepared p;
    p.run = &run;
    p.role = role;
    const std::size_t n = static_cast<std::size_t>(std::max(run.rows, 0));
    if (n < 3 * kRampWindow || run.time.size() < n || run.dT.size() < n || run.sampleTemp.size() < n ||
        run.refTemp.size() < n) {
        p.refusal = who(role, run) + " holds " + std::to_string(n) + " rows, too few for a hold, a ramp and a hold (" +
                    std::to_string(3 * kRampWindow) + " at least)";
        return p;
    }
    const std::span<const double> t(run.time.data(), n), ref(run.refTemp.data(), n);
    const TemperatureProgramme programme = temperatureProgramme(t, ref);
    const auto& seg = programme.segments;
    p.rate = programme.rate;
    if (std::none_of(seg.begin(), seg.end(), [](const ProgrammeSegment& s) { return s.kind != ProgrammeSegment::Kind::Hold; })) {
        p.refusal = who(role, run) + " holds one temperature: there is no ramp to take c_p on";
        return p;
    }
    for (const ProgrammeSegment& s : seg)
        if (s.kind == ProgrammeSegment::Kind::Cooling) {
            p.refusal = who(role, run) + " cools from " + celsius(ref[s.first]) + " to " + celsius(ref[s.last]) +
                        ": c_p is taken on heating ramps between holds";
            return p;
        }
    if (seg.front().kind != ProgrammeSegment::Kind::Hold) {
        p.refusal = who(role, run) + " has no isothermal hold before its first ramp, which the drift correction needs";
        return p;
    }
    if (seg.back().kind != ProgrammeSegment::Kind::Hold) {
        p.refusal = who(role, run) + " has no isothermal hold after its last ramp, which the drift correction needs";
        return p;
    }
    for (const ProgrammeSegment& s : seg) {
        if (s.kind == ProgrammeSegment::Kind::Hold) p.holds.push_back(holdOf(run, s));
        else p.ramps.push_back(s);
    }
    return p;
}

// The signal of `p` on row k referred to the line in time through the levels of the holds
// before and after ramp i.
double referred(const Prepared& p, std::size_t i, std::size_t k)
{
    const Hold &a = p.holds[i], &b = p.holds[i + 1];
    const double line = a.level + (b.level - a.level) * (p.run->time[k] - a.centre) / (b.centre - a.centre);
    return p.run->dT[k] - line;
}

// Ramp i's start, end and rate of two runs more than kProgrammeTolerance apart: why, or "".
std::string programmesDiffer(const Prepared& a, const Prepared& b)
{
    if (a.ramps.size() != b.ramps.size())
        return who(b.role, *b.run) + " has " + std::to_string(b.ramps.size()) + " ramps, " + who(a.role, *a.run) +
               " " + std::to_string(a.ramps.size()) + ": the runs do not follow one programme";
    for (std::size_t i = 0; i < a.ramps.size(); ++i) {
        const auto ends = [](const Prepared& p, std::size_t i) {
            const ProgrammeSegment& r = p.ramps[i];
            const std::size_t trim = (r.last - r.first) / 10;
            const SteadyRamp line = fitLine(p.run->time, p.run->refTemp, r.first + trim, r.last - trim);
            return std::array<double, 3>{p.run->refTemp[r.first], p.run->refTemp[r.last], line.rate};
        };
        const auto x = ends(a, i), y = ends(b, i);
        const double span = std::fabs(x[1] - x[0]);
        const std::string ramp = a.ramps.size() > 1 ? " of ramp " + std::to_string(i + 1) : "";
        static constexpr char what[][8] = {"start", "end", "rate"};
        for (int j = 0; j < 3; ++j) {
            const double allowed = kProgrammeTolerance * (j < 2 ? span : std::fabs(x[2]));
            if (!(std::fabs(x[j] - y[j]) <= allowed)) {
                const auto shown = [&](double v) { return j < 2 ? celsius(v) : pointFixed(v * 60, 2) + " K/min"; };
                return std::string("the ") + what[j] + ramp + " differs: " + shown(y[j]) + " in " +
                       who(b.role, *b.run) + ", " + shown(x[j]) + " in " + who(a.role, *a.run) +
                       ", more than " + percent(kProgrammeTolerance) + " apart";
            }
        }
    }
    return {};
}

// The referred signal of ramp i, averaged over `half` rows either side (fewer at its ends).
std::vector<double> smoothedRamp(const Prepared& p, std::size_t i, std::size_t half)
{
    const ProgrammeSegment& r = p.ramps[i];
    const std::size_t n = r.last - r.first + 1;
    std::vector<double> sum(n + 1);
    for (std::size_t k = 0; k < n; ++k) sum[k + 1] = sum[k] + referred(p, i, r.first + k);
    std::vector<double> out(n);
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t from = k > half ? k - half : 0, to = std::min(n, k + half + 1);
        out[k] = (sum[to] - sum[from]) / static_cast<double>(to - from);
    }
    return out;
}

// The sapphire's signal (or area) lies beyond the blank's: farther from the holds' level,
// and on the side `sign` of it that the sapphire's deflections take on the whole. Blank and
// sapphire given the wrong way round fail the first; the blank given as sapphire too (its
// deflections noise about nothing) the second.
bool beyond(double sapphire, double blank, double sign)
{
    return std::fabs(sapphire) > std::fabs(blank) && sign * (sapphire - blank) > 0;
}

// Linear interpolation of `values` (one per row of the ramp from `first`) at the sample
// temperature `temp`, from the bracket nearest `at`, which follows the calls along.
// Nothing outside the ramp's temperatures.
std::optional<double> atTemperature(const Run& run, std::size_t first, const std::vector<double>& values,
                                    double temp, std::size_t& at)
{
    const double* T = run.sampleTemp.data() + first;
    const std::size_t n = values.size();
    while (at + 1 < n && T[at + 1] <= temp) ++at;
    while (at > 0 && T[at] > temp) --at;
    if (at + 1 >= n || !(T[at] <= temp && temp <= T[at + 1])) return std::nullopt;
    const double span = T[at + 1] - T[at];
    const double f = span > 0 ? (temp - T[at]) / span : 0;
    return values[at] + (values[at + 1] - values[at]) * f;
}

void singleRamp(const Prepared& blank, const Prepared& sapphire, const Prepared& sample, double massRatio,
                CpOutcome& out)
{
    const ProgrammeSegment& r = sample.ramps[0];
    const std::size_t n = r.last - r.first + 1;
    const double step = (sample.run->time[r.last] - sample.run->time[r.first]) / static_cast<double>(n - 1);
    const double kelvinPerRow = std::fabs(sample.rate * step);
    // Never wider than the ramp, however slowly it heats.
    const double rows = kelvinPerRow > 0 ? std::min(kSmoothKelvin / 2 / kelvinPerRow, static_cast<double>(n)) : 0;
    const auto half = static_cast<std::size_t>(std::lround(rows));
    const std::vector<double> s = smoothedRamp(sample, 0, half), b = smoothedRamp(blank, 0, half),
                              z = smoothedRamp(sapphire, 0, half);
    const std::size_t from = static_cast<std::size_t>(std::ceil(kSettleStart * static_cast<double>(n)));
    const std::size_t to = n - static_cast<std::size_t>(std::ceil(kSettleEnd * static_cast<double>(n)));
    std::size_t atB = 0, atZ = 0;
    for (std::size_t k = from; k < to; ++k) {
        const double temp = sample.run->sampleTemp[r.first + k];
        const auto vb = atTemperature(*blank.run, blank.ramps[0].first, b, temp, atB);
        const auto vz = atTemperature(*sapphire.run, sapphire.ramps[0].first, z, temp, atZ);
        if (!vb || !vz) continue;
        const auto c = sapphireCp(temp + kKelvin);
        if (!c) {
            out.refusal = who(CpRole::Sample, *sample.run) + " reaches " + celsius(temp) +
                          ", outside the sapphire polynomial's 100 to 1200 K (" + celsius(kSapphireLowK - kKelvin) +
                          " to " + celsius(kSapphireHighK - kKelvin) + ")";
            return;
        }
        CpRow row;
        row.time = sample.run->time[r.first + k];
        row.temperature = temp;
        row.sapphireCp = *c;
        row.sample = s[k];
        row.blank = *vb;
        row.sapphire = *vz;
        out.rows.push_back(row);
    }
    if (out.rows.empty()) {
        out.refusal = "the ramps of the three runs share no sample temperature";
        return;
    }
    double sum = 0;
    for (const CpRow& row : out.rows) sum += row.sapphire - row.blank;
    const double sign = sum < 0 ? -1 : 1;
    for (CpRow& row : out.rows) {
        const double deflection = row.sapphire - row.blank;
        if (!beyond(row.sapphire, row.blank, sign)) {
            out.refusal = "the sapphire's signal is no larger than the blank's at " + celsius(row.temperature) +
                          ": check which run is which, and that the sapphire lay in its crucible";
            out.rows.clear();
            return;
        }
        row.cp = row.sapphireCp * massRatio * (row.sample - row.blank) / deflection;
    }
}

// The area of the referred signal over step i of `p`: from the start of its ramp to the
// first row of the second half of the hold after it, by the trapezoid rule.
double stepArea(const Prepared& p, std::size_t i)
{
    const std::size_t first = p.ramps[i].first, last = p.holds[i + 1].settled;
    double area = 0;
    double before = referred(p, i, first);
    for (std::size_t k = first + 1; k <= last; ++k) {
        const double now = referred(p, i, k);
        area += (before + now) / 2 * (p.run->time[k] - p.run->time[k - 1]);
        before = now;
    }
    return area;
}

void steps(const Prepared& blank, const Prepared& sapphire, const Prepared& sample, double massRatio,
           CpOutcome& out)
{
    double sum = 0;
    for (std::size_t i = 0; i < sample.ramps.size(); ++i) {
        CpStep s;
        s.from = sample.holds[i].temperature;
        s.to = sample.holds[i + 1].temperature;
        s.temperature = (s.from + s.to) / 2;
        const auto c = sapphireMeanCp(s.from + kKelvin, s.to + kKelvin);
        if (!c) {
            out.refusal = "step " + std::to_string(i + 1) + " of " + who(CpRole::Sample, *sample.run) + " from " +
                          celsius(s.from) + " to " + celsius(s.to) +
                          " lies outside the sapphire polynomial's 100 to 1200 K (" + celsius(kSapphireLowK - kKelvin) +
                          " to " + celsius(kSapphireHighK - kKelvin) + ")";
            out.steps.clear();
            return;
        }
        s.sapphireCp = *c;
        s.sample = stepArea(sample, i);
        s.sapphire = stepArea(sapphire, i);
        s.blank = stepArea(blank, i);
        sum += s.sapphire - s.blank;
        out.steps.push_back(s);
    }
    const double sign = sum < 0 ? -1 : 1;
    for (std::size_t i = 0; i < out.steps.size(); ++i) {
        CpStep& s = out.steps[i];
        const double deflection = s.sapphire - s.blank;
        if (!beyond(s.sapphire, s.blank, sign)) {
            out.refusal = "the sapphire's signal is no larger than the blank's over step " + std::to_string(i + 1) +
                          " (" + celsius(s.from) + " to " + celsius(s.to) +
                          "): check which run is which, and that the sapphire lay in its crucible";
            out.steps.clear();
            return;
        }
        s.cp = s.sapphireCp * massRatio * (s.sample - s.blank) / deflection;
    }
}

}  // namespace

std::optional<double> sapphireCp(double kelvin)
{
    if (!inSapphireRange(kelvin)) return std::nullopt;
    return sapphirePolynomial(kelvin);
}

std::optional<double> sapphireMeanCp(double fromK, double toK)
{
    if (!inSapphireRange(fromK) || !inSapphireRange(toK)) return std::nullopt;
    if (fromK == toK) return sapphirePolynomial(fromK);
    // Simpson's rule on 64 intervals: the polynomial is smooth, and a step spans a few
    // tens of kelvin, so this is exact to far below the polynomial's own accuracy.
    constexpr int kIntervals = 64;
    const double h = (toK - fromK) / kIntervals;
    double s = sapphirePolynomial(fromK) + sapphirePolynomial(toK);
    for (int i = 1; i < kIntervals; ++i) s += (i % 2 == 1 ? 4 : 2) * sapphirePolynomial(fromK + i * h);
    return s * h / 3 / (toK - fromK);
}

TemperatureProgramme temperatureProgramme(std::span<const double> t, std::span<const double> temp)
{
    TemperatureProgramme p;
    const std::size_t n = std::min(t.size(), temp.size());
    if (n == 0) return p;
    const std::vector<double> slope = rowSlopes(t, temp);
    double largest = 0;
    for (const double s : slope) largest = std::max(largest, std::fabs(s));
    std::vector<double> fast;
    for (const double s : slope)
        if (std::fabs(s) >= largest / 2 && largest > 0) fast.push_back(std::fabs(s));
    p.rate = medianOf(std::move(fast));
    using Kind = ProgrammeSegment::Kind;
    const auto kindOf = [&](double s) {
        return p.rate > 0 && s > p.rate / 2 ? Kind::Heating : p.rate > 0 && s < -p.rate / 2 ? Kind::Cooling : Kind::Hold;
    };
    std::vector<ProgrammeSegment> raw;
    for (std::size_t k = 0; k < n; ++k) {
        const Kind kind = kindOf(slope[k]);
        if (raw.empty() || raw.back().kind != kind) raw.push_back({kind, k, k});
        else raw.back().last = k;
    }
    // A flicker of a few rows (noise at a corner) joins the segment before it.
    const std::size_t shortest = kRampWindow / 2;
    const auto brief = [&](const ProgrammeSegment& s) { return s.last - s.first + 1 < shortest; };
    for (const ProgrammeSegment& s : raw) {
        if (!p.segments.empty() && (brief(s) || p.segments.back().kind == s.kind)) {
            p.segments.back().last = s.last;
        } else if (p.segments.size() == 1 && brief(p.segments[0])) {
            p.segments[0] = {s.kind, p.segments[0].first, s.last};  // a flicker at the start
        } else {
            p.segments.push_back(s);
        }
    }
    return p;
}

const char* cpRoleName(CpRole role)
{
    switch (role) {
    case CpRole::Blank: return "blank";
    case CpRole::Sapphire: return "sapphire";
    case CpRole::Sample: return "sample";
    }
    return "";
}

CpOutcome specificHeat(const Run& blank, const Run& sapphire, const Run& sample, double sapphireMass,
                       double sampleMass)
{
    CpOutcome out;
    for (const auto& [role, mass] : {std::pair{CpRole::Sapphire, sapphireMass}, std::pair{CpRole::Sample, sampleMass}})
        if (!(mass > 0) || !std::isfinite(mass)) {
            out.missingMass = role;
            out.refusal = std::string("the ") + cpRoleName(role) + "'s mass is not known (" + pointFixed(mass, 2) +
                          " mg is no mass): give it in mg";
            return out;
        }
    if (blank.dtUnit != sample.dtUnit || sapphire.dtUnit != sample.dtUnit) {
        out.refusal = std::string("the signals are in different units (blank ") + dtUnitSymbol(blank.dtUnit) +
                      ", sapphire " + dtUnitSymbol(sapphire.dtUnit) + ", sample " + dtUnitSymbol(sample.dtUnit) +
                      "): the three runs come from one instrument";
        return out;
    }
    const Prepared b = prepare(blank, CpRole::Blank), z = prepare(sapphire, CpRole::Sapphire),
                   s = prepare(sample, CpRole::Sample);
    for (const Prepared* p : {&b, &z, &s})
        if (!p->refusal.empty()) {
            out.refusal = p->refusal;
            return out;
        }
    for (const Prepared* p : {&b, &z})
        if (std::string why = programmesDiffer(s, *p); !why.empty()) {
            out.refusal = why;
            return out;
        }
    out.ramps = s.ramps.size();
    out.holds = s.holds.size();
    out.rate = s.rate * 60;
    out.stepped = out.ramps > 1;
    const double massRatio = sapphireMass / sampleMass;
    if (out.stepped) steps(b, z, s, massRatio, out);
    else singleRamp(b, z, s, massRatio, out);
    return out;
}

std::optional<CpMean> meanCp(const CpOutcome& outcome, double from, double to)
{
    if (from > to) std::swap(from, to);
    CpMean m;
    const auto take = [&](double temperature, double cp) {
        if (temperature < from || temperature > to) return;
        m.cp += cp;
        ++m.count;
    };
    for (const CpRow& r : outcome.rows) take(r.temperature, r.cp);
    for (const CpStep& s : outcome.steps) take(s.temperature, s.cp);
    if (m.count == 0) return std::nullopt;
    m.cp /= static_cast<double>(m.count);
    return m;
}
