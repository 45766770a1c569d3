// Placeholder until the baseline routines land.
#include "baseline/baseline.h"
int32_t GETMARKER(double) { return 1; }
int32_t clampRow(int32_t r) { return r; }
// False reports that nothing was written, so STRAIGHTBASELINE skips its redraw.
bool straightBaseline() { return false; }
void COURVELINE_0(int32_t, int32_t, double, double, double, double, double) {}
void COURVELINE(int32_t, int32_t, double, double, double, double, double) {}
// On false CURVEDBASELINE returns before it shows the curve or enables the handles' drag tool.
bool curvedBaseline() { return false; }
void curvedBaselineDrag(double, double, double, double, double, double) {}
bool curvedBaselineFinish() { return false; }
void subtractBaseline() {}
void FILT(int32_t, const X_VECTOR&, X_VECTOR&) {}
void FILTERP() {}
