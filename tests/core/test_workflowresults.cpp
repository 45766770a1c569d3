// The workflow on the small run of the workflow tests: a limit step's ranges, the calibrated
// group a result gains, and the results a Draw reads.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include <gtest/gtest.h>

#include "core/analysis/baseline.h"
#include "core/analysis/results.h"
#include "core/analysis/resultcodec.h"
#include "core/io/savedfile.h"
#include "core/model/run.h"
#include "core/model/numbers.h"
#include "core/model/scale.h"
#include "core/workflow/ranges.h"
#include "core/workflow/reset.h"
#include "core/workflow/workflow.h"
#include "evalstate.h"
#include "workflowrun.h"

// A limit step puts the ranges of its rows into force whatever range was shown before: the
// time range of rows 1..5, left in force by a lower limit above the upper one, moves whole
// to rows 30..40 when Upper Limit is pressed.
TEST(WorkflowRanges, ALimitStepShowsItsRowsWhateverRangeWasShownBefore)
{
    resetState();
    FakeHost host;
    Workflow wf(host, &ev);
    load(host, wf);
    wf.upperLimit();
    wf.marker1Pressed();
    wf.marker1DragStarted();
    wf.marker1Released(positionOfRow(5));
    ASSERT_EQ(ev.BIMAX, 5);
    wf.lowerLimit();
    wf.marker1Pressed();
    wf.marker1DragStarted();
    wf.marker1Released(positionOfRow(30));
    ASSERT_GT(ev.BIMIN, 5);  // beyond the upper limit: the range shown stays
    EXPECT_EQ(ev.TIMEMAX, ev.T1[5]);
    wf.upperLimit();
    EXPECT_EQ(ev.TIMEMIN, ev.T1[ev.BIMIN]);
    EXPECT_EQ(ev.TIMEMAX, ev.T1[kRows]);
    EXPECT_EQ(ev.CHARTVIEW.TimeminEdit.Value, ev.T1[ev.BIMIN]);
}

namespace {

// Indium alone: onsets read 1.5 K high, and an area of -2.862 gives its 28.62 J/g.
ActiveCalibration indiumCalibration(double rate)
{
    ActiveCalibration a;
    a.calibration.name = "In only";
    a.calibration.points = {{"indium", 156.5985, 28.62, 158.0985, -2.862, 160, rate, ""}};
    a.fits = *fitCalibration(a.calibration).fits;
    return a;
}

void areaOver(Workflow& wf, int32_t from, int32_t to)
{
    wf.areaButton();
    wf.marker1Pressed();
    wf.marker1DragStarted();
    wf.marker1Released(positionOfRow(from));
    wf.marker2DragStarted();
    wf.marker2Dragged();
    wf.marker2Released(positionOfRow(to));
}

}  // namespace

// With a calibration in force a result stores a second group with its calibrated value,
// the message line gives both, and one undo takes both away.
TEST(WorkflowCalibrated, AResultGainsItsCalibratedGroupAndLine)
{
    resetState();
    FakeHost host;
    Workflow wf(host, &ev);
    baselineSetOn(host, wf);
    wf.differenceButton();
    // The run rises 0.5 K/s = 30 K/min, as the calibration was made; its peak near 60 °C
    // lies far outside the one standard's temperature, which one point cannot span.
    wf.setCalibration(indiumCalibration(30));
    areaOver(wf, 10, 30);
    ASSERT_EQ(ev.TEXTSP, 2);
    const TEXTSTYPE& area = ev.TEXTS[1];
    const TEXTSTYPE& cal = ev.TEXTS[2];
    EXPECT_EQ(cal.HEAD[1], "calibrated ");
    EXPECT_EQ(cal.STR[1], "calibrated with In only");
    EXPECT_EQ(cal.HEAD[2], "\xce\x94H ");
    EXPECT_EQ(ev.MARKERSP, 2);  // the calibrated group holds no marks
    // K = 10 mW/°C: the enthalpy is ten times the area per mass.
    const double summ = std::stod(area.STR[3]);
    EXPECT_NEAR(std::stod(cal.STR[2]), 10 * summ, 0.011);
    EXPECT_EQ(cal.STR[2].substr(cal.STR[2].size() - 4), " J/g");
    EXPECT_EQ(cal.STR[3], "58.2 °C outside the calibrated 156.6–156.6 °C");
    const std::string areaCaption = area.HEAD[3] + area.STR[3];
    EXPECT_NE(wf.view.message.find(areaCaption + " = " + cal.STR[2] + " t="), std::string::npos)
        << wf.view.message;
    // The area keeps its calibrated value beside its groups; undo takes both away.
    ASSERT_EQ(ev.results.size(), 2u);
    EXPECT_EQ(ev.results[0].kind, ResultKind::Area);
    ASSERT_TRUE(ev.results[0].calibrated);
    EXPECT_EQ(ev.results[0].calibrated->text, cal.STR[2]);
    // Its peak, where the sensitivity is taken: the row of largest |signal| between its marks.
    EXPECT_EQ(ev.results[0].peakRow, largestSignalRow(ev.A1, ev.results[0].marks[0], ev.results[0].marks[1]));
    EXPECT_EQ(ev.results[0].peakTemperature, ev.TEMP1[ev.results[0].peakRow]);
    EXPECT_EQ(ev.results[1].kind, ResultKind::Calibrated);
    EXPECT_EQ(ev.results[1].captions, cal);

    wf.undo();
    EXPECT_EQ(ev.TEXTSP, 0);
    EXPECT_TRUE(ev.results.empty());

    // Another heating rate: the warning is a third caption and ends the message line.
    wf.setCalibration(indiumCalibration(10));
    wf.tmaxButton();
    wf.marker1Pressed();
    wf.marker1DragStarted();
    wf.marker1Released(positionOfRow(20));
    ASSERT_EQ(ev.TEXTSP, 2);
    EXPECT_EQ(ev.TEXTS[2].HEAD[2], "T peak ");
    EXPECT_EQ(ev.TEXTS[2].STR[2], NUMCONV(ev.TEMP1[20] - 1.5, 2) + " °C (ITS-90)");
    EXPECT_EQ(ev.TEXTS[2].HEAD[3], "warning: ");
    EXPECT_NE(ev.TEXTS[2].STR[3].find("heating rate 30.0 K/min, calibrated at 10.0 K/min"),
              std::string::npos);
    EXPECT_NE(wf.view.message.find(" warning: heating rate 30.0"), std::string::npos);
}

// The calibrated group needs room of its own: with room for one group only, the result is
// refused whole.
TEST(WorkflowCalibrated, ResultAndCalibratedGroupFitTogetherOrNotAtAll)
{
    resetState();
    FakeHost host;
    Workflow wf(host, &ev);
    baselineSetOn(host, wf);
    wf.setCalibration(indiumCalibration(30));
    ev.TEXTSP = kTableSize - 1;
    wf.tmaxButton();
    wf.marker1Pressed();
    wf.marker1DragStarted();
    wf.marker1Released(positionOfRow(20));
    EXPECT_EQ(host.boxes, 1);
    EXPECT_EQ(ev.TEXTSP, kTableSize - 1);
    wf.setCalibration(std::nullopt);
    wf.tmaxButton();
    wf.marker1Pressed();
    wf.marker1DragStarted();
    wf.marker1Released(positionOfRow(20));
    EXPECT_EQ(ev.TEXTSP, kTableSize);
}

// Draw reads a saved evaluation's results through the caption codec: the list beside the
// tables holds each group's kind and marks; loading a measurement empties it.
TEST(WorkflowResults, DrawReadsTheSavedResultsAndALoadClearsThem)
{
    resetState();
    FakeHost host;
    Workflow wf(host, &ev);
    ::Run saved;
    ASSERT_TRUE(readSavedRun(std::string(FIXTURES_DIR) + "/report/textout_moved.da$", saved).opened);
    wf.runLoaded(saved);
    ASSERT_EQ(ev.results.size(), 3u);
    EXPECT_EQ(ev.results, decodeRun(saved));
    EXPECT_EQ(ev.results[0].kind, ResultKind::Area);
    EXPECT_EQ(ev.results[2].marks, std::vector<int32_t>{7});

    ::Run measurement = saved;
    measurement.source = Run::Source::MeasurementFile;
    measurement.evaluation = {};
    measurement.fifth.assign(static_cast<std::size_t>(measurement.rows), 0.0);
    wf.runLoaded(measurement);
    EXPECT_TRUE(ev.results.empty());
}
