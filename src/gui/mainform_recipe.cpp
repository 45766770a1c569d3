// Save recipe and Apply recipe in the main window: the name or file asked for through the
// platform, the recipe written or read, and the workflow's step shown.
#include <QDir>
#include <QKeySequence>

#include <filesystem>

#include "core/io/recipe.h"
#include "core/model/state.h"
#include "core/workflow/messages.h"
#include "core/workflow/recipebatch.h"
#include "gui/colours.h"
#include "gui/mainform.h"
#include "gui/platform.h"
#include "gui/widgets.h"

// Saving turns the evaluation on screen into a recipe file; applying reads such a file and has the
// workflow evaluate the loaded run by it. A save settles the name, the path and the question about
// replacing before it writes, and a refusal or cancel at any of these ends it. Applying goes from
// chooseRecipeFile to applyRecipeFile, which reads the recipe and settles the calibration before
// it calls the workflow, so a file that cannot be read changes no result.
void TmainForm::createRecipeControls()
{
    // Under New and Import, left of the memo: recipes begin where a run is loaded.
    SaveRecipebutton = new TColorButton("Save recipe", kAqua, this);
    SaveRecipebutton->setObjectName("SaveRecipebutton");
    layout_.place(SaveRecipebutton, QRect(88, 60, 84, 40));
    ApplyRecipebutton = new TColorButton("Apply recipe", kAqua, this);
    ApplyRecipebutton->setObjectName("ApplyRecipebutton");
    layout_.place(ApplyRecipebutton, QRect(176, 60, 84, 40));
    layout_.takeFonts();
    connect(SaveRecipebutton, &QPushButton::clicked, this, [this] { SaveRecipebuttonClick(); });
    connect(ApplyRecipebutton, &QPushButton::clicked, this, [this] { ApplyRecipebuttonClick(); });
    describeButton(SaveRecipebutton,
                   "Write the evaluation on screen as a recipe: its range, Filter, baseline and results "
                   "as times or temperatures, to evaluate other runs the same way",
                   QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    describeButton(ApplyRecipebutton,
                   "Evaluate the run on screen by a recipe, as if its markers were placed by hand "
                   "(Ctrl+Z undoes it)",
                   QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A));
}

void TmainForm::SaveRecipebuttonClick()
{
    std::string why;
    // A trial with an empty name, made before the user is asked for one: an evaluation that yields
    // no recipe is refused here with the reason. With no run loaded the press ends silently.
    if (!workflow.recipeOfEvaluation("", why)) {
        if (ev.FILELOADED) platform.message(this, why);
        return;
    }
    const std::optional<std::string> given =
        platform.askText(this, msg::kRecipeNameTitle, msg::kRecipeNameLabel, lastRecipeName_);
    if (!given || given->empty()) return;
    std::string error;
    const std::optional<std::string> path = recipePath(*given, error);
    if (!path) {
        platform.message(this, msg::recipeNotSaved(*given, error));
        return;
    }
    // A recipe given as a path is named after its file.
    const std::string name = *path == *given ? std::filesystem::path(*given).stem().string() : *given;
    std::optional<Recipe> recipe = workflow.recipeOfEvaluation(name, why);
    if (!recipe) return;
    // Asks about the resolved path, which can differ from the text typed. A no leaves the file and
    // the remembered name as they were.
    if (std::filesystem::exists(*path) && !platform.question(this, msg::recipeReplaceQuestion(*path))) return;
    const std::string failed = writeRecipe(*path, *recipe);
    if (!failed.empty()) {
        platform.message(this, msg::recipeNotSaved(*path, failed));
        return;
    }
    // Remembered only after a successful write, and as typed: a path is offered again next time as
    // the whole path, not as its stem.
    lastRecipeName_ = *given;
    RESULTOUT(msg::recipeSaved(*path));
}

std::optional<std::string> TmainForm::chooseRecipeFile(Platform& platform, QWidget* parent, const std::string& elsewhere)
{
    const std::string folder = recipeFolder();
    std::error_code ec;
    // With the error code passed, is_directory answers false instead of throwing when the folder
    // cannot be examined, and the chooser then starts in elsewhere.
    const std::string start = !folder.empty() && std::filesystem::is_directory(folder, ec) ? folder : elsewhere;
    const std::vector<std::string> chosen =
        platform.chooseFiles(parent, start, msg::kRecipeChooserTitle, msg::kRecipeFilter);
    if (chosen.empty()) return std::nullopt;
    return chosen.front();
}

void TmainForm::ApplyRecipebuttonClick()
{
    if (!ev.FILELOADED) return;
    if (const std::optional<std::string> path = chooseRecipeFile(platform, this, paths_.LOADDIRECTORY))
        applyRecipeFile(*path);
}

void TmainForm::applyRecipeFile(const std::string& path)
{
    const RecipeRead read = readRecipe(path);
    if (!read.recipe) {
        platform.message(this, msg::recipeNotRead(path, read.error));
        return;
    }
    // The calibration in force wins over the recipe's own, which is read only when needed.
    std::optional<ActiveCalibration> own;
    if (!workflow.calibration()) {
        std::string error;
        own = calibrationOfRecipe(*read.recipe, error);
        if (!error.empty()) {
            platform.message(this, msg::recipeNotRead(path, error));
            return;
        }
    }
    // The pointer is null when a calibration is in force, or when the recipe gave none and
    // reported no error. Otherwise it points to a local that ends with this method.
    workflow.applyRecipe(*read.recipe, own ? &*own : nullptr);
    render();
}
