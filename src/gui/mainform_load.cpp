// Loading a measurement into the main window: the load itself with its ranges and axis
// titles, and the New and Draw buttons that open the load window.
#include <QPlainTextEdit>

#include "core/io/measfile.h"
#include "core/model/run.h"
#include "core/model/state.h"
#include "core/workflow/messages.h"
#include "gui/colours.h"
#include "gui/loadform.h"
#include "gui/mainform.h"
#include "gui/platform.h"
#include "gui/widgets.h"

bool TmainForm::LOADFILES()
{
    ReadDetails details;
    switch (readMeasurement(G.FILENAME1, readRun_, &details)) {
    case ReadResult::Read:
        break;
    case ReadResult::CountOutOfRange:
        platform.message(this, msg::notLoadedCount(G.FILENAME1, kCapacity));
        return false;
    case ReadResult::Unreadable:
        platform.message(this, msg::notLoadedLine(G.FILENAME1, details.line));
        return false;
    }
    readRun_.listName = G.MEASFILE;
    workflow.runLoaded(readRun_);
    showMemo({G.MEASFILE, G.IDENT11, G.IDENT21, massUsedLine(G.MASS1)});
    render();
    // A mass that is not what the header says is told at once: every result per mass
    // depends on it.
    RESULTOUT(massWarning(details, G.MASS1));
    return true;
}

void TmainForm::NewbuttonClick()
{
    if (LoadForm->isVisible()) {
        LoadForm->hide();
        Newbutton->setColor(kAqua);
        return;
    }
    G.MEASUREFILES = true;
    G.DRAWFILES = false;
    LoadForm->show();
    Newbutton->setColor(kRed);
    // A step under way ends only when an entry is taken.
    LoadForm->CLEARINDEXES();
}

void TmainForm::drawbuttonClick()
{
    if (LoadForm->isVisible()) {
        LoadForm->hide();
        drawbutton->setColor(kSilver);
        return;
    }
    G.MEASUREFILES = false;
    G.DRAWFILES = true;
    LoadForm->show();
    drawbutton->setColor(kRed);
    LoadForm->CLEARINDEXES();
}

void TmainForm::takeMeasurement(int row, const std::string& name, const std::string& path)
{
    // Results not saved are lost only when the user agrees; else the list stays open.
    if (!CONFIRMDISCARD()) return;
    // A refused file must not lend its name to the measurement that stays.
    const std::string previous[] = {G.FILENAME, G.FILENAME1, G.MEASFILE};
    G.FILENAME = name;
    G.FILENAME1 = path;
    G.MEASFILE = G.FILENAME;
    LoadForm->hideTaken(row);
    Newbutton->setColor(kAqua);
    if (!LOADFILES()) {
        G.FILENAME = previous[0];
        G.FILENAME1 = previous[1];
        G.MEASFILE = previous[2];
    }
}

void TmainForm::takeSavedEvaluation(int row, const std::string& name, const std::string& path)
{
    if (!CONFIRMDISCARD()) return;
    G.DRAWFILE = path;
    G.MEASFILE = name;
    G.FILENAME = G.MEASFILE;
    LoadForm->hideTaken(row);
    drawbutton->setColor(kAqua);
    DRAWP();
}
