// Weighted least-squares fit of a polynomial: model, normal equations, Gauss-Jordan
// solver and the one-step driver. Every sum and product keeps the order written here.
#include "core/analysis/fit.h"

#include <cmath>

#include "core/model/vectorstate.h"


double POWER(double X, double K)
{
    // A base this close to zero counts as zero, even for K = 0 (0, not 1).
    if (std::fabs(X) < 1e-10) return 0;
    const double n = std::round(std::fabs(K));
    // Not integral (a NaN exponent included): the sign of X is dropped.
    if (!(std::fabs(std::fabs(K) - n) < 1e-8)) return std::exp(K * std::log(std::fabs(X)));
    double r = 1;
    // Multiplying one factor at a time keeps the product bit-exact for the exponents a
    // polynomial uses; an absurd exponent must not spin for ever.
    constexpr double kMaxLoop = 1 << 20;
    if (n <= kMaxLoop) {
        for (int64_t i = 0; i < static_cast<int64_t>(n); ++i) r = r * X;
    } else {
        r = std::pow(X, n);
    }
    return K < 0 ? 1 / r : r;
}

void PFUNCS(const FitState& fit, double X, const PARAMTYPE& A, double& YFIT, PARAMTYPE& DYDA, int32_t)
{
    DYDA[1] = POWER(X, A[10]);
    YFIT = A[1] * DYDA[1];
    for (int32_t i = 2; i <= fit.MFIT; ++i) {
        DYDA[i] = DYDA[i - 1] * X;
        YFIT = YFIT + A[i] * DYDA[i];
    }
}

void MRQCOF(FitState& fit, const X_VECTOR& X, const X_VECTOR& Y, const X_VECTOR& SIG, int32_t NDATA,
            const PARAMTYPE& A, int32_t MMA, const GLLISTA& LISTA, int32_t MFIT,
            GLMMABYMMA& ALPHA, PARAMTYPE& BETA, int32_t, double& CHISQ)
{
    clearUpperVectorState();
    for (int32_t j = 1; j <= MFIT; ++j) {
        for (int32_t k = 1; k <= j; ++k) ALPHA[j][k] = 0;
        BETA[j] = 0;
    }
    CHISQ = 0;
    PARAMTYPE dyda{};
    for (int32_t i = 1; i <= NDATA; ++i) {
        double ymod = 0;
        fit.FUNCS(fit, X[i], A, ymod, dyda, MMA);
        const double sig2i = 1 / (SIG[i] * SIG[i]);
        const double dy = Y[i] - ymod;
        for (int32_t j = 1; j <= MFIT; ++j) {
            const double wt = dyda[LISTA[j]] * sig2i;
            for (int32_t k = 1; k <= j; ++k) ALPHA[j][k] = ALPHA[j][k] + wt * dyda[LISTA[k]];
            BETA[j] = BETA[j] + dy * wt;
        }
        CHISQ = CHISQ + dy * dy * sig2i;
    }
    for (int32_t j = 2; j <= MFIT; ++j)
        for (int32_t k = 1; k < j; ++k) ALPHA[k][j] = ALPHA[j][k];
}

void GAUSSJ(FitState& fit, GLMMABYMMA& A, int32_t N, int32_t, GLMMABYMMA& B, int32_t M, int32_t)
{
    std::array<int32_t, 11> ipiv{}, indxr{}, indxc{};
    for (int32_t i = 1; i <= N; ++i) {
        // Full pivoting over the rows and columns not used yet; a later element wins a
        // tie, and a NaN never becomes the pivot.
        double big = 0;
        int32_t irow = 0, icol = 0;
        for (int32_t j = 1; j <= N; ++j) {
            if (ipiv[j] == 1) continue;
            for (int32_t k = 1; k <= N; ++k) {
                if (ipiv[k] == 0) {
                    if (std::fabs(A[j][k]) >= big) {
                        big = std::fabs(A[j][k]);
                        irow = j;
                        icol = k;
                    }
                } else if (ipiv[k] > 1) {
                    fit.MESSAGE = kSingularMatrix;
                    return;
                }
            }
        }
        // Only NaNs were left to choose from.
        if (icol == 0) {
            fit.MESSAGE = kSingularMatrix;
            return;
        }
        ipiv[icol] += 1;
        if (irow != icol) {
            for (int32_t l = 1; l <= N; ++l) std::swap(A[irow][l], A[icol][l]);
            for (int32_t l = 1; l <= M; ++l) std::swap(B[irow][l], B[icol][l]);
        }
        indxr[i] = irow;
        indxc[i] = icol;
        if (A[icol][icol] == 0) {
            fit.MESSAGE = kSingularMatrix;
            return;
        }
        const double pivinv = 1 / A[icol][icol];
        A[icol][icol] = 1;
        for (int32_t l = 1; l <= N; ++l) A[icol][l] = A[icol][l] * pivinv;
        for (int32_t l = 1; l <= M; ++l) B[icol][l] = B[icol][l] * pivinv;
        for (int32_t ll = 1; ll <= N; ++ll) {
            if (ll == icol) continue;
            const double dum = A[ll][icol];
            A[ll][icol] = 0;
            for (int32_t l = 1; l <= N; ++l) A[ll][l] = A[ll][l] - A[icol][l] * dum;
            for (int32_t l = 1; l <= M; ++l) B[ll][l] = B[ll][l] - B[icol][l] * dum;
        }
    }
    // Undo the column interchanges in the reverse order of the stages.
    for (int32_t l = N; l >= 1; --l) {
        if (indxr[l] != indxc[l])
            for (int32_t k = 1; k <= N; ++k) std::swap(A[k][indxr[l]], A[k][indxc[l]]);
    }
}

void MRQMIN(FitState& fit, const X_VECTOR& X, const X_VECTOR& Y, const X_VECTOR& SIG, int32_t NDATA,
            PARAMTYPE& A, int32_t MMA, GLLISTA& LISTA, int32_t MFIT, GLMMABYMMA& COVAR,
            GLMMABYMMA& ALPHA, int32_t NCA, double& CHISQ, double& ALAMDA)
{
    // Only the linear mode exists: the model is linear in its coefficients, so the
    // normal equations at the start give the solution in one step.
    if (ALAMDA < 0) {
        ALAMDA = 0;
        MRQCOF(fit, X, Y, SIG, NDATA, A, MMA, LISTA, MFIT, ALPHA, fit.GLBETA, NCA, CHISQ);
        fit.GLOCHISQ = CHISQ;
        for (int32_t j = 1; j <= MMA; ++j) fit.ATRY[j] = A[j];
    }
    GLMMABYMMA da{};  // one-column right-hand side, then the step
    for (int32_t j = 1; j <= MFIT; ++j) {
        for (int32_t k = 1; k <= MFIT; ++k) COVAR[j][k] = ALPHA[j][k];
        COVAR[j][j] = ALPHA[j][j] * (1 + ALAMDA);
        da[j][1] = fit.GLBETA[j];
    }
    GAUSSJ(fit, COVAR, MFIT, NCA, da, 1, 1);
    if (!fit.MESSAGE.empty()) return;
    for (int32_t j = 1; j <= MFIT; ++j) fit.ATRY[LISTA[j]] = A[LISTA[j]] + da[j][1];
    // The model is not evaluated at ATRY: any chi-square of 0 or more is accepted.
    fit.GLOCHISQ = 1.1 * CHISQ;
    if (CHISQ <= fit.GLOCHISQ) {
        fit.GLOCHISQ = CHISQ;
        for (int32_t j = 1; j <= MFIT; ++j) {
            for (int32_t k = 1; k <= MFIT; ++k) ALPHA[j][k] = COVAR[j][k];
            fit.GLBETA[j] = da[j][1];
            A[LISTA[j]] = fit.ATRY[LISTA[j]];
        }
    } else {
        CHISQ = fit.GLOCHISQ;
    }
}

void POLIFIT(FitState& fit, const X_VECTOR& X, const X_VECTOR& Y, const X_VECTOR& SIGMA, int32_t NDATA,
             double S, PARAMTYPE& A)
{
    fit.MESSAGE.clear();  // a failure of an earlier fit must not fail this one
    A[10] = S;
    fit.FUNCS = PFUNCS;
    fit.LINEARCOMBINATION = true;
    double alamda = -1.0;
    GLLISTA lista{};
    for (int32_t i = 1; i <= fit.MFIT; ++i) lista[i] = i;
    GLMMABYMMA covar{}, alpha{};
    double chi = 0;
    MRQMIN(fit, X, Y, SIGMA, NDATA, A, MMA, lista, fit.MFIT, covar, alpha, 10, chi, alamda);
}
