// The steady ramp of a run and its least-squares heating rate.
#include "core/analysis/ramp.h"

#include <algorithm>
#include <cmath>
#include <vector>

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

double medianOf(std::vector<double> v)
{
    if (v.empty()) return 0;
    const std::size_t mid = v.size() / 2;
    std::nth_element(v.begin(), v.begin() + static_cast<long>(mid), v.end());
    if (v.size() % 2 == 1) return v[mid];
    const double below = *std::max_element(v.begin(), v.begin() + static_cast<long>(mid));
    return (below + v[mid]) / 2;
}

namespace {

struct Stretch {
    std::size_t first = 0, length = 0;  // in windows
};

// The longest stretch of consecutive windows whose slopes lie within kRampTolerance of
// `centre`; on a tie the earlier one.
Stretch longestNear(const std::vector<double>& slopes, double centre)
{
    const double allowed = kRampTolerance * std::fabs(centre);
    Stretch best;
    for (std::size_t i = 0; i < slopes.size();) {
        if (!(std::fabs(slopes[i] - centre) <= allowed)) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j + 1 < slopes.size() && std::fabs(slopes[j + 1] - centre) <= allowed) ++j;
        if (j - i + 1 > best.length) best = {i, j - i + 1};
        i = j + 1;
    }
    return best;
}

}  // namespace

SteadyRamp steadyRamp(std::span<const double> t, std::span<const double> temp)
{
    const std::size_t n = std::min(t.size(), temp.size());
    if (n == 0) return {};
    if (n <= kRampWindow) return fitLine(t, temp, 0, n - 1);
    const std::size_t windows = n - kRampWindow + 1;
    std::vector<double> slopes(windows);
    for (std::size_t i = 0; i < windows; ++i)
        slopes[i] = fitLine(t, temp, i, i + kRampWindow - 1).rate;
    Stretch best = longestNear(slopes, medianOf(slopes));
    if (best.length < kRampWindow) {
        // Heating and cooling of about equal length: the median lies between the two
        // rates and hardly a window is near it. The median of the direction that holds
        // more windows is taken instead.
        std::vector<double> rising, falling;
        for (const double s : slopes) {
            if (s > 0) rising.push_back(s);
            if (s < 0) falling.push_back(s);
        }
        const std::vector<double>& more = rising.size() >= falling.size() ? rising : falling;
        if (!more.empty()) {
            const Stretch other = longestNear(slopes, medianOf(more));
            if (other.length > best.length) best = other;
        }
    }
    // No window near the median (slopes spread evenly about it): the whole run.
    if (best.length == 0) return fitLine(t, temp, 0, n - 1);
    return fitLine(t, temp, best.first, best.first + best.length - 1 + kRampWindow - 1);
}

std::size_t firstRowNotFinite(std::span<const double> t, std::span<const double> temp)
{
    const std::size_t n = std::min(t.size(), temp.size());
    for (std::size_t k = 0; k < n; ++k)
        if (!std::isfinite(t[k]) || !std::isfinite(temp[k])) return k;
    return n;
}

ProgrammeSpan programmeSpan(std::span<const double> t, std::span<const double> temp)
{
    const std::size_t n = std::min(t.size(), temp.size());
    if (n == 0) return {};
    if (n <= kRampWindow) {
        const SteadyRamp whole = fitLine(t, temp, 0, n - 1);
        return {0, n - 1, whole.rate};
    }
    const std::size_t windows = n - kRampWindow + 1;
    std::vector<double> slopes(windows);
    for (std::size_t i = 0; i < windows; ++i) slopes[i] = fitLine(t, temp, i, i + kRampWindow - 1).rate;
    // Slopes that hold for half a window and more: the median of the windows around each.
    const std::size_t half = kRampWindow / 2;
    std::vector<double> steady(windows), around;
    for (std::size_t i = 0; i < windows; ++i) {
        const std::size_t from = i > half ? i - half : 0, to = std::min(windows - 1, i + half);
        around.assign(slopes.begin() + static_cast<long>(from), slopes.begin() + static_cast<long>(to) + 1);
        steady[i] = medianOf(around);
    }
    // The direction of the programme: the one whose ramps cover more temperature (a short
    // fall before a long heating does not turn it round); then its largest steady rate.
    double fastest = 0;
    for (const double v : steady) fastest = std::max(fastest, std::fabs(v));
    if (!(fastest > 0)) return {0, n - 1, 0};
    // Where both cover about as much (a heating and a cooling between the same two
    // temperatures), the first ramp's direction.
    double up = 0, down = 0, firstSign = 0;
    for (std::size_t i = 0; i + 1 < windows; ++i) {
        if (!(std::fabs(steady[i]) >= kHoldFraction * fastest)) continue;
        if (firstSign == 0) firstSign = steady[i] > 0 ? 1 : -1;
        (steady[i] > 0 ? up : down) += std::fabs(steady[i]) * std::fabs(t[i + 1] - t[i]);
    }
    const double sign = std::fabs(up - down) <= 0.2 * std::max(up, down) ? firstSign : up > down ? 1 : -1;
    std::size_t top = 0;
    for (std::size_t i = 1; i < windows; ++i)
        if (sign * steady[i] > sign * steady[top]) top = i;
    const double largest = steady[top];
    if (!(sign * largest > 0)) return {0, n - 1, 0};
    auto ramp = [&](std::size_t i) { return sign * slopes[i] >= kHoldFraction * std::fabs(largest); };
    auto against = [&](std::size_t i) { return -sign * slopes[i] >= kHoldFraction * std::fabs(largest); };
    // From the ramp of the largest rate outwards, up to a ramp the other way.
    std::size_t a = top, b = top, i = top;
    for (; i-- > 0 && !against(i);)
        if (ramp(i)) a = i;
    const bool turnBefore = i < windows;
    for (i = top + 1; i < windows && !against(i); ++i)
        if (ramp(i)) b = i;
    const bool turnAfter = i < windows;
    // The rate from windows inside a steady ramp, not those that straddle its ends.
    std::vector<double> rates, all;
    for (std::size_t i = a; i <= b; ++i) {
        if (!ramp(i)) continue;
        all.push_back(slopes[i]);
        if (std::fabs(slopes[i] - steady[i]) <= kRampTolerance * std::fabs(steady[i])) rates.push_back(slopes[i]);
    }
    // Next to a hold the span ends on the hold's rows that the outermost ramp window
    // reaches; next to a turn on the turn's corner: the lowest row of the first window, the
    // highest of the last (for a heating).
    std::size_t first = a, last = b + kRampWindow - 1;
    if (turnBefore)
        for (std::size_t k = a; k < a + kRampWindow; ++k)
            if (sign * temp[k] < sign * temp[first]) first = k;
    if (turnAfter)
        for (std::size_t k = b; k < b + kRampWindow; ++k)
            if (sign * temp[k] > sign * temp[last]) last = k;
    // A noisy run whose largest steady slope no single window reaches: that slope.
    if (all.empty()) return {first, last, largest};
    return {first, last, medianOf(rates.empty() ? all : rates)};
}
