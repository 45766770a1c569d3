// The isoconversional methods over a series of runs, and their output.
#include "core/io/isoseries.h"

#include <algorithm>
#include <cmath>

#include "core/io/json.h"
#include "core/io/printable.h"
#include "core/io/report.h"
#include "core/io/series.h"
#include "core/model/result.h"
#include "core/model/run.h"

// Every refusal sets `problem` and returns nullopt before any curve is cut, so the checks must
// stay ahead of the spans below. The caller has to supply columns holding at least `run.rows`
// values, as only the marks are tested here and not the vectors' lengths.
std::optional<ConversionCurve> conversionOfRun(const Run& run, const std::vector<Result>& results,
                                               const HeatingRate& rate, std::string& problem)
{
    const Result* area = nullptr;
    // The loop runs on without a break so that the last fitting result wins: a peak evaluated
    // again and saved later replaces the earlier area. An Area result without exactly two marks is
    // passed over, which makes marks[0] and marks[1] valid below.
    for (const Result& r : results)
        if (r.kind == ResultKind::Area && r.marks.size() == 2) area = &r;
    if (!area) {
        problem = "no Area result: evaluate Area over the whole peak and Save (the isoconversional methods take "
                  "\xce\xb1 from it)";
        return std::nullopt;
    }
    const int32_t m1 = area->marks[0], m2 = area->marks[1];
    // Marks are 1-based rows, so 1 and `run.rows` are both still inside. The test has to come
    // before the subtraction of 1 further down: a mark of 0 would wrap to a huge index once cast
    // to size_t.
    if (m1 < 1 || m2 < 1 || m1 > run.rows || m2 > run.rows) {
        problem = "its Area result's marks, rows " + std::to_string(m1) + " and " + std::to_string(m2) +
                  ", lie outside its " + std::to_string(run.rows) + " rows";
        return std::nullopt;
    }
    if (m1 == m2) {
        problem = "its Area result's two marks lie on one row (" + std::to_string(m1) + "): no \xce\xb1";
        return std::nullopt;
    }
    // The assignment also empties `problem` when the heating is accepted, so no old reason is left
    // behind on the way to the conversion.
    if (problem = rampProblem(run, rate); !problem.empty()) return std::nullopt;
    const auto rows = static_cast<std::size_t>(run.rows);
    // The marks change from 1-based rows to 0-based indexes here: marks 101 and 900 become 100 and
    // 899. They are passed in the order they were saved, which may be descending; only the message
    // below sorts them.
    auto c = conversionOfArea(std::span<const double>(run.time).first(rows),
                              std::span<const double>(run.sampleTemp).first(rows),
                              std::span<const double>(run.dT).first(rows), static_cast<std::size_t>(m1 - 1),
                              static_cast<std::size_t>(m2 - 1), rate.rate);
    if (!c) problem = "its area between rows " + std::to_string(std::min(m1, m2)) + " and " +
                      std::to_string(std::max(m1, m2)) + " is 0 or no number: no \xce\xb1";
    return c;
}

// Each run ends either in `curveRuns` or with a reason in `leftOut`, not in both. `curves` and
// `curveRuns` grow together, so curve k belongs to runs[curveRuns[k]]; a new reason to skip a run
// must come before the three push_backs.
IsoSeries isoconversionalOfRuns(const std::vector<SeriesRun>& runs, const std::vector<IsoMethod>& methods,
                                const std::vector<double>& alphas)
{
    IsoSeries iso;
    iso.methods = methods;
    iso.alphas = alphas;
    // One empty text per run, and empty means the run takes part. The writers below index this
    // vector by run, so it must keep the length of `runs`.
    iso.leftOut.resize(runs.size());
    std::vector<ConversionCurve> curves;
    std::vector<KineticsPoint> rates;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const SeriesRun& r = runs[i];
        if (!r.conversion) {
            // The most specific reason wins: what kept the conversion from being made, then what
            // is wrong with the run as a whole, then a general text. The last one keeps the entry
            // from being empty, which would read as taking part.
            iso.leftOut[i] = !r.conversionProblem.empty() ? r.conversionProblem
                             : !r.problem.empty()         ? r.problem
                                                          : "no Area result";
            continue;
        }
        // Only runs already accepted are searched. A run left out for lack of a conversion
        // therefore doesn't block a later one with the same saved file, and of two usable ones the
        // first in the list is kept.
        const auto earlier = std::find_if(iso.curveRuns.begin(), iso.curveRuns.end(), [&](std::size_t j) {
            return sameFile(runs[j].savedPath, r.savedPath);
        });
        if (earlier != iso.curveRuns.end()) {
            iso.leftOut[i] = "the same run as " + runs[*earlier].path + ": a run counts once";
            continue;
        }
        iso.curveRuns.push_back(i);
        curves.push_back(*r.conversion);
        rates.push_back({r.conversion->rate, 1});
    }
    // Distinct rates are counted, not runs, so repeated runs at one rate don't help to reach the
    // minimum. On refusal `curveRuns` and `leftOut` stay filled while `results` is empty, which
    // lets the output still show which runs were considered.
    const int distinct = distinctRates(rates);
    if (distinct < kMinimumRates) {
        iso.refusal = "The isoconversional methods need runs at " + std::to_string(kMinimumRates) +
                      " distinct heating rates or more, each with an Area result; the runs that take part give " +
                      std::to_string(distinct) + ".";
        return iso;
    }
    iso.results = isoconversional(curves, methods, alphas);
    return iso;
}

std::string multiStepWarning(const IsoResult& r)
{
    if (!r.multiStep) return "";
    // `spread` is a fraction of the mean, so 0.246 is printed as 24.6 %. The 20 % is plain text
    // here, while the decision comes from `multiStep`; if that threshold changes, this sentence
    // has to change with it.
    return std::string(isoMethodName(r.method)) + ": E varies across \xce\xb1 by " + fixedText(100 * r.spread, 1) +
           " % of its mean (more than 20 %): the process has more than one step, and a single E (Kissinger, "
           "ASTM E698) should not be reported alone.";
}

namespace {

bool isVyazovkin(const IsoResult& r) { return r.method == IsoMethod::Vyazovkin; }

}  // namespace

// `iso` must have been made from this same `runs` vector, since it holds indexes into it. The runs
// listed in `curveRuns` are read through `conversion` without a test, as only runs that have one
// get there.
std::string isoText(const std::vector<SeriesRun>& runs, const IsoSeries& iso)
{
    // The step of Vyazovkin's method is named where that method was asked for.
    const bool vyazovkin = std::find(iso.methods.begin(), iso.methods.end(), IsoMethod::Vyazovkin) != iso.methods.end();
    std::string s = std::string("Isoconversional methods (\xce\xb1 from each run's last Area result") +
                    (vyazovkin ? "; Vyazovkin over \xce\x94\xce\xb1 = " + fixedText(kVyazovkinStep, 2) : std::string()) +
                    "):\n";
    s += "run\trate [K/min]\tarea rows\n";
    for (const std::size_t i : iso.curveRuns)
        s += printable(runs[i].savedPath) + "\t" + fixedText(runs[i].conversion->rate, 4) + "\t" +
             std::to_string(runs[i].conversion->alpha.size()) + "\n";
    bool header = false;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        if (iso.leftOut[i].empty()) continue;
        // The heading is written with the first run left out, so a series in which every run takes
        // part shows no empty section.
        if (!header) s += "\nLeft out of the isoconversional methods:\n";
        header = true;
        s += printable(runs[i].path) + ": " + printable(iso.leftOut[i]) + "\n";
    }
    s += "\n";
    if (!iso.refusal.empty()) return s + iso.refusal + "\n";
    for (const IsoResult& r : iso.results) {
        s += std::string(isoMethodName(r.method)) + " (" + isoMethodLine(r.method) + "):\n";
        // Vyazovkin's table has seven columns and the others six, because its interval (from, to)
        // stands where they have r². The rows below must follow the same choice or the values
        // slide under the wrong heading.
        s += isVyazovkin(r) ? "alpha\tE [kJ/mol]\t\xc2\xb1 (95 %)\tfrom\tto\truns\tmean T\xce\xb1 [K]\n"
                            : "alpha\tE [kJ/mol]\t\xc2\xb1 (s.e.)\tr\xc2\xb2\truns\tmean T\xce\xb1 [K]\n";
        for (const IsoPoint& p : r.points) {
            s += fixedText(p.alpha, 3) + "\t";
            if (!p.ok) {
                // The dash fills the E column and the tabs step over the error and r², with one
                // more tab for Vyazovkin's second interval column, so that the run count lands
                // under its heading. With 0 runs there is no mean temperature to give, and its
                // column stays blank.
                s += "-\t\t\t" + std::string(isVyazovkin(r) ? "\t" : "") + std::to_string(p.runs) + "\t" +
                     (p.runs ? fixedText(p.meanT, 2) : "") + "\n";
                continue;
            }
            s += fixedText(p.E, 2) + "\t" + fixedText(p.seE, 2) + "\t";
            s += isVyazovkin(r) ? fixedText(p.lowE, 2) + "\t" + fixedText(p.highE, 2) : fixedText(p.r2, 6);
            s += "\t" + std::to_string(p.runs) + "\t" + fixedText(p.meanT, 2) + "\n";
        }
        if (const std::string w = multiStepWarning(r); !w.empty()) s += "Warning: " + w + "\n";
        s += "\n";
    }
    // Each table ends with a blank line to part it from the next; the last one is taken off again.
    // With no tables it is the line break added before the refusal test that goes, so `s` is not
    // empty here.
    s.pop_back();
    return s;
}

std::string isoJson(const std::vector<SeriesRun>& runs, const IsoSeries& iso)
{
    std::string s = "{\"vyazovkin_step\": " + jsonNumber(kVyazovkinStep) + ", \"alpha\": [";
    for (std::size_t i = 0; i < iso.alphas.size(); ++i) s += (i ? ", " : "") + jsonNumber(iso.alphas[i]);
    s += "],\n  \"runs\": [";
    for (std::size_t n = 0; n < iso.curveRuns.size(); ++n) {
        const SeriesRun& r = runs[iso.curveRuns[n]];
        s += (n ? ", " : "") + std::string("{\"file\": ") + jsonText(r.path) +
             ", \"rate_K_per_min\": " + jsonNumber(r.conversion->rate) +
             ", \"area_rows\": " + std::to_string(r.conversion->alpha.size()) + "}";
    }
    s += "],\n  \"left_out\": [";
    bool first = true;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        if (iso.leftOut[i].empty()) continue;
        s += (first ? "" : ", ") + std::string("{\"file\": ") + jsonText(runs[i].path) +
             ", \"reason\": " + jsonText(iso.leftOut[i]) + "}";
        first = false;
    }
    s += "],\n  \"methods\": [";
    for (std::size_t m = 0; m < iso.results.size(); ++m) {
        const IsoResult& r = iso.results[m];
        s += std::string(m ? ",\n   " : "\n   ") + "{\"method\": \"" + isoMethodKey(r.method) +
             "\", \"spread\": " + jsonNumber(r.spread) + ", \"multi_step\": " + (r.multiStep ? "true" : "false") +
             ", \"points\": [";
        for (std::size_t k = 0; k < r.points.size(); ++k) {
            const IsoPoint& p = r.points[k];
            // A point without a solution keeps its keys and gets null as their values, so a reader
            // finds the same members at each point of a method.
            const auto value = [&](double v) { return p.ok ? jsonNumber(v) : std::string("null"); };
            s += std::string(k ? ",\n     " : "\n     ") + "{\"alpha\": " + jsonNumber(p.alpha) +
                 ", \"E_kJ_per_mol\": " + value(p.E) + ", \"E_se\": " + value(p.seE);
            // The members depend on the method: E_low and E_high for Vyazovkin, r2 for the others,
            // and iterations only for OfwE1641. A reader has to go by "method" before asking for
            // them.
            if (isVyazovkin(r)) s += ", \"E_low\": " + value(p.lowE) + ", \"E_high\": " + value(p.highE);
            else s += ", \"r2\": " + value(p.r2);
            if (r.method == IsoMethod::OfwE1641) s += ", \"iterations\": " + std::to_string(p.iterations);
            s += ", \"runs\": " + std::to_string(p.runs) + ", \"mean_T_K\": " +
                 (p.runs ? jsonNumber(p.meanT) : std::string("null")) + "}";
        }
        s += "]}";
    }
    s += iso.results.empty() ? "]" : "\n  ]";
    s += ",\n  \"refusal\": " + (iso.refusal.empty() ? std::string("null") : jsonText(iso.refusal)) + "}";
    return s;
}

// Each row must have the header's twelve fields, so eleven commas, whichever values are missing. A
// new column needs a change in the header, in `fit` and in both branches of the point loop.
std::string kineticsCsv(const KineticsSeries& k, bool kissinger, bool e698, const IsoSeries* iso)
{
    std::string s = "method,alpha,E_kJ_per_mol,E_se,E_low,E_high,r2,runs,mean_T_K,A_per_min,lnA,multi_step\r\n";
    // An infinite or NaN value becomes an empty cell, where jsonNumber alone would write the word
    // null into the CSV.
    const auto number = [](double v) { return std::isfinite(v) ? jsonNumber(v) : std::string(); };
    const auto fit = [&](const char* key, const KineticsFit& f) {
        if (!f.ok) return;
        // The fits give one E for the whole series, so alpha, the interval, the mean temperature
        // and the multi-step flag stay empty. The three commas after the error close it and pass
        // over E_low and E_high.
        s += std::string(key) + ",," + number(f.E) + "," + number(f.seE) + ",,," + number(f.r2) + "," +
             std::to_string(k.points.size()) + ",," + number(f.A) + "," + number(f.lnA) + ",\r\n";
    };
    if (kissinger) fit("kissinger", k.kissinger);
    if (e698) fit("astm_e698", k.e698);
    if (!iso) return s;
    for (const IsoResult& r : iso->results)
        for (const IsoPoint& p : r.points) {
            s += std::string(isoMethodKey(r.method)) + "," + number(p.alpha) + ",";
            if (p.ok) {
                s += number(p.E) + "," + number(p.seE) + ",";
                // Both forms cover E_low, E_high and r2. Vyazovkin's ends in a comma that leaves
                // r2 empty, the other starts with two that leave the interval empty; the comma
                // before the run count is added below for either.
                s += isVyazovkin(r) ? number(p.lowE) + "," + number(p.highE) + "," : ",," + number(p.r2);
            } else {
                // Four commas separate the five empty fields from E to r2; the fifth comma comes
                // with the run count.
                s += ",,,,";
            }
            s += "," + std::to_string(p.runs) + "," + (p.runs ? number(p.meanT) : "") + ",,," +
                 (r.multiStep ? "1" : "0") + "\r\n";
        }
    return s;
}
