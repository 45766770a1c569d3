// Weighted least-squares fit of a polynomial whose lowest power is x^S: the driver
// POLIFIT over one step of MRQMIN in its linear mode, with full-pivoting Gauss-Jordan.
// Qt-free. Arrays are indexed from 1 (element 0 unused); matrices are [row][column].
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/model/evaluation.h"

using PARAMTYPE = std::array<double, 11>;                 // [1..10]
using GLMMABYMMA = std::array<std::array<double, 11>, 11>; // [row][column], 1..10
using GLLISTA = std::array<int32_t, 11>;                   // [1..10]
struct FitState;
using FuncsProc = void (*)(const FitState& fit, double X, const PARAMTYPE& A, double& YFIT, PARAMTYPE& DYDA,
                           int32_t MMA);

// Number of coefficients POLIFIT hands to MRQMIN.
constexpr int32_t MMA = 10;

// Text GAUSSJ leaves in MESSAGE when it meets a singular matrix.
inline constexpr const char* kSingularMatrix = "pause 1 in GAUSSJ - singular matrix";

// The state of one fit: every routine below takes it, so that fits run side by side.
struct FitState {
    int32_t MFIT = 10;              // number of polynomial terms (degree + 1)
    bool LINEARCOMBINATION = true;  // linear mode of MRQMIN, the only mode there is
    std::string MESSAGE;            // error text left by GAUSSJ; emptied by POLIFIT
    FuncsProc FUNCS = nullptr;      // model evaluated by MRQCOF
    double GLOCHISQ = 0;            // chi-square of the accepted coefficients
    PARAMTYPE GLBETA{};             // gradient, then step, of the accepted coefficients
    PARAMTYPE ATRY{};               // trial coefficients of the current fit
};

// X to the power K. |X| < 1e-10 gives 0 for every K; an integral K (within 1e-8)
// multiplies X |K| times and keeps its sign; any other K gives exp(K ln|X|).
double POWER(double X, double K);

// The polynomial of fit.MFIT terms, YFIT = sum A[i] X^(A[10]+i-1), and its derivatives
// DYDA[1..MFIT]. MMA is not consulted.
void PFUNCS(const FitState& fit, double X, const PARAMTYPE& A, double& YFIT, PARAMTYPE& DYDA, int32_t MMA);

// Normal matrix ALPHA (full), gradient BETA and chi-square of fit.FUNCS at A over the
// points 1..NDATA, for the MFIT coefficients named by LISTA.
void MRQCOF(FitState& fit, const X_VECTOR& X, const X_VECTOR& Y, const X_VECTOR& SIG, int32_t NDATA,
            const PARAMTYPE& A, int32_t MMA, const GLLISTA& LISTA, int32_t MFIT,
            GLMMABYMMA& ALPHA, PARAMTYPE& BETA, int32_t NALP, double& CHISQ);

// Inverts the N x N matrix A in place and replaces the N x M matrix B by the solution
// of A X = B. On a singular matrix fit.MESSAGE := kSingularMatrix and A, B are left
// partly transformed.
void GAUSSJ(FitState& fit, GLMMABYMMA& A, int32_t N, int32_t NP, GLMMABYMMA& B, int32_t M, int32_t MP);

// One step of the fit in the linear mode; ALAMDA < 0 starts a fit. A step solves the
// normal equations at A exactly, so one call leaves the least-squares coefficients in A
// and the inverse normal matrix in ALPHA. A stays unchanged when GAUSSJ fails.
void MRQMIN(FitState& fit, const X_VECTOR& X, const X_VECTOR& Y, const X_VECTOR& SIG, int32_t NDATA,
            PARAMTYPE& A, int32_t MMA, GLLISTA& LISTA, int32_t MFIT, GLMMABYMMA& COVAR,
            GLMMABYMMA& ALPHA, int32_t NCA, double& CHISQ, double& ALAMDA);

// Fits the polynomial of fit.MFIT terms with lowest power X^S to (X[i], Y[i]) with
// standard deviations SIGMA[i], i = 1..NDATA. A[1..MFIT] := coefficients, A[10] := S.
// fit.MESSAGE is emptied first and is non-empty afterwards when the system was singular
// (A[1..MFIT] are then no fit result).
void POLIFIT(FitState& fit, const X_VECTOR& X, const X_VECTOR& Y, const X_VECTOR& SIGMA, int32_t NDATA,
             double S, PARAMTYPE& A);
