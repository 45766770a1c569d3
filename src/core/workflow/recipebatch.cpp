// Runs evaluated by a recipe and saved one by one, for the series window and the command line.
#include "core/workflow/recipebatch.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "core/io/atomicwrite.h"
#include "core/io/calibrationfile.h"
#include "core/io/measfile.h"
#include "core/io/savedfile.h"
#include "core/workflow/recipeflow.h"

// Refusals from evaluateRecipe come back before any file is touched, with writeError still 0; a
// failed write sets both members, so a caller can tell the two apart.
RecipeSave evaluateAndSave(const Run& run, Evaluation& ev, const Recipe& recipe, const ActiveCalibration* calibration,
                           const std::string& target, bool replace)
{
    RecipeSave done;
    // As a fresh load leaves it: no tables, and no rows of the run before.
    static_cast<AnnotationTables&>(ev) = AnnotationTables{};
    // The zeroing has to come before putRun: it would otherwise wipe the run just put in.
    for (X_VECTOR* column : {&ev.T1, &ev.A1, &ev.A2, &ev.TEMP1, &ev.TEMP2}) column->fill(0);
    putRun(run, ev, ev);
    ev.TEMPUNIT = "[\xc2\xb0" "C]";  // as every load sets it
    const RecipeOutcome outcome = evaluateRecipe(ev, recipe, calibration);
    if (!outcome) {
        done.refusal = outcome.refusal;
        return done;
    }
    const std::string text = savedFileText(run.ident, run.info, ev, ev);
    if (replace) {
        const SaveOutcome saved = writeSavedFile(target, text);
        if (!saved) {
            done.refusal = saved.reason;
            // writeSavedFile's outcome is used for its reason alone, so a general EIO marks this
            // as a write failure.
            done.writeError = EIO;
        }
        return done;
    }
    AtomicWrite how;
    // The write itself refuses an existing file, so one that appeared after existingTargets was
    // asked is still kept and reported as EEXIST.
    how.existing = ExistingFile::Refuse;
    how.removeLeftovers = true;
    if (const int error = writeFileAtomically(target, text, how); error != 0) {
        done.writeError = error;
        done.refusal = error == EEXIST ? "a saved evaluation of that name exists" : std::strerror(error);
    }
    return done;
}

// A nullopt has two meanings, and the caller separates them by `error`: empty when the recipe
// names no calibration, filled when the one it names failed.
std::optional<ActiveCalibration> calibrationOfRecipe(const Recipe& recipe, std::string& error)
{
    error.clear();
    if (recipe.calibration.empty()) return std::nullopt;
    const std::optional<std::string> file = calibrationPath(recipe.calibration, error);
    if (!file) return std::nullopt;
    CalibrationRead c = readCalibration(*file);
    // Both parts are required, because the return below dereferences both.
    if (!c.calibration || !c.fits) {
        error = *file + ": " + c.error;
        return std::nullopt;
    }
    return ActiveCalibration{std::move(*c.calibration), std::move(*c.fits), *file};
}

std::string savedBeside(const std::string& path)
{
    const std::filesystem::path p(path);
    return (p.parent_path() / savedFileName(p.filename().string())).string();
}

std::vector<std::string> RecipeBatch::existingTargets(const std::vector<Item>& items)
{
    std::vector<std::string> found;
    std::error_code ec;
    // With the error_code overload a path that cannot be examined counts as absent instead of
    // throwing.
    for (const Item& i : items)
        if (std::filesystem::exists(savedBeside(i.path), ec)) found.push_back(savedBeside(i.path));
    return found;
}

void RecipeBatch::start(std::vector<Item> items, Recipe recipe, std::optional<ActiveCalibration> calibration,
                        bool replace)
{
    items_ = std::move(items);
    recipe_ = std::move(recipe);
    calibration_ = std::move(calibration);
    replace_ = replace;
    cancelled_ = false;
    next_ = 0;
    saved.clear();
    refused.clear();
}

// The return value tells whether another run is waiting, not whether this one succeeded; that is
// read from `saved` and `refused`, one of which gains one entry per run.
bool RecipeBatch::step()
{
    if (!running()) return false;
    // Advancing before anything can fail means a refused run is not tried again and counts in
    // done().
    const Item& item = items_[next_++];
    const auto refuse = [&](const std::string& why) { refused.push_back(item.name + ": " + why); };
    if (item.savedEvaluation) {
        refuse("is a saved evaluation: add the measurement it was made from");
        return running();
    }
    ReadDetails details;
    switch (readMeasurement(item.path, run_, &details)) {
    case ReadResult::Read: break;
    case ReadResult::CountOutOfRange: refuse("its count of points (line 9) is above 20000 or below 0"); return running();
    case ReadResult::Unreadable:
        refuse("cannot be read from line " + std::to_string(details.line) + " on");
        return running();
    }
    const std::string target = savedBeside(item.path);
    const RecipeSave done =
        evaluateAndSave(run_, *ev_, recipe_, calibration_ ? &*calibration_ : nullptr, target, replace_);
    // On EEXIST the batch words the reason itself, since the user chose before the start to keep
    // existing files.
    if (done) saved.push_back(target);
    else refuse(done.writeError == EEXIST ? "its saved evaluation exists and was kept" : done.refusal);
    return running();
}

std::string RecipeBatch::summary() const
{
    // With three runs, the second refused and a cancel after it, the text begins "1 of 3 runs
    // evaluated" and goes on "; cancelled after 2", because next_ counts refused runs too; the
    // refusal follows on its own line.
    std::string s = std::to_string(saved.size()) + " of " + std::to_string(items_.size()) +
                    " runs evaluated by the recipe \"" + recipe_.name + "\" and saved";
    if (cancelled_) s += "; cancelled after " + std::to_string(next_);
    for (const std::string& r : refused) s += "\n" + r;
    return s;
}
