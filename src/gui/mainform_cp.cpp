// The main window's side of the specific-heat window: the Cp button shows it on the load
// window's folder.
#include "gui/mainform.h"

#include "core/model/state.h"
#include "gui/cpform.h"
#include "gui/placement.h"

void TmainForm::CpbuttonClick()
{
    const std::string& folder = paths_.LOADDIRECTORY;
    if (!CpForm) {
        CpForm = new TCpForm(platform, folder, this);
        // Over the chart's top left corner, where the series window opens too.
        CpForm->move(mapToGlobal(QPoint(40, 40)));
        keepOnScreen(*CpForm);
    } else {
        CpForm->setFolder(folder);
    }
    CpForm->show();
    CpForm->raise();
}
