// Placeholder until the marker workflow lands.
#include "app/mainform.h"
void TmainForm::LowerlimitbuttonClick() {}
void TmainForm::UpperlimitbuttonClick() {}
void TmainForm::BaselinebuttonClick() {}
void TmainForm::SetBaselinebuttonClick() {}
void TmainForm::EscBaselinebuttonClick() {}
void TmainForm::curvedBaselinebuttonClick() {}
void TmainForm::StraightBaselinebuttonClick() {}
void TmainForm::STARTBASELINESET() {}
void TmainForm::BASELINEINDEXES() {}
void TmainForm::CLEARBASELINESET() {}
void TmainForm::placeMarker(chart::ConstantLine*, int32_t) {}
void TmainForm::marker1DataPointDragToolAfterMouseDown() {}
void TmainForm::marker1DataPointDragToolDragStart() {}
void TmainForm::marker1DataPointDragToolDrag() {}
void TmainForm::marker1DataPointDragToolAfterMouseUp() {}
void TmainForm::marker2DataPointDragToolDragStart() {}
void TmainForm::marker2DataPointDragToolDrag(chart::DragTool&) {}
void TmainForm::marker2DataPointDragToolAfterMouseUp() {}
void TmainForm::STRAIGHTBASELINE() {}
void TmainForm::CURVEDBASELINE() {}
void TmainForm::CURVEDBASELINEFINISH() {}
void TmainForm::DRAWCURVEDBASELINE() {}
void TmainForm::BASELINEREDRAW() {}
void TmainForm::CurvedbaselineDataPointDragToolDrag() {}
void TmainForm::CurvedbaselineDataPointDragToolAfterMouseUp() {}
void TmainForm::CurvedbaselineDataPointDragToolAfterMouseDown() {}
bool TmainForm::DIFFERENCEP() { return false; }
void TmainForm::DiferencebuttonClick() {}
void TmainForm::FilterbuttonClick() {}
