// The automatic peak on the smoothed signal.
#include "core/analysis/autopeak.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/model/vectorstate.h"

int32_t autoPeakHalfWindow(const RunColumns& run, int32_t i1, int32_t i2)
{
    if (i1 > i2) std::swap(i1, i2);
    const int32_t rows = i2 - i1;
    const int32_t widest = std::max<int32_t>(2, rows / 4);
    const double step = rows > 0 ? std::fabs(run.TEMP2[i2] - run.TEMP2[i1]) / rows : 0;
    double w = step > 0 && std::isfinite(step) ? std::round(kAutoPeakHalfWidthK / step) : rows / 50.0;
    if (!(w >= 2)) w = 2;
    return std::min<int32_t>(widest, static_cast<int32_t>(std::min<double>(w, widest)));
}

int32_t autoPeakRow(const RunColumns& run, int32_t i1, int32_t i2)
{
    clearUpperVectorState();
    if (i1 > i2) std::swap(i1, i2);
    const int32_t w = autoPeakHalfWindow(run, i1, i2);
    // The mean over the rows within w of each row (those inside the bracket).
    const auto mean = [&](int32_t i) {
        const int32_t lo = std::max(i1, i - w), hi = std::min(i2, i + w);
        double sum = 0;
        for (int32_t j = lo; j <= hi; ++j) sum = sum + run.A1[j];
        return sum / (hi - lo + 1);
    };
    int32_t top = i1, bottom = i1;
    double highest = mean(i1), lowest = highest;
    for (int32_t i = i1 + 1; i <= i2; ++i) {
        const double m = mean(i);
        if (m > highest) {   // a NaN mean is never higher or lower
            highest = m;
            top = i;
        }
        if (m < lowest) {
            lowest = m;
            bottom = i;
        }
    }
    // A peak rises above the level of the bracket's ends, or falls below it.
    const double level = (mean(i1) + mean(i2)) * 0.5;
    return highest - level >= level - lowest ? top : bottom;
}
