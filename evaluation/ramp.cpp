// The steady ramp of a run and its least-squares heating rate.
#include "evaluation/ramp.h"

#include <algorithm>
#include <cmath>
#include <vector>

// Finds the longest run of rows whose local slope of temperature against time stays near the
// median slope, and fits one line to it. steadyRamp slides a fixed window over the rows, takes
// each slope from fitLine, then calls fitLine again on all rows the best run of windows covers.
// Row bounds are inclusive, and fitLine needs first <= last.
SteadyRamp fitLine(std::span<const double> t, std::span<const double> temp, std::size_t first,
                   std::size_t last)
{
    SteadyRamp r;
    r.first = first;
    r.last = last;
    const double n = static_cast<double>(last - first + 1);
    // Sums about the means, so that times of 10^4 s do not cancel the slope's digits.
    double tMean = 0, yMean = 0;
    for (std::size_t k = first; k <= last; ++k) {
        tMean += t[k];
        yMean += temp[k];
    }
    tMean /= n;
    yMean /= n;
    double stt = 0, sty = 0;
    for (std::size_t k = first; k <= last; ++k) {
        const double dt = t[k] - tMean;
        stt += dt * dt;
        sty += dt * (temp[k] - yMean);
    }
    // A single row or equal times give stt 0; the line is then flat at the mean.
    r.rate = stt > 0 ? sty / stt : 0;
    r.intercept = yMean - r.rate * tMean;
    double squares = 0;
    for (std::size_t k = first; k <= last; ++k) {
        const double e = temp[k] - (r.intercept + r.rate * t[k]);
        squares += e * e;
    }
    r.rmsResidual = std::sqrt(squares / n);
    return r;
}

SteadyRamp steadyRamp(std::span<const double> t, std::span<const double> temp)
{
    const std::size_t n = std::min(t.size(), temp.size());
    if (n == 0) return {};
    if (n <= kRampWindow) return fitLine(t, temp, 0, n - 1);
    const std::size_t windows = n - kRampWindow + 1;
    std::vector<double> slopes(windows);
    for (std::size_t i = 0; i < windows; ++i)
        slopes[i] = fitLine(t, temp, i, i + kRampWindow - 1).rate;
    // nth_element reorders its input, but the run search below needs slopes in row order.
    std::vector<double> sorted = slopes;
    const std::size_t mid = windows / 2;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(mid), sorted.end());
    double median = sorted[mid];
    if (windows % 2 == 0) {
        // Nothing before mid exceeds sorted[mid] now, so the maximum there is the lower middle
        // value.
        const double below = *std::max_element(sorted.begin(), sorted.begin() + static_cast<long>(mid));
        median = (below + median) / 2;
    }
    const double allowed = kRampTolerance * std::fabs(median);
    std::size_t bestFirst = 0, bestLength = 0;
    for (std::size_t i = 0; i < windows;) {
        // Negated so that a NaN slope counts as outside.
        if (!(std::fabs(slopes[i] - median) <= allowed)) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j + 1 < windows && std::fabs(slopes[j + 1] - median) <= allowed) ++j;
        // Strictly longer, so the earliest of equal runs wins.
        if (j - i + 1 > bestLength) {
            bestFirst = i;
            bestLength = j - i + 1;
        }
        i = j + 1;
    }
    // No window near the median (slopes spread evenly about it): the whole run.
    if (bestLength == 0) return fitLine(t, temp, 0, n - 1);
    // The last window extends past its own start: with kRampWindow 10, bestFirst 3 and bestLength
    // 4 give rows 3 to 15.
    return fitLine(t, temp, bestFirst, bestFirst + bestLength - 1 + kRampWindow - 1);
}
