// A Platform that tests answer: queued directory, file, question and import dialog
// answers, recorded messages, a fixed clock, a chosen parameter file, an observed exit and
// file names a file system may refuse. Also builds the three windows.
#pragma once

#include <QHeaderView>
#include <QLineEdit>
#include <QPrinter>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTableWidget>
#include <QtTest>

#include <cerrno>
#include <cmath>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/model/scale.h"
#include "core/model/state.h"
#include "core/workflow/importflow.h"
#include "core/workflow/methodquestions.h"
#include "gui/baselineform.h"
#include "gui/loadform.h"
#include "gui/mainform.h"
#include "gui/platform.h"
#include "gui/widgets.h"
#include "evalstate.h"

class TestPlatform : public Platform {
public:
    std::deque<std::optional<std::string>> directoryAnswers;  // nullopt = cancel
    std::vector<std::string> directoryStarts;
    std::vector<std::string> directoryTitles;
    std::vector<std::string> messages;
    std::deque<bool> questionAnswers;    // true = Yes; No (the default button) when empty
    std::vector<std::string> questions;
    // Names whose creation the file system refuses, as FAT refuses ":" (EINVAL).
    std::function<bool(const std::string&)> refusesName;
    bool printAnswer = false;
    std::function<void(QPrinter&)> preparePrinter;  // e.g. set a PDF output file
    int printDialogs = 0;
    ClockTime clock{2020, 3, 5, 14, 7};
    std::string paramFile = "/nonexistent-dir/Calorvex.dat";
    std::string examples = "/nonexistent-dir/examples";
    std::optional<int> exitCode;

    std::optional<std::string> chooseDirectory(QWidget*, const std::string& start,
                                               const std::string& title = "Select directory") override
    {
        directoryStarts.push_back(start);
        directoryTitles.push_back(title);
        if (directoryAnswers.empty()) return std::nullopt;
        auto a = directoryAnswers.front();
        directoryAnswers.pop_front();
        return a;
    }
    std::deque<std::vector<std::string>> fileAnswers;  // empty = cancel
    std::vector<std::string> fileStarts;
    std::vector<std::string> chooseFiles(QWidget*, const std::string& start, const std::string&,
                                         const std::string&) override
    {
        fileStarts.push_back(start);
        if (fileAnswers.empty()) return {};
        auto a = fileAnswers.front();
        fileAnswers.pop_front();
        return a;
    }
    // The import dialog's answers, by option; an option not named keeps its prefilled
    // value. Cancel when none is queued. Every question is kept as it was asked.
    std::deque<std::map<std::string, std::string>> importAnswers;
    std::vector<ImportQuestion> importQuestions;
    bool askImportOptions(QWidget*, ImportQuestion& question) override
    {
        importQuestions.push_back(question);
        return answerFields(importAnswers, question.fields, &ImportField::option);
    }
    // The method dialog's answers, by field label; a field not named keeps its prefilled
    // value. Cancel when none is queued. Every question is kept as it was asked.
    std::deque<std::map<std::string, std::string>> methodAnswers;
    std::vector<MethodQuestion> methodQuestions;
    bool askMethod(QWidget*, MethodQuestion& question) override
    {
        methodQuestions.push_back(question);
        return answerFields(methodAnswers, question.fields, &MethodField::label);
    }
    // The next queued answers into the fields they name by `key`; false (Cancel) when
    // none is queued.
    template <class Field>
    static bool answerFields(std::deque<std::map<std::string, std::string>>& answers, std::vector<Field>& fields,
                             std::string Field::*key)
    {
        if (answers.empty()) return false;
        for (Field& f : fields)
            if (const auto a = answers.front().find(f.*key); a != answers.front().end()) f.value = a->second;
        answers.pop_front();
        return true;
    }
    std::deque<std::optional<std::string>> textAnswers;  // nullopt = cancel; cancel when empty
    std::vector<std::string> textQuestions;
    std::optional<std::string> askText(QWidget*, const std::string&, const std::string& label,
                                       const std::string&) override
    {
        textQuestions.push_back(label);
        if (textAnswers.empty()) return std::nullopt;
        auto a = textAnswers.front();
        textAnswers.pop_front();
        return a;
    }
    void message(QWidget*, const std::string& text) override { messages.push_back(text); }
    bool question(QWidget*, const std::string& text) override
    {
        questions.push_back(text);
        if (questionAnswers.empty()) return false;
        const bool a = questionAnswers.front();
        questionAnswers.pop_front();
        return a;
    }
    std::deque<Answer> saveAnswers;      // Cancel when empty
    std::vector<std::string> saveQuestions;
    Answer askToSave(QWidget*, const std::string& text) override
    {
        saveQuestions.push_back(text);
        if (saveAnswers.empty()) return Answer::Cancel;
        const Answer a = saveAnswers.front();
        saveAnswers.pop_front();
        return a;
    }
    int createNewFile(const std::string& path) override
    {
        if (refusesName && refusesName(path)) return -EINVAL;
        return Platform::createNewFile(path);
    }
    bool printDialog(QWidget*, QPrinter& printer) override
    {
        ++printDialogs;
        if (printAnswer && preparePrinter) preparePrinter(printer);
        return printAnswer;
    }
    ClockTime now() override { return clock; }
    std::string parameterFilePath() override { return paramFile; }
    std::string examplesPath() override { return examples; }
    void exitProcess(int code) override { exitCode = code; }
};

// The first text a table cuts, as "header: …" or "row r: …": a header wider than its
// column or the table's header row lower than its font, a row lower than its font, a cell's
// text wider than its column. "" when every text has its room.
inline QString textCutByTable(const QTableWidget& t)
{
    const QFontMetrics cells(t.font()), headers(t.horizontalHeader()->font());
    if (t.horizontalHeader()->height() < headers.height()) return "the header row";
    for (int r = 0; r < t.rowCount(); ++r)
        if (t.rowHeight(r) < cells.height()) return QString("row %1's height").arg(r);
    for (int c = 0; c < t.columnCount(); ++c) {
        const QString head = t.horizontalHeaderItem(c) ? t.horizontalHeaderItem(c)->text() : QString();
        if (t.columnWidth(c) < headers.horizontalAdvance(head)) return "header: " + head;
        for (int r = 0; r < t.rowCount(); ++r)
            if (const QTableWidgetItem* item = t.item(r, c); item && t.columnWidth(c) < cells.horizontalAdvance(item->text()))
                return QString("row %1: ").arg(r) + item->text();
    }
    return {};
}

// Pixel position of a chart point, from the chart's own conversions.
inline QPoint chartPx(const chart::TChart* chart, double xc, double yc)
{
    return QPoint(qRound(chart->xPx(xc)), qRound(chart->yPx(yc)));
}

// A left-button drag on the chart: press, one move, release.
inline void dragOnChart(chart::TChart* chart, QPoint from, QPoint to)
{
    QTest::mousePress(chart, Qt::LeftButton, {}, from);
    QTest::mouseMove(chart, to);
    QTest::mouseRelease(chart, Qt::LeftButton, {}, to);
}

// Drops a marker between row r - 1 and row r, where GETMARKER finds row r (left of row 1
// for r = 1).
inline void dropMarkerOnRow(chart::TChart* chart, chart::ConstantLine* marker, int32_t r)
{
    const double target = r > 1 ? (rowXc(ev, r - 1) + rowXc(ev, r)) / 2 : rowXc(ev, 1) / 2;
    dragOnChart(chart, chartPx(chart, marker->Position, 0.5), chartPx(chart, target, 0.5));
}

// The row a marker readout names; -1 for no readout.
inline int32_t readoutRow(const chart::TextBox* box)
{
    const std::string& text = box->text;
    if (text.rfind("row ", 0) != 0) return -1;
    return std::atoi(text.c_str() + 4);
}

// Types `text` into a range edit as a user would, replacing its text: one key at a time,
// with the whole window repainted after every key (the axes and the edits are painted
// from what is in force, and nothing may read a half-typed value meanwhile). `afterKey`
// runs after each repaint.
inline void typeWithRepaints(QWidget* window, TFloatSpinEdit* edit, const QString& text,
                             const std::function<void()>& afterKey = {})
{
    auto* line = edit->findChild<QLineEdit*>();
    edit->setFocus();
    line->selectAll();
    for (const QChar c : text) {
        QTest::keyClick(line, c.toLatin1());
        window->repaint();
        if (afterKey) afterKey();
    }
}

// The centre of a spin edit's up arrow.
inline QPoint upArrow(TFloatSpinEdit* edit)
{
    QStyleOptionSpinBox opt;
    opt.initFrom(edit);
    opt.subControls = QStyle::SC_All;
    opt.buttonSymbols = QAbstractSpinBox::UpDownArrows;
    opt.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    opt.frame = true;
    return edit->style()
        ->subControlRect(QStyle::CC_SpinBox, &opt, QStyle::SC_SpinBoxUp, edit)
        .center();
}

// The run the baseline and workflow flows are driven on: 200 rows, one per second from
// 11 s, heating 0.5 °C per second, with a peak of 1 °C at row 100 on a baseline rising by
// 0.002 °C per row; loaded, A2 a copy of A1, mass 2 mg.
constexpr int32_t kPeakRunRows = 200;

inline void putPeakRun()
{
    ev.DATANUM1 = kPeakRunRows;
    ev.MASS1 = 2;
    for (int32_t r = 1; r <= kPeakRunRows; ++r) {
        ev.T1[r] = 10.0 + r;
        ev.TEMP2[r] = 30 + 0.5 * r;
        ev.TEMP1[r] = ev.TEMP2[r] - 1;
        ev.A1[r] = 0.002 * r + std::exp(-std::pow((r - 100) / 8.0, 2));
    }
    ev.A2 = ev.A1;
    ev.FILELOADED = true;
    ev.BIMIN = 1;
    ev.BIMAX = kPeakRunRows;
}

// The three windows of the program, created in the program's order on a fresh state.
struct Windows {
    TestPlatform platform;
    std::unique_ptr<TmainForm> main;
    std::unique_ptr<TLoadForm> load;
    std::unique_ptr<Tbaseline> chooser;

    // `prepare` sets the platform up before the main window's start-up asks it anything.
    explicit Windows(std::optional<std::string> startDirectory = std::nullopt,
                     const std::function<void(TestPlatform&)>& prepare = {})
    {
        resetState();
        if (prepare) prepare(platform);
        platform.directoryAnswers.push_back(startDirectory);
        main = std::make_unique<TmainForm>(platform, &ev);
        load = std::make_unique<TLoadForm>(*main);
        chooser = std::make_unique<Tbaseline>(*main);
        main->attachWindows(*load, *chooser);
    }
};
