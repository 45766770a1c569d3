// The steps a curved baseline's middle value depends on, for the subdivision grid of one
// length: computed by COURVELINE (core/analysis/baseline.cpp) and kept with the curve's
// store, so that a drag, which keeps the length from event to event, finds them. Qt-free.
#pragma once

#include <cstdint>
#include <vector>

// COURVELINE reads only the middle value between its passes. The steps that value
// depends on are a small cone of the whole subdivision (73 of 65,522 over 20,000 rows):
// the passes before the last run only those, the last one runs whole. The cone holds the
// same steps in the same order, so every value it gives is the whole pass's to the bit.
struct MiddleCone {
    int32_t d = -1;
    int32_t mid = -1;
    // False where a pass reads a position it has not written itself (a value of the pass
    // before): then every pass runs whole.
    bool usable = false;
    struct Step {
        int32_t t, a, b;
        int8_t kind;   // -1 mid, -2 node, 0..4 a seed with that value
    };
    std::vector<Step> steps;
};
