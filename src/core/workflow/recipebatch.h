// A recipe applied to many runs, one at a time: each measurement evaluated on an evaluation
// value of its own and saved beside it under the name the window's Save gives, as
// `calorvex evaluate` does; the series window steps through it with a progress bar and may
// stop it between two runs. Qt-free.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/io/recipe.h"
#include "core/model/evaluation.h"
#include "core/model/run.h"
#include "core/workflow/calibrated.h"

// One run evaluated by a recipe and saved at `target`: "" when written, else why not;
// `writeError` is the errno of a write that failed (EEXIST: a file there, not replaced).
struct RecipeSave {
    std::string refusal;
    int writeError = 0;
    explicit operator bool() const { return refusal.empty(); }
};
// `ev` is reused from run to run (its memory kept): the run is put into it as a fresh load
// leaves it, evaluated, and its saved evaluation written, replacing a file only when
// `replace`.
RecipeSave evaluateAndSave(const Run& run, Evaluation& ev, const Recipe& recipe, const ActiveCalibration* calibration,
                           const std::string& target, bool replace);

// The calibration a recipe names, read from the data folder or its path; nothing, with the
// reason in `error`, when it cannot be read or gives no fit. Nothing, error "", for none.
std::optional<ActiveCalibration> calibrationOfRecipe(const Recipe& recipe, std::string& error);

// The saved evaluation beside the measurement at `path`, named as Save names it.
std::string savedBeside(const std::string& path);

class RecipeBatch {
public:
    // The runs to evaluate: their paths and list names, in order.
    struct Item {
        std::string path, name;
        bool savedEvaluation = false;  // refused: a recipe evaluates measurements
    };
    // The saved evaluations the runs would replace, for the one question before the start.
    static std::vector<std::string> existingTargets(const std::vector<Item>& items);

    // Starts anew; `replace`: files that exist are replaced, else kept and named.
    void start(std::vector<Item> items, Recipe recipe, std::optional<ActiveCalibration> calibration, bool replace);
    // Evaluates the next run; false when none is left (or the batch was cancelled).
    bool step();
    void cancel() { cancelled_ = true; }
    bool running() const { return next_ < items_.size() && !cancelled_; }
    std::size_t done() const { return next_; }
    std::size_t total() const { return items_.size(); }
    bool cancelled() const { return cancelled_; }
    // The list name of the run evaluated next; "" when none is.
    std::string nextName() const { return running() ? items_[next_].name : std::string(); }

    // What became of the runs so far: those saved, and those refused with why.
    std::vector<std::string> saved;
    std::vector<std::string> refused;  // "name: why"
    // One text for the window's message line.
    std::string summary() const;

private:
    std::vector<Item> items_;
    Recipe recipe_;
    std::optional<ActiveCalibration> calibration_;
    bool replace_ = false, cancelled_ = false;
    std::size_t next_ = 0;
    Run run_;
    std::unique_ptr<Evaluation> ev_ = std::make_unique<Evaluation>();
};
