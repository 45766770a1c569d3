// Placeholder until loading, saving and drawing land.
#include "app/mainform.h"
void TmainForm::LOADFILES() {}
void TmainForm::MINMAX() {}
void TmainForm::SETAXISLABELS() {}
void TmainForm::NewbuttonClick() {}
void TmainForm::drawbuttonClick() {}
