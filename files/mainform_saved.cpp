// Save and Draw of saved evaluations: the Save button, the writing of the file with its
// report in the message line, and the drawing of a saved file as the current curve.
#include <QPlainTextEdit>

#include "app/mainform.h"
#include "app/platform.h"
#include "app/state.h"
#include "app/unsaved.h"
#include "app/widgets.h"
#include "files/prepare.h"
#include "files/savedfile.h"

void TmainForm::SavebuttonClick()
{
    if (!G.FILELOADED) return;
    if (G.NOBASELINESET) {
        platform.message(this, "Baseline was not selected");
        return;
    }
    if (!DIFFERENCEP()) return;
    // The dialog starts in the measurement directory, not in the last save directory.
    const auto directory = platform.chooseDirectory(this, G.LOADDIRECTORY);
    if (!directory) return;
    G.SAVEDIRECTORY = *directory + G.BS;
    SAVEP();
}

void TmainForm::SAVEP()
{
    const std::string path = G.SAVEDIRECTORY + savedFileName(G.FILENAME);
    if (writeSavedFile(path)) {
        noteEvaluationSafe();
        RESULTOUT("File " + path + " saved");
    } else
        RESULTOUT("File " + path + " could not be saved");
}

void TmainForm::DRAWP()
{
    RESETPARAM();
    G.FILENAME1 = G.DRAWFILE;
    RESULTOUT(G.FILENAME1);  // stays in the message line after drawing
    readSavedFile(G.DRAWFILE);
    G.BIMIN = 1;
    G.BIMAX = G.DATANUM1;
    G.BASELINEB = true;
    SETAXISLABELS();
    showLines(Memo, {G.MEASFILE, G.IDENT11, G.IDENT21});
    G.FILELOADED = true;
    RedrawBatch batch(*this);
    MINMAX();
    MONOTONTEMP();
    REDRAW();
}
