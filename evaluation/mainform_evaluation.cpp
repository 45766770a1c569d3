// Placeholder until the peak evaluation lands.
#include "app/mainform.h"
void TmainForm::AreabuttonClick() {}
void TmainForm::onsetbuttonClick() {}
void TmainForm::TmaxbuttonClick() {}
void TmainForm::AREARESULT() {}
void TmainForm::ONSETRESULT() {}
void TmainForm::TMAXRESULT() {}
void TmainForm::MARKERSDRAW() {}
void TmainForm::LINESDRAW() {}
void TmainForm::TEXTREDRAW() {}
void TmainForm::ONETEXTDRAW(int32_t, int32_t) {}
void TmainForm::SINGLETEXTDRAW(int32_t, int32_t) {}
void TmainForm::TextoutbuttonClick() {}
void TmainForm::NEXTTEXT() {}
void TmainForm::SetTextoutbuttonClick() {}
void TmainForm::EscTextoutbuttonClick() {}
void TmainForm::CLEARTEXTOUTSET() {}
void TmainForm::TextDataPointDragToolDrag(chart::DragTool&, double, double) {}
void TmainForm::TextDataPointDragToolAfterMouseUp() {}
