// Save and Draw of saved evaluations: the Save button, the writing of the file with its
// report in the message line, and the drawing of a saved file as the current curve.
#include <QPlainTextEdit>

#include "core/io/savedfile.h"
#include "core/model/run.h"
#include "core/model/state.h"
#include "core/workflow/messages.h"
#include "core/workflow/statefiles.h"
#include "core/workflow/unsaved.h"
#include "gui/mainform.h"
#include "gui/platform.h"
#include "gui/widgets.h"

void TmainForm::SavebuttonClick()
{
    const bool allowed = workflow.saveAllowed();
    render();
    if (!allowed) return;
    // The dialog starts in the measurement directory, not in the last save directory.
    const auto directory = platform.chooseDirectory(this, G.LOADDIRECTORY);
    if (!directory) return;
    G.SAVEDIRECTORY = *directory + G.BS;
    SAVEP();
}

void TmainForm::SAVEP()
{
    const std::string path = G.SAVEDIRECTORY + savedFileName(G.FILENAME);
    const SaveOutcome outcome = writeSavedFile(path);
    if (outcome) {
        noteEvaluationSafe();
        RESULTOUT(msg::saved(path));
    } else {
        RESULTOUT(msg::notSaved(path, outcome.reason));
    }
}

void TmainForm::DRAWP()
{
    G.FILENAME1 = G.DRAWFILE;
    RESULTOUT(G.FILENAME1);  // stays in the message line after drawing
    const int32_t damagedFrom = readSavedRun(G.DRAWFILE, readRun_).line;
    readRun_.listName = G.MEASFILE;
    if (damagedFrom > 0) RESULTOUT(msg::damagedFrom(G.FILENAME1, damagedFrom));
    workflow.runLoaded(readRun_);  // the file as it was read is what is safe
    showMemo({G.MEASFILE, G.IDENT11, G.IDENT21});
    render();
}
