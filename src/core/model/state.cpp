// The one instance of the shared state.
#include "core/model/state.h"

#include <memory>

SharedState G;

void resetSharedState()
{
    // A pristine copy on the heap: a temporary of this size would sit on the stack.
    const auto initial = std::make_unique<SharedState>();
    G = *initial;
}
