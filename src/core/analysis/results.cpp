// Peak area, onset and peak temperature: the numbers, the ticks, the tangent segment and
// the caption groups they leave in the annotation tables.
#include "core/analysis/results.h"

#include <cmath>
#include <utility>

#include "core/analysis/annotations.h"
#include "core/analysis/fit.h"
#include "core/model/numbers.h"
#include "core/model/state.h"
#include "core/model/vectorstate.h"

namespace {

// Working points of the tangent fit; static, three columns are too large for the stack.
X_VECTOR fitX, fitY, fitSigma;

void orderIndices()
{
    if (G.INDEX1 > G.INDEX2) std::swap(G.INDEX1, G.INDEX2);
}

}  // namespace

bool tablesHaveRoom(int groups, int markers, int lines)
{
    return G.TEXTSP + groups <= kTableSize && G.MARKERSP + markers <= kTableSize &&
           G.LINESP + lines <= kTableSize;
}

EvalOutcome areaResult(int groupsAfter)
{
    clearUpperVectorState();
    G.AREAPROCB = false;
    G.INTEGRATIONINDEX2B = false;
    if (!roomForArea(groupsAfter)) return {EvalOutcome::Status::TablesFull, {}};

    orderIndices();
    const int32_t i1 = G.INDEX1, i2 = G.INDEX2;

    // Left rectangle rule: each row's value holds until the next row's time; the value
    // at i2 itself takes no part.
    double summ = 0;
    for (int32_t i = i1; i <= i2 - 1; ++i) summ = summ + (G.T1[i + 1] - G.T1[i]) * G.A1[i];

    std::string line = appendAreaResult(i1, i2, summ);
    return {EvalOutcome::Status::Stored, std::move(line), summ, (i1 + i2) / 2, 0};
}

int32_t largestSignalRow(int32_t i1, int32_t i2)
{
    int32_t peak = i1;
    for (int32_t i = i1; i <= i2; ++i)
        if (std::fabs(G.A1[i]) > std::fabs(G.A1[peak])) peak = i;
    return peak;
}

int32_t onsetRow(double t0)
{
    int32_t j = 1;
    while (j < G.DATANUM1 && G.T1[j] < t0) ++j;
    return j;
}

EvalOutcome onsetResult(int groupsAfter)
{
    clearUpperVectorState();
    G.ONSETPROCB = false;
    G.INTEGRATIONINDEX2B = false;
    if (!roomForOnset(groupsAfter)) return {EvalOutcome::Status::TablesFull, {}};

    orderIndices();
    const int32_t i1 = G.INDEX1, i2 = G.INDEX2;
    // The marker-2 row and the row before it take no part in the fit.
    const int32_t ndata = i2 - i1 - 1;
    FIT.MFIT = 2;
    bool twoAbscissae = false;
    for (int32_t j = 1; j <= ndata; ++j) {
        fitX[j] = G.T1[i1 + j - 1];
        fitY[j] = G.A1[i1 + j - 1];
        fitSigma[j] = 1.0;
        if (fitX[j] != fitX[1]) twoAbscissae = true;
    }
    // Fewer than two distinct times give no line: the solver may then still find a tiny
    // non-zero pivot and return an arbitrary one, so the fit is not even tried.
    if (!twoAbscissae) return {EvalOutcome::Status::NoTangent, {}};

    FIT.LINEARCOMBINATION = true;
    PARAMTYPE aa{};
    POLIFIT(fitX, fitY, fitSigma, ndata, 0, aa);
    // y = aa[1] + aa[2] t; it meets the baseline (zero after the difference) at t0.
    if (!FIT.MESSAGE.empty()) return {EvalOutcome::Status::NoTangent, {}};
    // A level stretch (zero slope, as everywhere outside the baselines after the
    // difference) is fitted well but never meets the baseline.
    if (aa[2] == 0) return {EvalOutcome::Status::Flat, {}};
    const double t0 = -aa[1] / aa[2];
    if (!std::isfinite(t0)) return {EvalOutcome::Status::NoTangent, {}};

    appendTick(i1);
    appendTick(i2);

    const int32_t j = onsetRow(t0);
    LINESTYPE line;
    line.T0 = t0;
    line.TEMP0 = G.TEMP1[j];  // sample temperature at the onset row, not interpolated
    line.A0 = 0;
    // The far end is the marker row farther from the baseline on the fitted line.
    const int32_t far =
        std::fabs(aa[2] * G.T1[i1] + aa[1]) > std::fabs(aa[2] * G.T1[i2] + aa[1]) ? i1 : i2;
    line.T1 = G.T1[far];
    line.TEMP1 = G.TEMP2[far];
    line.A1 = aa[2] * G.T1[far] + aa[1];
    G.LINESP += 1;
    G.LINES[G.LINESP] = line;

    TEXTSTYPE& group = appendCaptionGroup();
    fillCaption(group, 1, " Onset T=", temperatureCaption(line.TEMP0), j, G.A2[i1]);
    fillCaption(group, 2, "t= ", timeCaption(line.T0), j, G.A2[i1]);
    return {EvalOutcome::Status::Stored, captionLine(group), line.TEMP0, j, line.TEMP0};
}

EvalOutcome tmaxResult(int groupsAfter)
{
    clearUpperVectorState();
    G.TMAXPROCB = false;
    if (!roomForTmax(groupsAfter)) return {EvalOutcome::Status::TablesFull, {}};

    const int32_t i1 = G.INDEX1;
    appendTick(i1);
    TEXTSTYPE& group = appendCaptionGroup();
    fillCaption(group, 1, " T= ", temperatureCaption(G.TEMP1[i1]), i1, G.A1[i1]);
    fillCaption(group, 2, "t= ", timeCaption(G.T1[i1]), i1, G.A2[i1]);
    return {EvalOutcome::Status::Stored, std::to_string(i1) + captionLine(group), G.TEMP1[i1], i1,
            G.TEMP1[i1]};
}
