// Placeholder until the fit lands.
#include "evaluation/fit.h"
// The one definition behind the extern in the header. It starts in linear mode with ten terms and
// FUNCS null, so a model must be assigned before anything calls through that pointer.
FitState FIT;
double POWER(double, double) { return 0; }
void PFUNCS(double, const PARAMTYPE&, double&, PARAMTYPE&, int32_t) {}
void MRQCOF(const X_VECTOR&, const X_VECTOR&, const X_VECTOR&, int32_t, const PARAMTYPE&, int32_t,
            const GLLISTA&, int32_t, GLMMABYMMA&, PARAMTYPE&, int32_t, double&) {}
void GAUSSJ(GLMMABYMMA&, int32_t, int32_t, GLMMABYMMA&, int32_t, int32_t) {}
void MRQMIN(const X_VECTOR&, const X_VECTOR&, const X_VECTOR&, int32_t, PARAMTYPE&, int32_t,
            GLLISTA&, int32_t, GLMMABYMMA&, GLMMABYMMA&, int32_t, double&, double&) {}
void POLIFIT(const X_VECTOR&, const X_VECTOR&, const X_VECTOR&, int32_t, double, PARAMTYPE&) {}
