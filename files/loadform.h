// The load window: lists the measurement files (New) or saved evaluations (Draw) of the
// measurement directory; a first click previews, a second click on the same entry takes.
#pragma once

#include <QWidget>

#include <string>

#include "app/widgets.h"

class QLineEdit;
class QListWidget;
class QPainter;
class QPlainTextEdit;
class QCloseEvent;
class QRect;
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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    std::string entryName(int index) const;
    std::string fullPath(int index) const;
    void previewEntry(int selected);
    TmainForm& main_;
    DesignLayout layout_;
};
