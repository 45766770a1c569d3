// The one instance of the shared state.
#include "core/model/state.h"

SharedState G;

void resetSharedState()
{
    // A static pristine copy: a temporary of this size would sit on the stack.
    static const SharedState initial{};
    G = initial;
}
