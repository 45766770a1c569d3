// The steps that made the evaluation on screen, by the rows their markers took, so that
// Save recipe can write them down as points. Kept in the evaluation state: undo and redo
// put it back with the results it explains. Qt-free.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/model/step.h"

struct StepsTaken {
    int32_t filterPasses = 0;          // Filter presses before the baseline was set
    bool filterAfterBaseline = false;  // a Filter press after it, which no recipe can hold
    // The baseline set: its kind and the rows of its two markers.
    bool baselineSet = false;
    BaselineKind baseline = BaselineKind::Straight;
    int32_t baseline1 = 0, baseline2 = 0;
    // A curved baseline's handles as its second marker put them (rows, units of A1), and
    // how far Set found them moved up or down; a handle moved sideways no recipe holds.
    std::array<int32_t, 3> handleRows{};
    std::array<double, 3> handleStart{}, handleMoved{};
    bool handleMovedSideways = false;

    // One result stored, with the rows its markers took.
    struct Taken {
        ResultStep kind = ResultStep::Area;
        int32_t first = 0, second = 0;     // second: 0 for one marker
        bool peakBetween = false;          // a peak looked for between first and second
        bool atValley = false;             // a split at the valley of the last area
        int32_t before = 20, after = 20;   // a glass transition's stretches, %
        bool operator==(const Taken&) const = default;
    };
    std::vector<Taken> results;

    bool operator==(const StepsTaken&) const = default;
};
