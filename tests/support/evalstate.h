// The evaluation state a test program works on. A workflow or main window made for a test
// works on it (`Workflow wf(host, &ev)`, `TmainForm(platform, &ev)`): the tests fill its
// columns and flags as a load would and read what the steps left there. resetState() puts
// it back to its initial values.
#pragma once

#include <memory>

#include "core/model/state.h"

inline SharedState& ev = *std::make_unique<SharedState>().release();

inline void resetState()
{
    // A pristine copy on the heap: a temporary of this size would sit on the stack.
    static const auto initial = std::make_unique<SharedState>();
    ev = *initial;
}
