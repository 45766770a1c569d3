// The row a user takes Temp on for the reaction examples: where the dT curve, averaged
// over ±30 rows (±1 K in those runs), is highest, the top of the noisy exothermic peak as
// the eye finds it. Shared by the core's and the window's end-to-end kinetics tests.
#pragma once

#include <cstdint>

#include "core/model/run.h"

inline int32_t smoothedPeakRow(const Run& run)
{
    const int32_t w = 30;
    int32_t best = 0;
    double bestSum = 0;
    for (int32_t i = w; i + w < run.rows; ++i) {
        double sum = 0;
        for (int32_t j = i - w; j <= i + w; ++j) sum += run.dT[static_cast<std::size_t>(j)];
        if (best == 0 || sum > bestSum) {
            best = i + 1;  // element i is row i + 1
            bestSum = sum;
        }
    }
    return best;
}
