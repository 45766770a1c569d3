// The chooser of the baseline kind: "CurvedBaseline" above "StraightBaseline" above
// "SigmoidalBaseline"; not
// modal, hidden until Baseline shows it, on top of the main window. Its buttons only
// tell the main window what was chosen.
#pragma once

#include <QWidget>

#include "gui/widgets.h"

class TColorButton;

class Tbaseline : public QWidget {
    Q_OBJECT
public:
    explicit Tbaseline(QWidget& main);
    // The window's design, its place given within the main window's design: left of the
    // Baseline button, below the header memo.
    static constexpr QRect kDesign{884, 104, 172, 216};
    // Takes its place and scale from the main window (done whenever it is shown).
    void followMainWindow();
    TColorButton* curvedBaselinebutton;
    TColorButton* StraightBaselinebutton;
    TColorButton* SigmoidalBaselinebutton;

signals:
    void curvedChosen();     // CurvedBaseline pressed
    void straightChosen();   // StraightBaseline pressed
    void sigmoidalChosen();  // SigmoidalBaseline pressed
    // Closed by the window manager: the choice ends, as with the Esc key.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget& main_;  // the main window: this window is placed within its design
    DesignLayout layout_;
};
