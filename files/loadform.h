// The load window: lists the measurement files (New) or saved evaluations (Draw) of the
// measurement directory; a first click previews, a second click on the same entry takes.
#pragma once

#include <QWidget>

class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class TColorButton;
class TmainForm;

class TLoadForm : public QWidget {
    Q_OBJECT
public:
    explicit TLoadForm(TmainForm& main);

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
    void exitbuttonClick();

private:
    TmainForm& main_;
};
