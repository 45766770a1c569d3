// The undo history of the workflow: each step's "before" with the data rows it changed,
// within 50 steps and 20 MB, and undo and redo through it.
#include "core/workflow/workflow.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <cstring>
#include <utility>

#include "core/analysis/baseline.h"
#include "core/analysis/glass.h"
#include "core/analysis/ramp.h"
#include "core/analysis/resultcodec.h"
#include "core/analysis/results.h"
#include "core/analysis/sigmoid.h"
#include "core/model/numbers.h"
#include "core/model/run.h"
#include "core/model/scale.h"
#include "core/workflow/activeevaluation.h"
#include "core/workflow/messages.h"
#include "core/workflow/ranges.h"
#include "core/workflow/reset.h"
#include "core/workflow/unsaved.h"

// ---- Undo and redo -----------------------------------------------------------------------

std::size_t Workflow::Record::bytes() const
{
    std::size_t n = sizeof(Record) + step.capacity();
    for (const auto& group : state.TEXTS)
        for (int k = 0; k <= 4; ++k) n += group.HEAD[k].capacity() + group.STR[k].capacity();
    n += state.results.capacity() * sizeof(Result);
    for (const Result& r : state.results) {
        n += r.marks.capacity() * sizeof(int32_t);
        for (int k = 0; k <= 4; ++k) n += r.captions.HEAD[k].capacity() + r.captions.STR[k].capacity();
    }
    for (const auto& r : rows) n += sizeof(Rows) + r.values.capacity() * sizeof(double);
    return n;
}

std::size_t Workflow::historyBytes() const
{
    std::size_t n = 0;
    for (const auto& r : undo_) n += r.bytes();
    for (const auto& r : redo_) n += r.bytes();
    return n;
}

// The whole evaluation state and view, and the data rows a step may change: A1 and A2,
// and the curved baseline while it is shown (a filter may come while it is being bent).
Workflow::Record Workflow::capture(const std::string& step, bool withCurve) const
{
    Record r;
    r.step = step;
    r.state = ev;
    r.view = view;
    const auto keep = [&](X_VECTOR SharedState::*column, int32_t first, int32_t last) {
        if (last >= first) r.rows.push_back(rowsNow(column, first, last - first + 1));
    };
    keep(&SharedState::A1, 1, ev.DATANUM1);
    keep(&SharedState::A2, 1, ev.DATANUM1);
    if (withCurve) keep(&SharedState::BY, ev.BINDEX1, ev.BINDEX2);
    return r;
}

// `count` rows of `column` from row `first`, as they stand now.
Workflow::Record::Rows Workflow::rowsNow(X_VECTOR SharedState::*column, int32_t first,
                                         std::size_t count) const
{
    const X_VECTOR& c = ev.*column;
    return {column, first, std::vector<double>(c.begin() + first, c.begin() + first + count)};
}

// Keeps only the rows that differ from the state now, bit for bit. A1 and A2 change
// only through steps, so the state now is the step's outcome; the curved baseline also
// changes while it is bent, so it is kept whole.
void Workflow::keepChangedRows(Record& record) const
{
    std::vector<Record::Rows> kept;
    for (auto& r : record.rows) {
        if (r.column == &SharedState::BY) {
            kept.push_back(std::move(r));
            continue;
        }
        const X_VECTOR& now = ev.*r.column;
        const auto n = static_cast<int32_t>(r.values.size());
        const auto same = [&](int32_t i) {
            return std::memcmp(&r.values[i], &now[r.first + i], sizeof(double)) == 0;
        };
        int32_t lo = 0, hi = n - 1;
        while (lo <= hi && same(lo)) ++lo;
        while (hi >= lo && same(hi)) --hi;
        if (lo > hi) continue;
        Record::Rows part{r.column, r.first + lo,
                          std::vector<double>(r.values.begin() + lo, r.values.begin() + hi + 1)};
        kept.push_back(std::move(part));
    }
    record.rows = std::move(kept);
}

void Workflow::commit(Record record)
{
    keepChangedRows(record);
    undo_.push_back(std::move(record));
    redo_.clear();
    while (undo_.size() > kHistorySteps) undo_.pop_front();
    while (undo_.size() > 1 && historyBytes() > kHistoryBytes) undo_.pop_front();
}

void Workflow::restore(const Record& record)
{
    static_cast<EvaluationState&>(ev) = record.state;
    for (const auto& r : record.rows)
        std::copy(r.values.begin(), r.values.end(), (ev.*r.column).begin() + r.first);
    view = record.view;
    rangesRestored(ev);
}

// Ctrl+Z during a step only ends that step, and names it.
void Workflow::undo()
{
    if (anyPending()) {
        const std::string step = pendingStepName();
        escapeKey();
        say(msg::kUndone + step);
        return;
    }
    stepThroughHistory(undo_, redo_, msg::kUndone, msg::kNothingToUndo);
}

std::string Workflow::pendingStepName() const
{
    if (baselinePending()) return "baseline";
    if (textOutRunning()) return "Text Out";
    if (pending_) return pending_->step;
    return "step";
}

void Workflow::redo() { stepThroughHistory(redo_, undo_, msg::kRedone, msg::kNothingToRedo); }

// Takes the last record of `from` into force and keeps what it replaces, the same rows, in
// `to`. What is pending ends first, as with the Esc key.
void Workflow::stepThroughHistory(std::deque<Record>& from, std::deque<Record>& to,
                                  const char* done, const char* nothing)
{
    if (from.empty()) {
        say(nothing);
        return;
    }
    if (anyPending()) escapeKey();
    if (view.chooserShown) view.chooserShown = false;
    Record next = std::move(from.back());
    from.pop_back();
    Record now = capture(next.step, false);
    now.rows.clear();
    for (const auto& r : next.rows) now.rows.push_back(rowsNow(r.column, r.first, r.values.size()));
    restore(next);
    to.push_back(std::move(now));
    say(done + next.step);
}
