// The chooser of the baseline kind: "CurvedBaseline" above "StraightBaseline"; not
// modal, hidden until Baseline shows it.
#pragma once

#include <QWidget>

class TColorButton;
class TmainForm;

class Tbaseline : public QWidget {
    Q_OBJECT
public:
    explicit Tbaseline(TmainForm& main);
    TColorButton* curvedBaselinebutton;
    TColorButton* StraightBaselinebutton;

private:
    TmainForm& main_;
};
