// `calorvex evaluate`: each measurement read, evaluated by the recipe on an evaluation of
// its own, saved and reported; on several threads with --jobs, each holding one run at a
// time, the output in the order of the arguments.
#include "cli/evaluate.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <thread>

#include "core/io/atomicwrite.h"
#include "core/io/calibrationfile.h"
#include "core/io/filebytes.h"
#include "core/io/measfile.h"
#include "core/io/printable.h"
#include "core/io/recipe.h"
#include "core/io/report.h"
#include "core/io/savedfile.h"
#include "core/model/run.h"
#include "core/workflow/recipebatch.h"
#include "core/workflow/recipeflow.h"

// Turns a command line into saved evaluations and one printed report. runEvaluate first settles
// what concerns the whole batch (options, recipe, calibration, target names, output folder);
// evaluateAll then runs evaluateOne for each measurement, on the calling thread or on workers, and
// hands each Done back in argument order. A refusal stays with its measurement: it becomes a
// message on err, a row of the report and exit code 1. Workers share the recipe, calibration and
// targets read-only and have a Job each; the calling thread alone writes to the two streams.
const char* const kEvaluateUsage =
    "Usage: calorvex evaluate --recipe RECIPE [OPTIONS] MEASUREMENT...\n"
    "\n"
    "Evaluates each measurement file by a recipe (its range, Filter passes, baseline and\n"
    "results, written in seconds or degrees of the reference temperature), writes the\n"
    "saved evaluation the window's Save writes after the same steps by hand, named\n"
    "after the measurement with \"$\" for its last character, and prints its results as\n"
    "\"calorvex report\" does. RECIPE is a name, kept in $XDG_DATA_HOME/calorvex/recipes\n"
    "(~/.local/share/calorvex/recipes), or a path ending in .json.\n"
    "\n"
    "      --recipe RECIPE       the recipe\n"
    "      --calibration FILE    a calibration (name or .json path) in place of the\n"
    "                            recipe's own\n"
    "  -o, --output DIR          folder for the saved evaluations (default: beside each\n"
    "                            measurement)\n"
    "  -f, --force               replace existing saved evaluations\n"
    "  -j, --jobs N              evaluate on N threads (default 1)\n"
    "      --json                print the results as JSON instead of CSV\n"
    "      --raw                 write the CSV's texts as they are\n"
    "  -h, --help                this text\n"
    "A run the recipe does not fit is refused with the reason, and the others go on.\n"
    "Exit codes: 0 every run evaluated and saved, 1 a run refused or not saved, or the\n"
    "recipe or calibration not usable (nothing written then), 2 a wrong command line.\n";

namespace {

// Returns the exit code, so that a caller can write "return usage(...)". The message goes out as
// it is: text taken from the command line has to pass through printable first.
int usage(std::ostream& err, const std::string& message)
{
    err << "calorvex evaluate: " << message << "\n"
        << "Try \"calorvex evaluate --help\".\n";
    return 2;
}

// An empty calibration or output means that the option was not given. jobs lies in 1 to 256 once
// parse has succeeded.
struct Options {
    std::string recipe, calibration, output;
    bool force = false, json = false, raw = false, help = false;
    int jobs = 1;
    std::vector<std::string> measurements;
};

// The options, or the usage error's message.
std::string parse(const std::vector<std::string_view>& args, Options& o)
{
    // Tells "--jobs=" from no --jobs at all: the empty value is then refused as a number instead
    // of quietly leaving the default of 1.
    bool jobsGiven = false;
    std::string jobs;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view a = args[i];
        // "--name value", "--name=value" or "-x value" into `to`.
        const auto value = [&](std::string_view name, std::string_view shortName, std::string& to, bool& taken) {
            // The separate form takes the next argument whatever it looks like and moves i past
            // it, so "--recipe --json" names a recipe "--json". If the argument is not this
            // option, taken stays false and the caller tries the next name.
            if (a == name || (!shortName.empty() && a == shortName)) {
                if (i + 1 >= args.size()) return std::string(a) + " needs a value";
                to = std::string(args[++i]);
                taken = true;
            } else if (a.size() > name.size() && a.substr(0, name.size()) == name && a[name.size()] == '=') {
                // For "--output=out" the name has 8 characters, a[8] is the "=" and the value
                // starts at 9. Testing for the "=" keeps a longer word such as "--outputs" from
                // matching.
                to = std::string(a.substr(name.size() + 1));
                taken = true;
            }
            return std::string();
        };
        bool taken = false;
        std::string why;
        // What follows "--" is taken as a measurement unread, which lets a file name begin with a
        // dash.
        if (a == "--") {
            for (++i; i < args.size(); ++i) o.measurements.emplace_back(args[i]);
            break;
        }
        for (const auto& [name, shortName, to] :
             {std::tuple{"--recipe", "", &o.recipe}, std::tuple{"--calibration", "", &o.calibration},
              std::tuple{"--output", "-o", &o.output}, std::tuple{"--jobs", "-j", &jobs}}) {
            // Going on after an error would overwrite why with the empty answer of the next name,
            // and the error would be lost.
            if (taken || !why.empty()) break;
            why = value(name, shortName, *to, taken);
            if (taken && std::string_view(name) == "--jobs") jobsGiven = true;
        }
        if (!why.empty()) return why;
        if (taken) continue;
        // A lone "-" is too short for the unknown-option test and counts as a measurement. "-j4"
        // ends there as unknown, since a short option takes its value as a separate argument.
        if (a == "--force" || a == "-f") o.force = true;
        else if (a == "--json") o.json = true;
        else if (a == "--raw") o.raw = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a.size() > 1 && a[0] == '-') return "unknown option " + printable(a);
        else o.measurements.emplace_back(a);
    }
    // Help needs neither recipe nor measurement, so it leaves before those checks. An unknown
    // option or a missing value has already returned from the loop and wins over --help.
    if (o.help) return {};
    if (jobsGiven) {
        // from_chars stops at the first character that does not fit, so the end pointer is
        // compared too: "4x" would otherwise pass as 4. A number too large for int comes back as
        // an error in ec.
        const auto r = std::from_chars(jobs.data(), jobs.data() + jobs.size(), o.jobs);
        if (r.ec != std::errc() || r.ptr != jobs.data() + jobs.size() || o.jobs < 1 || o.jobs > 256)
            return "--jobs " + printable(jobs) + ": not a whole number from 1 to 256";
    }
    if (o.recipe.empty()) return "no recipe given: give --recipe NAME or a path ending in .json";
    if (o.measurements.empty()) return "no measurement given";
    if (o.json && o.raw) return "--raw is for CSV: leave out --json or --raw";
    return {};
}

// What became of one measurement.
struct Done {
    std::string saved;            // the saved evaluation written; "" when refused
    std::string refusal;          // why not
    std::vector<ReportRow> rows;  // its results, or one row saying why not
};

// With no folder and a bare file name, parent_path is empty and the target stays a bare name in
// the current directory. A given folder replaces the measurement's whole directory, so
// "runs/x.001" with "out" lands directly in "out".
std::string savedTarget(const std::string& measurement, const std::string& folder)
{
    namespace fs = std::filesystem;
    const fs::path m(measurement);
    const fs::path dir = folder.empty() ? m.parent_path() : fs::path(folder);
    return (dir / savedFileName(m.filename().string())).string();
}

// What one job holds: the run it reads and the evaluation it works on, kept from one run
// to the next, so that their memory is not fetched from the system anew for each.
struct Job {
    Run run;
    std::unique_ptr<Evaluation> ev = std::make_unique<Evaluation>();
};

// Returns either a target in saved or a reason in refusal, with at least the refusal's row in the
// latter case. The tests go from cheap to costly: kind of file, first line, whole file, then
// evaluation and save.
Done evaluateOne(Job& job, const std::string& path, const std::string& target, const Recipe& recipe,
                 const ActiveCalibration* calibration, bool force)
{
    Done d;
    const auto refuse = [&](std::string why) {
        d.refusal = std::move(why);
        ReportRow row;
        row.file = path;
        row.status = "refused";
        row.problem = d.refusal;
        row.kind = "none";
        d.rows = {row};
        return d;
    };
    // Asked before the file is opened, since opening a named pipe could wait for a writer and hold
    // up the thread.
    if (std::string what = notRegularFile(path); !what.empty()) return refuse(what);
    bool readable = false;
    const std::string first = firstLineOf(path, &readable);
    if (!readable) return refuse(std::string("cannot be read: ") + std::strerror(errno ? errno : ENOENT));
    // The next test would refuse such a file as well, but with a reason that does not tell the
    // user which file to give instead.
    if (first == "DTA measure, Saved")
        return refuse("is a saved evaluation: give the measurement it was made from");
    if (first != "DTA measure") return refuse("is no measurement file (its first line is not \"DTA measure\")");
    Run& run = job.run;
    ReadDetails details;
    switch (readMeasurement(path, run, &details)) {
    case ReadResult::Read: break;
    case ReadResult::CountOutOfRange: return refuse("its count of points (line 9) is above 20000 or below 0");
    case ReadResult::Unreadable:
        return refuse("cannot be read from line " + std::to_string(details.line) + " on");
    }
    // One Evaluation serves all runs of a job, so evaluateAndSave has to start it anew: whatever
    // stayed from the run before would enter this one's results.
    Evaluation* ev = job.ev.get();
    const RecipeSave saved = evaluateAndSave(run, *ev, recipe, calibration, target, force);
    // A writeError of 0 means that the evaluation itself was refused, and the reason stands alone.
    // Otherwise it is an errno value of the write and the message names the target; EEXIST gets
    // its own text because --force resolves it.
    if (!saved && saved.writeError == 0) return refuse(saved.refusal);
    if (!saved)
        return refuse(printable(target) + (saved.writeError == EEXIST ? std::string(" exists: give --force to replace it")
                                                                       : " not written: " + saved.refusal));
    d.saved = target;
    // The rows' heating rate serves a calibration of the report only, which these rows
    // never get (their calibrated values stand in groups of their own): not looked for.
    d.rows = reportRowsOfRun(runOfEvaluation(run.ident, run.info, *ev, *ev), target, std::nan(""));
    return d;
}

// The runs on `jobs` threads, handed to `take` in the order given as each is done.
template <class Take>
void evaluateAll(const Options& o, const std::vector<std::string>& targets, const Recipe& recipe,
                 const ActiveCalibration* calibration, Take take)
{
    const std::size_t n = o.measurements.size();
    // Reads shared data only; what it changes lies in the caller's job, so workers can call it at
    // the same time without a lock.
    const auto one = [&](Job& job, std::size_t i) {
        return evaluateOne(job, o.measurements[i], targets[i], recipe, calibration, o.force);
    };
    // Without threads each result is taken before the next run starts, and one Job serves the
    // whole loop.
    if (o.jobs == 1 || n == 1) {
        Job job;
        for (std::size_t i = 0; i < n; ++i) take(i, one(job, i));
        return;
    }
    // slots[i] belongs to measurement i and is empty until its worker is done. Every access to a
    // slot holds m.
    std::vector<std::optional<Done>> slots(n);
    std::mutex m;
    std::condition_variable ready;
    // Deals out the indexes, each to one worker. With 3 runs and 2 workers the values 0, 1 and 2
    // are evaluated, and 3 and 4 each end one worker's loop.
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> workers;
    // More threads than measurements would find nothing to do: --jobs 8 with 3 files starts 3.
    for (int k = 0; k < std::min<int>(o.jobs, static_cast<int>(n)); ++k)
        workers.emplace_back([&] {
            Job job;
            for (std::size_t i; (i = next++) < n;) {
                // The evaluation runs outside the lock; holding m here would let only one worker
                // evaluate at a time.
                Done d = one(job, i);
                std::lock_guard lock(m);
                slots[i] = std::move(d);
                ready.notify_all();
            }
        });
    for (std::size_t i = 0; i < n; ++i) {
        std::unique_lock lock(m);
        // Waits for this very index, even if later ones are done: when run 2 ends first, its
        // result stays in its slot until 0 and 1 have been taken.
        ready.wait(lock, [&] { return slots[i].has_value(); });
        Done d = std::move(*slots[i]);
        slots[i].reset();
        // Released before take, whose writing to the terminal may be slow and would keep workers
        // from storing their results.
        lock.unlock();
        take(i, std::move(d));
    }
    // Needed even though every result has been taken: destroying a thread that is still joinable
    // ends the program.
    for (std::thread& t : workers) t.join();
}

}  // namespace

int runEvaluate(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err)
{
    Options o;
    if (const std::string why = parse(args, o); !why.empty()) return usage(err, why);
    if (o.help) {
        out << kEvaluateUsage;
        return 0;
    }
    std::string error;
    // A name that gives no path counts as a wrong command line (2); a path whose file cannot be
    // used gives 1 below.
    const std::optional<std::string> recipePathFound = recipePath(o.recipe, error);
    if (!recipePathFound) return usage(err, "--recipe " + printable(error));
    const RecipeRead read = readRecipe(*recipePathFound);
    if (!read.recipe) {
        err << "calorvex evaluate: " << printable(*recipePathFound) << ": " << printable(read.error)
            << "; nothing was written\n";
        return 1;
    }
    // Refers into read, which outlives the workers because evaluateAll joins them before it
    // returns.
    const Recipe& recipe = *read.recipe;

    // The calibration: the command line's wins over the recipe's, and says so.
    std::string calibrationName = recipe.calibration;
    if (!o.calibration.empty()) {
        if (!recipe.calibration.empty() && recipe.calibration != o.calibration)
            err << "calorvex evaluate: --calibration " << printable(o.calibration) << " in place of the recipe's \""
                << printable(recipe.calibration) << "\"\n";
        calibrationName = o.calibration;
    }
    std::optional<ActiveCalibration> calibration;
    if (!calibrationName.empty()) {
        const std::optional<std::string> path = calibrationPath(calibrationName, error);
        if (!path) return usage(err, "calibration " + printable(error));
        CalibrationRead c = readCalibration(*path);
        if (!c.calibration || !c.fits) {
            err << "calorvex evaluate: " << printable(*path) << ": " << printable(c.error) << "; nothing was written\n";
            return 1;
        }
        calibration = ActiveCalibration{std::move(*c.calibration), std::move(*c.fits), *path};
    }

    // Two measurements that would give one saved name are refused before anything is written.
    std::vector<std::string> targets;
    for (const std::string& m : o.measurements) targets.push_back(savedTarget(m, o.output));
    // Names that differ in the last character clash, as "run.001" and "run.002" both give
    // "run.00$"; so do equal names from two folders under --output. With several jobs two workers
    // could write that one file at once.
    for (std::size_t i = 0; i < targets.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (targets[i] == targets[j])
                return usage(err, printable(o.measurements[j]) + " and " + printable(o.measurements[i]) +
                                      " would both be saved as " + printable(targets[i]));
    if (!o.output.empty()) {
        std::error_code ec;
        // is_directory comes first because create_directory also returns false for a folder that
        // already exists. Only the last level is made: a missing parent is an error.
        if (!std::filesystem::is_directory(o.output, ec) && !std::filesystem::create_directory(o.output, ec)) {
            err << "calorvex evaluate: " << printable(o.output) << ": the folder cannot be made: " << ec.message()
                << "\n";
            return 1;
        }
    }

    // Another stream passed as err gets plain messages without escape sequences, even when the
    // process has a terminal.
    const bool progress = &err == &std::cerr && ::isatty(STDERR_FILENO) == 1;
    const std::size_t n = o.measurements.size();
    std::vector<ReportRow> rows;
    int refused = 0;
    // Called on this thread in argument order, so refused and rows need no lock and the report
    // keeps the order of the command line.
    evaluateAll(o, targets, recipe, calibration ? &*calibration : nullptr, [&](std::size_t i, Done d) {
        if (!d.refusal.empty()) {
            ++refused;
            // Goes back to the start of the line and erases the progress text, which has no
            // newline; the message would otherwise be written onto its end.
            err << (progress ? "\r\x1b[K" : "") << "calorvex evaluate: " << printable(o.measurements[i]) << ": "
                << printable(d.refusal) << "\n";
        }
        if (progress) err << "\r\x1b[K" << (i + 1) << " of " << n << ": " << printable(o.measurements[i]) << std::flush;
        for (ReportRow& r : d.rows) rows.push_back(std::move(r));
    });
    // Clears the last progress text before the results, which may go to the same terminal.
    if (progress) err << "\r\x1b[K" << std::flush;
    // The calibrated values stand in their own result groups, as a report of the files shows them.
    out << (o.json ? reportJson(rows) : reportCsv(rows, o.raw));
    out.flush();
    return refused > 0 ? 1 : 0;
}
