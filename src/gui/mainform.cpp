// The main window: its controls at their places, the chart's axes, series and drag tools,
// start-up (INITS), the message line and the way out.
#include "gui/mainform.h"
#include "gui/placement.h"
#include "core/workflow/messages.h"
#include "gui/colours.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QShortcut>

#include <cmath>

#include "core/io/paramfile.h"
#include "core/model/numbers.h"
#include "core/model/state.h"
#include "core/workflow/ranges.h"
#include "core/workflow/statefiles.h"
#include "core/workflow/unsaved.h"
#include "gui/baselineform.h"
#include "gui/calibrationform.h"
#include "gui/loadform.h"
#include "gui/platform.h"
#include "gui/seriesform.h"
#include "gui/widgets.h"


// Builds the window in an order the later steps rely on: controls, then chart, then the handlers
// that hook onto both, and last FormCreate, whose INITS asks for the measurement folder, so the
// constructor does not return until that dialog is answered. workflow receives this window before
// any control exists, and ev is bound to workflow.state(), so workflow must be declared ahead of
// ev in the class.
TmainForm::TmainForm(Platform& p, SharedState* state)
    : QWidget(nullptr), platform(p), workflow(*this, state), ev(workflow.state())
{
    setObjectName("mainForm");
    setWindowTitle("Calorvex");
    // The window can take any size from a third of the design up; the design is drawn as
    // large as the window allows, centred in it.
    setMinimumSize(kDesignSize / 3);
    resize(kDesignSize);
    setAcceptDrops(true);
    createControls();
    // Needs the Chart1 made by createControls, and must itself run before connectHandlers, which
    // assigns callbacks to the drag tools created here.
    createChart();
    Chart1->decimalPoint = QString::fromStdString(decimalSeparator());
    connectHandlers();
    // The hidden lines start where the chart put them.
    workflow.view.marker1.position = marker1ConstantLine->Position;
    // Copies what createChart set, 0.2 for marker 1 and 0 for marker 2, so the core and the chart
    // agree on both positions before the first drag.
    workflow.view.marker2.position = marker2ConstantLine->Position;
    createShortcuts();
    calibrationForm = new TCalibrationForm(*this, platform);
    // The optional may arrive empty; it is handed on as it is, so takeCalibration has to cope with
    // having no calibration. The lambda owns its copy and moves it on.
    connect(calibrationForm, &TCalibrationForm::calibrationChosen, this,
            [this](std::optional<ActiveCalibration> c) { takeCalibration(std::move(c)); });
    // Stays last: INITS writes to the memo and the message line and renders, which needs the
    // controls, the chart and the core's marker positions in place.
    FormCreate();
}

TmainForm::~TmainForm() = default;

// Joins the load window and the baseline chooser to this window after construction, because
// TLoadForm needs a finished TmainForm for its own constructor. Only their addresses are kept, so
// both must outlive their use here, and until this call the two pointers have to be tested before
// use, as resizeEvent does. Call it once: a second call would connect every signal again and
// handle each choice twice.
void TmainForm::attachWindows(TLoadForm& load, Tbaseline& chooser)
{
    LoadForm = &load;
    baseline = &chooser;
    // A taken entry arrives here with its row, name and path while the load window is still open;
    // that window hides itself only when hideTaken is called on it.
    connect(&load, &TLoadForm::measurementChosen, this, &TmainForm::takeMeasurement);
    connect(&load, &TLoadForm::savedEvaluationChosen, this, &TmainForm::takeSavedEvaluation);
    // Exit leaves New aqua whichever list was shown.
    connect(&load, &TLoadForm::exited, this, [this] { Newbutton->setColor(kAqua); });
    connect(&chooser, &Tbaseline::curvedChosen, this, [this] { curvedBaselinebuttonClick(); });
    connect(&chooser, &Tbaseline::straightChosen, this, [this] { StraightBaselinebuttonClick(); });
    connect(&chooser, &Tbaseline::sigmoidalChosen, this, [this] { SigmoidalBaselinebuttonClick(); });
    connect(&chooser, &Tbaseline::closed, this, [this] { forward(&Workflow::chooserClosed); });
}

// Creates the controls and gives each its rectangle in design units through layout_.place;
// resizeEvent later scales all of them with one factor. A control positioned without layout_ would
// keep its pixels while the rest of the window grows or shrinks.
void TmainForm::createControls()
{
    const auto button = [this](const char* name, const char* caption, const QColor& fill,
                               int x, int y, int w, int h) {
        auto* b = new TColorButton(caption, fill, this);
        b->setObjectName(name);
        layout_.place(b, QRect(x, y, w, h));
        return b;
    };
    // decimals and step of each range edit; its limits are the core's
    const auto edit = [this](const char* name, int decimals, double step, const RangeEdit& r,
                             int x, int y, int w, int h) {
        // The limits are read from the core's RangeEdit once, here. Decimals and step are
        // independent: the dT edits hold three decimals, yet one step moves them by 0.01.
        auto* e = new TFloatSpinEdit(decimals, step, r.MinValue, r.MaxValue, this);
        e->setObjectName(name);
        e->setFont(pixelFont("Sans", 15));
        layout_.place(e, QRect(x, y, w, h));
        return e;
    };

    Chart1 = new chart::TChart(this);
    Chart1->setObjectName("Chart1");
    Chart1->setFocusPolicy(Qt::ClickFocus);   // the marker keys go to the chart
    layout_.place(Chart1, QRect(8, 152, 1032, 544));

    Memo = new QPlainTextEdit(this);
    Memo->setObjectName("Memo");
    layout_.place(Memo, QRect(264, 8, 608, 104));
    Memo->setReadOnly(true);
    QPalette pal = Memo->palette();
    pal.setColor(QPalette::Base, kCream);
    pal.setColor(QPalette::Text, Qt::red);
    Memo->setPalette(pal);

    // Between the memo and the chart, left of Set and Esc: room for two lines.
    resultlabel = new TMessageLine(this);
    resultlabel->setObjectName("resultlabel");
    resultlabel->setFont(pixelFont("Sans", 16));
    // Fills the gap exactly: the memo ends at y 112 (8 + 104) and the chart starts at 152, which
    // leaves the height of 40. The right edge, 104 + 936 = 1040, is the chart's as well (8 + 1032)
    // and stops short of Set at 1048.
    layout_.place(resultlabel, QRect(104, 112, 936, 40));

    Newbutton = button("Newbutton", "New", kAqua, 16, 8, 100, 40);
    // The escapes are the UTF-8 bytes of a single ellipsis character.
    Importbutton = button("Importbutton", "Import\xe2\x80\xa6", kAqua, 136, 8, 100, 40);
    Yaxisbutton = button("Yaxisbutton", "Y axis", kGreyGreen, 8, 72, 72, 40);
    Timebutton = button("Timebutton", "Time", QColor(0xFF, 0xFF, 0x00), 64, 712, 100, 40);
    const ChartView& ranges = ev.CHARTVIEW;
    TimeminEdit = edit("TimeminEdit", 1, 1, ranges.TimeminEdit, 16, 760, 96, 34);
    TimemaxEdit = edit("TimemaxEdit", 1, 1, ranges.TimemaxEdit, 120, 760, 104, 34);
    Qbutton = button("Qbutton", "dT", QColor(0x00, 0xCA, 0x00), 280, 712, 100, 40);
    QminEdit = edit("QminEdit", 3, 0.01, ranges.QminEdit, 232, 760, 96, 34);
    QmaxEdit = edit("QmaxEdit", 3, 0.01, ranges.QmaxEdit, 336, 760, 88, 34);
    Tempbutton = button("Tempbutton", "Temp", QColor(0xFF, 0x00, 0x00), 480, 712, 100, 40);
    TempminEdit = edit("TempminEdit", 1, 0.1, ranges.TempminEdit, 432, 760, 96, 34);
    TempmaxEdit = edit("TempmaxEdit", 1, 0.1, ranges.TempmaxEdit, 536, 760, 92, 34);
    Lowerlimitbutton = button("Lowerlimitbutton", "Lower Limit", kAqua, 664, 712, 100, 40);
    Upperlimitbutton = button("Upperlimitbutton", "Upper Limit", kAqua, 816, 712, 100, 40);
    Xaxisbutton = button("Xaxisbutton", "Time/Temp", kGreyGreen, 960, 712, 88, 40);
    Baselinebutton = button("Baselinebutton", "Baseline", kAqua, 1064, 104, 100, 40);
    // Set spans x 1048 to 1108 and Esc 1120 to 1180, both on top of Baseline's 1064 to 1164 in the
    // same row. The pair therefore has to take Baseline's place, not appear beside it, and starts
    // hidden. The Set and Esc of Text Out are laid out the same way.
    SetBaselinebutton = button("SetBaselinebutton", "Set", kAqua, 1048, 104, 60, 40);
    EscBaselinebutton = button("EscBaselinebutton", "Esc", kAqua, 1120, 104, 60, 40);
    Filterbutton = button("Filterbutton", "Filter", kAqua, 1064, 160, 100, 40);
    Diferencebutton = button("Diferencebutton", "Difference", kAqua, 1064, 208, 100, 40);
    Areabutton = button("Areabutton", "Area", kAqua, 1064, 256, 100, 40);
    onsetbutton = button("onsetbutton", "Onset/Melt", kAqua, 1064, 304, 100, 40);
    Tmaxbutton = button("Tmaxbutton", "Temp", kAqua, 1064, 352, 100, 40);
    Textoutbutton = button("Textoutbutton", "Text Out", kAqua, 1064, 408, 100, 40);
    SetTextoutbutton = button("SetTextoutbutton", "Set", kAqua, 1048, 408, 60, 40);
    EscTextoutbutton = button("EscTextoutbutton", "Esc", kAqua, 1120, 408, 60, 40);
    Savebutton = button("Savebutton", "Save", kAqua, 1064, 464, 100, 40);
    Image = button("Image", "Image", kAqua, 1064, 520, 100, 40);
    Print = button("Print", "Print", kAqua, 1064, 576, 100, 40);
    drawbutton = button("drawbutton", "Draw", kAqua, 1064, 632, 100, 40);
    Quit = button("Quit", "Quit", QColor(0x80, 0x80, 0x00), 1072, 744, 64, 40);
    Calibrationbutton = button("Calibrationbutton", "Calibration", kAqua, 1080, 8, 88, 40);
    Calibrationbutton->setToolTip("Temperature and heat calibration from reference metals");
    // Beside the evaluations, in the free corner above Baseline.
    Glassbutton = button("Glassbutton", "Tg", kAqua, 888, 56, 88, 40);
    Splitbutton = button("Splitbutton", "Split", kAqua, 984, 56, 88, 40);
    // The caption is a Greek alpha in UTF-8 followed by (T). A hex escape runs on over any hex
    // digit that follows it, and here the parenthesis ends it; a caption going on with a letter
    // from a to f would need the literal split.
    Partialbutton = button("Partialbutton", "\xce\xb1(T)", kAqua, 1080, 56, 88, 40);

    // The series window's button.
    Seriesbutton = button("Seriesbutton", "Series", kAqua, 984, 8, 88, 40);
    // The specific-heat window's button, left of Series.
    Cpbutton = button("Cpbutton", "Cp", kAqua, 888, 8, 88, 40);

    SetBaselinebutton->hide();
    EscBaselinebutton->hide();
    SetTextoutbutton->hide();
    EscTextoutbutton->hide();
    createMethodButtons();
    // Runs once the controls above, the method buttons included, have their places and fonts, in
    // the same order as in TLoadForm.
    layout_.takeFonts();
}

// Works out the first window size from the screen's free area: the full design where it fits,
// otherwise the design shrunk by one factor for both sides. A free area of 1366 by 768 leaves a
// room of 1350 by 720, and since the range edits alone reach down to y 794 in the design (760 +
// 34), such a screen gets the shrunk size.
QSize TmainForm::startSize(const QSize& available)
{
    // Room kept for the window's frame and title bar, which are not known before it is shown.
    const QSize frame(16, 48);
    const QSize room = available - frame;
    if (room.width() >= kDesignSize.width() && room.height() >= kDesignSize.height()) return kDesignSize;
    const double f = DesignLayout::fitFactor(room, kDesignSize);
    // Rounding down keeps the scaled size from passing the room by a pixel. The final expandedTo
    // raises each side to at least a third of the design, matching the window's minimum size, so
    // on a very small screen the result may be larger than the room.
    return QSize(static_cast<int>(std::floor(kDesignSize.width() * f)),
                 static_cast<int>(std::floor(kDesignSize.height() * f)))
        .expandedTo(kDesignSize / 3);
}

// Meant for a window that has its screen already. With no screen the size set in the constructor
// stays; where the full design fits, the position is left alone too.
void TmainForm::fitToScreen()
{
    const QScreen* s = screen();
    if (!s) return;
    const QRect available = s->availableGeometry();
    const QSize size = startSize(available.size());
    resize(size);
    // A window made smaller than the design starts at the top left of the free area, so
    // its title bar and its bottom row are both on the screen.
    if (size != kDesignSize) move(available.topLeft());
}

double TmainForm::layoutFactor() const { return designFactor(*this); }

QPointF TmainForm::layoutOrigin() const { return designOrigin(*this); }

QRect TmainForm::designGeometry(const QWidget* control) const { return layout_.design(control); }

// Keeps everything in proportion to the window. The factor is computed once and used for both the
// controls and the chart's zoom, so the drawing inside the chart scales exactly as the frame
// around it.
void TmainForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const double f = layoutFactor();
    layout_.apply(f, layoutOrigin());
    Chart1->setZoom(f);
    // Only visible windows are moved along. A hidden load window needs nothing now, because its
    // showEvent calls followMainWindow before it appears. The pointer tests matter, as a resize
    // can come before attachWindows has run.
    if (LoadForm && LoadForm->isVisible()) LoadForm->followMainWindow();
    if (baseline && baseline->isVisible()) baseline->followMainWindow();
    if (calibrationForm && calibrationForm->isVisible()) calibrationForm->followMainWindow();
    if (SeriesForm && SeriesForm->isVisible()) SeriesForm->followMainWindow();
}

// Fills the empty chart with axes, series and drag tools. The order of the calls is part of the
// meaning: axes correspond to the core's axisVisible by position, and the drag tools refer to
// series by number.
void TmainForm::createChart()
{
    using chart::Axis;
    using chart::LineSeries;
    using chart::PointerStyle;
    auto& axes = Chart1->Axes;
    const auto axis = [&](Axis::Side side, bool visible, const std::string& title, int angle,
                          QColor color, bool transform) {
        Axis a;
        a.side = side;
        a.Visible = visible;
        a.title = title;
        a.titleAngle = angle;
        a.color = color;
        a.hasTransform = transform;
        axes.push_back(a);
    };
    // Visibility and titles start as the core holds them.
    const auto& shown = ev.CHARTVIEW.axisVisible;
    const std::string& temp = ev.CHARTVIEW.tempTitle;
    // The order of these calls gives the axes their indexes 0 to 5, the same indexes as in
    // axisVisible. A new axis belongs at the end; one put in between would shift those after it
    // away from their flags.
    axis(Axis::Side::Left, shown[0], "", 0, Qt::black, false);                         // 0
    axis(Axis::Side::Bottom, shown[1], "", 0, Qt::black, false);                       // 1
    axis(Axis::Side::Bottom, shown[2], "Time [s]", 0, Qt::black, true);                // 2 time
    axis(Axis::Side::Bottom, shown[3], temp, 0, QColor(0xFF, 0x00, 0xFF), true);       // 3 temp
    axis(Axis::Side::Left, shown[4], ev.CHARTVIEW.dTTitle, 88, QColor(0x00, 0x80, 0x00), true); // 4 dT
    axis(Axis::Side::Left, shown[5], temp, 89, QColor(0xFF, 0x00, 0x00), true);        // 5 temp

    const auto line = [this](const char* name, QColor color, bool active) {
        // The chart creates the series and the window keeps just the pointer for later access.
        auto* s = Chart1->addSeries<LineSeries>(name);
        s->color = color;
        s->Active = active;
        return s;
    };
    const auto dataLine = [&](const char* name, QColor color) {
        auto* s = line(name, color, true);
        // Room for kCapacity points is taken up front, so filling the line up to that size does
        // not reallocate. Helper lines made with line() directly go without it.
        s->reserve(kCapacity);
        return s;
    };
    const QColor fuchsia(0xFF, 0x00, 0xFF), maroon(0x80, 0x00, 0x00);

    // The first four series must stay first and in this order: marker1ConstantLine is 0,
    // marker2ConstantLine 1, curvedbaselinedraggLineSeries 2 and Text1LineSeries 3. The drag tools
    // further down are created with these numbers.
    marker1ConstantLine = Chart1->addSeries<chart::ConstantLine>("marker1ConstantLine");
    marker1ConstantLine->color = QColor(0x00, 0x00, 0x80);
    marker1ConstantLine->penWidth = 2;
    marker1ConstantLine->Active = false;
    marker1ConstantLine->Position = 0.2;
    marker2ConstantLine = Chart1->addSeries<chart::ConstantLine>("marker2ConstantLine");
    marker2ConstantLine->color = QColor(0x80, 0x00, 0x80);
    marker2ConstantLine->penWidth = 2;
    marker2ConstantLine->Active = false;
    marker2ConstantLine->Position = 0;

    curvedbaselinedraggLineSeries = line("curvedbaselinedraggLineSeries", maroon, false);
    // Only the points are drawn, as circles to take hold of, with no line joining them.
    curvedbaselinedraggLineSeries->showLine = false;
    curvedbaselinedraggLineSeries->pointer = PointerStyle::Circle;
    curvedbaselinedraggLineSeries->pointerWidth = 9;
    curvedbaselinedraggLineSeries->pointerHeight = 9;
    Text1LineSeries = line("Text1LineSeries", Qt::red, false);
    Text1LineSeries->showLine = false;
    Text1LineSeries->pointer = PointerStyle::Dot;
    Text1LineSeries->pointerWidth = 1;
    Text1LineSeries->pointerHeight = 1;
    Text1LineSeries->showLabels = true;
    CurvedbaselinemarkerLineSeries = line("CurvedbaselinemarkerLineSeries", Qt::black, true);
    time_q0LineSeries = dataLine("time_q0LineSeries", QColor(0x00, 0xCA, 0x00));
    time_q1LineSeries = dataLine("time_q1LineSeries", QColor(0x00, 0x00, 0xFF));
    time_tempLineSeries = dataLine("time_tempLineSeries", fuchsia);
    time_tempmLineSeries = dataLine("time_tempmLineSeries", QColor(0xFF, 0x00, 0x00));
    temp_q0LineSeries = dataLine("temp_q0LineSeries", QColor(0x00, 0xCA, 0x00));
    temp_q1LineSeries = dataLine("temp_q1LineSeries", QColor(0x00, 0x00, 0xFF));
    temp_tempmLineSeries = dataLine("temp_tempmLineSeries", QColor(0xFF, 0x00, 0x00));
    CurvedbaselineLineSeries = dataLine("CurvedbaselineLineSeries", Qt::black);
    // dataLine switches every series on; this one is made with it for the reserved room, and has
    // to be switched off again until there is a baseline to show.
    CurvedbaselineLineSeries->Active = false;
    CurvedbaselinedirectionLineSeries1 = line("CurvedbaselinedirectionLineSeries1", fuchsia, false);
    CurvedbaselinedirectionLineSeries2 = line("CurvedbaselinedirectionLineSeries2", fuchsia, false);
    Text2LineSeries = line("Text2LineSeries", Qt::red, true);
    Text2LineSeries->showLine = false;
    Text2LineSeries->showLabels = true;
    Text2LineSeries->labelColor = Qt::red;
    Text2LineSeries->labelBackground = true;
    markersLineSeries = line("markersLineSeries", maroon, true);
    markersLineSeries->showLine = false;
    markersLineSeries->pointer = PointerStyle::Tick;
    markersLineSeries->pointerWidth = 1;
    markersLineSeries->pointerHeight = 8;
    onsetLineSeries = line("onsetLineSeries", Qt::black, true);
    onsetLineSeries->showLine = false;
    onsetLineSeries->pointer = PointerStyle::Dot;
    onsetLineSeries->pointerWidth = 1;
    onsetLineSeries->pointerHeight = 1;
    onsetLineSeries->reserve(kTableSize * 499);

    // The second argument is the number of the series the tool drags, counted in the order they
    // were added above. Inserting a series ahead of those four would make the tools grip the wrong
    // ones.
    marker1DataPointDragTool = Chart1->addTool("marker1DataPointDragTool", 0);
    // The markers are positions on the horizontal axis, so vertical movement is ignored. The tools
    // for baseline points and captions leave this unset and can move both ways.
    marker1DataPointDragTool->horizontalOnly = true;
    marker2DataPointDragTool = Chart1->addTool("marker2DataPointDragTool", 1);
    marker2DataPointDragTool->horizontalOnly = true;
    CurvedbaselineDataPointDragTool = Chart1->addTool("CurvedbaselineDataPointDragTool", 2);
    TextDataPointDragTool = Chart1->addTool("TextDataPointDragTool", 3);

    markerReadoutBox = Chart1->addSeries<chart::TextBox>("markerReadoutBox");
    markerReadoutBox->Active = false;
    markerReadoutBox->screenOnly = true;

    // A child of the chart, so it is positioned in the chart's coordinates and goes away with it.
    markerValueField = new TValueField(Chart1);
    markerValueField->setObjectName("markerValueField");
    markerValueField->hide();
}

// Ties the controls, edits and drag tools to the window's methods. Everything connected must exist
// already, and the method must run just once, or each click would run its handler twice.
void TmainForm::connectHandlers()
{
    const auto click = [this](TColorButton* b, void (TmainForm::*handler)()) {
        // The member pointer is captured by value, because the helper's own parameter is gone by
        // the time the button is clicked.
        connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
    };
    const auto onKeyPressEnter = [this](TFloatSpinEdit* e, void (TmainForm::*routine)()) {
        connect(e, &TFloatSpinEdit::keyPressed, this, [this, routine](int key) {
            // Qt reports the main Return key and the keypad's Enter as different keys; both have
            // to be tested.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) (this->*routine)();
        });
    };
    const auto onKeyUpEnter = [this](TFloatSpinEdit* e, void (TmainForm::*routine)()) {
        connect(e, &TFloatSpinEdit::keyReleased, this, [this, routine](int key) {
            if (key == Qt::Key_Return || key == Qt::Key_Enter) (this->*routine)();
        });
    };
    const auto onMouseUp = [this](TFloatSpinEdit* e, void (TmainForm::*routine)()) {
        connect(e, &TFloatSpinEdit::mouseUp, this, [this, routine] { (this->*routine)(); });
    };

    click(Newbutton, &TmainForm::NewbuttonClick);
    click(Importbutton, &TmainForm::ImportbuttonClick);
    click(Seriesbutton, &TmainForm::SeriesbuttonClick);
    click(Cpbutton, &TmainForm::CpbuttonClick);
    click(Yaxisbutton, &TmainForm::YaxisbuttonClick);
    click(Timebutton, &TmainForm::TimebuttonClick);
    // Uses mouseUp because Qt's clicked signal comes for the left button alone, while this handler
    // needs to know which button was released: left halves the range, right doubles it.
    connect(Qbutton, &TColorButton::mouseUp, this, [this](Qt::MouseButton b) { QbuttonMouseUp(b); });
    connect(Tempbutton, &TColorButton::mouseUp, this, [this] { TempbuttonMouseUp(); });
    click(Lowerlimitbutton, &TmainForm::LowerlimitbuttonClick);
    click(Upperlimitbutton, &TmainForm::UpperlimitbuttonClick);
    click(Xaxisbutton, &TmainForm::XaxisbuttonClick);
    click(Baselinebutton, &TmainForm::BaselinebuttonClick);
    click(SetBaselinebutton, &TmainForm::SetBaselinebuttonClick);
    click(EscBaselinebutton, &TmainForm::EscBaselinebuttonClick);
    click(Filterbutton, &TmainForm::FilterbuttonClick);
    click(Diferencebutton, &TmainForm::DiferencebuttonClick);
    click(Areabutton, &TmainForm::AreabuttonClick);
    click(onsetbutton, &TmainForm::onsetbuttonClick);
    click(Tmaxbutton, &TmainForm::TmaxbuttonClick);
    click(Textoutbutton, &TmainForm::TextoutbuttonClick);
    click(SetTextoutbutton, &TmainForm::SetTextoutbuttonClick);
    click(EscTextoutbutton, &TmainForm::EscTextoutbuttonClick);
    click(Savebutton, &TmainForm::SavebuttonClick);
    click(Image, &TmainForm::ImageClick);
    click(Print, &TmainForm::PrintClick);
    click(drawbutton, &TmainForm::drawbuttonClick);
    click(Quit, &TmainForm::QuitClick);
    click(Calibrationbutton, &TmainForm::CalibrationbuttonClick);
    click(Glassbutton, &TmainForm::GlassbuttonClick);
    click(Splitbutton, &TmainForm::SplitbuttonClick);
    click(Partialbutton, &TmainForm::PartialbuttonClick);

    // Window-wide: they win over the range edits unless an edit holds typed text.
    const auto key = [this](QKeySequence sequence, void (TmainForm::*handler)()) {
        auto* shortcut = new QShortcut(sequence, this);
        // Tied to this window, unlike the application-wide shortcuts that describeButton makes for
        // the buttons.
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, handler] { (this->*handler)(); });
    };
    key(QKeySequence(Qt::Key_Escape), &TmainForm::escapeKeyPressed);
    key(QKeySequence(Qt::CTRL | Qt::Key_Z), &TmainForm::undoKeyPressed);
    key(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), &TmainForm::redoKeyPressed);
    key(QKeySequence(Qt::CTRL | Qt::Key_Y), &TmainForm::redoKeyPressed);

    // Time and dT edits apply on the carriage return typed, temperature edits on the key-up
    // of Enter; all of them on a mouse release over the edit or its arrows.
    onKeyPressEnter(TimeminEdit, &TmainForm::SETTIMEMIN);
    onKeyPressEnter(TimemaxEdit, &TmainForm::SETTIMEMAX);
    onKeyPressEnter(QminEdit, &TmainForm::SETQMIN);
    onKeyPressEnter(QmaxEdit, &TmainForm::SETQMAX);
    onKeyUpEnter(TempminEdit, &TmainForm::SETTEMPMIN);
    onKeyUpEnter(TempmaxEdit, &TmainForm::SETTEMPMAX);
    onMouseUp(TimeminEdit, &TmainForm::SETTIMEMIN);
    onMouseUp(TimemaxEdit, &TmainForm::SETTIMEMAX);
    onMouseUp(QminEdit, &TmainForm::SETQMIN);
    onMouseUp(QmaxEdit, &TmainForm::SETQMAX);
    onMouseUp(TempminEdit, &TmainForm::SETTEMPMIN);
    onMouseUp(TempmaxEdit, &TmainForm::SETTEMPMAX);

    marker1DataPointDragTool->OnAfterMouseDown = [this](chart::DragTool&, QPoint) {
        marker1DataPointDragToolAfterMouseDown();
    };
    marker1DataPointDragTool->OnDragStart = [this](chart::DragTool&, double, double) {
        marker1DataPointDragToolDragStart();
    };
    marker1DataPointDragTool->OnDrag = [this](chart::DragTool&, double x, double) {
        marker1DataPointDragToolDrag();
        // Called after the tool's own drag handler, with the dragged x. Markers are numbered from
        // 1 here, whereas the series numbers given to addTool start at 0, so marker 1 is series 0.
        markerDragged(1, x);
    };
    marker1DataPointDragTool->OnAfterMouseUp = [this](chart::DragTool&, QPoint) {
        marker1DataPointDragToolAfterMouseUp();
    };
    marker2DataPointDragTool->OnDragStart = [this](chart::DragTool&, double, double) {
        marker2DataPointDragToolDragStart();
    };
    marker2DataPointDragTool->OnDrag = [this](chart::DragTool& t, double x, double) {
        // This handler is given the tool itself, which marker 1's does not need.
        marker2DataPointDragToolDrag(t);
        markerDragged(2, x);
    };
    marker2DataPointDragTool->OnAfterMouseUp = [this](chart::DragTool&, QPoint) {
        marker2DataPointDragToolAfterMouseUp();
    };
    CurvedbaselineDataPointDragTool->OnDrag = [this](chart::DragTool&, double, double) {
        CurvedbaselineDataPointDragToolDrag();
    };
    CurvedbaselineDataPointDragTool->OnAfterMouseDown = [this](chart::DragTool&, QPoint) {
        CurvedbaselineDataPointDragToolAfterMouseDown();
    };
    CurvedbaselineDataPointDragTool->OnAfterMouseUp = [this](chart::DragTool&, QPoint) {
        CurvedbaselineDataPointDragToolAfterMouseUp();
    };
    TextDataPointDragTool->OnDrag = [this](chart::DragTool& t, double x, double y) {
        // A caption is placed in both directions, so x and y are passed on.
        TextDataPointDragToolDrag(t, x, y);
    };
    TextDataPointDragTool->OnAfterMouseUp = [this](chart::DragTool&, QPoint) {
        TextDataPointDragToolAfterMouseUp();
    };
    connect(markerValueField, &TValueField::entered, this, [this] { markerValueEntered(); });
    Chart1->OnKeyPress = [this](int key, Qt::KeyboardModifiers modifiers) {
        return chartKeyPressed(key, modifiers);
    };
}

// Keeps each button's tooltip and shortcut together in one table and lets describeButton apply
// them row by row. The buttons must exist by now, since the table copies their pointers.
void TmainForm::createShortcuts()
{
    // What each button does, for its tooltip, and the desktop shortcut of the seven that
    // have one. A shortcut presses its button (shown pressed for a moment), so the click
    // runs the same handler with the same guards; it works wherever the program has the
    // keyboard, the load window and the chooser included, but not past a modal dialog.
    const struct {
        TColorButton* button;
        const char* does;
        // An empty sequence, written {} below, means the button gets a tooltip and no shortcut.
        QKeySequence key;
    } buttons[] = {
        {Newbutton, "Open or close the list of measurement files", QKeySequence(Qt::CTRL | Qt::Key_O)},
        {Importbutton, "Import an instrument's export into the measurement folder and load it; "
                       "an export dropped on the window is imported too",
         QKeySequence(Qt::CTRL | Qt::Key_I)},
        {drawbutton, "Open or close the list of saved evaluations to draw one",
         QKeySequence(Qt::CTRL | Qt::Key_D)},
        {Savebutton, "Save the evaluated curve with its results", QKeySequence(Qt::CTRL | Qt::Key_S)},
        {Print, "Print the chart", QKeySequence(Qt::CTRL | Qt::Key_P)},
        {Image, "Save the chart as a JPEG image in the measurement folder",
         QKeySequence(Qt::CTRL | Qt::Key_E)},
        {Quit, "Quit the program", QKeySequence(Qt::CTRL | Qt::Key_Q)},
        {Yaxisbutton, "Choose the labelled vertical axis: dT or temperature", {}},
        {Timebutton, "Time range: set it in the two edits below (Enter applies)", {}},
        {Qbutton, "dT range: a left click halves it, a right click doubles it; the edits below set it", {}},
        {Tempbutton, "Temperature range: set it in the two edits below (Enter applies)", {}},
        {Lowerlimitbutton, "Cut the evaluated range at its lower end with the marker", {}},
        {Upperlimitbutton, "Cut the evaluated range at its upper end with the marker", {}},
        {Xaxisbutton, "Switch the horizontal axis between time and temperature", {}},
        {Baselinebutton, "Choose a straight or curved baseline and place it with the markers", {}},
        {SetBaselinebutton, "Set the baseline", {}},
        {EscBaselinebutton, "Leave the baseline unset", {}},
        {Filterbutton, "Smooth the curve", {}},
        {Diferencebutton, "Subtract the baseline and divide by the sample mass", {}},
        {Areabutton, "Peak area per mass between the two markers", {}},
        {onsetbutton, "Onset (melting) temperature from the tangent between the markers", {}},
        {Tmaxbutton, "Temperature at the peak under the marker", {}},
        {Textoutbutton, "Place the result captions on the chart one by one", {}},
        {SetTextoutbutton, "Set the caption here", {}},
        {EscTextoutbutton, "Leave the caption out", {}},
        {Seriesbutton, "Open or close the series window: several runs overlaid, their statistics "
                       "and kinetics", {}},
        {Cpbutton, "Specific heat from a blank, sapphire and sample run of the load window's folder", {}},

        {Glassbutton, "Glass transition: onset, midpoint, end and step between the two markers", {}},
        {Splitbutton, "Split the last area at the valley between its peaks, or at the marker", {}},
        {Partialbutton, "The fraction of the last area reached against temperature, with its CSV", {}},
    };
    for (const auto& b : buttons) describeButton(b.button, b.does, b.key);
    createRecipeControls();
}

// Sets the tooltip and, where a key is given, appends it in the platform's own notation and
// creates the shortcut. The row for New ends in "(Ctrl+O)" on Linux and Windows.
void TmainForm::describeButton(TColorButton* button, const char* does, const QKeySequence& key)
{
    QString tip = does;
    if (!key.isEmpty()) {
        tip += " (" + key.toString(QKeySequence::NativeText) + ")";
        auto* shortcut = new QShortcut(key, this);
        shortcut->setContext(Qt::ApplicationShortcut);
        // Without this, holding the keys down would press the button again and again, and New,
        // Draw and Series would keep opening and closing their windows.
        shortcut->setAutoRepeat(false);
        connect(shortcut, &QShortcut::activated, button, [button] {
            // A shortcut fires whatever state its button is in, so the button is asked first; a
            // hidden or disabled one must not act through its key. The button is also the
            // connection's context, which ends the connection when the button is destroyed.
            if (button->isVisible() && button->isEnabled()) button->animateClick();
        });
    }
    button->setToolTip(tip);
}

void TmainForm::FormCreate() { INITS(); }

// Start-up proper: settles the folders, then sets the ranges, puts up the first message and draws.
// render comes last so that it shows the state the steps before it have set.
void TmainForm::INITS()
{
    paths_.MAINPATH = QDir::homePath().toStdString() + "/DTA/measures";
    // The dialog opens where the user chose last time, else in the usual measurement
    // folder, else at home; a first run is told where the installed examples are.
    const std::optional<std::string> lastChosen = READPARAM(platform.parameterFilePath());
    paths_.STUDENTPATH = startDirectory(lastChosen, paths_.MAINPATH, QDir::homePath().toStdString());
    const std::string title = startDialogTitle(lastChosen.has_value(), platform.examplesPath());
    // Cancelling returns no folder, and STUDENTPATH then keeps the directory suggested by
    // startDirectory, so the program starts either way. The dialog has no parent, as this window
    // is still under construction.
    if (auto dir = platform.chooseDirectory(nullptr, paths_.STUDENTPATH, title)) paths_.STUDENTPATH = *dir;
    // The folders for loading and for images start out the same. The load window can change
    // LOADDIRECTORY later through setLoadDirectory.
    paths_.LOADDIRECTORY = paths_.STUDENTPATH;
    paths_.IMAGEDIRECTORY = paths_.STUDENTPATH;
    showMemo({});
    workflow.initRanges();
    RESULTOUT(msg::kLoadNewFile);
    render();
}

// Writes the message to both the workflow's view and the label, so it is visible at once, without
// a render, and the core's copy matches what is on the screen. Setting the label alone would let
// the two drift apart.
void TmainForm::RESULTOUT(const std::string& S)
{
    workflow.view.message = S;
    resultlabel->setText(QString::fromStdString(S));
}

// True means the caller may go on and drop the current evaluation. With nothing unsaved the user
// is not asked at all; otherwise the answer to the question decides.
bool TmainForm::CONFIRMDISCARD()
{
    if (!evaluationUnsaved(ev)) return true;
    return platform.question(this, discardQuestion(ev));
}

bool TmainForm::CONFIRMQUIT()
{
    // The order matters: the evaluation is asked about first, and a refusal there ends the check
    // before closeDraft is called, so the calibration draft stays as it was. With no calibration
    // window the second part counts as agreed.
    return CONFIRMDISCARD() && (!calibrationForm || calibrationForm->closeDraft());
}

void TmainForm::QuitClick()
{
    if (CONFIRMQUIT()) ENDPROGRAM();
}

void TmainForm::closeEvent(QCloseEvent* event)
{
    // Closing the window is Quit: the parameter file is written and the process ends.
    if (!CONFIRMQUIT()) {
        // Ignoring the event keeps the window open after the user has refused.
        event->ignore();
        return;
    }
    event->accept();
    ENDPROGRAM();
}

// Asks nothing itself, so callers must have had a yes from CONFIRMQUIT first, as QuitClick and
// closeEvent do.
void TmainForm::ENDPROGRAM()
{
    // Has to come before exitProcess, which ends the process. The folder saved is the one in use
    // now, not the one chosen at start, and the next INITS reads it back as the last choice.
    SAVEPARAM(platform.parameterFilePath(), paths_.LOADDIRECTORY);
    platform.exitProcess(0);
}
