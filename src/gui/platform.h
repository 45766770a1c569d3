// Everything modal or process-wide that a window asks of the desktop goes through this
// one interface, so tests can answer dialogs, fix the clock and observe the exit.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/io/imagename.h"

class QPrinter;
class QWidget;
struct ImportQuestion;
struct MethodQuestion;

class Platform {
public:
    virtual ~Platform() = default;
    // A modal directory chooser starting in `start`, titled `title`; nullopt when cancelled.
    virtual std::optional<std::string> chooseDirectory(QWidget* parent, const std::string& start,
                                                       const std::string& title = "Select directory") = 0;
    // A modal chooser of existing files in `start` whose names match `filter` ("Saved
    // evaluations (*.*)"); several may be taken. Empty when cancelled.
    virtual std::vector<std::string> chooseFiles(QWidget* parent, const std::string& start,
                                                 const std::string& title, const std::string& filter);
    // The import dialog, modal: the fields of `question` to fill in; true for OK, with the
    // values as the user left them. False (Cancel) here.
    virtual bool askImportOptions(QWidget* parent, ImportQuestion& question);
    // The dialog of a purity, crystallinity or OIT, modal: its fields to fill in or choose;
    // true for OK, with the values as the user left them. False (Cancel) here.
    virtual bool askMethod(QWidget* parent, MethodQuestion& question);
    // A modal line of text to type, titled `title` and asked by `label`, starting with
    // `initial`; nullopt when cancelled. Cancelled here.
    virtual std::optional<std::string> askText(QWidget* parent, const std::string& title, const std::string& label,
                                               const std::string& initial);
    // A modal message box with an OK button.
    virtual void message(QWidget* parent, const std::string& text) = 0;
    // A modal question with Yes and No, No the default; true for Yes.
    virtual bool question(QWidget* parent, const std::string& text) = 0;
    // A modal question whether to save something before it is lost: Yes (save it), No
    // (lose it) and Cancel (keep it and stay), Cancel the default.
    enum class Answer { Yes, No, Cancel };
    virtual Answer askToSave(QWidget* parent, const std::string& text) = 0;
    // The print dialog for `printer`; true when the user confirms.
    virtual bool printDialog(QWidget* parent, QPrinter& printer) = 0;
    // The current date and time of day.
    virtual ClockTime now() = 0;
    // The parameter file's full path.
    virtual std::string parameterFilePath() = 0;
    // Where the installed examples are: share/calorvex/examples beside the program's bin
    // folder. The folder need not exist.
    virtual std::string examplesPath() = 0;
    // Ends the process with `code`.
    virtual void exitProcess(int code) = 0;
    // Creates `path` as a new file for writing, never opening one that exists: an open
    // file descriptor, or -errno (-EEXIST when the name is taken, -EINVAL where the file
    // system refuses the name).
    virtual int createNewFile(const std::string& path);
};

// Real dialogs, the system clock, the user's configuration folder, and exit through the
// application's event loop.
class DesktopPlatform : public Platform {
public:
    std::optional<std::string> chooseDirectory(QWidget* parent, const std::string& start,
                                               const std::string& title = "Select directory") override;
    std::vector<std::string> chooseFiles(QWidget* parent, const std::string& start,
                                         const std::string& title, const std::string& filter) override;
    bool askImportOptions(QWidget* parent, ImportQuestion& question) override;
    bool askMethod(QWidget* parent, MethodQuestion& question) override;
    std::optional<std::string> askText(QWidget* parent, const std::string& title, const std::string& label,
                                       const std::string& initial) override;
    void message(QWidget* parent, const std::string& text) override;
    bool question(QWidget* parent, const std::string& text) override;
    Answer askToSave(QWidget* parent, const std::string& text) override;
    bool printDialog(QWidget* parent, QPrinter& printer) override;
    ClockTime now() override;
    std::string parameterFilePath() override;
    std::string examplesPath() override;
    void exitProcess(int code) override;
};
