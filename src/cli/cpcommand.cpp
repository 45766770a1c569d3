// `calorvex cp`: its options, the three runs read, the ratio for each sample, and its CSV
// written only when every sample gave c_p and no file would be replaced unasked.
#include "cli/cpcommand.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <ostream>
#include <string>

#include "core/analysis/cp.h"
#include "core/io/cpfile.h"
#include "core/io/printable.h"
#include "core/io/series.h"

// The text restates behaviour set in runCp below, such as the option names, the defaults and exit
// codes 0, 1 and 2, so a change there must be made here too.
const char* const kCpUsage =
    "Usage: calorvex cp --blank BLANK --sapphire SAPPHIRE [OPTIONS] SAMPLE...\n"
    "\n"
    "Specific heat by the sapphire ratio method (ASTM E1269, ISO 11357-4) from three\n"
    "measurement files of one temperature programme: a blank (empty crucibles), sapphire\n"
    "of known mass, and the sample. Each run's signal is referred to its isothermal holds\n"
    "before and after the ramp, the runs are aligned on the sample temperature, and\n"
    "  c_p = c_p,sap(T) * (m_sap / m) * (S - S_blank) / (S_sap - S_blank)\n"
    "with c_p,sap the ISO 11357-4 polynomial (100 to 1200 K). A programme of several ramps\n"
    "between holds gives each step's c_p from its area against sapphire's. Masses come\n"
    "from the headers; a mass of 0 is no mass. Prints each sample's c_p and writes its\n"
    "table as SAMPLE's name with _cp.csv (temperature, c_p and the three signals) beside\n"
    "the sample.\n"
    "\n"
    "      --blank FILE          the blank run\n"
    "      --sapphire FILE       the sapphire run\n"
    "      --sapphire-mass MG    the sapphire's mass in mg (default: its header's)\n"
    "      --sample-mass MG      the samples' mass in mg (default: each header's)\n"
    "      --json                a JSON array, one object per sample, instead of text\n"
    "  -o, --output DIR          folder for the CSV files (default: each sample's own)\n"
    "  -f, --force               replace existing CSV files\n"
    "  -h, --help                this text\n"
    "Refused with the reason, and nothing written: programmes whose start, end or rate\n"
    "differ by more than 1 %, a sapphire signal no larger than the blank's, a temperature\n"
    "outside the polynomial's range, a missing mass, an existing CSV without --force.\n"
    "Exit codes: 0 done, 1 a run could not be read or used, or a file not written, 2 a\n"
    "wrong command line.\n";

namespace {

// Returns 2, the code for a wrong command line, so that a caller can report and leave in one
// statement: `return usage(err, ...)`.
int usage(std::ostream& err, const std::string& message)
{
    err << "calorvex cp: " << message << "\nTry \"calorvex cp --help\".\n";
    return 2;
}

// Takes the whole string or refuses it: "12.5" gives 12.5, while "12.5mg" stops at the m and
// fails, and so do "+5" and " 5", since from_chars accepts neither a plus sign nor a leading
// space. After a refusal `mass` may already hold the parsed part, so use it only on true.
bool massValue(const std::string& s, double& mass)
{
    const auto r = std::from_chars(s.data(), s.data() + s.size(), mass);
    // from_chars also parses "inf" and "nan"; without isfinite, infinity would pass the test for
    // above 0.
    return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(mass) && mass > 0;
}

}  // namespace

// Works in stages whose order matters: parse the arguments, refuse contradictory ones with 2, read
// the blank and sapphire once for all samples, compute every sample, and only then write. `args`
// must start after the command word, since its first element is already treated as an option or
// sample.
int runCp(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err)
{
    // An empty string means "not given" in the checks after the loop. A repeated option overwrites
    // its earlier value, so the last one counts.
    std::string blankPath, sapphirePath, folder, sapphireMassText, sampleMassText;
    std::vector<std::string> samples;
    bool json = false, force = false, optionsEnd = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view a = args[i];
        // A lone "-" and an empty argument count as samples. After "--" everything does, which
        // lets a file name begin with a dash.
        if (optionsEnd || a.empty() || a[0] != '-' || a == "-") {
            samples.emplace_back(a);
            continue;
        }
        if (a == "--") {
            optionsEnd = true;
            continue;
        }
        // Acts as soon as it is reached: a bad option before it is still refused, and whatever
        // follows is not looked at.
        if (a == "--help" || a == "-h") {
            out << kCpUsage;
            return 0;
        }
        if (a == "--json") json = true;
        else if (a == "--force" || a == "-f") force = true;
        else {
            // An option with a value: "--name value" or "--name=value".
            struct Valued {
                std::string_view name, shortName;
                std::string* value;
            };
            // Each entry points at the local string it fills, so a new option with a value needs
            // only a string and a row here.
            const Valued valued[] = {{"--blank", {}, &blankPath},
                                     {"--sapphire", {}, &sapphirePath},
                                     {"--sapphire-mass", {}, &sapphireMassText},
                                     {"--sample-mass", {}, &sampleMassText},
                                     {"--output", "-o", &folder}};
            bool taken = false;
            for (const Valued& v : valued) {
                // Splits at the first "=", so "--output=a=b" gives the folder "a=b". The short
                // name has no such form: "-o=dir" ends as an unknown option.
                const std::size_t eq = a.find('=');
                // The next argument is taken as the value even if it starts with a dash: "--blank
                // --json" names a file "--json". Advancing `i` keeps the loop from reading it
                // again as an option.
                if (a == v.name || (!v.shortName.empty() && a == v.shortName)) {
                    if (i + 1 >= args.size()) return usage(err, std::string(a) + " needs a value");
                    *v.value = std::string(args[++i]);
                } else if (eq != std::string_view::npos && a.substr(0, eq) == v.name) {
                    *v.value = std::string(a.substr(eq + 1));
                } else {
                    continue;
                }
                taken = true;
                break;
            }
            // Flags given a value, such as "--json=1", also end here.
            if (!taken) return usage(err, "unknown option " + printable(a));
        }
    }
    // Which run is which is said, never guessed.
    if (blankPath.empty()) return usage(err, "no blank run given (--blank FILE)");
    if (sapphirePath.empty()) return usage(err, "no sapphire run given (--sapphire FILE)");
    if (samples.empty()) return usage(err, "no sample given");
    double sapphireMass = 0, sampleMass = 0;
    if (!sapphireMassText.empty() && !massValue(sapphireMassText, sapphireMass))
        return usage(err, "--sapphire-mass " + printable(sapphireMassText) + ": not a mass in mg above 0");
    if (!sampleMassText.empty() && !massValue(sampleMassText, sampleMass))
        return usage(err, "--sample-mass " + printable(sampleMassText) + ": not a mass in mg above 0");
    if (sameFile(blankPath, sapphirePath))
        return usage(err, printable(blankPath) + " is given as the blank and the sapphire: give each run once");
    // Compares each sample with those before it. Two samples with one output path, such as the
    // same file listed twice, would otherwise overwrite each other under --force.
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (sameFile(samples[i], blankPath) || sameFile(samples[i], sapphirePath))
            return usage(err, printable(samples[i]) + " is given as a sample and as the blank or the sapphire");
        for (std::size_t j = 0; j < i; ++j)
            if (cpCsvPath(samples[i], folder) == cpCsvPath(samples[j], folder))
                return usage(err, printable(samples[j]) + " and " + printable(samples[i]) + " would both be written to " +
                                      printable(cpCsvPath(samples[i], folder)));
    }

    // The error_code overload does not throw; a folder that cannot be queried counts as missing.
    std::error_code folderError;
    if (!folder.empty() && !std::filesystem::is_directory(folder, folderError)) {
        err << "calorvex cp: " << printable(folder) << ": no such folder; nothing written\n";
        return 1;
    }
    const CpRunRead blank = readCpRun(blankPath), sapphire = readCpRun(sapphirePath);
    for (const CpRunRead* r : {&blank, &sapphire})
        if (!r->error.empty()) {
            err << "calorvex cp: " << r->error << "; nothing written\n";
            return 1;
        }
    // The option wins over the header. A missing mass is not tested here but comes back from
    // specificHeat as `missingMass`.
    if (sapphireMassText.empty()) sapphireMass = sapphire.headerMass;

    // Every sample first: a refusal or a file in the way leaves all of them unwritten.
    std::vector<CpRecord> records;
    // Runs parallel to `records`: units[i] belongs to records[i], so both are appended together,
    // and only for a sample that passed every check.
    std::vector<DtUnit> units;
    int failed = 0;
    for (const std::string& path : samples) {
        const CpRunRead sample = readCpRun(path);
        // Goes on to the next sample after a failure, so one run reports the problems of all of
        // them.
        if (!sample.error.empty()) {
            err << "calorvex cp: " << sample.error << "\n";
            ++failed;
            continue;
        }
        // The values are positional and must follow CpRecord's field order; the two masses are
        // both numbers, so swapping them would compile unnoticed. A --sample-mass applies to every
        // sample.
        CpRecord r{blankPath, sapphirePath, path, sapphireMass, sampleMassText.empty() ? sample.headerMass : sampleMass,
                   cpCsvPath(path, folder), {}};
        r.outcome = specificHeat(blank.run, sapphire.run, sample.run, r.sapphireMass, r.sampleMass);
        if (!r.outcome.ok()) {
            // Names the option that would supply the missing mass; other refusals get no hint.
            const std::string how = !r.outcome.missingMass ? ""
                                    : *r.outcome.missingMass == CpRole::Sapphire ? " (--sapphire-mass MG)"
                                                                                 : " (--sample-mass MG)";
            err << "calorvex cp: " << printable(path) << ": " << printable(r.outcome.refusal) << how << "\n";
            ++failed;
            continue;
        }
        std::error_code ec;
        if (!force && std::filesystem::exists(r.csv, ec)) {
            err << "calorvex cp: " << printable(r.csv) << ": exists already (--force replaces it)\n";
            ++failed;
            continue;
        }
        units.push_back(sample.run.dtUnit);
        records.push_back(std::move(r));
    }
    // One failure among three samples leaves the other two unwritten as well.
    if (failed) {
        err << "calorvex cp: nothing written\n";
        return 1;
    }
    std::string text = json ? "[" : "";
    int code = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        CpRecord& r = records[i];
        // A failed write does not stop the loop: files already written stay, later ones are still
        // tried, and the exit code becomes 1.
        const std::string why = writeCpCsv(r.csv, cpCsv(r.outcome, units[i]), force);
        if (!why.empty()) {
            err << "calorvex cp: " << printable(r.csv) << ": " << printable(why) << "\n";
            // Cleared after the message has used it and before the record is printed, so the
            // output does not name a file that was not written.
            r.csv.clear();
            code = 1;
        }
        if (json) {
            // The separator precedes every object but the first, so two records give "[A,", a new
            // line, then " B]".
            text += (i ? ",\n " : "") + cpJson(r);
        } else {
            text += printable(r.sample) + ": " + cpSummary(r.outcome);
            if (!r.csv.empty()) text += "written to " + printable(r.csv) + "\n";
        }
    }
    if (json) text += "]\n";
    out << text;
    return code;
}
