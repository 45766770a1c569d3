// The series window: adds and removes runs, overlays them, shows the results table and
// the kinetics; every press goes to the core's SeriesModel and the window shows it.
#include "gui/seriesform.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QSpinBox>
#include <QTableWidget>

#include <filesystem>

#include "chart/chartwidget.h"
#include "core/model/state.h"
#include "gui/colours.h"
#include "gui/mainform.h"
#include "gui/platform.h"
#include "gui/rangeaxes.h"

namespace {

// Shows the runs held by the core's model as a legend, an overlay of curves, a results table and
// two kinetics plots. A handler changes the model first and then calls the show methods for what
// has to be redrawn, from showCurves alone for a new range to SHOWSERIES after runs were added or
// removed. Legend rows, chart series and model.members share one index, so they have to stay in
// the same order. Filling the legend or the peak edit from code must not pass for user input,
// which filling_ and a signal blocker prevent.
QFont pixelFont(int px)
{
    QFont f("Sans");
    f.setPixelSize(px);
    return f;
}

}  // namespace

QColor TSeriesForm::runColour(int index)
{
    static const QColor palette[] = {
        QColor(0x1F, 0x77, 0xB4), QColor(0xD6, 0x27, 0x28), QColor(0x2C, 0xA0, 0x2C), QColor(0xFF, 0x7F, 0x0E),
        QColor(0x94, 0x67, 0xBD), QColor(0x8C, 0x56, 0x4B), QColor(0xE3, 0x77, 0xC2), QColor(0x7F, 0x7F, 0x7F),
        QColor(0xBC, 0xBD, 0x22), QColor(0x17, 0xBE, 0xCF)};
    constexpr int n = sizeof palette / sizeof palette[0];
    // The second remainder brings a negative index into range: -1 % 10 is -1, adding 10 gives 9,
    // and 9 % 10 is 9. Index 12 gives 2, so colours repeat after ten runs.
    return palette[((index % n) + n) % n];
}

// Controls are given to layout_ in design pixels, which followMainWindow later scales to the main
// window. The signals are connected after the controls have their first values, so that filling
// IsoMethodBox, for one, calls no handler. SHOWSERIES comes last because it needs all the
// controls.
TSeriesForm::TSeriesForm(TmainForm& main)
    : QWidget(&main, Qt::Tool), main_(main), platform_(main.platform)
{
    setObjectName("SeriesForm");
    setWindowTitle("Series");
    setFixedSize(kDesign.size());

    const auto button = [this](const char* name, const char* caption, int x, int y, int w, int h) {
        auto* b = new TColorButton(caption, kSilver, this);
        b->setObjectName(name);
        layout_.place(b, QRect(x, y, w, h));
        return b;
    };
    const auto list = [this](const char* name, const QRect& r) {
        auto* l = new QListWidget(this);
        l->setObjectName(name);
        l->setFont(pixelFont(13));
        QPalette p = l->palette();
        p.setColor(QPalette::Base, kCream);
        l->setPalette(p);
        layout_.place(l, r);
        return l;
    };

    FolderList = list("FolderList", QRect(8, 8, 216, 292));
    FolderList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Addbutton = button("Addbutton", "Add", 8, 308, 104, 36);
    Removebutton = button("Removebutton", "Remove", 120, 308, 104, 36);
    Legend = list("Legend", QRect(8, 352, 216, 276));
    auto* peakLabel = new QLabel("Temp result", this);
    peakLabel->setFont(pixelFont(13));
    layout_.place(peakLabel, QRect(8, 640, 96, 24));
    PeakChoiceEdit = new QSpinBox(this);
    PeakChoiceEdit->setObjectName("PeakChoiceEdit");
    PeakChoiceEdit->setFont(pixelFont(13));
    PeakChoiceEdit->setRange(0, 50);
    // The special text stands in for the lowest value, so a choice of 0 reads "last".
    PeakChoiceEdit->setSpecialValueText("last");
    PeakChoiceEdit->setEnabled(false);
    layout_.place(PeakChoiceEdit, QRect(112, 636, 112, 32));

    SeriesChart = new chart::TChart(this);
    SeriesChart->setObjectName("SeriesChart");
    layout_.place(SeriesChart, QRect(232, 8, 600, 400));
    Axisbutton = button("Axisbutton", "Time/Temp", 232, 416, 100, 36);
    const auto edit = [this](const char* name, int decimals, double step, int x) {
        auto* e = new TFloatSpinEdit(decimals, step, -1e6, 1e6, this);
        e->setObjectName(name);
        e->setFont(pixelFont(14));
        layout_.place(e, QRect(x, 418, 100, 32));
        return e;
    };
    XminEdit = edit("XminEdit", 1, 1, 348);
    XmaxEdit = edit("XmaxEdit", 1, 1, 452);
    YminEdit = edit("YminEdit", 3, 0.01, 568);
    YmaxEdit = edit("YmaxEdit", 3, 0.01, 672);
    Fullbutton = button("Fullbutton", "Full", 780, 416, 52, 36);

    // The kinetics' two plots side by side, each with its text under it.
    const auto plot = [this](const char* name, int x) {
        auto* c = new chart::TChart(this);
        c->setObjectName(name);
        layout_.place(c, QRect(x, 8, 262, 262));
        return c;
    };
    const auto text = [this](const char* name, const QRect& r) {
        auto* l = new QLabel(this);
        l->setObjectName(name);
        l->setFont(pixelFont(12));
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        layout_.place(l, r);
        return l;
    };
    KineticsChart = plot("KineticsChart", 840);
    KineticsLabel = text("KineticsLabel", QRect(840, 276, 262, 176));
    IsoChart = plot("IsoChart", 1110);
    IsoMethodBox = new QComboBox(this);
    IsoMethodBox->setObjectName("IsoMethodBox");
    IsoMethodBox->setFont(pixelFont(13));
    // The method is stored with its entry, so IsoMethodBoxChange does not depend on the order of
    // the list.
    for (const IsoMethod m : kIsoMethods) IsoMethodBox->addItem(isoMethodName(m), static_cast<int>(m));
    layout_.place(IsoMethodBox, QRect(1110, 276, 262, 32));
    IsoLabel = text("IsoLabel", QRect(1110, 312, 262, 140));

    ResultsTable = new QTableWidget(this);
    ResultsTable->setObjectName("ResultsTable");
    ResultsTable->setFont(pixelFont(12));
    ResultsTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ResultsTable->verticalHeader()->setVisible(false);
    layout_.place(ResultsTable, QRect(232, 460, 1140, 208));

    Copybutton = button("Copybutton", "Copy", 232, 676, 100, 36);
    Exportbutton = button("Exportbutton", "Export CSV", 340, 676, 112, 36);
    MessageLabel = new TMessageLine(this);
    MessageLabel->setObjectName("MessageLabel");
    MessageLabel->setFont(pixelFont(13));
    layout_.place(MessageLabel, QRect(464, 676, 790, 36));
    Exitbutton = button("Exitbutton", "Exit", 1272, 676, 100, 36);
    createRecipeControls();
    layout_.takeFonts();

    Addbutton->setToolTip("Add the files selected in the list above to the series");
    Removebutton->setToolTip("Remove the run selected in the legend from the series");
    Axisbutton->setToolTip("Draw the runs against time or against reference temperature");
    XminEdit->setToolTip("Left end of the horizontal axis (Enter applies)");
    XmaxEdit->setToolTip("Right end of the horizontal axis (Enter applies)");
    YminEdit->setToolTip("Lower end of the vertical axis (Enter applies)");
    YmaxEdit->setToolTip("Upper end of the vertical axis (Enter applies)");
    Fullbutton->setToolTip("Show the whole of the shown runs again");
    Copybutton->setToolTip("Copy the table as tab-separated text");
    Exportbutton->setToolTip("Write the table as CSV into a folder you choose");
    IsoMethodBox->setToolTip("The isoconversional method whose E against the conversion the plot above and the table show");
    PeakChoiceEdit->setToolTip("Which Temp result of the run selected in the legend gives its peak temperature");
    Legend->setToolTip("Check box: show or hide a run. Click a name: evaluate that run in the main window");

    connect(Addbutton, &QPushButton::clicked, this, [this] { AddbuttonClick(); });
    connect(Removebutton, &QPushButton::clicked, this, [this] { RemovebuttonClick(); });
    connect(Axisbutton, &QPushButton::clicked, this, [this] { AxisbuttonClick(); });
    connect(Fullbutton, &QPushButton::clicked, this, [this] { FullbuttonClick(); });
    for (TFloatSpinEdit* e : {XminEdit, XmaxEdit, YminEdit, YmaxEdit}) {
        // Each edit remembers which axis it belongs to, because RANGEEDITED applies the two ends
        // of an axis as a pair.
        const bool x = e == XminEdit || e == XmaxEdit;
        connect(e, &TFloatSpinEdit::keyReleased, this, [this, x](int key) {
            if (key == Qt::Key_Return || key == Qt::Key_Enter) RANGEEDITED(x);
        });
        connect(e, &TFloatSpinEdit::mouseUp, this, [this, x] { RANGEEDITED(x); });
    }
    connect(Copybutton, &QPushButton::clicked, this, [this] { CopybuttonClick(); });
    connect(Exportbutton, &QPushButton::clicked, this, [this] { ExportbuttonClick(); });
    connect(Exitbutton, &QPushButton::clicked, this, [this] { hide(); });
    connect(Legend, &QListWidget::itemChanged, this, [this](QListWidgetItem* i) { LegendItemChanged(i); });
    // Mouse presses arrive at the list's viewport and not at the list itself, so the filter has to
    // be installed there.
    Legend->viewport()->installEventFilter(this);
    connect(Legend, &QListWidget::currentRowChanged, this, [this] { LegendCurrentChanged(); });
    connect(PeakChoiceEdit, &QSpinBox::valueChanged, this, [this](int v) { PeakChoiceEdited(v); });
    connect(IsoMethodBox, &QComboBox::currentIndexChanged, this, [this](int i) { IsoMethodBoxChange(i); });
    connect(Legend, &QListWidget::itemClicked, this, [this](QListWidgetItem* i) { LegendItemClicked(i); });
    SHOWSERIES();
}

// Notes the check state an item has when the mouse goes down, before the list reacts to the press.
// LegendItemClicked compares it with the state after the click to tell the check box from the
// name.
bool TSeriesForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Legend->viewport() && event->type() == QEvent::MouseButtonPress) {
        const QListWidgetItem* item = Legend->itemAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        // -1 marks a press beside the items; it equals no check state, since those start at 0.
        pressedCheck_ = item ? static_cast<int>(item->checkState()) : -1;
    }
    // The base class returns false here, so the press still goes on to the list.
    return QWidget::eventFilter(watched, event);
}

// Brings place, size and zoom in line with the main window as it is now. showEvent runs it, so a
// change made while this window was hidden is taken up when it appears.
void TSeriesForm::followMainWindow()
{
    placeChildWindow(main_, *this, kDesign, layout_);
    keepOnScreen(*this);
    // The charts' texts and margins, and the table's rows and columns, follow the fonts.
    const double f = designFactor(main_);
    SeriesChart->setZoom(f);
    KineticsChart->setZoom(f);
    IsoChart->setZoom(f);
    fitTableToFont(ResultsTable);
}

// The folder is read again on each show, which picks up new files and a changed LOADDIRECTORY. The
// selection in the folder list is lost by this.
void TSeriesForm::showEvent(QShowEvent* event)
{
    followMainWindow();
    FILLFOLDERLIST();
    QWidget::showEvent(event);
}

void TSeriesForm::FILLFOLDERLIST()
{
    FolderList->clear();
    for (const std::string& name : seriesFiles(main_.paths().LOADDIRECTORY)) {
        auto* item = new QListWidgetItem(QString::fromStdString(name), FolderList);
        // The name's bytes are kept beside the shown text: a name that is not valid UTF-8 would
        // not survive the way through QString and back, and AddbuttonClick needs it exactly to
        // build the path.
        item->setData(Qt::UserRole, QByteArray::fromStdString(name));
    }
}

void TSeriesForm::AddbuttonClick()
{
    std::vector<std::string> paths;
    // Going through the rows from the top passes the files on in the order of the list, not in the
    // order in which they were selected.
    for (int i = 0; i < FolderList->count(); ++i) {
        const QListWidgetItem* item = FolderList->item(i);
        if (item->isSelected())
            paths.push_back((std::filesystem::path(main_.paths().LOADDIRECTORY) / item->data(Qt::UserRole).toByteArray().toStdString()).string());
    }
    if (paths.empty()) {
        MessageLabel->setText("Select files in the list above first (Ctrl or Shift for several)");
        return;
    }
    const std::string refused = model.add(paths);
    // The window is redrawn even when files were refused, since others may have been added. It has
    // to happen before the refusal is shown, because SHOWSERIES overwrites the message line.
    SHOWSERIES();
    if (!refused.empty()) {
        // The line has room for the first refusal only, up to the first line break; without a
        // break, find returns npos and substr takes the whole text. The message box below lists
        // them all.
        MessageLabel->setText(QString::fromStdString("Not added: " + refused.substr(0, refused.find('\n'))));
        platform_.message(this, "These files were not added to the series:\n" + refused);
    }
}

void TSeriesForm::RemovebuttonClick()
{
    const int row = Legend->currentRow();
    // currentRow is -1 when no run is current. This has to be ruled out before the cast to size_t,
    // which would turn -1 into a huge index.
    if (row < 0 || row >= static_cast<int>(model.members.size())) {
        MessageLabel->setText("Select a run in the legend first");
        return;
    }
    model.remove(static_cast<std::size_t>(row));
    SHOWSERIES();
}

void TSeriesForm::AxisbuttonClick()
{
    model.toggleAxis();
    showCurves();
}

// Hands both ends of one axis to the model, so a value typed in the other edit but not yet applied
// takes effect as well. showCurves then writes the model's range back into the edits, so a refused
// entry gives way to the range in force.
void TSeriesForm::RANGEEDITED(bool x)
{
    TFloatSpinEdit* lo = x ? XminEdit : YminEdit;
    TFloatSpinEdit* hi = x ? XmaxEdit : YmaxEdit;
    const bool taken = x ? model.setXRange(lo->typedValue(), hi->typedValue())
                         : model.setYRange(lo->typedValue(), hi->typedValue());
    showMessage(taken ? "" : "The lower end must lie below the upper end");
    showCurves();
}

void TSeriesForm::LegendCurrentChanged()
{
    const int row = Legend->currentRow();
    const bool any = row >= 0 && row < static_cast<int>(model.members.size());
    // Without the blocker, setValue would reach PeakChoiceEdited and write to the model although
    // the user only moved to another run.
    const QSignalBlocker quiet(PeakChoiceEdit);
    PeakChoiceEdit->setEnabled(any);
    PeakChoiceEdit->setValue(any ? model.members[static_cast<std::size_t>(row)].peakChoice : 0);
}

// Redraws the table and both kinetics plots, as showKinetics ends with showIso; the overlay stays
// as it is.
void TSeriesForm::PeakChoiceEdited(int choice)
{
    const int row = Legend->currentRow();
    if (row < 0 || row >= static_cast<int>(model.members.size())) return;
    model.setPeakChoice(static_cast<std::size_t>(row), choice);
    showTable();
    showKinetics();
}

void TSeriesForm::IsoMethodBoxChange(int index)
{
    // -1 means that the box has no current entry. Its missing data would read as 0 and be taken
    // for a method.
    if (index < 0) return;
    model.setIsoMethod(static_cast<IsoMethod>(IsoMethodBox->itemData(index).toInt()));
    showTable();
    showIso();
}

void TSeriesForm::FullbuttonClick()
{
    model.clearZoom();
    showCurves();
}

void TSeriesForm::CopybuttonClick()
{
    QApplication::clipboard()->setText(QString::fromStdString(model.tableTsv()));
    MessageLabel->setText("The table was copied as tab-separated text");
}

void TSeriesForm::ExportbuttonClick()
{
    const auto folder = platform_.chooseDirectory(this, main_.paths().LOADDIRECTORY, "Export the series' table as CSV");
    // A cancelled chooser leaves the message line as it was.
    if (!folder) return;
    std::string said;
    const bool written = model.exportCsv(*folder, said);
    MessageLabel->setText(QString::fromStdString(said));
    // A failure is shown in a box as well, while a success appears in the message line only.
    if (!written) platform_.message(this, said);
}

void TSeriesForm::LegendItemChanged(QListWidgetItem* item)
{
    // showLegend sets the check states while it rebuilds the list, and each of them would
    // otherwise come in here and redraw everything with the legend half filled.
    if (filling_) return;
    // The row serves as the index of the run because showLegend adds one item per member, in the
    // members' order.
    model.setShown(static_cast<std::size_t>(Legend->row(item)), item->checkState() == Qt::Checked);
    showCurves();
    showTable();
    showKinetics();
}

void TSeriesForm::LegendItemClicked(QListWidgetItem* item)
{
    // A click on the check box has changed the state before this signal arrives: pressed at
    // Checked (2) and now Unchecked (0), so no run is chosen. A click on the name leaves both
    // equal and goes on.
    if (pressedCheck_ != static_cast<int>(item->checkState())) return;
    const int row = Legend->row(item);
    if (row < 0 || row >= static_cast<int>(model.members.size())) return;
    const SeriesMember& m = model.members[static_cast<std::size_t>(row)];
    // The main window's takeSeriesRun receives this. It may turn the run down, and it reports the
    // outcome through showMessage.
    emit runChosen(m.path, m.name, isSavedEvaluation(m));
}

// Redraws the whole window from the model and then replaces the message line by the model's
// problems, joined as "a; b", or clears it when there are none. A caller with a message of its own
// has to set it after this call.
void TSeriesForm::SHOWSERIES()
{
    showLegend();
    showCurves();
    showTable();
    showKinetics();
    std::string problems;
    for (const std::string& p : model.problems) problems += (problems.empty() ? "" : "; ") + p;
    MessageLabel->setText(QString::fromStdString(problems));
}

void TSeriesForm::showMessage(const std::string& text) { MessageLabel->setText(QString::fromStdString(text)); }

void TSeriesForm::showLegend()
{
    filling_ = true;
    const int current = Legend->currentRow();
    Legend->clear();
    for (const SeriesMember& m : model.members) {
        auto* item = new QListWidgetItem(QString::fromStdString(m.name), Legend);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(m.shown ? Qt::Checked : Qt::Unchecked);
        item->setForeground(runColour(m.colour));
        item->setToolTip(QString::fromStdString(m.path));
    }
    // The row number is restored, not the run: after row 1 of rows 0 to 2 is removed, row 1 is the
    // run that was in row 2. After the last row is removed, no row is current.
    if (current >= 0 && current < Legend->count()) Legend->setCurrentRow(current);
    filling_ = false;
    // Called directly so that the peak edit is also right when no row was made current above,
    // since no signal comes from setCurrentRow then.
    LegendCurrentChanged();
}

void TSeriesForm::showCurves()
{
    chart::TChart& c = *SeriesChart;
    const SeriesRange r = model.range();
    // A range from 20 to 120 gives the axis Scale 0.01 and Offset -0.2, so 70 lies at 0.5. The
    // points below go through the same range, which keeps the curves and the axis labels in
    // agreement.
    setRangeAxes(c, r, model.xTitle(), model.yTitle());
    // The edits call RANGEEDITED on a key release or mouse release only, so setting their values
    // here does not start another round.
    XminEdit->setValue(r.xMin);
    XmaxEdit->setValue(r.xMax);
    YminEdit->setValue(r.yMin);
    YmaxEdit->setValue(r.yMax);
    // One line series per run, reused while the series keeps its size.
    while (c.seriesCount() < static_cast<int>(model.members.size())) c.addSeries<chart::LineSeries>("run");
    for (int i = 0; i < c.seriesCount(); ++i) {
        // The cast needs every series of this chart to be a LineSeries, as those added above are.
        auto* s = static_cast<chart::LineSeries*>(c.seriesAt(i));
        s->Clear();
        // When runs were removed, the spare series stay in the chart, emptied and inactive, and
        // serve again once the series grows.
        if (i >= static_cast<int>(model.members.size())) {
            s->Active = false;
            continue;
        }
        const SeriesMember& m = model.members[static_cast<std::size_t>(i)];
        s->name = m.name;
        s->color = runColour(m.colour);
        s->Active = m.shown;
        // A hidden run keeps its place in the chart, so that index i still means the same run, but
        // its points are not computed.
        if (!m.shown) continue;
        const auto x = model.xValues(static_cast<std::size_t>(i)), y = model.yValues(static_cast<std::size_t>(i));
        s->reserve(x.size());
        for (std::size_t k = 0; k < x.size(); ++k) s->Add(r.xc(x[k]), r.yc(y[k]));
    }
    c.changed();
}

void TSeriesForm::showTable()
{
    const auto rows = model.tableRows();
    ResultsTable->clear();
    // rows[0] is the header, which tableRows must give even for a series without runs. The table
    // therefore has one row fewer, and rows[r] goes into table row r - 1.
    ResultsTable->setColumnCount(static_cast<int>(rows[0].size()));
    ResultsTable->setRowCount(static_cast<int>(rows.size()) - 1);
    QStringList header;
    for (const auto& h : rows[0]) header << QString::fromStdString(h);
    ResultsTable->setHorizontalHeaderLabels(header);
    // clear deleted the old cells, so each one is made anew; the table owns the items it is given.
    for (std::size_t r = 1; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            ResultsTable->setItem(static_cast<int>(r - 1), static_cast<int>(c),
                                  new QTableWidgetItem(QString::fromStdString(rows[r][c])));
    fitTableToFont(ResultsTable);
}

void TSeriesForm::showKinetics()
{
    chart::TChart& c = *KineticsChart;
    const SeriesModel::KineticsPlot p = model.kineticsPlot();
    setRangeAxes(c, p.range, "1000/Tp [1/K]", "ln(\xce\xb2/Tp\xc2\xb2)");
    // The two series are made on the first call and then kept, the points at index 0 and the line
    // at index 1, as the casts below expect.
    if (c.seriesCount() == 0) {
        auto* points = c.addSeries<chart::LineSeries>("points");
        points->showLine = false;
        points->pointer = chart::PointerStyle::Circle;
        points->pointerWidth = points->pointerHeight = 4;
        points->color = QColor(0x1F, 0x77, 0xB4);
        auto* line = c.addSeries<chart::LineSeries>("Kissinger line");
        line->color = kRed;
    }
    auto* points = static_cast<chart::LineSeries*>(c.seriesAt(0));
    auto* line = static_cast<chart::LineSeries*>(c.seriesAt(1));
    points->Clear();
    line->Clear();
    for (std::size_t i = 0; i < p.x.size(); ++i) points->Add(p.range.xc(p.x[i]), p.range.yc(p.y[i]));
    // Without a fit the line stays empty, since it was cleared above; with one, its two end points
    // are enough to draw it.
    if (p.fitted) {
        line->Add(p.range.xc(p.lineX0), p.range.yc(p.lineY0));
        line->Add(p.range.xc(p.lineX1), p.range.yc(p.lineY1));
    }
    c.changed();

    KineticsLabel->setText(QString::fromStdString(model.kineticsSummary()));
    // The isoconversional plot is redrawn here too, so callers of showKinetics need no call of
    // their own.
    showIso();
}

void TSeriesForm::showIso()
{
    chart::TChart& c = *IsoChart;
    const SeriesModel::IsoPlot p = model.isoPlot();
    setRangeAxes(c, p.range, "\xce\xb1", std::string(isoMethodName(model.isoMethod)) + " E [kJ/mol]");
    if (c.seriesCount() == 0) {
        auto* points = c.addSeries<chart::LineSeries>("E");
        points->pointer = chart::PointerStyle::Circle;
        points->pointerWidth = points->pointerHeight = 3;
        points->color = QColor(0x1F, 0x77, 0xB4);
    }
    // Series 0 joins the points; one series per error bar after it, kept while they last.
    while (c.seriesCount() < 1 + static_cast<int>(p.E.size())) c.addSeries<chart::LineSeries>("error bar")->color = kRed;
    for (int i = 0; i < c.seriesCount(); ++i) {
        auto* s = static_cast<chart::LineSeries*>(c.seriesAt(i));
        s->Clear();
        // Three values of E use series 0 to 3. If five were shown before, series 4 and 5 remain,
        // emptied and inactive.
        s->Active = i <= static_cast<int>(p.E.size());
    }
    auto* points = static_cast<chart::LineSeries*>(c.seriesAt(0));
    for (std::size_t i = 0; i < p.E.size(); ++i) {
        const double x = p.range.xc(p.alpha[i]);
        points->Add(x, p.range.yc(p.E[i]));
        // Value i has its bar in series i + 1, as series 0 holds the points. Two points at the
        // same x make the bar vertical, from low to high; alpha, low and high must be as long as
        // E.
        auto* bar = static_cast<chart::LineSeries*>(c.seriesAt(static_cast<int>(i) + 1));
        bar->Add(x, p.range.yc(p.low[i]));
        bar->Add(x, p.range.yc(p.high[i]));
    }
    c.changed();
    IsoLabel->setText(QString::fromStdString(model.isoSummary()));
}
