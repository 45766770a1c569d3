// The chooser of the baseline kind: a small window that is shown by Baseline and hidden
// again by either of its buttons.
#include "baseline/baselineform.h"

#include "app/mainform.h"
#include "app/widgets.h"

Tbaseline::Tbaseline(TmainForm& main) : QWidget(nullptr, Qt::Window), main_(main)
{
    setObjectName("baseline");
    setWindowTitle("baseline");
    setFixedSize(172, 148);
    const QColor aqua(0x00, 0xFF, 0xFF);
    curvedBaselinebutton = new TColorButton("CurvedBaseline", aqua, this);
    curvedBaselinebutton->setObjectName("curvedBaselinebutton");
    curvedBaselinebutton->setGeometry(16, 16, 140, 48);
    StraightBaselinebutton = new TColorButton("StraightBaseline", aqua, this);
    StraightBaselinebutton->setObjectName("StraightBaselinebutton");
    StraightBaselinebutton->setGeometry(16, 84, 140, 48);
    curvedBaselinebutton->setToolTip("A curved baseline, bent with three handles");
    StraightBaselinebutton->setToolTip("A straight baseline between the two markers");
    connect(curvedBaselinebutton, &QPushButton::clicked, this,
            [this] { main_.curvedBaselinebuttonClick(); });
    connect(StraightBaselinebutton, &QPushButton::clicked, this,
            [this] { main_.StraightBaselinebuttonClick(); });
}
