// Making a run the active one: its copy into the shared state.
#include "core/model/run.h"

#include <algorithm>
#include <type_traits>

#include "core/model/vectorstate.h"

namespace {

// Shifts from the run's 0-based vector to the column's 1-based rows: with `rows` = 3, elements
// 0..2 land in rows 1..3. `from` must hold at least `rows` values and `rows` must not exceed
// kCapacity; row 0 and the rows past the end keep their old values.
void copyColumn(const std::vector<double>& from, int32_t rows, X_VECTOR& to)
{
    std::copy_n(from.begin(), rows, to.begin() + 1);
}

// Returns the count as the table's new pointer. Entries beyond it are not cleared, so readers must
// stop at the pointer; `from` may hold at most N - 1 entries, as element 0 is skipped.
template <typename T, std::size_t N>
int32_t copyTable(const std::vector<T>& from, std::array<T, N>& to)
{
    std::copy(from.begin(), from.end(), to.begin() + 1);
    return static_cast<int32_t>(from.size());
}

}  // namespace

void putRun(const Run& run, RunColumns& columns, AnnotationTables& tables)
{
    clearUpperVectorState();
    const int32_t n = run.rows;
    copyColumn(run.time, n, columns.T1);
    copyColumn(run.dT, n, columns.A1);
    copyColumn(run.sampleTemp, n, columns.TEMP1);
    copyColumn(run.refTemp, n, columns.TEMP2);
    columns.DATANUM1 = n;
    columns.DTUNIT = run.dtUnit;
    if (run.source == Run::Source::MeasurementFile) {
        columns.MASS1 = run.mass;
        // The baseline starts as the curve itself, on every row.
        columns.A2 = columns.A1;
        // A measurement brings no annotations: `tables` stays as the caller left it.
        return;
    }
    std::fill_n(columns.A2.begin() + 1, n, 0.0);
    tables.MARKERSP = copyTable(run.evaluation.markers, tables.MARKERS);
    tables.LINESP = copyTable(run.evaluation.lines, tables.LINES);
    tables.TEXTSP = copyTable(run.evaluation.texts, tables.TEXTS);
}

// `ev` is passed twice because it serves as both the columns and the tables.
void activate(SharedState& ev, const Run& run)
{
    ev.IDENT11 = run.ident;
    ev.IDENT21 = run.info;
    putRun(run, ev, ev);
    if (run.source == Run::Source::MeasurementFile) copyColumn(run.fifth, run.rows, ev.TEMPF);
}

Run runOfState(const SharedState& ev) { return runOfEvaluation(ev.IDENT11, ev.IDENT21, ev, ev); }

// The result is marked as a saved evaluation whatever the columns came from, so putRun will give
// it a zero baseline and restore its tables; A2 itself is not carried over.
Run runOfEvaluation(const std::string& ident, const std::string& info, const RunColumns& columns,
                    const AnnotationTables& tables)
{
    Run run;
    run.source = Run::Source::SavedEvaluation;
    run.ident = ident;
    run.info = info;
    run.mass = columns.MASS1;
    run.dtUnit = columns.DTUNIT;
    const int32_t n = std::clamp<int32_t>(columns.DATANUM1, 0, kCapacity);
    run.rows = n;
    const auto column = [n](const X_VECTOR& from) {
        return std::vector<double>(from.begin() + 1, from.begin() + 1 + n);
    };
    run.time = column(columns.T1);
    run.dT = column(columns.A1);
    run.sampleTemp = column(columns.TEMP1);
    run.refTemp = column(columns.TEMP2);
    // Clamping keeps the copy inside the array: a pointer of 60 yields 50 entries, a negative one
    // none.
    const auto table = [](const auto& from, int32_t count) {
        const int32_t k = std::clamp<int32_t>(count, 0, kTableSize);
        return std::vector<typename std::decay_t<decltype(from)>::value_type>(from.begin() + 1,
                                                                               from.begin() + 1 + k);
    };
    run.evaluation.markers = table(tables.MARKERS, tables.MARKERSP);
    run.evaluation.lines = table(tables.LINES, tables.LINESP);
    run.evaluation.texts = table(tables.TEXTS, tables.TEXTSP);
    return run;
}
