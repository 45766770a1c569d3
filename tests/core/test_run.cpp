// Runs as values: several read at once without touching the shared state, and made active
// with exactly what a load or Draw puts into it.
#include <gtest/gtest.h>

#include <memory>

#include "core/io/measfile.h"
#include "core/io/report.h"
#include "core/io/savedfile.h"
#include "core/model/run.h"
#include "core/model/state.h"
#include "core/workflow/statefiles.h"
#include "testutil.h"
#include "evalstate.h"

// Inside a test body `Run` names the test's own member function: the type is ::Run.
namespace {

std::string measurement(const std::string& name) { return std::string(FIXTURES_DIR) + "/measfile/" + name; }
const std::string kSaved = std::string(FIXTURES_DIR) + "/saved/run07.da$";
const std::string kZinc = std::string(EXAMPLES_DIR) + "/zinc_20000.dat";

// Rows, header and tables of the shared state that a read may change, compared whole.
struct Snapshot {
    EvaluationState evaluation;
    int32_t rows;
    double mass;
    std::string ident, info;
    X_VECTOR t, a1, a2, temp1, temp2, tempf;

    // On the heap: the columns are too large for the stack.
    static std::unique_ptr<Snapshot> ofG()
    {
        auto s = std::make_unique<Snapshot>();
        s->evaluation = ev;
        s->rows = ev.DATANUM1;
        s->mass = ev.MASS1;
        s->ident = ev.IDENT11;
        s->info = ev.IDENT21;
        s->t = ev.T1;
        s->a1 = ev.A1;
        s->a2 = ev.A2;
        s->temp1 = ev.TEMP1;
        s->temp2 = ev.TEMP2;
        s->tempf = ev.TEMPF;
        return s;
    }
    bool operator==(const Snapshot&) const = default;
};

// A state with something in every place a read could write to.
void fillShared()
{
    resetState();
    ev.DATANUM1 = 3;
    ev.MASS1 = 7.5;
    ev.IDENT11 = "on screen";
    ev.IDENT21 = "info on screen";
    for (int32_t k = 0; k <= kCapacity; ++k) {
        ev.T1[k] = k;
        ev.A1[k] = -k;
        ev.A2[k] = 0.5 * k;
        ev.TEMP1[k] = 2.0 * k;
        ev.TEMP2[k] = 3.0 * k;
        ev.TEMPF[k] = 4.0 * k;
    }
    ev.MARKERSP = 2;
    ev.MARKERS[1] = 11;
    ev.MARKERS[2] = 12;
    ev.TEXTSP = 1;
    ev.TEXTS[1].STR[1] = "caption on screen";
}

TEST(RunValues, SeveralAreReadWithoutTouchingTheSharedState)
{
    fillShared();
    const auto before = Snapshot::ofG();
    ::Run basic, zinc, saved;
    ASSERT_EQ(readMeasurement(measurement("basic.dat"), basic), ReadResult::Read);
    ASSERT_EQ(readMeasurement(kZinc, zinc), ReadResult::Read);
    EXPECT_EQ(readSavedRun(kSaved, saved).line, 0);
    EXPECT_EQ(*Snapshot::ofG(), *before);

    // Each keeps its own rows, sized to its row count, and where it came from.
    EXPECT_EQ(basic.path, measurement("basic.dat"));
    EXPECT_EQ(basic.source, ::Run::Source::MeasurementFile);
    EXPECT_EQ(saved.source, ::Run::Source::SavedEvaluation);
    EXPECT_EQ(zinc.rows, 20000);
    for (const ::Run* run : {&basic, &zinc})
        for (const auto* column : {&run->time, &run->dT, &run->sampleTemp, &run->refTemp, &run->fifth})
            EXPECT_EQ(column->size(), static_cast<size_t>(run->rows)) << run->path;
    EXPECT_EQ(saved.rows, 2);
    EXPECT_TRUE(saved.fifth.empty());
    EXPECT_EQ(saved.evaluation.markers, (std::vector<int32_t>{1, 2, 1, 2, 2}));
    EXPECT_EQ(saved.evaluation.lines.size(), 1u);
    EXPECT_EQ(saved.evaluation.texts.size(), 3u);
    EXPECT_EQ(saved.evaluation.texts[0].STR[1], "25.30 [°C]");
}

// A load is READDATA into the shared state and A2 := A1; a run made active must leave
// the state exactly so, rows beyond the run included.
TEST(RunValues, AMeasurementMadeActiveIsWhatTheLoadLeaves)
{
    for (const char* file : {"basic.dat", "crlf.dat", "split_rows.dat", "count_zero.dat"}) {
        SCOPED_TRACE(file);
        fillShared();
        ASSERT_EQ(READDATA(ev, measurement(file), ev.MASS1, ev.IDENT11, ev.IDENT21, ev.DATANUM1),
                  ReadResult::Read);
        ev.A2 = ev.A1;
        const auto loaded = Snapshot::ofG();

        fillShared();
        ::Run run;
        ASSERT_EQ(readMeasurement(measurement(file), run), ReadResult::Read);
        activate(ev, run);
        EXPECT_EQ(*Snapshot::ofG(), *loaded);
    }
}

TEST(RunValues, ASavedEvaluationMadeActiveIsWhatDrawingItLeaves)
{
    // Drawing reads the file into the shared state; the mass and the fifth column stay.
    fillShared();
    ::Run run;
    ASSERT_EQ(readSavedRun(kSaved, run).line, 0);
    activate(ev, run);
    EXPECT_EQ(ev.MASS1, 7.5);
    EXPECT_EQ(ev.TEMPF[1], 4.0);
    EXPECT_EQ(ev.A2[1], 0);
    EXPECT_EQ(ev.A2[2], 0);
    EXPECT_EQ(ev.A2[3], 1.5) << "rows beyond the run are left as they were";
    EXPECT_EQ(ev.T1[3], 3.0);
    const auto drawn = Snapshot::ofG();

    fillShared();
    EXPECT_EQ(readSavedFile(ev, kSaved), 0);
    EXPECT_EQ(*Snapshot::ofG(), *drawn);
    // Written again, the active run gives back the file byte for byte.
    std::ifstream in(kSaved, std::ios::binary);
    EXPECT_EQ(savedFileText(ev), std::string(std::istreambuf_iterator<char>(in), {}));
}

// A refused file leaves a run without rows or header, and its memory serves the next read.
TEST(RunValues, ARefusedFileLeavesTheRunEmptyAndTheNextReadWhole)
{
    ::Run run;
    ASSERT_EQ(readMeasurement(measurement("basic.dat"), run), ReadResult::Read);
    const ::Run basic = run;
    for (const char* file : {"count_20001.dat", "bad_value.dat", "fewer_rows.dat", "absent.dat"}) {
        SCOPED_TRACE(file);
        EXPECT_NE(readMeasurement(measurement(file), run), ReadResult::Read);
        EXPECT_EQ(run.rows, 0);
        EXPECT_TRUE(run.time.empty());
        EXPECT_TRUE(run.ident.empty());
        EXPECT_TRUE(run.info.empty());
        ASSERT_EQ(readMeasurement(measurement("basic.dat"), run), ReadResult::Read);
        EXPECT_EQ(run, basic);
    }
    // A saved evaluation read into a run that held a measurement keeps nothing of it.
    ::Run saved;
    ASSERT_EQ(readSavedRun(kSaved, saved).line, 0);
    ASSERT_EQ(readSavedRun(kSaved, run).line, 0);
    EXPECT_EQ(run, saved);
}

TEST(RunValues, TheReportLeavesTheSharedStateAlone)
{
    fillShared();
    const auto before = Snapshot::ofG();
    const auto rows = reportPaths({kSaved, std::string(FIXTURES_DIR) + "/report"});
    EXPECT_GT(rows.size(), 3u);
    EXPECT_EQ(rows.front().identification, "Indium 5.21 mg, run 7");
    EXPECT_EQ(*Snapshot::ofG(), *before);
}

}  // namespace
