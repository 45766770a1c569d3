// Placeholder until the load window lands.
#include "files/loadform.h"
#include "app/mainform.h"
// Creates the load window as a parentless top-level window, so Qt does not delete it with the main
// window, which must outlive the reference kept here.
TLoadForm::TLoadForm(TmainForm& main) : QWidget(nullptr, Qt::Window), main_(main) {}
void TLoadForm::CLEARINDEXES() {}
void TLoadForm::FILLFILELIST() {}
void TLoadForm::LOADMEMO(const std::string&) {}
void TLoadForm::NEWMEASURESET() {}
void TLoadForm::DRAWFILESET() {}
void TLoadForm::selectmeasdirectorybuttonClick() {}
void TLoadForm::extentionEditKeyPress(int) {}
void TLoadForm::ListBoxClick() {}
void TLoadForm::exitbuttonClick() {}
