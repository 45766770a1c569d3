// The main window: the chart, the range edits, the memo, the message line and every
// button. Its handlers and the upper-case routines that touch controls are defined in the
// folder of the feature that owns them (files/, chart/, baseline/, evaluation/, output/).
#pragma once

#include <QWidget>

#include <cstdint>
#include <string>

#include "chart/chartwidget.h"

class QLabel;
class QPlainTextEdit;
class TColorButton;
class TFloatSpinEdit;
class TLoadForm;
class Tbaseline;
class Platform;

class TmainForm : public QWidget {
    Q_OBJECT
public:
    // Creating the window runs FormCreate (INITS, with its directory dialog).
    explicit TmainForm(Platform& platform);
    ~TmainForm() override;

    Platform& platform;
    TLoadForm* LoadForm = nullptr;   // set by the program after creating the windows
    Tbaseline* baseline = nullptr;

    // Controls.
    chart::TChart* Chart1;
    QPlainTextEdit* Memo;
    QLabel* resultlabel;
    TColorButton *Newbutton, *Yaxisbutton, *Timebutton, *Qbutton, *Tempbutton;
    TFloatSpinEdit *TimeminEdit, *TimemaxEdit, *QminEdit, *QmaxEdit, *TempminEdit, *TempmaxEdit;
    TColorButton *Lowerlimitbutton, *Upperlimitbutton, *Xaxisbutton, *Baselinebutton;
    TColorButton *SetBaselinebutton, *EscBaselinebutton, *Filterbutton, *Diferencebutton;
    TColorButton *Areabutton, *onsetbutton, *Tmaxbutton, *Textoutbutton;
    TColorButton *SetTextoutbutton, *EscTextoutbutton, *Savebutton, *Image, *Print;
    TColorButton *drawbutton, *Quit;

    // Chart axes (indices into Chart1->Axes) and series, in the chart's order.
    chart::ConstantLine *marker1ConstantLine, *marker2ConstantLine;
    chart::LineSeries *curvedbaselinedraggLineSeries, *Text1LineSeries;
    chart::LineSeries *CurvedbaselinemarkerLineSeries;
    chart::LineSeries *time_q0LineSeries, *time_q1LineSeries, *time_tempLineSeries;
    chart::LineSeries *time_tempmLineSeries, *temp_q0LineSeries, *temp_q1LineSeries;
    chart::LineSeries *temp_tempmLineSeries, *CurvedbaselineLineSeries;
    chart::LineSeries *CurvedbaselinedirectionLineSeries1, *CurvedbaselinedirectionLineSeries2;
    chart::LineSeries *Text2LineSeries, *markersLineSeries, *onsetLineSeries;
    chart::DragTool *marker1DataPointDragTool, *marker2DataPointDragTool;
    chart::DragTool *CurvedbaselineDataPointDragTool, *TextDataPointDragTool;

    // Application core (app/).
    void FormCreate();
    void INITS();
    void RESULTOUT(const std::string& S);
    // True when no stored result would be lost, or the user agreed to lose them: asked
    // before another measurement or a saved evaluation replaces the curve, and at Quit.
    bool CONFIRMDISCARD();
    void QuitClick();

    // Chart view (chart/).
    void SETTIMEMIN();
    void SETTIMEMAX();
    void SETTEMPMIN();
    void SETTEMPMAX();
    void SETQMIN();
    void SETQMAX();
    void SETXAXIS();
    void SETYAXIS();
    void SETDRAW();
    void XXSET();
    void ADD_DRAW1(int32_t I);
    void ADD_DRAW2(int32_t I);
    void CLEARDRAW();
    void REDRAW();
    void QbuttonMouseUp(Qt::MouseButton button);
    void TimebuttonClick();
    void TempbuttonMouseUp();
    void XaxisbuttonClick();
    void YaxisbuttonClick();

    // Measurement files (files/).
    // False when the file was refused (count out of range); nothing was changed then.
    bool LOADFILES();
    void MINMAX();
    void SETAXISLABELS();
    void NewbuttonClick();
    void drawbuttonClick();
    void SavebuttonClick();
    void SAVEP();
    void DRAWP();

    // Baseline and markers (baseline/).
    void LowerlimitbuttonClick();
    void UpperlimitbuttonClick();
    void BaselinebuttonClick();
    void SetBaselinebuttonClick();
    void EscBaselinebuttonClick();
    void curvedBaselinebuttonClick();
    void StraightBaselinebuttonClick();
    void STARTBASELINESET();
    void BASELINEINDEXES();
    void CLEARBASELINESET();
    void placeMarker(chart::ConstantLine* marker, int32_t row);
    void marker1DataPointDragToolAfterMouseDown();
    void marker1DataPointDragToolDragStart();
    void marker1DataPointDragToolDrag();
    void marker1DataPointDragToolAfterMouseUp();
    void marker2DataPointDragToolDragStart();
    void marker2DataPointDragToolDrag(chart::DragTool& sender);
    void marker2DataPointDragToolAfterMouseUp();
    void STRAIGHTBASELINE();
    void CURVEDBASELINE();
    void CURVEDBASELINEFINISH();
    void DRAWCURVEDBASELINE();
    void BASELINEREDRAW();
    void CurvedbaselineDataPointDragToolDrag();
    void CurvedbaselineDataPointDragToolAfterMouseUp();
    void CurvedbaselineDataPointDragToolAfterMouseDown();
    // True when the difference was applied (or had been); false when it was refused.
    bool DIFFERENCEP();
    void DiferencebuttonClick();
    void FilterbuttonClick();

    // Peak evaluation (evaluation/).
    void AreabuttonClick();
    void onsetbuttonClick();
    void TmaxbuttonClick();
    void AREARESULT();
    void ONSETRESULT();
    void TMAXRESULT();
    void MARKERSDRAW();
    void LINESDRAW();
    void TEXTREDRAW();
    void ONETEXTDRAW(int32_t TEXTI, int32_t I);
    void SINGLETEXTDRAW(int32_t TEXTI, int32_t I);
    void TextoutbuttonClick();
    void NEXTTEXT();
    void SetTextoutbuttonClick();
    void EscTextoutbuttonClick();
    void CLEARTEXTOUTSET();
    void TextDataPointDragToolDrag(chart::DragTool& sender, double x, double y);
    void TextDataPointDragToolAfterMouseUp();

    // Output (output/).
    void ImageClick();
    void PrintClick();

protected:
    void closeEvent(QCloseEvent*) override;

    // While a batch is open, REDRAW only notes that it is due, and the batch's end redraws
    // once. Every REDRAW rebuilds the series from the shared state alone, so routines that
    // apply several ranges in a row end with exactly the chart that the single redraws
    // would leave, without rebuilding 140,000 points six or thirteen times.
    class RedrawBatch {
    public:
        explicit RedrawBatch(TmainForm& form) : form_(form) { ++form_.redrawHold_; }
        ~RedrawBatch();
        RedrawBatch(const RedrawBatch&) = delete;
        RedrawBatch& operator=(const RedrawBatch&) = delete;
    private:
        TmainForm& form_;
    };

private:
    int redrawHold_ = 0;
    bool redrawPending_ = false;

    // The range last put in force for time, dT and temperature; a pair whose maximum does
    // not exceed its minimum is never applied, and the edits return to this one.
    struct AppliedRange {
        double min = 0, max = 1;
    };
    enum class RangeId { Time, Q, Temp };
    enum class Bound { Min, Max };
    void applyBound(RangeId id, Bound bound);
    AppliedRange appliedTime_, appliedQ_, appliedTemp_;

    void ENDPROGRAM();
    void createControls();
    void createChart();
    void connectHandlers();
};
