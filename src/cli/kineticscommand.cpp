// `calorvex kinetics`: its options, the methods asked for, the output and the exit code.
#include "cli/kineticscommand.h"

#include <charconv>
#include <string>
#include <vector>

#include "core/io/isoseries.h"
#include "core/io/printable.h"
#include "core/io/series.h"

namespace {

// Fits activation energies to a series of runs and prints them as text, JSON or CSV. runKinetics
// gathers the options, with parseMethods and parseGrid turning the list and the grid into values,
// and settles wrong command lines before it reads a run. kineticsOfRuns then takes over the runs
// read, and isoconversionalOfRuns works on the runs kept in its result, so the peak fits come
// first even when only the others are wanted. Results go to out; left-out runs, refusals and some
// warnings go to err.
constexpr const char* kKineticsUsage =
    "Usage: calorvex kinetics [--method LIST] [--alpha FROM:TO:STEP] [--json | --csv]\n"
    "                         [--peak N] SAVED...\n"
    "\n"
    "Fits the activation energy E and the pre-exponential factor A of a reaction to the\n"
    "peak temperatures of runs at several heating rates, by Kissinger (ln(\xce\xb2/Tp\xc2\xb2)\n"
    "against 1/Tp) and by ASTM E698 (log10 \xce\xb2 against 1/Tp, Doyle's first estimate\n"
    "iterated), and prints each run's heating rate and peak temperature, both fits with\n"
    "their standard errors and r\xc2\xb2, and the runs left out and why.\n"
    "A SAVED is a saved evaluation holding a Temp result, or a measurement file whose\n"
    "saved evaluation (its name ending in $) lies beside it. The peak temperature is the\n"
    "sample temperature on the Temp result's mark row; the heating rate \xce\xb2 the least-\n"
    "squares slope of the reference temperature over the run's steady ramp. A run whose\n"
    "reference temperature strays from that line by more than 1 % of the ramp's span\n"
    "(RMS; a heat-cool cycle) is left out. At least 3 distinct rates are needed.\n"
    "\n"
    "The isoconversional methods give E at each conversion \xce\xb1 of a grid, with \xce\xb1 from\n"
    "each run's last Area result (the saved curve between its marks, so the baseline as\n"
    "evaluated): Friedman (ln(d\xce\xb1/dt) against 1/T\xce\xb1), KAS (ln(\xce\xb2/T\xce\xb1\xc2\xb2) against\n"
    "1/T\xce\xb1), OFW (ln \xce\xb2 against 1/T\xce\xb1, E by Doyle's 1.052 and by the iteration of\n"
    "ASTM E1641, both given) and Vyazovkin's advanced method (the integral over each\n"
    "run's measured temperature, over each step of \xce\x94\xce\xb1 = 0.02 up to \xce\xb1; its \xc2\xb1 is half\n"
    "its 95 % confidence interval). Where E varies across the grid by more than 20 % of\n"
    "its mean, a warning says that the process has more than one step.\n"
    "\n"
    "      --method LIST  the methods, separated by commas: kissinger, e698, friedman,\n"
    "                 kas, ofw, vyazovkin (default: kissinger,e698)\n"
    "      --alpha FROM:TO:STEP\n"
    "                 the grid of \xce\xb1, each between 0 and 1 (default: 0.05:0.95:0.05)\n"
    "      --json     a JSON object instead of text\n"
    "      --csv      one CSV row per E instead of text\n"
    "      --peak N   the N-th Temp result of each run (default: the last)\n"
    "  -h, --help     this text\n"
    "Exit codes: 0 done, 1 a file could not be read, is damaged or is no measurement, or\n"
    "fewer than 3 distinct heating rates remain (or standard output not written), 2 a\n"
    "wrong command line.\n";

// The methods of a --method list; false with the reason for a name that is none.
bool parseMethods(std::string_view list, bool& kissinger, bool& e698, std::vector<IsoMethod>& iso,
                  std::string& why)
{
    // The list replaces the defaults instead of adding to them, and a second --method replaces the
    // first.
    kissinger = e698 = false;
    iso.clear();
    // Flags, so that a name given twice yields its method once.
    bool friedman = false, kas = false, ofw = false, vyazovkin = false;
    std::size_t at = 0;
    for (;;) {
        const std::size_t comma = list.find(',', at);
        // For "kas,ofw" the comma is at 3: the first name is characters 0 to 2, the next starts at
        // 4. An empty list or a trailing comma gives an empty name, which is refused below.
        const std::string_view name = list.substr(at, comma == std::string_view::npos ? list.npos : comma - at);
        if (name == "kissinger") kissinger = true;
        else if (name == "e698") e698 = true;
        else if (name == "friedman") friedman = true;
        else if (name == "kas") kas = true;
        else if (name == "ofw") ofw = true;
        else if (name == "vyazovkin") vyazovkin = true;
        else {
            why = "--method: \"" + printable(name) +
                  "\" is not a method; the methods are kissinger, e698, friedman, kas, ofw and vyazovkin";
            return false;
        }
        if (comma == std::string_view::npos) break;
        at = comma + 1;
    }
    // In a fixed order, whatever the list's.
    if (friedman) iso.push_back(IsoMethod::Friedman);
    if (kas) iso.push_back(IsoMethod::Kas);
    // One name, two results: E by each of the two ways of correcting Doyle's approximation.
    if (ofw) iso.insert(iso.end(), {IsoMethod::OfwDoyle, IsoMethod::OfwE1641});
    if (vyazovkin) iso.push_back(IsoMethod::Vyazovkin);
    return true;
}

// FROM:TO:STEP as a grid; false with the reason.
bool parseGrid(const std::string& text, std::vector<double>& grid, std::string& why)
{
    double v[3] = {0, 0, 0};
    const char* p = text.data();
    const char* end = text.data() + text.size();
    // The first two numbers must stop at a ":" and the third at the end of the text. "0.1:0.9"
    // fails in the second round, where the number already reaches the end; that test comes before
    // the character is looked at.
    for (int i = 0; i < 3; ++i) {
        const auto r = std::from_chars(p, end, v[i]);
        const bool last = i == 2;
        if (r.ec != std::errc() || (last ? r.ptr != end : (r.ptr == end || *r.ptr != ':'))) {
            why = "--alpha " + printable(text) + ": not FROM:TO:STEP, three numbers such as 0.05:0.95:0.05";
            return false;
        }
        p = r.ptr + 1;
    }
    // alphaGrid leaves its reason in why, which is then put behind the option's text. The caller's
    // grid changes only on success.
    const auto g = alphaGrid(v[0], v[1], v[2], why);
    if (!g) {
        why = "--alpha " + printable(text) + ": " + why;
        return false;
    }
    grid = *g;
    return true;
}

}  // namespace

const char* kineticsUsage() { return kKineticsUsage; }

int runKinetics(Arguments& a, std::ostream& out, std::ostream& err)
{
    bool json = false, csv = false;
    // 0 stands for the last Temp result. The option cannot set it, as --peak takes numbers from 1.
    int peak = 0;
    // The same choice as "--method kissinger,e698". An empty methods means that no isoconversional
    // method is wanted.
    bool kissinger = true, e698 = true;
    std::vector<IsoMethod> methods;
    std::vector<double> grid = defaultAlphaGrid();
    bool gridGiven = false;
    std::vector<std::string> paths;
    while (!a.done()) {
        if (a.operand(paths)) continue;
        std::string v;
        const std::string_view arg = a.args[a.i];
        // Acts as soon as it is met: options after it are not looked at, while a wrong one before
        // it has already been refused.
        if (isHelp(arg)) {
            writeOutput(out, kKineticsUsage);
            return 0;
        } else if (a.flag("--json")) {
            json = true;
        } else if (a.flag("--csv")) {
            csv = true;
        } else if (a.value("--peak", {}, v)) {
            // value also returns true when the option matched but its value is missing, so the
            // error has to be looked at before v is used.
            if (!a.error.empty()) return usageError(err, "kinetics", a.error);
            if (!positiveInteger(v, peak) || peak < 1)
                return usageError(err, "kinetics", "--peak " + printable(v) + ": not a whole number from 1");
        } else if (a.value("--method", {}, v)) {
            if (!a.error.empty()) return usageError(err, "kinetics", a.error);
            std::string why;
            if (!parseMethods(v, kissinger, e698, methods, why)) return usageError(err, "kinetics", why);
        } else if (a.value("--alpha", {}, v)) {
            if (!a.error.empty()) return usageError(err, "kinetics", a.error);
            std::string why;
            if (!parseGrid(v, grid, why)) return usageError(err, "kinetics", why);
            gridGiven = true;
        } else {
            return usageError(err, "kinetics", "unknown option " + printable(arg));
        }
    }
    if (json && csv) return usageError(err, "kinetics", "--json and --csv: choose one");
    // Checked after the loop because --alpha may stand before the --method that makes it
    // meaningful.
    if (gridGiven && methods.empty())
        return usageError(err, "kinetics", "--alpha is the grid of the isoconversional methods: choose one with "
                                           "--method (friedman, kas, ofw, vyazovkin)");
    if (paths.empty()) return usageError(err, "kinetics", "no saved evaluation given");
    // One file given twice would count one run as two points of the fit.
    for (std::size_t i = 0; i < paths.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (sameFile(paths[i], paths[j]))
                return usageError(err, "kinetics", printable(paths[j]) + " and " + printable(paths[i]) +
                                                       " are one file: give each run once");

    const bool single = kissinger || e698, isoWanted = !methods.empty();
    std::vector<SeriesRun> runs;
    // A run that cannot be used does not end the loop: it stays in the series with its reason in
    // problem, to be reported below.
    for (const std::string& path : paths) runs.push_back(readSeriesRun(path, peak, isoWanted));
    // The runs are moved into k; from here on k.runs is the list to use, and indexes into
    // iso.leftOut refer to it.
    KineticsSeries k = kineticsOfRuns(std::move(runs));
    // Fits not asked for are emptied here, since kineticsJson is not told which methods were
    // chosen. With isoconversional methods alone, a refusal of the peak fits is dropped too; it
    // would otherwise be printed and turn the exit code to 1.
    if (!kissinger) k.kissinger = {};
    if (!e698) k.e698 = {};
    if (!single) k.refusal.clear();
    IsoSeries iso;
    if (isoWanted) iso = isoconversionalOfRuns(k.runs, methods, grid);

    std::string text;
    if (csv) {
        text = kineticsCsv(k, kissinger, e698, isoWanted ? &iso : nullptr);
    } else if (json) {
        text = kineticsJson(k);
        // Relies on kineticsJson ending in "}" and a newline: these two characters are cut off,
        // the new member is appended and the object closed again. A change to that ending would
        // break the JSON.
        if (isoWanted) text = text.substr(0, text.size() - 2) + ",\n \"isoconversional\": " + isoJson(k.runs, iso) + "}\n";
    } else {
        if (single) text = kineticsText(k, kissinger, e698);
        if (single && isoWanted) text += "\n";
        if (isoWanted) text += isoText(k.runs, iso);
    }
    writeOutput(out, text);

    for (std::size_t i = 0; i < k.runs.size(); ++i) {
        const SeriesRun& r = k.runs[i];
        // A problem with the peak fit matters only when such a fit was asked for.
        const bool peakOut = single && !r.problem.empty();
        if (peakOut) err << "calorvex kinetics: " << printable(r.path) << ": " << printable(r.problem) << "\n";
        // leftOut has entries only when the isoconversional methods ran, so isoWanted is tested
        // before it is indexed. A run left out of both for the same reason is reported once.
        if (isoWanted && !iso.leftOut[i].empty() && !(peakOut && iso.leftOut[i] == r.problem))
            err << "calorvex kinetics: " << printable(r.path) << ": left out of the isoconversional methods: "
                << printable(iso.leftOut[i]) << "\n";
    }
    if (!k.refusal.empty()) err << "calorvex kinetics: " << k.refusal << "\n";
    if (!iso.refusal.empty()) err << "calorvex kinetics: " << iso.refusal << "\n";
    // Written to err so that the warning does not mix with the data a program reads from out.
    if (json || csv)
        for (const IsoResult& r : iso.results)
            if (const std::string w = multiStepWarning(r); !w.empty()) err << "calorvex kinetics: " << w << "\n";
    // A run left out does not by itself give 1: that takes a file fault or a refusal of fits that
    // were asked for.
    return k.anyFileFault() || !k.refusal.empty() || !iso.refusal.empty() ? 1 : 0;
}
