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

protected:
    // Closed by the window manager: the choice ends, as with the Esc key.
    void closeEvent(QCloseEvent* event) override;

private:
    TmainForm& main_;
};
