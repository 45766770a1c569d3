// Loading a measurement into the main window: the load itself with its ranges and axis
// titles, the New and Draw buttons that open the load window, and the import of an
// instrument's export, chosen with Import… or dropped on the window.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QUrl>

#include "core/io/measfile.h"
#include "core/model/run.h"
#include "core/model/state.h"
#include "core/workflow/importflow.h"
#include "core/workflow/messages.h"
#include "gui/colours.h"
#include "gui/loadform.h"
#include "gui/mainform.h"
#include "gui/platform.h"
#include "gui/widgets.h"

bool TmainForm::LOADFILES(const std::string& name, const std::string& path)
{
    ReadDetails details;
    switch (readMeasurement(path, readRun_, &details)) {
    case ReadResult::Read:
        break;
    case ReadResult::CountOutOfRange:
        platform.message(this, msg::notLoadedCount(path, kCapacity));
        return false;
    case ReadResult::Unreadable:
        platform.message(this, msg::notLoadedLine(path, details.line));
        return false;
    }
    readRun_.listName = name;
    workflow.runLoaded(readRun_);
    showMemo({ev.MEASFILE, ev.IDENT11, ev.IDENT21, massUsedLine(ev.MASS1)});
    render();
    // A mass that is not what the header says is told at once: every result per mass
    // depends on it.
    RESULTOUT(massWarning(details, ev.MASS1));
    return true;
}

void TmainForm::NewbuttonClick()
{
    if (LoadForm->isVisible()) {
        LoadForm->hide();
        Newbutton->setColor(kAqua);
        return;
    }
    LoadForm->listKinds(true);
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
    LoadForm->listKinds(false);
    LoadForm->show();
    drawbutton->setColor(kRed);
    LoadForm->CLEARINDEXES();
}

void TmainForm::takeMeasurement(int row, const std::string& name, const std::string& path)
{
    // Results not saved are lost only when the user agrees; else the list stays open.
    if (!CONFIRMDISCARD()) return;
    LoadForm->hideTaken(row);
    Newbutton->setColor(kAqua);
    loadMeasurementNamed(name, path);
}

bool TmainForm::loadMeasurementNamed(const std::string& name, const std::string& path)
{
    // The names come with the run: a refused file lends none to the measurement that stays.
    return LOADFILES(name, path);
}

void TmainForm::takeSavedEvaluation(int row, const std::string& name, const std::string& path)
{
    if (!CONFIRMDISCARD()) return;
    LoadForm->hideTaken(row);
    drawbutton->setColor(kAqua);
    drawSavedNamed(name, path);
}

void TmainForm::drawSavedNamed(const std::string& name, const std::string& path) { DRAWP(name, path); }

namespace {

// The window's answers to the import: its dialog and its questions, through the platform.
class WindowImportHost : public ImportHost {
public:
    WindowImportHost(Platform& platform, QWidget* window) : platform_(platform), window_(window) {}
    bool askImportOptions(ImportQuestion& question) override
    {
        return platform_.askImportOptions(window_, question);
    }
    bool confirm(const std::string& question) override { return platform_.question(window_, question); }

private:
    Platform& platform_;
    QWidget* window_;
};

// The local files a drag carries, as the file system spells their paths.
std::vector<std::string> localFiles(const QMimeData* data)
{
    std::vector<std::string> paths;
    if (!data || !data->hasUrls()) return paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) paths.push_back(QFile::encodeName(url.toLocalFile()).toStdString());
    return paths;
}

}  // namespace

void TmainForm::ImportbuttonClick()
{
    const std::vector<std::string> chosen =
        platform.chooseFiles(this, paths_.LOADDIRECTORY, msg::kImportChooserTitle, msg::kImportFilter);
    if (chosen.empty()) return;
    if (chosen.size() > 1) {
        platform.message(this, msg::kOneExportAtATime);
        return;
    }
    importExportFile(chosen.front());
}

void TmainForm::importExportFile(const std::string& path)
{
    if (!CONFIRMDISCARD()) return;
    WindowImportHost host(platform, this);
    const ImportOutcome imported = importIntoFolder(path, paths_.LOADDIRECTORY, host);
    switch (imported.kind) {
    case ImportOutcome::Kind::Cancelled:
        return;
    case ImportOutcome::Kind::Refused:
        platform.message(this, imported.message);
        return;
    case ImportOutcome::Kind::Imported:
        break;
    }
    // An open list of the folder shows the new file.
    if (LoadForm && LoadForm->isVisible()) LoadForm->CLEARINDEXES();
    if (loadMeasurementNamed(imported.stationName, imported.stationPath)) RESULTOUT(imported.message);
}

void TmainForm::dragEnterEvent(QDragEnterEvent* event)
{
    if (!localFiles(event->mimeData()).empty()) event->acceptProposedAction();
}

void TmainForm::dropEvent(QDropEvent* event)
{
    const std::vector<std::string> paths = localFiles(event->mimeData());
    if (paths.empty()) return;
    event->acceptProposedAction();
    // The import may ask in dialogs: it runs once the drop has ended, so the program the
    // file came from is not kept waiting.
    QMetaObject::invokeMethod(
        this,
        [this, paths] {
            if (paths.size() > 1) platform.message(this, msg::kOneExportAtATime);
            else importExportFile(paths.front());
        },
        Qt::QueuedConnection);
}
