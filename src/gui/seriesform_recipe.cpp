// Apply recipe in the series window: the recipe chosen, the one question about saved
// evaluations that exist, and the batch stepped run by run under the progress bar.
#include <QProgressBar>
#include <QTimer>

#include "core/workflow/messages.h"
#include "gui/colours.h"
#include "gui/mainform.h"
#include "gui/platform.h"
#include "gui/seriesform.h"

void TSeriesForm::createRecipeControls()
{
    // Under the legend; while a batch runs, Cancel beside it and the bar, which names the
    // run under way, in place of the message line.
    Recipebutton = new TColorButton("Apply recipe", kSilver, this);
    Recipebutton->setObjectName("Recipebutton");
    layout_.place(Recipebutton, QRect(8, 676, 104, 36));
    Cancelbutton = new TColorButton("Cancel", kSilver, this);
    Cancelbutton->setObjectName("Cancelbutton");
    layout_.place(Cancelbutton, QRect(120, 676, 104, 36));
    BatchProgress = new QProgressBar(this);
    BatchProgress->setObjectName("BatchProgress");
    layout_.place(BatchProgress, QRect(464, 680, 790, 28));
    BatchProgress->hide();
    Cancelbutton->hide();
    Recipebutton->setToolTip("Evaluate every run of the list by a recipe and save each evaluation beside its "
                             "measurement; the table and the kinetics fill from them");
    Cancelbutton->setToolTip("Stop the recipe after the run being evaluated");
    connect(Recipebutton, &QPushButton::clicked, this, [this] { RecipebuttonClick(); });
    connect(Cancelbutton, &QPushButton::clicked, this, [this] { batch.cancel(); });
}

void TSeriesForm::RecipebuttonClick()
{
    if (batch.running()) return;
    if (model.members.empty()) {
        MessageLabel->setText(msg::kSeriesNoRuns);
        return;
    }
    if (const std::optional<std::string> path = TmainForm::chooseRecipeFile(platform_, this, main_.paths().LOADDIRECTORY))
        applyRecipeToSeries(*path);
}

void TSeriesForm::applyRecipeToSeries(const std::string& path)
{
    const RecipeRead read = readRecipe(path);
    std::string error = read.error;
    // The calibration in force wins over the recipe's own, as in the main window.
    std::optional<ActiveCalibration> calibration = main_.workflow.calibration();
    if (read.recipe && !calibration) calibration = calibrationOfRecipe(*read.recipe, error);
    if (!read.recipe || !error.empty()) {
        platform_.message(this, msg::recipeNotRead(path, error));
        return;
    }
    std::vector<RecipeBatch::Item> items;
    for (const SeriesMember& m : model.members) items.push_back({m.path, m.name, isSavedEvaluation(m)});
    const std::vector<std::string> existing = RecipeBatch::existingTargets(items);
    const bool replace =
        !existing.empty() && platform_.question(this, msg::recipeBatchReplaceQuestion(existing.size(), existing.front()));
    batch.start(std::move(items), *read.recipe, std::move(calibration), replace);
    BatchProgress->setRange(0, static_cast<int>(batch.total()));
    BatchProgress->setValue(0);
    BatchProgress->setFormat(QString::fromStdString(msg::recipeBatchProgress(0, batch.total(), batch.nextName())));
    BatchProgress->show();
    MessageLabel->hide();
    Cancelbutton->show();
    Recipebutton->setEnabled(false);
    // One run per turn of the event loop, so that the bar moves and Cancel is heard.
    QTimer::singleShot(0, this, [this] { stepBatch(); });
}

void TSeriesForm::stepBatch()
{
    const bool more = batch.step();
    BatchProgress->setValue(static_cast<int>(batch.done()));
    if (more)
        BatchProgress->setFormat(
            QString::fromStdString(msg::recipeBatchProgress(batch.done(), batch.total(), batch.nextName())));
    emit batchStepped(batch.done());
    if (more && batch.running()) {
        QTimer::singleShot(0, this, [this] { stepBatch(); });
        return;
    }
    BatchProgress->hide();
    MessageLabel->show();
    Cancelbutton->hide();
    Recipebutton->setEnabled(true);
    model.refresh();
    SHOWSERIES();
    const std::string summary = batch.summary();
    MessageLabel->setText(QString::fromStdString(summary.substr(0, summary.find('\n'))));
    if (!batch.refused.empty()) platform_.message(this, summary);
}
