// The range routines without a window: the edits' mutual limits, the refused ranges, the
// two passes a load needs, the ranges put back by undo, the dT zoom and the axis switches.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "core/model/state.h"
#include "core/workflow/ranges.h"

namespace {

// Rows whose time runs from t0 by 1 s, reference temperature from temp0 by 0.5 °C.
void putRun(int32_t rows, double t0, double temp0)
{
    G.DATANUM1 = rows;
    for (int32_t r = 1; r <= rows; ++r) {
        G.T1[r] = t0 + r;
        G.TEMP2[r] = temp0 + 0.5 * r;
        G.TEMP1[r] = G.TEMP2[r] - 0.25;
        G.A1[r] = 0.01 * r;
        G.A2[r] = G.A1[r];
    }
    G.FILELOADED = true;
    G.BIMIN = 1;
    G.BIMAX = rows;
}

class Ranges_ : public testing::Test {
protected:
    void SetUp() override
    {
        resetSharedState();
        initRanges();
    }
};

TEST_F(Ranges_, StartInTheTimeViewWithTheStartRanges)
{
    EXPECT_EQ(G.XAXISPOINTER, 1);
    EXPECT_EQ(G.YAXISPOINTER, 1);
    EXPECT_EQ(G.TIMESCALE, 0.01);
    EXPECT_EQ(G.TEMPSCALE, 0.001);
    EXPECT_EQ(G.QSCALE, 1 / 20.0);
    EXPECT_EQ(G.QOFFSET, -(1 / 20.0) * -10);
    const ChartView& v = G.CHARTVIEW;
    EXPECT_TRUE(v.axisVisible[2] && !v.axisVisible[3] && v.axisVisible[4] && !v.axisVisible[5]);
    EXPECT_TRUE(v.timeSeriesShown && !v.tempSeriesShown);
    EXPECT_TRUE(v.redrawDue);
}

// Each bound moves its partner's limit: time and temperature let the maximum edit go down
// to the minimum less kLimitGap, dT keeps its maximum edit above the minimum.
TEST_F(Ranges_, EachBoundMovesItsPartnersLimit)
{
    const ChartView& v = G.CHARTVIEW;
    SETTIMEMIN(20);
    EXPECT_EQ(v.TimemaxEdit.MinValue, 20 - kLimitGap);
    SETTIMEMAX(60);
    EXPECT_EQ(v.TimeminEdit.MaxValue, 60 + kLimitGap);
    EXPECT_EQ(G.TIMESCALE, 1 / 40.0);
    EXPECT_EQ(G.TIMEOFFSET, -(1 / 40.0) * 20);
    SETQMIN(-2);
    EXPECT_EQ(v.QmaxEdit.MinValue, -2 + kLimitGap);
    SETTEMPMAX(500);
    EXPECT_EQ(v.TempminEdit.MaxValue, 500 + kLimitGap);
    // An edit keeps a value entered beyond its limit at the limit; that range (60.000001
    // to 60) is then refused.
    G.CHARTVIEW.TimeminEdit.setValue(1e6);
    EXPECT_EQ(v.TimeminEdit.Value, 60 + kLimitGap);
    SETTIMEMIN();
    EXPECT_EQ(G.TIMEMIN, 20.0);
    EXPECT_EQ(v.TimeminEdit.Value, 20.0);
}

// A range the edits allow but that has no width is refused: the range in force stays and
// the edit is given it back.
TEST_F(Ranges_, AnEmptyRangeIsRefusedAndTheEditShowsTheRangeInForce)
{
    const ChartView& v = G.CHARTVIEW;
    const uint32_t sets = v.TimeminEdit.valueSets;
    G.CHARTVIEW.redrawDue = false;
    SETTIMEMIN(100 + kLimitGap);
    EXPECT_EQ(G.TIMEMIN, 0.0);
    EXPECT_EQ(G.TIMESCALE, 0.01);
    EXPECT_EQ(v.TimeminEdit.Value, 0.0);
    EXPECT_EQ(v.TimeminEdit.valueSets, sets + 2);   // the entered value, then the old one
    EXPECT_FALSE(v.redrawDue);
    SETQMAX(std::numeric_limits<double>::quiet_NaN());   // an edit never takes a NaN
    EXPECT_EQ(G.QMAX, 10.0);
}

// A run lying wholly above the ranges shown: the first pass leaves the time minimum at the
// old maximum's limit, the second puts the data's range in force.
TEST_F(Ranges_, ALoadBeyondTheRangesShownNeedsItsSecondPass)
{
    putRun(400, 500, 900);
    MINMAX();
    EXPECT_EQ(G.TIMEMIN, 100 + kLimitGap);
    EXPECT_EQ(G.TIMEMAX, 900.0);
    MINMAX();
    const ::Ranges r = dataRanges();
    EXPECT_EQ(G.TIMEMIN, r.TIMEMIN);
    EXPECT_EQ(G.TEMPMIN, r.TEMPMIN);
    EXPECT_EQ(G.TIMESCALE, 1 / (r.TIMEMAX - r.TIMEMIN));
    EXPECT_EQ(G.TEMPOFFSET, -(1 / (r.TEMPMAX - r.TEMPMIN)) * r.TEMPMIN);
}

// Undo puts ranges into G that the edits' limits may not allow: both passes through the
// edits give them back exactly, scale and offset included.
TEST_F(Ranges_, RestoredRangesGoBackThroughTheEditsExactly)
{
    putRun(400, 500, 900);
    MINMAX();
    MINMAX();
    SETAXISLABELS();
    const EvaluationState before = G;
    SETTIMEMIN(0);
    SETTIMEMAX(50);
    SETTEMPMAX(-100);
    static_cast<EvaluationState&>(G) = before;
    rangesRestored();
    EXPECT_TRUE(static_cast<const EvaluationState&>(G) == before);
    EXPECT_EQ(G.CHARTVIEW.TimeminEdit.Value, G.TIMEMIN);
    EXPECT_EQ(G.CHARTVIEW.TimemaxEdit.MinValue, G.TIMEMIN - kLimitGap);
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
    resetSharedState();
    initRanges();
    SETQMIN(c.qmin);
    SETQMAX(c.qmax);
    SETQMIN(c.qmin);
    zoomDT(c.zoom, c.qmin, c.qmax);
    EXPECT_EQ(G.QMIN, c.wantMin);
    EXPECT_EQ(G.QMAX, c.wantMax);
    EXPECT_EQ(G.QSCALE, 1 / (c.wantMax - c.wantMin));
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
    const ChartView& v = G.CHARTVIEW;
    EXPECT_TRUE(switchYAxis());   // the time view labels the temperature axis too
    EXPECT_EQ(G.YAXISPOINTER, 2);
    EXPECT_TRUE(v.axisVisible[5] && !v.axisVisible[4]);
    XXSET();                      // the temperature view labels only dT
    EXPECT_EQ(G.XAXISPOINTER, 2);
    EXPECT_EQ(G.YAXISPOINTER, 1);
    EXPECT_TRUE(v.axisVisible[3] && !v.axisVisible[2] && v.axisVisible[4]);
    EXPECT_TRUE(v.tempSeriesShown && !v.timeSeriesShown);
    EXPECT_FALSE(switchYAxis());
    G.BASELINEB = true;
    SETAXISLABELS();
    EXPECT_EQ(v.dTTitle, "dT/m  [°C/mg]");
    EXPECT_EQ(v.tempTitle, "T  [°C]");
}

}  // namespace
