// The CSV, JSON and summary of a specific-heat evaluation, and the reading of its runs.
#include "core/io/cpfile.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "core/io/atomicwrite.h"
#include "core/io/json.h"
#include "core/io/measfile.h"
#include "core/io/printable.h"
#include "core/model/numbers.h"

// Reads the runs of a specific-heat evaluation and turns a finished CpOutcome into a CSV table, a
// JSON object or a short text. The functions share no state: a caller reads the runs, has the
// outcome evaluated elsewhere, and hands it to the formatters. Each formatter looks at `stepped`
// to choose between the rows of a ramp and the steps. The JSON and the summary give the refusal of
// an outcome that is not ok(), while the CSV does not ask for one. Failures come back as text,
// with "" for success.
CpRunRead readCpRun(const std::string& path)
{
    CpRunRead r;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        r.error = printable(path) + ": no such measurement file";
        return r;
    }
    if (!DSCFILE(path, {true, false})) {
        r.error = printable(path) + ": not a measurement file (its first line is not \"DTA measure\")";
        return r;
    }
    ReadDetails details;
    if (readMeasurement(path, r.run, &details) != ReadResult::Read) {
        r.error = printable(path) + (details.line > 0 ? ": line " + std::to_string(details.line) + " cannot be read"
                                                       : ": cannot be read");
        return r;
    }
    r.headerMass = details.massRead ? r.run.mass : 0;
    return r;
}

std::string cpCsv(const CpOutcome& outcome, DtUnit unit)
{
    const std::string u = dtUnitFileName(unit);
    std::string out;
    if (!outcome.stepped) {
        out = "temperature [C],c_p [J/(g K)],sample [" + u + "],sapphire [" + u + "],blank [" + u + "]\n";
        for (const CpRow& r : outcome.rows)
            out += pointFixed(r.temperature, 3) + "," + pointFixed(r.cp, 5) + "," + pointFixed(r.sample, 6) + "," +
                   pointFixed(r.sapphire, 6) + "," + pointFixed(r.blank, 6) + "\n";
        return out;
    }
    out = "temperature [C],c_p [J/(g K)],sample [" + u + " s],sapphire [" + u + " s],blank [" + u +
          " s],from [C],to [C]\n";
    for (const CpStep& s : outcome.steps)
        out += pointFixed(s.temperature, 3) + "," + pointFixed(s.cp, 5) + "," + pointFixed(s.sample, 6) + "," +
               pointFixed(s.sapphire, 6) + "," + pointFixed(s.blank, 6) + "," + pointFixed(s.from, 3) + "," +
               pointFixed(s.to, 3) + "\n";
    return out;
}

// stem() takes off the last extension alone, so "a.b.dat" gives "a.b_cp.csv". Samples that differ
// just in extension or folder get the same path when `folder` is given; writeCpCsv() without
// `replace` then refuses the second.
std::string cpCsvPath(const std::string& samplePath, const std::string& folder)
{
    const std::filesystem::path sample(samplePath);
    const std::filesystem::path dir = folder.empty() ? sample.parent_path() : std::filesystem::path(folder);
    return (dir / (sample.stem().string() + "_cp.csv")).string();
}

std::string writeCpCsv(const std::string& path, const std::string& csv, bool replace)
{
    AtomicWrite how;
    how.existing = replace ? ExistingFile::ReplaceKeepingModes : ExistingFile::Refuse;
    const int error = writeFileAtomically(path, csv, how);
    if (error == 0) return {};
    // This text does not name the path, nor does strerror's below, so a caller that reports it has
    // to add the file.
    if (error == EEXIST) return "exists already: it is replaced only when asked to";
    return std::strerror(error);
}

std::string cpJson(const CpRecord& record)
{
    const CpOutcome& o = record.outcome;
    std::string j = "{\"sample\": ";
    jsonString(j, record.sample);
    j += ", \"blank\": ";
    jsonString(j, record.blank);
    j += ", \"sapphire\": ";
    jsonString(j, record.sapphire);
    j += ", \"sample_mass_mg\": " + jsonNumber(record.sampleMass) +
         ", \"sapphire_mass_mg\": " + jsonNumber(record.sapphireMass) + ", \"csv\": ";
    if (record.csv.empty()) j += "null";
    else jsonString(j, record.csv);
    // A refused outcome closes the object here: "refusal" stands in place of the rate, the counts
    // and the table.
    if (!o.ok()) {
        j += ", \"refusal\": ";
        jsonString(j, o.refusal);
        return j + "}";
    }
    j += ", \"rate_K_per_min\": " + jsonNumber(o.rate) + ", \"ramps\": " + std::to_string(o.ramps) +
         ", \"holds\": " + std::to_string(o.holds) + ", \"stepped\": " + (o.stepped ? "true" : "false");
    j += o.stepped ? ", \"steps\": [" : ", \"rows\": [";
    bool first = true;
    // `first` lives outside the lambda, so the comma between objects is right across both loops
    // below; `f` starts anew for each object's own fields.
    const auto item = [&](std::initializer_list<std::pair<const char*, double>> fields) {
        j += first ? "" : ", ";
        first = false;
        j += "{";
        bool f = true;
        for (const auto& [name, value] : fields) {
            j += std::string(f ? "" : ", ") + "\"" + name + "\": " + jsonNumber(value);
            f = false;
        }
        j += "}";
    };
    // Both loops run whatever `stepped` says, so the key chosen above fits as long as the outcome
    // fills one of the two lists.
    for (const CpRow& r : o.rows)
        item({{"temperature", r.temperature}, {"cp", r.cp}, {"sample", r.sample}, {"sapphire", r.sapphire},
              {"blank", r.blank}});
    for (const CpStep& s : o.steps)
        item({{"temperature", s.temperature}, {"cp", s.cp}, {"sample", s.sample}, {"sapphire", s.sapphire},
              {"blank", s.blank}, {"from", s.from}, {"to", s.to}});
    return j + "]}";
}

// For a ramp, the bands are centred on multiples of 10 and must lie within the table. With rows
// from 32 to 71 °C, ceil(37 / 10) * 10 starts at 40 (35 to 45); 50 and 60 follow, and 70 is left
// out because its band would end at 75. A band for which meanCp() gives nothing has no line.
std::string cpSummary(const CpOutcome& o)
{
    if (!o.ok()) return o.refusal;
    const std::string cpUnit = " J/(g K)";
    std::string s;
    if (o.stepped) {
        s = std::to_string(o.steps.size()) + " steps at " + pointFixed(o.rate, 2) + " K/min\n";
        // The degree sign and the "C" are separate literals because C is a hex digit: written
        // together, the escape \xb0 would take it in.
        for (const CpStep& st : o.steps)
            s += "  " + pointFixed(st.from, 1) + " to " + pointFixed(st.to, 1) + " \xc2\xb0" "C: c_p " +
                 pointFixed(st.cp, 4) + cpUnit + "\n";
    } else {
        // This needs at least one row, and rows in rising temperature, for the two ends to be the
        // span.
        const double lo = o.rows.front().temperature, hi = o.rows.back().temperature;
        s = "c_p from " + pointFixed(lo, 1) + " to " + pointFixed(hi, 1) + " \xc2\xb0" "C at " + pointFixed(o.rate, 2) +
            " K/min, " + std::to_string(o.rows.size()) + " rows\n";
        // The mean over each 10 K band that the table covers whole.
        for (double t = std::ceil((lo + 5) / 10) * 10; t + 5 <= hi; t += 10)
            if (const auto m = meanCp(o, t - 5, t + 5))
                s += "  " + pointFixed(t, 0) + " \xc2\xb0" "C: c_p " + pointFixed(m->cp, 4) + cpUnit + "\n";
    }
    // The limits lie far outside any temperature, so the mean is taken over the whole table.
    if (const auto all = meanCp(o, -1e300, 1e300)) s += "mean c_p " + pointFixed(all->cp, 4) + cpUnit + "\n";
    return s;
}
