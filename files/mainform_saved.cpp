// Placeholder until Save and Draw of saved evaluations land.
#include "app/mainform.h"
void TmainForm::SavebuttonClick() {}
void TmainForm::SAVEP() {}
void TmainForm::DRAWP() {}
