// The least-squares fit: the power rules, the polynomial model, the Gauss-Jordan solver
// and the one-step driver, checked on exact lines and on the NIST StRD "Norris" data.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "core/analysis/fit.h"

namespace {

// The vectors count from 1, as the fit's routines do: element 0 stays unused, and n is both the
// number of points and the index of the last one.
struct Points {
    X_VECTOR x{}, y{}, sigma{};
    int32_t n = 0;
    // Sigma defaults to 1, which gives the points equal weight. Nothing checks the length, so a
    // caller must stay within X_VECTOR.
    void add(double xi, double yi, double si = 1.0)
    {
        ++n;
        x[n] = xi;
        y[n] = yi;
        sigma[n] = si;
    }
};

// GoogleTest builds a new fixture for each test, so FIT starts fresh, but the static points
// outlive a test. A test that adds points must call reset() first, or it would fit the previous
// test's points as well.
class Fit : public ::testing::Test {
protected:
    FitState FIT;  // the state the calls of one test share
    // The point vectors are large; keep them off the stack.
    static inline Points points;
    void reset() { points = Points{}; }
};

// ---- POWER -----------------------------------------------------------------------------

struct PowerCase {
    double x, k, expected;
};

class PowerRules : public ::testing::TestWithParam<PowerCase> {};

TEST_P(PowerRules, GivesTheStatedValueToTheLastBit)
{
    const auto c = GetParam();
    // Exact equality on purpose: a result off by one rounding fails.
    EXPECT_EQ(POWER(c.x, c.k), c.expected) << "POWER(" << c.x << ", " << c.k << ")";
}

// The rules apply in an order. A base below 1e-10 in size gives 0 even for the exponent -3, where
// a reciprocal would be huge. An exponent near an integer is then multiplied out, as in 1/(2 × 2)
// = 0.25, and the others go through exp and log of the base's size.
INSTANTIATE_TEST_SUITE_P(
    Cases, PowerRules,
    ::testing::Values(PowerCase{0, 0, 0},                 // zero base wins over K = 0
                      PowerCase{5e-11, 2, 0},             // below 1e-10 counts as zero
                      PowerCase{-5e-11, -3, 0},
                      PowerCase{7, 0, 1},
                      PowerCase{2, 3, 8},
                      PowerCase{2, -2, 0.25},
                      PowerCase{-2, 3, -8},               // integral K keeps the sign
                      PowerCase{-2, -3, -0.125},
                      PowerCase{3, 2.000000001, 9},       // within 1e-8 of an integer
                      PowerCase{-2, 0.5, std::exp(0.5 * std::log(2.0))},  // sign dropped
                      PowerCase{4, -1.5, std::exp(-1.5 * std::log(4.0))}));

TEST(Power, IntegralExponentIsARunningProductNotLibraryPow)
{
    // 1.1 multiplied seven times, one factor after the other.
    double r = 1;
    for (int i = 0; i < 7; ++i) r = r * 1.1;
    // Each of the multiplications rounds, so the result can differ in its last bit from a power
    // rounded once.
    EXPECT_EQ(POWER(1.1, 7), r);
}

// Both exponents are beyond the 64-bit integers (about 9.2e18), and one multiplication per unit of
// the exponent would not end in practice. 2 to such a power overflows to infinity, while 1 stays
// 1.
TEST(Power, HugeIntegralExponentReturns)
{
    EXPECT_EQ(POWER(1.0, 1e300), 1.0);
    EXPECT_EQ(POWER(2.0, 1e20), std::numeric_limits<double>::infinity());
}

// ---- PFUNCS ----------------------------------------------------------------------------

TEST_F(Fit, PfuncsBuildsEachHigherPowerByOneMoreFactor)
{
    FIT.MFIT = 3;
    PARAMTYPE a{};
    a[1] = 1;
    a[2] = 2;
    a[3] = 3;
    // Element 10 lies beyond the nine coefficients and carries the lowest power, so it must be set
    // before PFUNCS is called. With 1 here the three terms are x, x² and x³.
    a[10] = 1;  // lowest power x^1
    PARAMTYPE dyda{};
    dyda[4] = -99;  // above MFIT: left alone
    double yfit = 0;
    PFUNCS(FIT, 2, a, yfit, dyda, MMA);
    // dyda holds the derivative with respect to each coefficient, which for a polynomial is the
    // power of x itself: 2, 4 and 8 at x = 2.
    EXPECT_EQ(dyda[1], 2);
    EXPECT_EQ(dyda[2], 4);
    EXPECT_EQ(dyda[3], 8);
    EXPECT_EQ(dyda[4], -99);
    EXPECT_EQ(yfit, 1 * 2 + 2 * 4 + 3 * 8);
}

// ---- GAUSSJ ----------------------------------------------------------------------------

TEST_F(Fit, GaussjOnAZeroMatrixReportsTheSingularMatrix)
{
    GLMMABYMMA a{}, b{};
    b[1][1] = 1;
    b[2][1] = 2;
    GAUSSJ(FIT, a, 2, 10, b, 1, 1);
    // The text is spelled out once here, so a change of wording is noticed; the other tests
    // compare with the constant.
    EXPECT_EQ(FIT.MESSAGE, "pause 1 in GAUSSJ - singular matrix");
}

TEST_F(Fit, GaussjLetsTheLaterElementWinATie)
{
    // All four elements tie; pivoting on (2,2) first turns row 1 into zeros and stops
    // with the right-hand side (1 - 3, 3). Pivoting on (1,1) would leave (1, 2).
    GLMMABYMMA a{}, b{};
    a[1][1] = a[1][2] = a[2][1] = a[2][2] = 1;
    b[1][1] = 1;
    b[2][1] = 3;
    GAUSSJ(FIT, a, 2, 10, b, 1, 1);
    EXPECT_EQ(FIT.MESSAGE, kSingularMatrix);
    // The right-hand side has been changed by the first pivot although the solve failed, so b must
    // not be used once the message is set.
    EXPECT_EQ(b[1][1], -2);
    EXPECT_EQ(b[2][1], 3);
}

// No comparison with NaN is true, so a search for the largest element finds no pivot in this
// matrix. It must end as singular and not divide by NaN.
TEST_F(Fit, GaussjNeverPivotsOnNaN)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    GLMMABYMMA a{}, b{};
    a[1][1] = a[1][2] = a[2][1] = a[2][2] = nan;
    GAUSSJ(FIT, a, 2, 10, b, 1, 1);
    EXPECT_EQ(FIT.MESSAGE, kSingularMatrix);
}

TEST_F(Fit, GaussjInvertsAndSolvesWithRowInterchanges)
{
    // A = [[0 2 1] [1 0 0] [3 0 1]], x = (1, 2, 3): b = A x = (7, 1, 6).
    GLMMABYMMA a{}, b{};
    // The zero in the upper left corner rules out elimination without interchanges. This copy is
    // kept because GAUSSJ overwrites a, and the check of the inverse needs the original matrix.
    const double m[3][3] = {{0, 2, 1}, {1, 0, 0}, {3, 0, 1}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) a[r + 1][c + 1] = m[r][c];
    b[1][1] = 7;
    b[2][1] = 1;
    b[3][1] = 6;
    GAUSSJ(FIT, a, 3, 10, b, 1, 1);
    ASSERT_TRUE(FIT.MESSAGE.empty());
    EXPECT_DOUBLE_EQ(b[1][1], 1);
    EXPECT_DOUBLE_EQ(b[2][1], 2);
    EXPECT_DOUBLE_EQ(b[3][1], 3);
    // a now holds the inverse: A^-1 A = I.
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c) {
            double s = 0;
            // The inverse counts from 1 and the original from 0, hence the shifted indices of m.
            for (int k = 1; k <= 3; ++k) s += a[r][k] * m[k - 1][c - 1];
            EXPECT_NEAR(s, r == c ? 1 : 0, 1e-15) << r << "," << c;
        }
}

// ---- POLIFIT ---------------------------------------------------------------------------

class StraightLine : public Fit, public ::testing::WithParamInterface<std::pair<double, double>> {};

// The points lie on y = 1 + 2x. The model is linear in its coefficients, so a single step reaches
// the minimum from any start, and the incoming a must not show in the result.
TEST_P(StraightLine, ThroughThreePointsWhateverACameIn)
{
    reset();
    points.add(1, 3);
    points.add(2, 5);
    points.add(3, 7);
    FIT.MFIT = 2;
    PARAMTYPE a{};
    a[1] = GetParam().first;
    a[2] = GetParam().second;
    for (int i = 3; i <= 9; ++i) a[i] = 100 + i;  // untouched by a two-term fit
    POLIFIT(FIT, points.x, points.y, points.sigma, points.n, 0, a);
    EXPECT_TRUE(FIT.MESSAGE.empty());
    EXPECT_NEAR(a[1], 1, 1e-9);
    EXPECT_NEAR(a[2], 2, 1e-9);
    // PFUNCS reads the lowest power from here, so 0 gives the line its constant term.
    EXPECT_EQ(a[10], 0);
    for (int i = 3; i <= 9; ++i) EXPECT_EQ(a[i], 100 + i);
    // The fit leaves its model installed in the state, which later calls on the same FIT will see.
    EXPECT_EQ(FIT.FUNCS, &PFUNCS);
    EXPECT_TRUE(FIT.LINEARCOMBINATION);
}

// The starts include the solution itself, (1, 2), and values up to a million away from it.
INSTANTIATE_TEST_SUITE_P(StartValues, StraightLine,
                         ::testing::Values(std::pair{0.0, 0.0}, std::pair{1.0, 2.0},
                                           std::pair{100.0, -50.0}, std::pair{-1e6, 3e3},
                                           std::pair{1e-300, 7.0}));

TEST_F(Fit, NistNorrisMatchesTheCertifiedValues)
{
    // NIST StRD linear regression "Norris": (y, x) pairs and certified coefficients.
    const double yx[36][2] = {
        {0.1, 0.2},     {338.8, 337.4}, {118.1, 118.2}, {888.0, 884.6}, {9.2, 10.1},
        {228.1, 226.5}, {668.5, 666.3}, {998.5, 996.3}, {449.1, 448.6}, {778.9, 777.0},
        {559.2, 558.2}, {0.3, 0.4},     {0.1, 0.6},     {778.1, 775.5}, {668.8, 666.9},
        {339.3, 338.0}, {448.9, 447.5}, {10.8, 11.6},   {557.7, 556.0}, {228.3, 228.1},
        {998.0, 995.8}, {888.8, 887.6}, {119.6, 120.2}, {0.3, 0.3},     {0.6, 0.3},
        {557.6, 556.8}, {339.3, 339.1}, {888.0, 887.2}, {998.5, 999.0}, {778.9, 779.0},
        {10.2, 11.1},   {117.6, 118.3}, {228.9, 229.2}, {668.4, 669.1}, {449.2, 448.9},
        {0.2, 0.5}};
    reset();
    // The table lists y before x, so the two are exchanged here. Sigma stays 1, as the certified
    // values belong to an unweighted fit.
    for (const auto& p : yx) points.add(p[1], p[0]);
    FIT.MFIT = 2;
    PARAMTYPE a{};
    POLIFIT(FIT, points.x, points.y, points.sigma, points.n, 0, a);
    ASSERT_TRUE(FIT.MESSAGE.empty());
    EXPECT_NEAR(a[1], -0.262323073774029, 1e-10);
    // An error in the slope is multiplied by x, up to 999, hence the tighter bound than for the
    // intercept.
    EXPECT_NEAR(a[2], 1.00211681802045, 1e-12);
}

TEST_F(Fit, QuadraticAndWeightsRecoverAnExactPolynomial)
{
    reset();
    // y = 2 - x + 0.5 x^2; the weights do not matter for an exact model.
    for (int i = 1; i <= 6; ++i) points.add(i, 2 - i + 0.5 * i * i, i % 2 ? 0.5 : 2.0);
    FIT.MFIT = 3;
    PARAMTYPE a{};
    POLIFIT(FIT, points.x, points.y, points.sigma, points.n, 0, a);
    ASSERT_TRUE(FIT.MESSAGE.empty());
    EXPECT_NEAR(a[1], 2, 1e-10);
    EXPECT_NEAR(a[2], -1, 1e-10);
    EXPECT_NEAR(a[3], 0.5, 1e-11);
}

TEST_F(Fit, PointAtZeroAbscissaDoesNotMoveTheLine)
{
    reset();
    points.add(0, 100);  // every basis value is POWER(0, 0) = 0 or 0 * 0
    points.add(1, 3);
    points.add(2, 5);
    points.add(3, 7);
    FIT.MFIT = 2;
    PARAMTYPE a{};
    POLIFIT(FIT, points.x, points.y, points.sigma, points.n, 0, a);
    // The point at 0 adds nothing to the normal equations, so its y of 100 does not pull the
    // intercept away from 1.
    EXPECT_NEAR(a[1], 1, 1e-12);
    EXPECT_NEAR(a[2], 2, 1e-12);
}

// The name becomes part of the test's name, where GoogleTest allows no spaces or punctuation.
struct SingularCase {
    const char* name;
    std::vector<double> x;
};

class SingularFit : public Fit, public ::testing::WithParamInterface<SingularCase> {};

// Both cases give a normal matrix of zeros: one has no points to sum, the other only abscissae
// that POWER takes as 0. The values 11 and 22 must survive, so a failed fit leaves the caller's
// coefficients alone.
TEST_P(SingularFit, LeavesTheMessageAndTheCoefficients)
{
    reset();
    for (double xi : GetParam().x) points.add(xi, 4);
    FIT.MFIT = 2;
    PARAMTYPE a{};
    a[1] = 11;
    a[2] = 22;
    POLIFIT(FIT, points.x, points.y, points.sigma, points.n, 0, a);
    EXPECT_EQ(FIT.MESSAGE, kSingularMatrix);
    EXPECT_EQ(a[1], 11);
    EXPECT_EQ(a[2], 22);
}

INSTANTIATE_TEST_SUITE_P(Cases, SingularFit,
                         ::testing::Values(SingularCase{"NoPoint", {}},
                                           SingularCase{"AllBelowTiny", {0, 1e-11, -5e-11}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Fit, EveryFitStartsWithAnEmptyMessage)
{
    // A message left from an earlier failure must be cleared, or this good fit would be taken for
    // a singular one.
    FIT.MESSAGE = kSingularMatrix;
    reset();
    points.add(1, 3);
    points.add(2, 5);
    FIT.MFIT = 2;
    PARAMTYPE a{};
    POLIFIT(FIT, points.x, points.y, points.sigma, points.n, 0, a);
    EXPECT_TRUE(FIT.MESSAGE.empty());
    EXPECT_NEAR(a[2], 2, 1e-12);
}

TEST_F(Fit, MrqminLeavesTheInverseNormalMatrixAndZeroLambda)
{
    reset();
    points.add(1, 3);
    points.add(2, 5);
    points.add(3, 7);
    FIT.MFIT = 2;
    // POLIFIT is not called here, so the model has to be installed by hand before MRQMIN can use
    // it.
    FIT.FUNCS = PFUNCS;
    PARAMTYPE a{};
    GLLISTA lista{};
    // lista holds the indices of the coefficients to fit, here both of them.
    lista[1] = 1;
    lista[2] = 2;
    GLMMABYMMA covar{}, alpha{};
    // A negative alamda asks for the start of a fit. Neither -1 is a possible result, so the
    // checks below show that both were written.
    double chisq = -1, alamda = -1;
    MRQMIN(FIT, points.x, points.y, points.sigma, points.n, a, MMA, lista, 2, covar, alpha, 10,
           chisq, alamda);
    EXPECT_EQ(alamda, 0);
    // Chi-square at the start (a = 0): 9 + 25 + 49.
    EXPECT_EQ(chisq, 83);
    // Normal matrix [[3 6] [6 14]], inverse [[14 -6] [-6 3]] / 6.
    EXPECT_NEAR(alpha[1][1], 14.0 / 6, 1e-14);
    EXPECT_NEAR(alpha[1][2], -1, 1e-14);
    EXPECT_NEAR(alpha[2][1], -1, 1e-14);
    // The points give the sums 3, 6 and 14, so the determinant is 3 × 14 - 6 × 6 = 6 and this
    // element is 3/6.
    EXPECT_NEAR(alpha[2][2], 0.5, 1e-14);
}

}  // namespace
