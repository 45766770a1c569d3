// The calibration window: builds a calibration from standards and puts it in force.
#include "gui/calibrationform.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTableWidget>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "core/io/calibrationfile.h"
#include "core/model/numbers.h"
#include "core/model/run.h"
#include "core/model/state.h"
#include "core/workflow/messages.h"
#include "gui/colours.h"
#include "gui/mainform.h"
#include "gui/platform.h"
#include "gui/placement.h"
#include "gui/widgets.h"

namespace {

// Text for a table cell or a plot label. A value that is not finite shows as a dash, so callers
// can pass a result without testing it first.
QString fixed(double v, int decimals, bool sign = false)
{
    return std::isfinite(v) ? QString::fromStdString(pointFixed(v, decimals, sign)) : QString("–");
}

// Year, month and day padded with zeros, as 2024-03-07, so dates of this form sort as text. Ten
// characters and the terminator fit the 16 of buf, and snprintf cuts off anything longer.
std::string dateOf(const ClockTime& t)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", t.year, t.month, t.day);
    return buf;
}

}  // namespace

// ---- The plot ---------------------------------------------------------------------------

void CalibrationPlot::setCalibration(const Calibration& c, const std::optional<CalibrationFits>& fits)
{
    // The plot keeps its own copies, so later edits of the draft don't show until the form passes
    // it in again. The three vectors share one index: entry i of each belongs to point i.
    temperatures_.clear();
    sensitivities_.clear();
    residuals_.clear();
    for (const CalibrationPoint& p : c.points) {
        temperatures_.push_back(p.referenceTemperature);
        sensitivities_.push_back(p.sensitivity());
    }
    // Without a fit both the curve and the residuals stay empty. The points are then still drawn
    // against K, and the lower half shows its zero line alone.
    sensitivityFit_.reset();
    if (fits) {
        residuals_ = fits->temperature.residuals;
        sensitivityFit_ = fits->sensitivity;
    }
    update();
}

// Draws K over temperature in the upper half and the temperature residuals in the lower, both on
// the same temperature scale, so a point and its residual stand one above the other.
void CalibrationPlot::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(Qt::black);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    // An empty calibration leaves just the white frame. The return must come before min_element
    // and max_element below, whose results can't be dereferenced on an empty range.
    if (temperatures_.empty()) return;
    // Margins, texts and marks in proportion to the plot's design size of 320 x 200, as the
    // window's fonts are.
    const double z = std::min(width() / 320.0, height() / 200.0);
    // Turns a length of the design into whole pixels of the present size. At 480 x 300, z is 1.5
    // and a margin of 6 becomes 9.
    const auto px = [z](double designPx) { return static_cast<int>(std::lround(designPx * z)); };
    const int margin = px(6), line = px(14), labels = px(44);
    // At the design size this rectangle starts at x = 46, two pixels right of the 44 wide strip
    // for the axis labels, and spans y 20 to 89.
    const QRect upper(margin + px(40), margin + line, width() - 2 * margin - px(40), height() / 2 - margin - px(24));
    // At the design size y runs from 114, just below the residuals title, to 179. That leaves room
    // for the temperature labels, 181 to 194, inside the 200 of height.
    const QRect lower(upper.left(), height() / 2 + line, upper.width(), height() / 2 - margin - px(28));
    const double dot = 3.5 * z;
    double t0 = *std::min_element(temperatures_.begin(), temperatures_.end());
    double t1 = *std::max_element(temperatures_.begin(), temperatures_.end());
    // One standard, or several at nearly the same temperature, would leave no width to divide by
    // in xOf. A single point at 156.6 °C gets 146.6 to 166.6 here and, with the padding of 1.6 on
    // each side, an axis from 145.0 to 168.2.
    if (t1 - t0 < 1) t0 -= 10, t1 += 10;
    const double pad = (t1 - t0) * 0.08;
    t0 -= pad, t1 += pad;
    const auto xOf = [&](const QRect& r, double t) { return r.left() + (t - t0) / (t1 - t0) * r.width(); };

    // K against T: the points and the fitted curve.
    double k0 = 1e300, k1 = -1e300;
    // The limits start inside out, so the first finite K sets both. Points without a finite K are
    // passed over, here as in the drawing below.
    for (double k : sensitivities_)
        if (std::isfinite(k)) k0 = std::min(k0, k), k1 = std::max(k1, k);
    // The curve counts towards the limits too, over the padded axis: a quadratic may rise above or
    // fall below the points between or beside them and would otherwise leave the rectangle.
    if (sensitivityFit_)
        for (int i = 0; i <= 40; ++i) {
            const double k = sensitivityFit_->at(t0 + (t1 - t0) * i / 40);
            k0 = std::min(k0, k), k1 = std::max(k1, k);
        }
    // Equal limits, as from one point with a constant through it, would make yK divide by zero.
    // With K = 1 throughout, the axis becomes 0 to 2 and, after the padding, -0.2 to 2.2.
    if (!(k1 > k0)) k0 -= 1, k1 += 1;
    const double kPad = (k1 - k0) * 0.1;
    k0 -= kPad, k1 += kPad;
    // Screen y grows downwards, so K is measured up from the bottom edge: k0 falls on the bottom
    // and k1 on the top.
    const auto yK = [&](double k) { return upper.bottom() - (k - k0) / (k1 - k0) * upper.height(); };
    p.setPen(Qt::gray);
    p.drawRect(upper);
    p.drawRect(lower);
    p.setPen(Qt::black);
    p.drawText(QRect(margin, margin, width(), line), Qt::AlignLeft, "K against T (ITS-90)");
    p.drawText(QRect(margin, height() / 2, width(), line), Qt::AlignLeft, "temperature residuals [K]");
    // The labels give the padded ends of the axis, not the largest and smallest K of the points.
    p.drawText(QRect(0, upper.top(), labels, line), Qt::AlignRight, fixed(k1, 2));
    p.drawText(QRect(0, upper.bottom() - line, labels, line), Qt::AlignRight, fixed(k0, 2));
    if (sensitivityFit_) {
        p.setPen(QPen(QColor(0x00, 0x80, 0x00), 1.5 * z));
        QPointF last;
        // Sixty straight pieces make the curve. The first pass has no point before it and just
        // sets last. The curve covers the whole padded axis, so its ends lie outside the
        // standards' own temperatures.
        for (int i = 0; i <= 60; ++i) {
            const double t = t0 + (t1 - t0) * i / 60;
            const QPointF pt(xOf(upper, t), yK(sensitivityFit_->at(t)));
            if (i) p.drawLine(last, pt);
            last = pt;
        }
    }
    p.setPen(Qt::black);
    p.setBrush(Qt::red);
    for (std::size_t i = 0; i < temperatures_.size(); ++i)
        if (std::isfinite(sensitivities_[i]))
            p.drawEllipse(QPointF(xOf(upper, temperatures_[i]), yK(sensitivities_[i])), dot, dot);

    // Residuals of the temperature correction about zero.
    double r = 0.01;
    // The scale is the largest residual in size plus a fifth, the same above and below zero.
    // Residuals up to 0.05 K give ±0.06, so that dot stands at five sixths of the half height.
    // Starting from 0.01 keeps a perfect fit from dividing by zero: its axis is ±0.012.
    for (double v : residuals_) r = std::max(r, std::fabs(v));
    r *= 1.2;
    const auto yR = [&](double v) { return lower.center().y() - v / r * lower.height() / 2; };
    p.setPen(QPen(Qt::gray, 1, Qt::DashLine));
    p.drawLine(QPointF(lower.left(), yR(0)), QPointF(lower.right(), yR(0)));
    p.setPen(Qt::black);
    p.drawText(QRect(0, lower.top(), labels, line), Qt::AlignRight, fixed(r, 3, true));
    p.drawText(QRect(0, lower.bottom() - line, labels, line), Qt::AlignRight, fixed(-r, 3));
    p.setBrush(Qt::blue);
    for (std::size_t i = 0; i < residuals_.size() && i < temperatures_.size(); ++i)
        p.drawEllipse(QPointF(xOf(lower, temperatures_[i]), yR(residuals_[i])), dot, dot);
    p.drawText(QRect(lower.left(), lower.bottom() + px(2), lower.width(), line), Qt::AlignLeft, fixed(t0, 0) + " °C");
    p.drawText(QRect(lower.left(), lower.bottom() + px(2), lower.width(), line), Qt::AlignRight, fixed(t1, 0) + " °C");
}

// ---- The window -------------------------------------------------------------------------

TCalibrationForm::TCalibrationForm(TmainForm& main, Platform& platform)
    : QWidget(&main, Qt::Tool), main_(main), platform_(platform)
{
    // The window edits draft_. Each handler changes the draft and then calls refresh(), which fits
    // it anew and rewrites the table, the texts and the plot from it. Nothing reaches the
    // evaluation on screen until Use or None emits calibrationChosen.
    setObjectName("calibration");
    setWindowTitle("Calibration");
    setFixedSize(kDesign.size());
    // Labels and buttons belong to this window as their Qt parent and are deleted with it. Each is
    // also handed to layout_ with its place in the design, so a widget added without it would not
    // be placed by that layout.
    const auto label = [this](const char* text, QRect at) {
        auto* l = new QLabel(text, this);
        l->setFont(pixelFont("Sans", 14));
        layout_.place(l, at);
        return l;
    };
    const auto button = [this](const char* name, const char* caption, QRect at) {
        auto* b = new TColorButton(caption, kAqua, this);
        b->setObjectName(name);
        layout_.place(b, at);
        return b;
    };
    label("Name", QRect(12, 14, 50, 24));
    nameEdit = new QLineEdit(this);
    nameEdit->setObjectName("nameEdit");
    layout_.place(nameEdit, QRect(64, 10, 250, 30));
    label("Instrument", QRect(330, 14, 80, 24));
    instrumentEdit = new QLineEdit(this);
    instrumentEdit->setObjectName("instrumentEdit");
    layout_.place(instrumentEdit, QRect(412, 10, 352, 30));

    // Column 0 takes a box to choose the standard, columns 1 to 8 the texts refresh() writes. A
    // column added or moved has to change here, in the header labels and in the cells of refresh()
    // together.
    pointsTable = new QTableWidget(0, 9, this);
    pointsTable->setObjectName("pointsTable");
    pointsTable->setHorizontalHeaderLabels({"Standard", "Onset °C", "ITS-90 °C", "Resid. K", "A/m",
                                            "K mW/unit", "Resid.", "K/min", "Saved evaluation"});
    pointsTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    pointsTable->setSelectionMode(QAbstractItemView::SingleSelection);
    pointsTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    pointsTable->horizontalHeader()->setStretchLastSection(true);
    pointsTable->verticalHeader()->hide();
    layout_.place(pointsTable, QRect(12, 50, 752, 190));

    addSavedbutton = button("addSavedbutton", "Add saved…", QRect(12, 250, 110, 36));
    addShownbutton = button("addShownbutton", "Add shown run", QRect(130, 250, 120, 36));
    removebutton = button("removebutton", "Remove", QRect(258, 250, 90, 36));
    label("Temperature", QRect(368, 256, 90, 24));
    temperatureFitBox = new QComboBox(this);
    temperatureFitBox->setObjectName("temperatureFitBox");
    // The item's text is what the selection is read back from, through temperatureFitKind() in the
    // handler below, so each name from fitName() must be one that function knows. The sensitivity
    // box works the same way.
    for (auto k : {TemperatureFitKind::Automatic, TemperatureFitKind::Offset, TemperatureFitKind::Line,
                   TemperatureFitKind::Quadratic})
        temperatureFitBox->addItem(fitName(k));
    layout_.place(temperatureFitBox, QRect(458, 252, 110, 32));
    label("Sensitivity", QRect(580, 256, 80, 24));
    sensitivityFitBox = new QComboBox(this);
    sensitivityFitBox->setObjectName("sensitivityFitBox");
    for (auto k : {SensitivityFitKind::Automatic, SensitivityFitKind::Constant, SensitivityFitKind::Line,
                   SensitivityFitKind::Quadratic})
        sensitivityFitBox->addItem(fitName(k));
    layout_.place(sensitivityFitBox, QRect(654, 252, 110, 32));

    fitLabel = new QLabel(this);
    fitLabel->setObjectName("fitLabel");
    fitLabel->setWordWrap(true);
    fitLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    fitLabel->setFont(pixelFont("Sans", 14));
    layout_.place(fitLabel, QRect(12, 298, 420, 196));
    plot = new CalibrationPlot(this);
    plot->setObjectName("calibrationPlot");
    layout_.place(plot, QRect(444, 296, 320, 200));

    loadbutton = button("loadbutton", "Load…", QRect(12, 510, 90, 40));
    savebutton = button("savebutton", "Save", QRect(110, 510, 90, 40));
    usebutton = button("usebutton", "Use", QRect(208, 510, 90, 40));
    nonebutton = button("nonebutton", "None", QRect(306, 510, 90, 40));
    closebutton = button("closebutton", "Close", QRect(674, 510, 90, 40));
    addSavedbutton->setToolTip("Saved evaluations of standards, each with Onset/Melt and Area");
    addShownbutton->setToolTip("The run on screen, once its onset and area are evaluated");
    removebutton->setToolTip("Takes the selected point out of the calibration");
    loadbutton->setToolTip("Reads a calibration file into this window");
    savebutton->setToolTip("Writes the calibration under its name to the data folder");
    usebutton->setToolTip("Every result then also shows its calibrated value");
    nonebutton->setToolTip("Results as measured, without a calibration");
    closebutton->setToolTip("Hides this window; the calibration in force stays");
    layout_.takeFonts();

    connect(addSavedbutton, &QPushButton::clicked, this, [this] {
        addSavedEvaluations(platform_.chooseFiles(this, main_.paths().LOADDIRECTORY, "Saved evaluations of standards",
                                                  "Saved evaluations (*$);;All files (*)"));
    });
    connect(addShownbutton, &QPushButton::clicked, this, [this] { addShownRun(); });
    connect(removebutton, &QPushButton::clicked, this, [this] { removeSelected(); });
    connect(loadbutton, &QPushButton::clicked, this, [this] {
        const auto paths = platform_.chooseFiles(this, calibrationFolder(), "Load a calibration",
                                                 "Calibrations (*.json)");
        // A dialog left without a choice gives no path, and front() needs one.
        if (!paths.empty()) loadCalibration(paths.front());
    });
    connect(savebutton, &QPushButton::clicked, this, [this] { saveDraft(); });
    connect(usebutton, &QPushButton::clicked, this, [this] { useDraft(); });
    connect(nonebutton, &QPushButton::clicked, this, [this] { useNone(); });
    connect(closebutton, &QPushButton::clicked, this, &QWidget::hide);
    const auto refit = [this] {
        // While code fills the boxes their signals must not write to the draft. In
        // loadCalibration(), setting the temperature box would otherwise run this handler with the
        // sensitivity box still on its old choice, and overwrite the sensitivity fit just loaded.
        if (refreshing_) return;
        draft_.temperatureFit = *temperatureFitKind(temperatureFitBox->currentText().toStdString());
        draft_.sensitivityFit = *sensitivityFitKind(sensitivityFitBox->currentText().toStdString());
        refresh();
    };
    connect(temperatureFitBox, &QComboBox::currentIndexChanged, this, refit);
    connect(sensitivityFitBox, &QComboBox::currentIndexChanged, this, refit);
    // Brings the empty draft on screen: no rows, the hint on how to begin, and Remove disabled.
    refresh();
}

void TCalibrationForm::followMainWindow()
{
    placeChildWindow(main_, *this, kDesign, layout_);
    fitTableToFont(pointsTable);
}

void TCalibrationForm::showEvent(QShowEvent* event)
{
    followMainWindow();
    QWidget::showEvent(event);
}

// Adds one point to the draft, or tells the user why not and returns false with the draft
// unchanged. The caller says how to read through readAs, which may be called twice, and calls
// refresh() itself, so a batch of files is fitted once at its end.
bool TCalibrationForm::addPoint(const std::function<CalibrationPointRead(const std::optional<Standard>&)>& readAs,
                                const std::string& source)
{
    // A run whose identification line names no metal is taken as indium, and the user told
    // to choose the right one in its row.
    CalibrationPointRead read = readAs(std::nullopt);
    // Only a missing metal name leads to a second reading. Any other failure is reported as it
    // came, and a failure of the second reading replaces the first one's error.
    const bool metalAssumed = !read.point && read.noMetalNamed;
    if (metalAssumed) read = readAs(findStandard("indium"));
    if (!read.point) {
        platform_.message(this, msg::calibrationPointRefused(source, read.error));
        return false;
    }
    // All points of a calibration share one signal unit, since K is given per that unit. The first
    // point sets it, and once the last point is removed the next may bring another.
    if (!units_.empty() && units_.front() != read.signalUnit) {
        platform_.message(this, msg::calibrationOtherSignal(source, dtUnitSymbol(read.signalUnit),
                                                             dtUnitSymbol(units_.front())));
        return false;
    }
    // draft_.points and units_ run in parallel, one unit for each point, so whatever adds or
    // removes in one must do so in the other.
    draft_.points.push_back(*read.point);
    units_.push_back(read.signalUnit);
    draft_.signalUnit = read.signalUnit;
    if (metalAssumed) platform_.message(this, msg::calibrationMetalAssumed(source));
    return true;
}

void TCalibrationForm::addSavedEvaluations(const std::vector<std::string>& paths)
{
    // A refused file gets its own message and the remaining ones are still read.
    for (const std::string& path : paths) {
        const std::string name = std::filesystem::path(path).filename().string();
        addPoint([&](const std::optional<Standard>& s) { return calibrationPointFromSaved(path, s); },
                 name);
    }
    refresh();
}

void TCalibrationForm::addShownRun()
{
    const std::string source = main_.workflow.state().MEASFILE.empty() ? "the run on screen" : main_.workflow.state().MEASFILE;
    const Run run = runOfState(main_.workflow.state());
    addPoint([&](const std::optional<Standard>& s) { return calibrationPointFromRun(run, s, source); },
             source);
    refresh();
}

void TCalibrationForm::removeSelected()
{
    const int row = pointsTable->currentRow();
    // Without a selection currentRow() is -1, and nothing is removed.
    if (row < 0 || row >= static_cast<int>(draft_.points.size())) return;
    draft_.points.erase(draft_.points.begin() + row);
    units_.erase(units_.begin() + row);
    refresh();
}

// Carries the two text fields into the draft, which doesn't follow them while the user types. The
// date is set only where there is none, so a loaded calibration keeps its own when it is saved
// again.
void TCalibrationForm::takeNames()
{
    draft_.name = nameEdit->text().trimmed().toStdString();
    draft_.instrument = instrumentEdit->text().trimmed().toStdString();
    if (draft_.date.empty()) draft_.date = dateOf(platform_.now());
}

// Writes the draft under its name and returns whether it was written. Each refusal has told the
// user why, except a replace the user declined.
bool TCalibrationForm::saveDraft()
{
    takeNames();
    // The Save button is disabled without a fit, but closeDraft() also comes here, whatever the
    // button's state.
    if (!fits_) {
        platform_.message(this, msg::calibrationWithoutFit(draft_.name, fitError_));
        return false;
    }
    if (draft_.name.empty()) {
        platform_.message(this, msg::kCalibrationNoName);
        return false;
    }
    std::string error;
    const auto path = calibrationPath(draft_.name, error);
    if (!path) {
        platform_.message(this, msg::calibrationNotSaved(draft_.name, error));
        return false;
    }
    const bool exists = std::filesystem::exists(*path);
    if (exists && !platform_.question(this, msg::calibrationReplaceQuestion(*path))) return false;
    // An existing file gets this far only after the user agreed to replace it, and exists passes
    // that on to the writing.
    const std::string failed = writeCalibration(*path, draft_, *fits_, exists);
    if (!failed.empty()) {
        platform_.message(this, msg::calibrationNotSaved(*path, failed));
        return false;
    }
    // Taken over only after the file was written: a failed save leaves kept_ as it was, and the
    // draft still counts as unsaved.
    path_ = *path;
    kept_ = draft_;
    return true;
}

bool TCalibrationForm::draftUnsaved() const
{
    // Without points there is nothing worth asking about, even if a name was typed.
    if (draft_.points.empty()) return false;
    Calibration now = draft_;
    // The names come from the fields, as draft_ may not have them yet. The date is evened out
    // because takeNames() can set one when the draft is merely used, which is no change by the
    // user.
    now.name = nameEdit->text().trimmed().toStdString();
    now.instrument = instrumentEdit->text().trimmed().toStdString();
    now.date = kept_.date;
    return !(now == kept_);
}

// Returns whether closing may go on: true when nothing is unsaved, the user declines to save, or
// the save succeeds; false on Cancel or when the save didn't happen.
bool TCalibrationForm::closeDraft()
{
    if (!draftUnsaved()) return true;
    const std::string name = nameEdit->text().trimmed().toStdString();
    // The question belongs to the main window, because this one may be hidden while it still holds
    // an unsaved draft.
    switch (platform_.askToSave(&main_, msg::calibrationUnsavedQuestion(name))) {
    case Platform::Answer::No: return true;
    case Platform::Answer::Cancel: return false;
    case Platform::Answer::Yes: break;
    }
    if (saveDraft()) return true;
    // What stopped it (no name, no fit, a refused replace) is mended here.
    show();
    raise();
    return false;
}

bool TCalibrationForm::loadCalibration(const std::string& path)
{
    // Read in full before anything is touched, so a file that can't be read leaves the draft and
    // the window as they were.
    const CalibrationRead read = readCalibration(path);
    if (!read.calibration) {
        platform_.message(this, msg::calibrationNotRead(path, read.error));
        return false;
    }
    draft_ = *read.calibration;
    // The file carries one signal unit for the whole calibration. It is repeated for each point to
    // keep units_ as long as the points, as addPoint() and removeSelected() expect.
    units_.assign(draft_.points.size(), draft_.signalUnit);
    path_ = path;
    kept_ = draft_;
    refreshing_ = true;
    nameEdit->setText(QString::fromStdString(draft_.name));
    instrumentEdit->setText(QString::fromStdString(draft_.instrument));
    temperatureFitBox->setCurrentText(fitName(draft_.temperatureFit));
    sensitivityFitBox->setCurrentText(fitName(draft_.sensitivityFit));
    refreshing_ = false;
    refresh();
    return true;
}

void TCalibrationForm::useDraft()
{
    takeNames();
    if (!fits_) return;
    if (draft_.name.empty()) draft_.name = "unnamed";
    // The receiver gets copies of draft and fit, so further editing here changes nothing in force
    // until Use is pressed again. path_ is empty until a calibration was loaded or saved, and a
    // recipe then refers to the calibration by name.
    emit calibrationChosen(ActiveCalibration{draft_, *fits_, path_});
}

// Takes the calibration out of force; the draft stays in the window and can be used again.
void TCalibrationForm::useNone() { emit calibrationChosen(std::nullopt); }

// Fits the draft and rebuilds everything shown from it. It has to follow every change of the
// points or the fit kinds, since Save and Use take fits_ as the last call left it.
void TCalibrationForm::refresh()
{
    refreshing_ = true;
    const CalibrationFitResult fitted = fitCalibration(draft_);
    fits_ = fitted.fits;
    fitError_ = fitted.error;
    const QString unit = dtUnitSymbol(draft_.signalUnit);
    pointsTable->setHorizontalHeaderItem(5, new QTableWidgetItem("K mW/" + unit));
    // Surplus rows go away with their boxes; the rows that stay get new boxes and items below, and
    // the table deletes the ones they replace.
    pointsTable->setRowCount(static_cast<int>(draft_.points.size()));
    for (int r = 0; r < static_cast<int>(draft_.points.size()); ++r) {
        const CalibrationPoint& p = draft_.points[static_cast<std::size_t>(r)];
        auto* box = new QComboBox(pointsTable);
        for (const Standard& s : referenceStandards()) box->addItem(QString::fromUtf8(s.name.data(), static_cast<int>(s.name.size())));
        box->setCurrentText(QString::fromStdString(p.standard));
        // Connected after the box is filled, so filling it doesn't reach this handler. The row
        // number r stays right because each refresh() makes the boxes anew.
        connect(box, &QComboBox::currentTextChanged, this, [this, r](const QString& text) {
            if (refreshing_) return;
            const auto s = findStandard(text.toStdString());
            if (!s || r >= static_cast<int>(draft_.points.size())) return;
            CalibrationPoint& q = draft_.points[static_cast<std::size_t>(r)];
            // Another metal changes the reference values only; the measured onset, area and
            // heating rate stay. This is how a point assumed to be indium is put right.
            q.standard = std::string(s->name);
            q.referenceTemperature = s->temperature;
            q.referenceEnthalpy = s->enthalpy;
            // Has to stay the last step: it replaces the very box whose signal is being handled.
            refresh();
        });
        pointsTable->setCellWidget(r, 0, box);
        const double k = p.sensitivity();
        const QStringList cells = {
            fixed(p.onset, 2),
            fixed(p.referenceTemperature, 4),
            fits_ ? fixed(fits_->temperature.residuals[static_cast<std::size_t>(r)], 3, true) : "–",
            fixed(p.areaPerMass, 2) + " " + unit + "s/mg",
            fixed(k, 4),
            fits_ ? fixed(fits_->sensitivity.residuals[static_cast<std::size_t>(r)], 5, true) : "–",
            fixed(p.heatingRate, 1),
            QFileInfo(QString::fromStdString(p.source)).fileName(),
        };
        // Column 0 holds the box, so the first text, the onset, goes to column 1 and the eighth,
        // the source file, to column 8.
        for (int c = 0; c < cells.size(); ++c) pointsTable->setItem(r, c + 1, new QTableWidgetItem(cells[c]));
    }
    fitTableToFont(pointsTable);

    QString text;
    if (fits_) {
        const CalibrationFits& f = *fits_;
        // For an offset the sign is written apart from the size: a coefficient of -0.5 reads "T =
        // Tm − 0.5000 °C", not "+ -0.5000".
        text = f.temperatureIsOffset
                   ? QString("Temperature (offset): T = Tm %1 %2 °C")
                         .arg(f.temperature.coefficients[0] < 0 ? "−" : "+")
                         .arg(fixed(std::fabs(f.temperature.coefficients[0]), 4))
                   : QString("Temperature: T = %1").arg(QString::fromStdString(f.temperature.text("Tm", " − ")));
        text += QString("\nSensitivity: K = %1 mW/%2").arg(QString::fromStdString(f.sensitivity.text("T", " − ")), unit);
        text += QString("\nCalibrated span %1 – %2 °C at %3 K/min")
                    .arg(fixed(f.spanLow, 1), fixed(f.spanHigh, 1), fixed(draft_.heatingRate(), 1));
        text += "\nTm is the measured onset, T the ITS-90 temperature; an area's K is taken at its "
                "peak's calibrated temperature.";
        fitLabel->setStyleSheet("color: black");
    } else {
        // An empty draft also has no fit, but that is the normal start, so it gets a hint in
        // black. With points present, the reason the fit failed appears in red.
        text = draft_.points.empty() ? QString("Add saved evaluations of standards (Onset/Melt and Area evaluated).")
                                     : QString::fromStdString(fitted.error);
        fitLabel->setStyleSheet(draft_.points.empty() ? "color: black" : "color: red");
    }
    fitLabel->setText(text);
    plot->setCalibration(draft_, fits_);
    // Without a fit there is nothing to write or to put in force. Remove depends on the points
    // alone, so a point that spoils the fit can still be taken out.
    savebutton->setEnabled(fits_.has_value());
    usebutton->setEnabled(fits_.has_value());
    removebutton->setEnabled(!draft_.points.empty());
    refreshing_ = false;
}
