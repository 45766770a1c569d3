// The range routines without a window: the edits' mutual limits, the refused ranges, the
// two passes a load needs, the ranges put back by undo, the dT zoom and the axis switches.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "core/model/state.h"
#include "core/workflow/ranges.h"
#include "evalstate.h"

namespace {

// Rows whose time runs from t0 by 1 s, reference temperature from temp0 by 0.5 °C.
void putRun(int32_t rows, double t0, double temp0)
{
    ev.DATANUM1 = rows;
    for (int32_t r = 1; r <= rows; ++r) {
        ev.T1[r] = t0 + r;
        ev.TEMP2[r] = temp0 + 0.5 * r;
        ev.TEMP1[r] = ev.TEMP2[r] - 0.25;
        ev.A1[r] = 0.01 * r;
        ev.A2[r] = ev.A1[r];
    }
    ev.FILELOADED = true;
    ev.BIMIN = 1;
    ev.BIMAX = rows;
}

class Ranges_ : public testing::Test {
protected:
    void SetUp() override
    {
        resetState();
        initRanges(ev);
    }
};

TEST_F(Ranges_, StartInTheTimeViewWithTheStartRanges)
{
    EXPECT_EQ(ev.XAXISPOINTER, 1);
    EXPECT_EQ(ev.YAXISPOINTER, 1);
    EXPECT_EQ(ev.TIMESCALE, 0.01);
    EXPECT_EQ(ev.TEMPSCALE, 0.001);
    EXPECT_EQ(ev.QSCALE, 1 / 20.0);
    EXPECT_EQ(ev.QOFFSET, -(1 / 20.0) * -10);
    const ChartView& v = ev.CHARTVIEW;
    EXPECT_TRUE(v.axisVisible[2] && !v.axisVisible[3] && v.axisVisible[4] && !v.axisVisible[5]);
    EXPECT_TRUE(v.timeSeriesShown && !v.tempSeriesShown);
    EXPECT_TRUE(v.redrawDue);
}

// Each bound moves its partner's limit: time and temperature let the maximum edit go down
// to the minimum less kLimitGap, dT keeps its maximum edit above the minimum.
TEST_F(Ranges_, EachBoundMovesItsPartnersLimit)
{
    const ChartView& v = ev.CHARTVIEW;
    SETTIMEMIN(ev, 20);
    EXPECT_EQ(v.TimemaxEdit.MinValue, 20 - kLimitGap);
    SETTIMEMAX(ev, 60);
    EXPECT_EQ(v.TimeminEdit.MaxValue, 60 + kLimitGap);
    EXPECT_EQ(ev.TIMESCALE, 1 / 40.0);
    EXPECT_EQ(ev.TIMEOFFSET, -(1 / 40.0) * 20);
    SETQMIN(ev, -2);
    EXPECT_EQ(v.QmaxEdit.MinValue, -2 + kLimitGap);
    SETTEMPMAX(ev, 500);
    EXPECT_EQ(v.TempminEdit.MaxValue, 500 + kLimitGap);
    // An edit keeps a value entered beyond its limit at the limit; that range (60.000001
    // to 60) is then refused.
    ev.CHARTVIEW.TimeminEdit.setValue(1e6);
    EXPECT_EQ(v.TimeminEdit.Value, 60 + kLimitGap);
    SETTIMEMIN(ev);
    EXPECT_EQ(ev.TIMEMIN, 20.0);
    EXPECT_EQ(v.TimeminEdit.Value, 20.0);
}

// A range the edits allow but that has no width is refused: the range in force stays and
// the edit is given it back.
TEST_F(Ranges_, AnEmptyRangeIsRefusedAndTheEditShowsTheRangeInForce)
{
    const ChartView& v = ev.CHARTVIEW;
    const uint32_t sets = v.TimeminEdit.valueSets;
    ev.CHARTVIEW.redrawDue = false;
    SETTIMEMIN(ev, 100 + kLimitGap);
    EXPECT_EQ(ev.TIMEMIN, 0.0);
    EXPECT_EQ(ev.TIMESCALE, 0.01);
    EXPECT_EQ(v.TimeminEdit.Value, 0.0);
    EXPECT_EQ(v.TimeminEdit.valueSets, sets + 2);   // the entered value, then the old one
    EXPECT_FALSE(v.redrawDue);
    SETQMAX(ev, std::numeric_limits<double>::quiet_NaN());   // an edit never takes a NaN
    EXPECT_EQ(ev.QMAX, 10.0);
}

// A run lying wholly above the ranges shown: the first pass leaves the time minimum at the
// old maximum's limit, the second puts the data's range in force.
TEST_F(Ranges_, ALoadBeyondTheRangesShownNeedsItsSecondPass)
{
    putRun(400, 500, 900);
    MINMAX(ev);
    EXPECT_EQ(ev.TIMEMIN, 100 + kLimitGap);
    EXPECT_EQ(ev.TIMEMAX, 900.0);
    MINMAX(ev);
    const ::Ranges r = dataRanges(ev);
    EXPECT_EQ(ev.TIMEMIN, r.TIMEMIN);
    EXPECT_EQ(ev.TEMPMIN, r.TEMPMIN);
    EXPECT_EQ(ev.TIMESCALE, 1 / (r.TIMEMAX - r.TIMEMIN));
    EXPECT_EQ(ev.TEMPOFFSET, -(1 / (r.TEMPMAX - r.TEMPMIN)) * r.TEMPMIN);
}

// Undo puts ranges into G that the edits' limits may not allow: both passes through the
// edits give them back exactly, scale and offset included.
TEST_F(Ranges_, RestoredRangesGoBackThroughTheEditsExactly)
{
    putRun(400, 500, 900);
    MINMAX(ev);
    MINMAX(ev);
    SETAXISLABELS(ev);
    const EvaluationState before = ev;
    SETTIMEMIN(ev, 0);
    SETTIMEMAX(ev, 50);
    SETTEMPMAX(ev, -100);
    static_cast<EvaluationState&>(ev) = before;
    rangesRestored(ev);
    EXPECT_TRUE(static_cast<const EvaluationState&>(ev) == before);
    EXPECT_EQ(ev.CHARTVIEW.TimeminEdit.Value, ev.TIMEMIN);
    EXPECT_EQ(ev.CHARTVIEW.TimemaxEdit.MinValue, ev.TIMEMIN - kLimitGap);
}

struct ZoomCase {
    const char* name;
    double qmin, qmax;   // the dT range in force and in the edits
    DTZoom zoom;
    double wantMin, wantMax;
};

class DTZoomCases : public testing::TestWithParam<ZoomCase> {};

TEST_P(DTZoomCases, HalvesOrDoublesAboutTheCentreKeepingAnEndAtZero)
{
    const ZoomCase& c = GetParam();
    resetState();
    initRanges(ev);
    SETQMIN(ev, c.qmin);
    SETQMAX(ev, c.qmax);
    SETQMIN(ev, c.qmin);
    zoomDT(ev, c.zoom, c.qmin, c.qmax);
    EXPECT_EQ(ev.QMIN, c.wantMin);
    EXPECT_EQ(ev.QMAX, c.wantMax);
    EXPECT_EQ(ev.QSCALE, 1 / (c.wantMax - c.wantMin));
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, DTZoomCases,
    testing::Values(ZoomCase{"LeftHalves", -1, 3, DTZoom::In, 0, 2},
                    ZoomCase{"RightDoubles", -1, 3, DTZoom::Out, -3, 5},
                    ZoomCase{"MiddleKeeps", -1, 3, DTZoom::Keep, -1, 3},
                    ZoomCase{"MinimumAtZeroStays", 0, 4, DTZoom::In, 0, 2},
                    ZoomCase{"MaximumAtZeroStays", -4, 0, DTZoom::Out, -8, 0}),
    [](const testing::TestParamInfo<ZoomCase>& info) { return std::string(info.param.name); });

TEST_F(Ranges_, TheViewSwitchAndTheYAxisButton)
{
    const ChartView& v = ev.CHARTVIEW;
    EXPECT_TRUE(switchYAxis(ev));   // the time view labels the temperature axis too
    EXPECT_EQ(ev.YAXISPOINTER, 2);
    EXPECT_TRUE(v.axisVisible[5] && !v.axisVisible[4]);
    XXSET(ev);                      // the temperature view labels only dT
    EXPECT_EQ(ev.XAXISPOINTER, 2);
    EXPECT_EQ(ev.YAXISPOINTER, 1);
    EXPECT_TRUE(v.axisVisible[3] && !v.axisVisible[2] && v.axisVisible[4]);
    EXPECT_TRUE(v.tempSeriesShown && !v.timeSeriesShown);
    EXPECT_FALSE(switchYAxis(ev));
    ev.BASELINEB = true;
    SETAXISLABELS(ev);
    EXPECT_EQ(v.dTTitle, "dT/m  [°C/mg]");
    EXPECT_EQ(v.tempTitle, "T  [°C]");
}

}  // namespace
