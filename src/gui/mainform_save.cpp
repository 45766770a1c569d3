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
    const auto directory = platform.chooseDirectory(this, paths_.LOADDIRECTORY);
    if (!directory) return;
    paths_.SAVEDIRECTORY = *directory + paths_.BS;
    SAVEP(paths_.SAVEDIRECTORY);
}

void TmainForm::SAVEP(const std::string& directory)
{
    const std::string path = directory + savedFileName(ev.FILENAME);
    const SaveOutcome outcome = writeSavedFile(ev, path);
    if (outcome) {
        workflow.evaluationSaved();
        RESULTOUT(msg::saved(path));
    } else {
        RESULTOUT(msg::notSaved(path, outcome.reason));
    }
}

void TmainForm::DRAWP(const std::string& name, const std::string& path)
{
    RESULTOUT(path);  // stays in the message line after drawing
    const int32_t damagedFrom = readSavedRun(path, readRun_).line;
    readRun_.listName = name;
    if (damagedFrom > 0) RESULTOUT(msg::damagedFrom(path, damagedFrom));
    workflow.runLoaded(readRun_);  // the file as it was read is what is safe
    showMemo({ev.MEASFILE, ev.IDENT11, ev.IDENT21});
    render();
}
