// The specific-heat window: each press goes to the core's CpModel, and the window shows
// what it holds: the roles chosen, the masses, the plot, the stretch's mean.
#include "gui/cpform.h"

#include <QLabel>
#include <QListWidget>

#include "chart/chartwidget.h"
#include "core/workflow/messages.h"
#include "gui/colours.h"
#include "gui/platform.h"
#include "gui/rangeaxes.h"

// Turns the user's presses into calls on model, then redraws the window from what model holds.
// Files and roles reach it through setFolder and roleClick, masses through CpbuttonClick, the
// stretch of the mean through STRETCHEDITED. The show functions write the edits back from model,
// so typed input has to be handed over before they run. showPlot ends in showMean, which keeps the
// curve and the mean's text in step. The constructor creates and places the controls, connects
// them, lists the folder and draws the plot once.
TCpForm::TCpForm(Platform& platform, const std::string& folder, QWidget* parent)
    : QWidget(parent, Qt::Tool), platform_(platform)
{
    setObjectName("CpForm");
    setWindowTitle("Specific heat (sapphire ratio)");
    setFixedSize(kDesignSize);
    const auto button = [this](const char* name, const char* caption, const QRect& r) {
        auto* b = new TColorButton(caption, kSilver, this);
        b->setObjectName(name);
        layout_.place(b, r);
        return b;
    };
    const auto label = [this](const char* name, const char* text, const QRect& r) {
        auto* l = new QLabel(text, this);
        l->setObjectName(name);
        l->setFont(pixelFont("Sans", 13));
        layout_.place(l, r);
        return l;
    };
    const auto edit = [this](const char* name, int decimals, double step, const QRect& r) {
        auto* e = new TFloatSpinEdit(decimals, step, -1e6, 1e6, this);
        e->setObjectName(name);
        e->setFont(pixelFont("Sans", 14));
        layout_.place(e, r);
        return e;
    };

    FolderList = new QListWidget(this);
    FolderList->setObjectName("FolderList");
    FolderList->setFont(pixelFont("Sans", 13));
    QPalette p = FolderList->palette();
    p.setColor(QPalette::Base, kCream);
    FolderList->setPalette(p);
    layout_.place(FolderList, QRect(8, 8, 240, 300));
    Blankbutton = button("Blankbutton", "Blank", QRect(8, 316, 76, 36));
    Sapphirebutton = button("Sapphirebutton", "Sapphire", QRect(90, 316, 76, 36));
    Samplebutton = button("Samplebutton", "Sample", QRect(172, 316, 76, 36));
    BlankLabel = label("BlankLabel", "", QRect(8, 360, 240, 24));
    SapphireLabel = label("SapphireLabel", "", QRect(8, 386, 240, 24));
    SampleLabel = label("SampleLabel", "", QRect(8, 412, 240, 24));
    label("SapphireMassCaption", "Sapphire [mg]", QRect(8, 446, 108, 30));
    SapphireMassEdit = edit("SapphireMassEdit", 2, 0.01, QRect(120, 446, 128, 30));
    label("SampleMassCaption", "Sample [mg]", QRect(8, 482, 108, 30));
    SampleMassEdit = edit("SampleMassEdit", 2, 0.01, QRect(120, 482, 128, 30));
    // The edit helper allows values down to -1e6, which the stretch edits keep; a mass may not go
    // below 0.
    for (TFloatSpinEdit* e : {SapphireMassEdit, SampleMassEdit}) e->setMinValue(0);
    Cpbutton = button("Cpbutton", "Cp", QRect(8, 522, 240, 36));

    CpChart = new chart::TChart(this);
    CpChart->setObjectName("CpChart");
    layout_.place(CpChart, QRect(256, 8, 536, 400));
    label("StretchCaption", "Mean from", QRect(256, 418, 76, 30));
    FromEdit = edit("FromEdit", 1, 1, QRect(336, 418, 96, 30));
    label("StretchTo", "to", QRect(440, 418, 20, 30));
    ToEdit = edit("ToEdit", 1, 1, QRect(464, 418, 96, 30));
    // The literal is split because C is a hex digit: written in one piece, the escape would run on
    // into it.
    label("StretchUnit", "\xc2\xb0" "C", QRect(566, 418, 24, 30));
    MeanLabel = label("MeanLabel", "", QRect(256, 454, 536, 26));
    Exportbutton = button("Exportbutton", "Export CSV", QRect(256, 522, 112, 36));
    MessageLabel = new TMessageLine(this);
    MessageLabel->setObjectName("MessageLabel");
    MessageLabel->setFont(pixelFont("Sans", 13));
    layout_.place(MessageLabel, QRect(376, 486, 316, 72));
    Exitbutton = button("Exitbutton", "Exit", QRect(700, 522, 92, 36));
    // Every control has been handed to layout_ by now; one placed below these two calls would miss
    // them.
    layout_.takeFonts();
    layout_.apply(1, QPointF(0, 0));

    FolderList->setToolTip("Measurement files of the load window's folder");
    Blankbutton->setToolTip("The selected file is the blank run (empty crucibles)");
    Sapphirebutton->setToolTip("The selected file is the sapphire run");
    Samplebutton->setToolTip("The selected file is the sample run");
    Cpbutton->setToolTip("Specific heat by the sapphire ratio (ASTM E1269, ISO 11357-4)");
    FromEdit->setToolTip("Lower end of the stretch whose mean c_p is shown (Enter applies)");
    ToEdit->setToolTip("Upper end of the stretch whose mean c_p is shown (Enter applies)");
    Exportbutton->setToolTip("Write c_p and the three signals as CSV into a folder you choose");

    connect(Blankbutton, &QPushButton::clicked, this, [this] { roleClick(CpRole::Blank); });
    connect(Sapphirebutton, &QPushButton::clicked, this, [this] { roleClick(CpRole::Sapphire); });
    connect(Samplebutton, &QPushButton::clicked, this, [this] { roleClick(CpRole::Sample); });
    connect(Cpbutton, &QPushButton::clicked, this, [this] { CpbuttonClick(); });
    for (TFloatSpinEdit* e : {FromEdit, ToEdit}) {
        // Other keys apply nothing, so a half-typed number neither moves the stretch nor gets
        // overwritten by the redraw.
        connect(e, &TFloatSpinEdit::keyReleased, this, [this](int key) {
            if (key == Qt::Key_Return || key == Qt::Key_Enter) STRETCHEDITED();
        });
        connect(e, &TFloatSpinEdit::mouseUp, this, [this] { STRETCHEDITED(); });
    }
    connect(Exportbutton, &QPushButton::clicked, this, [this] { ExportbuttonClick(); });
    // The window is only hidden, so the model with its roles, masses and result is still there
    // when it is shown again.
    connect(Exitbutton, &QPushButton::clicked, this, [this] { hide(); });
    setFolder(folder);
    // setFolder refreshes the list, roles and masses but not the plot; this first call also
    // creates the chart's series.
    showPlot();
}

void TCpForm::setFolder(const std::string& folder)
{
    model.setFolder(folder);
    showFiles();
    showChoice();
}

void TCpForm::roleClick(CpRole role)
{
    const int row = FolderList->currentRow();
    // A list can keep a current row that is no longer selected, so both are checked; the row alone
    // could give the role to a file the user doesn't see highlighted.
    if (row < 0 || !FolderList->item(row)->isSelected()) {
        MessageLabel->setText(msg::kCpChooseFirst);
        return;
    }
    // The row number stands for the file, which works because showFiles adds the items in the
    // order of model.files.
    model.choose(role, row);
    showChoice();
}

// Takes both typed masses first, since showChoice puts the model's masses back into the edits. The
// plot is redrawn whether or not c_p was found, so it matches the model after a failure too; a
// failure is told in the message line and in a message box.
void TCpForm::CpbuttonClick()
{
    model.sapphireMass = SapphireMassEdit->typedValue();
    model.sampleMass = SampleMassEdit->typedValue();
    std::string said;
    const bool found = model.evaluate(said);
    showChoice();
    showPlot();
    MessageLabel->setText(QString::fromStdString(said));
    if (!found) platform_.message(this, said);
}

// The redraw ends by writing the model's stretch back into both edits, so they show what the model
// holds after the change, not simply what was typed.
void TCpForm::STRETCHEDITED()
{
    model.setStretch(FromEdit->typedValue(), ToEdit->typedValue());
    showPlot();
}

void TCpForm::ExportbuttonClick()
{
    if (!model.evaluated()) {
        MessageLabel->setText(msg::kCpNothingToExport);
        return;
    }
    const auto folder = platform_.chooseDirectory(this, model.folder(), "Export c_p as CSV");
    // Cancelling the folder choice leaves everything as it was, including the message line.
    if (!folder) return;
    std::string said;
    bool exists = false;
    // The first try passes false and learns through exists whether a file is in the way; only a
    // yes to the question leads to the second try with true, whose text then replaces the first in
    // said.
    bool written = model.exportCsv(*folder, false, said, exists);
    if (exists && platform_.question(this, msg::cpReplaceQuestion(model.csvPath(*folder))))
        written = model.exportCsv(*folder, true, said, exists);
    MessageLabel->setText(QString::fromStdString(said));
    // A file the user chose not to replace is no failure to announce: the message line tells it,
    // without a box.
    if (!written && !exists) platform_.message(this, said);
}

void TCpForm::showFiles()
{
    FolderList->clear();
    for (const std::string& name : model.files) new QListWidgetItem(QString::fromStdString(name), FolderList);
}

void TCpForm::showChoice()
{
    const auto shown = [this](QLabel* l, const char* role, CpRole r) {
        const std::string name = model.chosenName(r);
        // A role with no file yet shows a dash in place of the name.
        l->setText(QString::fromStdString(std::string(role) + ": " + (name.empty() ? "\xe2\x80\x94" : name)));
    };
    shown(BlankLabel, "Blank", CpRole::Blank);
    shown(SapphireLabel, "Sapphire", CpRole::Sapphire);
    shown(SampleLabel, "Sample", CpRole::Sample);
    SapphireMassEdit->setValue(model.sapphireMass);
    SampleMassEdit->setValue(model.sampleMass);
}

void TCpForm::showPlot()
{
    chart::TChart& c = *CpChart;
    const SeriesRange r = model.range();
    setRangeAxes(c, r, "Sample temperature [\xc2\xb0" "C]", "c_p [J/(g K)]");
    // The series are made once and found by index afterwards: 0 is c_p, 1 the mean, 2 and 3 the
    // ends of the stretch. The order of creation must stay as the casts below expect.
    if (c.seriesCount() == 0) {
        auto* cp = c.addSeries<chart::LineSeries>("c_p");
        cp->color = QColor(0x1F, 0x77, 0xB4);
        auto* mean = c.addSeries<chart::LineSeries>("mean");
        mean->color = kRed;
        for (const char* name : {"from", "to"}) c.addSeries<chart::ConstantLine>(name)->color = Qt::gray;
    }
    auto* cp = static_cast<chart::LineSeries*>(c.seriesAt(0));
    auto* mean = static_cast<chart::LineSeries*>(c.seriesAt(1));
    // The series outlive each redraw, so the old points have to go before new ones are added.
    cp->Clear();
    mean->Clear();
    // Steps are points of their own; a ramp's rows one line.
    cp->showLine = !model.outcome.stepped;
    cp->pointer = model.outcome.stepped ? chart::PointerStyle::Circle : chart::PointerStyle::None;
    cp->pointerWidth = cp->pointerHeight = model.outcome.stepped ? 5 : 0;
    const auto x = model.xValues(), y = model.yValues();
    cp->reserve(x.size());
    for (std::size_t k = 0; k < x.size(); ++k) cp->Add(r.xc(x[k]), r.yc(y[k]));
    const auto m = model.mean();
    if (m) {
        // Two points at the same height make a level line: a mean of 0.9 from 100 to 150 runs from
        // (100, 0.9) to (150, 0.9). Without a mean the series stays empty.
        mean->Add(r.xc(model.stretchFrom), r.yc(m->cp));
        mean->Add(r.xc(model.stretchTo), r.yc(m->cp));
    }
    for (int i = 2; i < 4; ++i) {
        auto* line = static_cast<chart::ConstantLine*>(c.seriesAt(i));
        line->Active = model.evaluated();
        // An end of the stretch outside the plotted range is held at the chart's edge: a position
        // of 1.2 becomes 1, one of -0.3 becomes 0.
        line->Position = std::clamp(r.xc(i == 2 ? model.stretchFrom : model.stretchTo), 0.0, 1.0);
    }
    c.changed();
    showMean();
}

void TCpForm::showMean()
{
    FromEdit->setValue(model.stretchFrom);
    ToEdit->setValue(model.stretchTo);
    MeanLabel->setText(model.evaluated() ? QString::fromStdString(model.meanText()) : QString());
}
