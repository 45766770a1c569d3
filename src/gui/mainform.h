// The main window: the chart, the range edits, the memo, the message line and every
// button. Its handlers and the upper-case routines that touch controls are defined in the
// file of the feature that owns them (gui/mainform_load.cpp, _plot, _baseline, _evaluation,
// _output, _save and the others beside them).
#pragma once

#include <QWidget>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "chart/chartwidget.h"
#include "core/io/paramfile.h"
#include "core/model/run.h"
#include "core/workflow/workflow.h"
#include "gui/placement.h"
#include "gui/widgets.h"

class QKeySequence;
class QLabel;
class QPlainTextEdit;
class TColorButton;
class TFloatSpinEdit;
class TLoadForm;
class TSeriesForm;
class TCpForm;
class TVantHoffForm;
class Tbaseline;
class TpartialForm;
class TCalibrationForm;
class Platform;

// The main window's controls and the chart's axes, series and drag tools, under the names
// the window has always given them.
struct MainControls {
    chart::TChart* Chart1;
    QPlainTextEdit* Memo;
    TMessageLine* resultlabel;
    TColorButton *Newbutton, *Yaxisbutton, *Timebutton, *Qbutton, *Tempbutton;
    TFloatSpinEdit *TimeminEdit, *TimemaxEdit, *QminEdit, *QmaxEdit, *TempminEdit, *TempmaxEdit;
    TColorButton *Lowerlimitbutton, *Upperlimitbutton, *Xaxisbutton, *Baselinebutton;
    TColorButton *SetBaselinebutton, *EscBaselinebutton, *Filterbutton, *Diferencebutton;
    TColorButton *Areabutton, *onsetbutton, *Tmaxbutton, *Textoutbutton;
    TColorButton *SetTextoutbutton, *EscTextoutbutton, *Savebutton, *Image, *Print;
    TColorButton *drawbutton, *Quit;
    TColorButton* Importbutton;  // beside New: an instrument's export into the folder
    TColorButton* Calibrationbutton;
    // The glass transition, the split of an area and the fraction reached.
    TColorButton *Glassbutton, *Splitbutton, *Partialbutton;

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
    // The readout beside the marker being placed; shown on the screen only.
    chart::TextBox* markerReadoutBox;
    // The field that a number typed on the chart opens at the marker being placed: a time,
    // or a reference temperature on the temperature axis; Enter moves the marker there.
    TValueField* markerValueField;
    TColorButton* Seriesbutton;
    TColorButton* Cpbutton;  // the specific-heat window
    TColorButton *Puritybutton, *Crystallinitybutton, *Oitbutton;  // gui/mainform_methods.cpp
    TColorButton *SaveRecipebutton, *ApplyRecipebutton;             // gui/mainform_recipe.cpp
};

class TmainForm : public QWidget, public WorkflowHost, private MainControls {
    Q_OBJECT
public:
    // Creating the window runs FormCreate (INITS, with its directory dialog).
    // `state`, when given, is the evaluation state the workflow works on (the tests keep
    // one); else the workflow has its own.
    explicit TmainForm(Platform& platform, SharedState* state = nullptr);
    ~TmainForm() override;

    // The window's design: every control has its place in these 1191 x 804 pixels. A window
    // of another size draws the design at the layout factor, the smaller of width / 1191
    // and height / 804, fonts included, centred: the spare room of the other direction is
    // shared evenly on both sides.
    static constexpr QSize kDesignSize = kMainDesignSize;
    double layoutFactor() const;
    QPointF layoutOrigin() const;          // the design's top left corner in the window
    QRect designGeometry(const QWidget* control) const;
    // The window's size at start on a screen whose free area is `available`: the design
    // where it fits with the window's frame, else as much of it as fits.
    static QSize startSize(const QSize& available);
    // Gives the window its start size on its screen.
    void fitToScreen();

    Platform& platform;
    // The evaluation workflow; the handlers forward their events to it and show its view.
    Workflow workflow;
    // The folders the window works in, remembered by the parameter file.
    const Paths& paths() const { return paths_; }
    // The load window chose another measurement folder.
    void setLoadDirectory(const std::string& dir) { paths_.LOADDIRECTORY = dir; }
    // The folders as the start-up leaves them, replaced (a test puts its own in).
    void setPaths(const Paths& paths) { paths_ = paths; }
    // The load window and the baseline chooser, set by attachWindows.
    TLoadForm* LoadForm = nullptr;
    Tbaseline* baseline = nullptr;
    // Takes the load window and the chooser, created after this window, as its own: what
    // they tell (an entry taken, Exit, a baseline kind chosen, the chooser closed) reaches
    // this window's handlers, and this window shows the outcome.
    void attachWindows(TLoadForm& load, Tbaseline& chooser);

    // The calibration window, made with this window and shown by Calibration.
    TCalibrationForm* calibrationForm = nullptr;

    // The controls, for reading and driving them (the tests do); only the window sets them.
    const MainControls& controls() const { return *this; }

    // Start-up, messages and the window-wide keys (gui/mainform.cpp, mainform_keys.cpp).
    void FormCreate();
    void INITS();
    void RESULTOUT(const std::string& S) override;
    // True when no stored result would be lost, or the user agreed to lose them: asked
    // before another measurement or a saved evaluation replaces the curve, and at Quit.
    bool CONFIRMDISCARD();
    // At Quit and on closing the window: CONFIRMDISCARD, then the calibration window's
    // unsaved calibration (save it, lose it, or stay).
    bool CONFIRMQUIT();
    void QuitClick();
    // The window-wide keys: Esc ends the step under way, Ctrl+Z undoes the last step,
    // Ctrl+Shift+Z and Ctrl+Y redo it.
    void escapeKeyPressed();
    void undoKeyPressed();
    void redoKeyPressed();

    // Chart view (gui/mainform_plot.cpp, mainform_ranges.cpp).
    // A range edit's value (typed, stepped or put in by a test) goes to the core's routine
    // of the same name, and the window shows what it decided.
    void SETTIMEMIN();
    void SETTIMEMAX();
    void SETTEMPMIN();
    void SETTEMPMAX();
    void SETQMIN();
    void SETQMAX();
    void ADD_DRAW1(int32_t I);
    void ADD_DRAW2(int32_t I);
    void CLEARDRAW();
    // Every series rebuilt from the state, with the ranges, axes and workflow view shown.
    void REDRAW();
    // The one render after an event: REDRAW when the core asked for it
    // (CHARTVIEW.redrawDue of the workflow's state), else the ranges, axes and the workflow's view.
    void render();
    // The range edits, the axes' transformations, visibility and titles, and which view's
    // series are active, as the workflow's state and its CHARTVIEW hold them.
    void showRanges();
    void QbuttonMouseUp(Qt::MouseButton button);
    void TimebuttonClick();
    void TempbuttonMouseUp();
    void XaxisbuttonClick();
    void YaxisbuttonClick();

    // Calibration: the window shown, and a calibration put in force (or none), named in
    // the memo.
    void CalibrationbuttonClick();
    void takeCalibration(std::optional<ActiveCalibration> calibration);
    // The memo: the lines of the curve on screen and the calibration in force.
    void showMemo(std::vector<std::string> lines);

    // Measurement files (gui/mainform_load.cpp, mainform_save.cpp).
    // False when the file was refused (count out of range); nothing was changed then.
    bool LOADFILES(const std::string& name, const std::string& path);
    void NewbuttonClick();
    void drawbuttonClick();
    // An entry taken in the load window: unless the user keeps unsaved results, the window
    // hides and the measurement is loaded (a refused file keeps the names of the one that
    // stays) or the saved evaluation drawn.
    void takeMeasurement(int row, const std::string& name, const std::string& path);
    void takeSavedEvaluation(int row, const std::string& name, const std::string& path);
    // The load or Draw of a file taken (in the load window or the series window) under its
    // name as listed.
    // False when the file was refused.
    bool loadMeasurementNamed(const std::string& name, const std::string& path);
    void drawSavedNamed(const std::string& name, const std::string& path);
    // Import…: an export chosen in the measurement folder is imported into it and loaded.
    void ImportbuttonClick();
    // The import of the export at `path` into the measurement folder, as `calorvex import`
    // writes it, and its load: unless the user keeps unsaved results, the importer runs,
    // asking in its dialog for what the export lacks; a refusal is shown, nothing written.
    void importExportFile(const std::string& path);
    void SavebuttonClick();
    // Save into `directory` (with its separator), and Draw of the saved file at `path`
    // listed as `name`.
    void SAVEP(const std::string& directory);
    void DRAWP(const std::string& name, const std::string& path);

    // Baseline and markers (gui/mainform_baseline.cpp).
    void LowerlimitbuttonClick();
    void UpperlimitbuttonClick();
    void BaselinebuttonClick();
    void SetBaselinebuttonClick();
    void EscBaselinebuttonClick();
    void curvedBaselinebuttonClick();
    void StraightBaselinebuttonClick();
    void marker1DataPointDragToolAfterMouseDown();
    void marker1DataPointDragToolDragStart();
    void marker1DataPointDragToolDrag();
    void marker1DataPointDragToolAfterMouseUp();
    void marker2DataPointDragToolDragStart();
    void marker2DataPointDragToolDrag(chart::DragTool& sender);
    void marker2DataPointDragToolAfterMouseUp();
    void DRAWCURVEDBASELINE();
    void BASELINEREDRAW();
    void CurvedbaselineDataPointDragToolDrag();
    void CurvedbaselineDataPointDragToolAfterMouseUp();
    void CurvedbaselineDataPointDragToolAfterMouseDown();
    // True when the difference was applied (or had been); false when it was refused.
    bool DIFFERENCEP();
    void DiferencebuttonClick();
    void FilterbuttonClick();

    // Peak evaluation (gui/mainform_evaluation.cpp).
    void AreabuttonClick();
    void onsetbuttonClick();
    void TmaxbuttonClick();
    void MARKERSDRAW();
    void LINESDRAW();
    void TEXTREDRAW();
    void ONETEXTDRAW(int32_t TEXTI, int32_t I);
    void TextoutbuttonClick();
    void SetTextoutbuttonClick();
    void EscTextoutbuttonClick();
    void TextDataPointDragToolDrag(chart::DragTool& sender, double x, double y);
    void TextDataPointDragToolAfterMouseUp();
    // The glass transition, the sigmoidal baseline, the split and the fraction reached.
    void GlassbuttonClick();
    void SplitbuttonClick();
    void SigmoidalBaselinebuttonClick();
    // Shows the fraction reached of the last area in its window (made at the first press).
    void PartialbuttonClick();
    // The fraction reached, while its window is shown, of the last area as it stands now:
    // it follows undo, redo, a new area and a new load.
    void showPartial();
    // Save CSV in that window: the folder asked for, the file written beside the others.
    void partialCsvWanted();
    TpartialForm* partialForm = nullptr;

    // Output (gui/mainform_output.cpp).
    void ImageClick();
    void PrintClick();

    // --- The series window ---
    TSeriesForm* SeriesForm = nullptr;  // made on the first press of Series
    // Shows or hides the series window (made on the first press).
    void SeriesbuttonClick();
    // A run the series window chose becomes the curve evaluated, unless the user keeps
    // unsaved results: a measurement is loaded, a saved evaluation drawn.
    void takeSeriesRun(const std::string& path, const std::string& name, bool savedEvaluation);
    // --- end of the series window ---

    // Recipes (gui/mainform_recipe.cpp): Save recipe writes the evaluation on screen as a
    // recipe, by a name or a .json path asked for; Apply recipe evaluates the run on screen
    // by a recipe chosen, as one undo step.
    void SaveRecipebuttonClick();
    void ApplyRecipebuttonClick();
    // The recipe at `path` applied to the run on screen; a recipe that cannot be read, or
    // whose calibration cannot, is refused in a message box.
    void applyRecipeFile(const std::string& path);
    // The recipe file chosen, from the folder of named recipes where there is one, else
    // from `elsewhere`; nothing when cancelled. The series window asks the same way.
    static std::optional<std::string> chooseRecipeFile(Platform& platform, QWidget* parent,
                                                       const std::string& elsewhere);

    // The specific-heat window, made on the first press of Cp on the load window's folder.
    TCpForm* CpForm = nullptr;
    void CpbuttonClick();

    // Purity, crystallinity and the OIT (gui/mainform_methods.cpp): each asks its dialog
    // through the platform and stores its result through the workflow.
    TVantHoffForm* vantHoffForm = nullptr;  // made at the first purity stored
    void PuritybuttonClick();
    void CrystallinitybuttonClick();
    void OitbuttonClick();
    void createMethodButtons();

    // Shows the workflow's view: markers, drag tools, the curve preview, the chooser, the
    // caption being placed and which of Baseline/Text Out or their Set and Esc stand.
    void renderWorkflow();
    // The caption being placed, alone in its series at TEXTXPOS, TEXTYPOS, while Text Out
    // runs.
    void drawCaptionBeingPlaced();

    // Keys on the chart: Left/Right move the marker being placed by a reachable row (Shift:
    // ten, Ctrl: a thousand), PageUp/PageDown by a hundred to the right or left, Home/End
    // to the first or last reachable row, a typed number opens markerValueField; Enter
    // ends its step as a release there; the picked handle of a curved baseline and
    // the caption being placed move a row sideways or a pixel up or down (Shift: ten), Tab
    // and Shift+Tab pick the next or previous handle. True for a key taken.
    bool chartKeyPressed(int key, Qt::KeyboardModifiers modifiers);
    // A marker's line is being dragged to chart x `xc`: the workflow holds it there.
    void markerDragged(int marker, double xc);
    // Enter in markerValueField: the marker to the reachable row nearest the value typed.
    void markerValueEntered();
    // Shows the readout beside the marker being moved, or hides it when none is.
    void showMarkerReadout();
    // The handle that the keys move: 0 left, 1 middle, 2 right.
    int keyHandle() const { return keyHandle_; }

    // What the workflow asks of the window.
    void messageBox(const std::string& text) override;
    void captionPlaced(int32_t g, int32_t k) override;
    void hidePlacedCaptions() override;
    void focusChart() override;

protected:
    void closeEvent(QCloseEvent*) override;
    // A file dropped on the window is imported as Import… imports it.
    void dragEnterEvent(QDragEnterEvent*) override;
    void dropEvent(QDropEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    const SharedState& ev;  // the workflow's evaluation state, read only
    Paths paths_;
    std::vector<std::string> memoLines_;  // the curve's lines, before the calibration's
    DesignLayout layout_;
    // The run a load or Draw reads its file into before making it active; its columns'
    // memory serves the next file.
    Run readRun_;
    std::string lastRecipeName_;  // the name Save recipe was last given, offered again
    int keyHandle_ = 1;       // the handle the keys move; the middle one when a curve appears

    void moveHandleByKey(int rows, int pixelsUp);
    // Opens markerValueField for a key that starts a number; false for any other key.
    bool openMarkerValueField(int key);
    // A release of marker 1 or 2; Shift held keeps its step open for the keys.
    void markerReleased(int marker);
    void moveCaptionByKey(int rows, int pixelsUp);

    // Runs `action` and shows the outcome.
    void forward(void (Workflow::*action)());
    // A range edit's value to the core's bound routine, and the outcome shown.
    void enterRange(double value, Workflow::RangeBound bound);

    void ENDPROGRAM();

    void createControls();
    void createChart();
    void connectHandlers();
    void createShortcuts();
    void createRecipeControls();
    // The button's tooltip, and the application-wide key that presses it, if any.
    void describeButton(TColorButton* button, const char* does, const QKeySequence& key);
};
