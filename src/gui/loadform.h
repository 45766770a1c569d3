// The load window: lists the measurement files (New) or saved evaluations (Draw) of the
// measurement directory; a first click previews, a second click on the same entry takes.
// What a taken entry leads to is the main window's to decide: the window only tells it.
#pragma once

#include <QWidget>

#include <string>

#include "gui/widgets.h"

class QLineEdit;
class QListWidget;
class QPainter;
class QPlainTextEdit;
class QCloseEvent;
class QRect;
class Platform;
class TColorButton;
class TmainForm;

class TLoadForm : public QWidget {
    Q_OBJECT
public:
    explicit TLoadForm(TmainForm& main);

    // The window's design, its place given within the main window's design.
    static constexpr QRect kDesign{514, 157, 647, 432};
    // Takes its place and scale from the main window (done whenever it is shown).
    void followMainWindow();

    TColorButton* selectmeasdirectorybutton;
    QLineEdit* extentionEdit;
    QListWidget* ListBox;
    QPlainTextEdit* Memo;
    TColorButton* exitbutton;

    // What the window lists and which entries are marked.
    struct Selection {
        bool MEASUREFILES = false;  // the window lists measurement files (New)
        bool DRAWFILES = false;     // the window lists saved evaluations (Draw)
        int32_t CLICKINDEX = 0;     // list entry clicked last (0-based)
        int32_t MEASINDEX = 0;      // list entry taken by the second click
        bool MEASSET = false;       // an entry of the current list has been taken
    };
    Selection selection;
    // New lists the measurement files, Draw the saved evaluations.
    void listKinds(bool measurements);

    void CLEARINDEXES();
    void FILLFILELIST();
    void LOADMEMO(const std::string& path);
    void NEWMEASURESET();
    void DRAWFILESET();

    void selectmeasdirectorybuttonClick();
    void extentionEditKeyPress(int key);
    void ListBoxClick();
    // Paints entry `index` of the list into `rect`: black on cream, the clicked entry red,
    // the taken entry green; no selection highlight.
    void ListBoxDrawItem(QPainter& painter, int index, const QRect& rect);
    void exitbuttonClick();

signals:
    // A second click on entry `row` took it, in New or in Draw mode: `name` as the folder
    // holds it, `path` with the folder. The window stays open until the main window takes
    // the entry (hideTaken); the user may still refuse to lose unsaved results.
    void measurementChosen(int row, const std::string& name, const std::string& path);
    void savedEvaluationChosen(int row, const std::string& name, const std::string& path);
    // Exit, or closed by the window manager: the window is hidden.
    void exited();

public:
    // Marks entry `row` as taken (drawn green) and hides the window.
    void hideTaken(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    std::string entryName(int index) const;
    std::string fullPath(int index) const;
    void previewEntry(int selected);
    TmainForm& main_;     // places this window within its design
    Platform& platform_;  // the folder dialog
    DesignLayout layout_;
};
