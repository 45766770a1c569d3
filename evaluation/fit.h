// Weighted least-squares fit of a polynomial whose lowest power is x^S: the driver
// POLIFIT over one step of MRQMIN in its linear mode, with full-pivoting Gauss-Jordan.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "app/state.h"

using PARAMTYPE = std::array<double, 11>;                 // [1..10]
using GLMMABYMMA = std::array<std::array<double, 11>, 11>; // [row][column], 1..10
using GLLISTA = std::array<int32_t, 11>;                   // [1..10]
using FuncsProc = void (*)(double X, const PARAMTYPE& A, double& YFIT, PARAMTYPE& DYDA,
                           int32_t MMA);

constexpr int32_t MMA = 10;

// The module's own state, one instance.
struct FitState {
    int32_t MFIT = 10;              // number of polynomial terms
    bool LINEARCOMBINATION = true;  // linear mode of MRQMIN
    std::string MESSAGE;            // error text left by GAUSSJ
    FuncsProc FUNCS = nullptr;      // model evaluated by MRQCOF
    double GLOCHISQ = 0;            // chi-square of the accepted coefficients
    PARAMTYPE GLBETA{};             // gradient of the accepted coefficients
};
extern FitState FIT;

double POWER(double X, double K);
void PFUNCS(double X, const PARAMTYPE& A, double& YFIT, PARAMTYPE& DYDA, int32_t MMA);
void MRQCOF(const X_VECTOR& X, const X_VECTOR& Y, const X_VECTOR& SIG, int32_t NDATA,
            const PARAMTYPE& A, int32_t MMA, const GLLISTA& LISTA, int32_t MFIT,
            GLMMABYMMA& ALPHA, PARAMTYPE& BETA, int32_t NALP, double& CHISQ);
void GAUSSJ(GLMMABYMMA& A, int32_t N, int32_t NP, GLMMABYMMA& B, int32_t M, int32_t MP);
void MRQMIN(const X_VECTOR& X, const X_VECTOR& Y, const X_VECTOR& SIG, int32_t NDATA,
            PARAMTYPE& A, int32_t MMA, GLLISTA& LISTA, int32_t MFIT, GLMMABYMMA& COVAR,
            GLMMABYMMA& ALPHA, int32_t NCA, double& CHISQ, double& ALAMDA);
void POLIFIT(const X_VECTOR& X, const X_VECTOR& Y, const X_VECTOR& SIGMA, int32_t NDATA,
             double S, PARAMTYPE& A);
