// The evaluation reset that a load and a Draw begin with.
#pragma once

struct SharedState;

// Ends every evaluation of the current curve (flags, counts, evaluated range) and forgets
// any curved baseline computed for the previous curve.
void RESETPARAM(SharedState& ev);
