// Purity, crystallinity and OIT through Save and Draw: the saved file's caption groups read
// back into the same kinds, numbers (as their captions show them) and marks, and the
// report lists them by name.
#include <gtest/gtest.h>

#include "core/analysis/crystallinity.h"
#include "core/analysis/oit.h"
#include "core/analysis/purity.h"
#include "core/analysis/resultcodec.h"
#include "core/io/report.h"
#include "core/io/savedfile.h"
#include "core/model/run.h"
#include "methodruns.h"
#include "testutil.h"

namespace {

using namespace methodruns;

// Saves the evaluation, reads the file back as Draw does and gives its results.
Run savedAndDrawn(const Evaluation& e, const ScratchDir& dir, const std::string& name)
{
    const std::string path = dir.file(name);
    EXPECT_TRUE(writeSavedFile(path, savedFileText("ident", "info", e, e)));
    Run run;
    const SavedFileCheck check = readSavedRun(path, run);
    EXPECT_TRUE(check.opened && check.firstLineRight && !check.damaged) << check.damage;
    return run;
}

// What a result read from its own captions holds: its numbers as shown, its marks.
void expectReadBack(const std::vector<Result>& drawn, const AnnotationTables& stored)
{
    ASSERT_EQ(drawn.size(), stored.results.size());
    for (std::size_t g = 0; g < drawn.size(); ++g) {
        Result shown = decodeGroup(stored.results[g].captions);
        shown.marks = stored.results[g].marks;
        Result back = drawn[g];
        back.peakRow = shown.peakRow;  // an area's peak row is found on the curve
        back.peakTemperature = shown.peakTemperature;
        EXPECT_EQ(back, shown) << "group " << g + 1;
        EXPECT_EQ(back.kind, stored.results[g].kind) << "group " << g + 1;
    }
}

TEST(MethodResultsSaved, DrawGivesTheSameResultsAndTheReportNamesThem)
{
    const ScratchDir dir;
    // A melting: its area, the purity and the crystallinity from it.
    const Melting m{0.0050, 0.05};
    MeltingRun melt = meltingRun(m);
    Evaluation& e = *melt.ev;
    e.TEMPUNIT = "[\xc2\xb0" "C]";
    ASSERT_EQ(areaResult(e, e, melt.first, melt.last).status, EvalOutcome::Status::Stored);
    PurityInput in{m.molarMass, m.r0, 1};
    PurityOutcome p;
    ASSERT_EQ(purityResult(e, e, melt.first, melt.last, in, p).status, EvalOutcome::Status::Stored);
    CrystallinityOutcome x;
    ASSERT_EQ(crystallinityResult(e, e, 0, -1, 293, 1, nullptr, nullptr, x).status, EvalOutcome::Status::Stored);

    const ::Run drawnMelt = savedAndDrawn(e, dir, "melting.da$");
    expectReadBack(decodeRun(drawnMelt), e);

    // An isothermal run: its OIT.
    auto iso = isothermalRun({1800});
    OitOutcome o;
    ASSERT_EQ(oitResult(*iso, *iso, 1, iso->DATANUM1, 300, o).status, EvalOutcome::Status::Stored);
    const ::Run drawnIso = savedAndDrawn(*iso, dir, "oit.da$");
    expectReadBack(decodeRun(drawnIso), *iso);

    std::vector<ReportRow> rows = reportRowsOfRun(drawnMelt, "melting.da$");
    const std::vector<ReportRow> isoRows = reportRowsOfRun(drawnIso, "oit.da$");
    rows.insert(rows.end(), isoRows.begin(), isoRows.end());
    struct Expected {
        const char* kind;
        std::vector<std::string> names, values, units;
    };
    const Expected expected[] = {
        {"area", {}, {}, {}},
        {"purity", {"purity", "T0", "c"}, {"99.50", "134.50", "5.26"}, {"mol %", "\xc2\xb0" "C", "%"}},
        {"crystallinity",
         {"crystallinity", "enthalpy", "reference enthalpy", "mass fraction"},
         {"", "", "293.00", "1.000"},
         {"%", "J/g (not calibrated)", "J/g", ""}},
        {"oxidation induction time", {"OIT", "gas switch"}, {"1500.00", "300.00"}, {"s", "s"}},
    };
    ASSERT_EQ(rows.size(), std::size(expected));
    for (std::size_t r = 0; r < rows.size(); ++r) {
        EXPECT_EQ(rows[r].kind, expected[r].kind);
        EXPECT_TRUE(rows[r].problem.empty()) << rows[r].problem;
        for (std::size_t k = 0; k < expected[r].names.size(); ++k) {
            ASSERT_LT(k, rows[r].captions.size());
            EXPECT_EQ(rows[r].captions[k].name, expected[r].names[k]);
            if (expected[r].values[k][0]) {
                EXPECT_EQ(rows[r].captions[k].value, expected[r].values[k]);
            }
            EXPECT_EQ(rows[r].captions[k].unit, expected[r].units[k]);
        }
    }
    // The OIT's marks are its switch and onset rows.
    EXPECT_EQ(rows[3].marks, (std::vector<int32_t>{o.switchRow, o.onsetRow}));
}

}  // namespace
