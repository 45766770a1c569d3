// Placeholder until image export and printing land.
#include "app/mainform.h"
void TmainForm::ImageClick() {}
void TmainForm::PrintClick() {}
