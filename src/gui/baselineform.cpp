// The chooser of the baseline kind: a small window that is shown by Baseline and hidden
// again by either of its buttons.
#include "gui/baselineform.h"

#include <QCloseEvent>

#include "gui/placement.h"
#include "gui/widgets.h"

// A window of the main window, so it stays on top of it; placed and scaled with it.
Tbaseline::Tbaseline(QWidget& main) : QWidget(&main, Qt::Tool), main_(main)
{
    setObjectName("baseline");
    setWindowTitle("baseline");
    setFixedSize(kDesign.size());
    const QColor aqua(0x00, 0xFF, 0xFF);
    curvedBaselinebutton = new TColorButton("CurvedBaseline", aqua, this);
    curvedBaselinebutton->setObjectName("curvedBaselinebutton");
    layout_.place(curvedBaselinebutton, QRect(16, 16, 140, 48));
    StraightBaselinebutton = new TColorButton("StraightBaseline", aqua, this);
    StraightBaselinebutton->setObjectName("StraightBaselinebutton");
    layout_.place(StraightBaselinebutton, QRect(16, 84, 140, 48));
    SigmoidalBaselinebutton = new TColorButton("SigmoidalBaseline", aqua, this);
    SigmoidalBaselinebutton->setObjectName("SigmoidalBaselinebutton");
    layout_.place(SigmoidalBaselinebutton, QRect(16, 152, 140, 48));
    SigmoidalBaselinebutton->setToolTip(
        "A baseline that steps from the level before the peak to the level after it with "
        "the part of the area reached");
    connect(SigmoidalBaselinebutton, &QPushButton::clicked, this, &Tbaseline::sigmoidalChosen);
    curvedBaselinebutton->setToolTip("A curved baseline, bent with three handles");
    StraightBaselinebutton->setToolTip("A straight baseline between the two markers");
    connect(curvedBaselinebutton, &QPushButton::clicked, this, &Tbaseline::curvedChosen);
    connect(StraightBaselinebutton, &QPushButton::clicked, this, &Tbaseline::straightChosen);
}

void Tbaseline::closeEvent(QCloseEvent* event)
{
    event->accept();
    emit closed();
}

void Tbaseline::followMainWindow() { placeChildWindow(main_, *this, kDesign, layout_); }

void Tbaseline::showEvent(QShowEvent* event)
{
    followMainWindow();
    QWidget::showEvent(event);
}
