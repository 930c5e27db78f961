// Linear programming: agreement with an independent solver on random programmes, the edge cases of the
// tableau rules, the error block and the byte-exact report.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "calvix/Orvel.h"
#include "simplex_programmes.h"

using calvix::Array;
using calvix::Array2;
using calvix::Orvel;
using calvix::testdata::KnownAnswer;
using calvix::testdata::Lp;
using calvix::testdata::Outcome;

namespace {

struct LpRun {
    bool ok = false;
    std::string msg, output;
    Array<double> solution;
    double obj = -777.0;
};

// Solves lp with the report (the default) or with the overload that writes none.
LpRun solve(const Lp& lp, bool report = true) {
    const int m = lp.k1 + lp.k2 + lp.k3;
    Array2<double> A(0, m, 0, lp.n);
    for (int i = 1; i <= m; ++i)
        for (int j = 1; j <= lp.n; ++j) A(i, j) = lp.a[i - 1][j - 1];
    Array<double> c(0, lp.n), b(0, m);
    for (int j = 1; j <= lp.n; ++j) c(j) = lp.c[j - 1];
    for (int i = 1; i <= m; ++i) b(i) = lp.b[i - 1];
    Array<int32_t> md(0, {0, lp.k1, lp.k2, lp.k3});
    Orvel o;
    LpRun r;
    r.ok = report ? o.LP_SimplexMethod(A, c, b, md, lp.maximize, r.msg, r.output, r.solution, r.obj)
                  : o.LP_SimplexMethod(A, c, b, md, lp.maximize, r.msg, r.solution, r.obj);
    return r;
}

std::vector<double> numbers(std::istringstream& in) {
    std::vector<double> v;
    double d;
    while (in >> d) v.push_back(d);
    return v;
}

// One programme of the reference file with the reference solver's answer.
struct ReferenceProgramme {
    Lp lp;
    std::string status;
    double objective = 0;
    bool unique = false;  // the reference solution is the only optimum
    std::vector<double> x;
};

// The programmes of simplex_highs.txt, in file order; empty when the file is missing.
std::vector<ReferenceProgramme> referenceProgrammes() {
    std::vector<ReferenceProgramme> out;
    std::ifstream f(std::string(CALVIX_TEST_DATA) + "/simplex_highs.txt");
    std::string line;
    ReferenceProgramme p;
    while (std::getline(f, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream in(line.substr(2));
        switch (line[0]) {
            case 'P': {
                p = ReferenceProgramme{};
                int mx = 0;
                in >> p.lp.n >> p.lp.k1 >> p.lp.k2 >> p.lp.k3 >> mx;
                p.lp.maximize = mx != 0;
                break;
            }
            case 'c': p.lp.c = numbers(in); break;
            case 'a': p.lp.a.push_back(numbers(in)); break;
            case 'b': p.lp.b = numbers(in); break;
            case 'S': {
                int unique = 0;
                in >> p.status >> p.objective >> unique;
                p.unique = unique != 0;
                break;
            }
            case 'X':
                p.x = numbers(in);
                out.push_back(p);
                break;
            default: break;
        }
    }
    return out;
}

TEST(SimplexReference, AgreesWithHighsOnRandomProgrammes) {
    const std::vector<ReferenceProgramme> all = referenceProgrammes();
    ASSERT_FALSE(all.empty()) << "fixture missing";
    int programmes = 0, optimal = 0, infeasible = 0, unbounded = 0, solutionsCompared = 0;
    for (const ReferenceProgramme& p : all) {
        const Lp& lp = p.lp;
        const double refObj = p.objective;
        const std::vector<double>& x = p.x;
        ++programmes;
        LpRun r = solve(lp);
        SCOPED_TRACE("programme " + std::to_string(programmes) + "\n" + r.output);
        if (p.status == "optimal") {
            ++optimal;
            ASSERT_TRUE(r.ok) << r.msg;
            EXPECT_EQ(r.msg, "Optimal solution found");
            EXPECT_NEAR(r.obj, refObj, 1e-6 * std::max(1.0, std::fabs(refObj)));
            // The decision variables satisfy every row and reproduce the objective.
            double z = 0;
            for (int j = 1; j <= lp.n; ++j) {
                EXPECT_GE(r.solution(j), -1e-9);
                z += lp.c[j - 1] * r.solution(j);
            }
            EXPECT_NEAR(z, refObj, 1e-6 * std::max(1.0, std::fabs(refObj)));
            if (p.unique) {
                ++solutionsCompared;
                for (int j = 1; j <= lp.n; ++j)
                    EXPECT_NEAR(r.solution(j), x[j - 1], 1e-6 * std::max(1.0, std::fabs(x[j - 1]))) << "x" << j;
            }
        } else if (p.status == "infeasible") {
            ++infeasible;
            EXPECT_FALSE(r.ok);
            EXPECT_EQ(r.msg, "No feasible solution");
        } else {
            ++unbounded;
            EXPECT_FALSE(r.ok);
            EXPECT_EQ(r.msg, "Unlimited solution");
        }
    }
    EXPECT_GE(programmes, 300);
    EXPECT_GT(optimal, 100);
    EXPECT_GT(infeasible, 50);
    EXPECT_GT(unbounded, 50);
    EXPECT_GT(solutionsCompared, 100);
}

// Without the report the solver takes the same steps: the same outcome, message and figures, to the bit.
TEST(SimplexReport, LeavingOutTheReportChangesNoFigure) {
    const auto check = [&](const Lp& p, const std::string& name) {
        SCOPED_TRACE(name);
        const LpRun withReport = solve(p);
        const LpRun quiet = solve(p, false);
        EXPECT_EQ(quiet.ok, withReport.ok);
        EXPECT_EQ(quiet.msg, withReport.msg);
        EXPECT_EQ(std::memcmp(&quiet.obj, &withReport.obj, sizeof quiet.obj), 0) << quiet.obj << " " << withReport.obj;
        ASSERT_EQ(quiet.solution.allocated(), withReport.solution.allocated());
        if (!quiet.solution.allocated()) return;
        ASSERT_EQ(quiet.solution.ubound(), withReport.solution.ubound());
        for (int32_t j = quiet.solution.lbound(); j <= quiet.solution.ubound(); ++j)
            EXPECT_EQ(std::memcmp(&quiet.solution(j), &withReport.solution(j), sizeof(double)), 0) << "x" << j;
    };
    const std::vector<ReferenceProgramme> all = referenceProgrammes();
    EXPECT_GE(all.size(), 300u);
    for (size_t k = 0; k < all.size(); ++k) check(all[k].lp, "programme " + std::to_string(k + 1));
    // A "<=" row with a negative right-hand side ends in the error block, message alike.
    Lp bad;
    bad.n = 1;
    bad.k1 = 1;
    bad.c = {1};
    bad.a = {{1}};
    bad.b = {-1};
    check(bad, "negative right-hand side");
}

TEST(SimplexReport, MatchesHandWrittenReportByteForByte) {
    // maximise 3x1 + 2x2 - x3; x1 + x2 + 0.00001x3 <= 4.5; x1 - 0.5x2 <= 6; x1 >= 1
    Lp lp;
    lp.n = 3;
    lp.k1 = 2;
    lp.k3 = 1;
    lp.maximize = true;
    lp.c = {3, 2, -1};
    lp.a = {{1, 1, 0.00001}, {1, -0.5, 0}, {1, 0, 0}};
    lp.b = {4.5, 6, 1};
    LpRun r = solve(lp);
    ASSERT_TRUE(r.ok) << r.msg;
    std::ifstream f(std::string(CALVIX_TEST_DATA) + "/simplex_report.txt", std::ios::binary);
    std::string expected((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(r.output, expected);
    EXPECT_DOUBLE_EQ(r.obj, 13.5);
    // Solution: 0..R with R = n + m + k3 + 1 = 8; basic values at their columns, the rest 0.
    EXPECT_EQ(r.solution.lbound(), 0);
    EXPECT_EQ(r.solution.ubound(), 8);
    const double want[] = {0, 4.5, 0, 0, 0, 1.5, 3.5, 0, 0};
    for (int j = 0; j <= 8; ++j) EXPECT_DOUBLE_EQ(r.solution(j), want[j]) << j;
}

TEST(SimplexRules, OnlyLessEqualRowsStopAtTheOrigin) {
    Lp lp{2, 2, 0, 0, false, {1, 2}, {4, 6}, {{1, 1}, {1, 3}}};
    LpRun r = solve(lp);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.solution(1), 0);
    EXPECT_EQ(r.solution(2), 0);
    EXPECT_EQ(r.solution(3), 4);  // slacks carry the right-hand sides
    EXPECT_EQ(r.solution(4), 6);
    EXPECT_EQ(r.obj, 0);
    EXPECT_EQ(r.output.find("Artificial variables"), std::string::npos);
    EXPECT_EQ(r.output.find("Residual variables"), std::string::npos);
}

TEST(SimplexRules, StatusCases) {
    struct Case {
        const char* name;
        Lp lp;
        bool ok;
        const char* msg;
    };
    const Case cases[] = {
        {"unbounded in phase two", {2, 1, 0, 0, true, {1, 0}, {1}, {{1, -1}}}, false, "Unlimited solution"},
        {"contradictory rows", {1, 1, 0, 1, false, {1}, {1, 2}, {{1}, {1}}}, false, "No feasible solution"},
        {"infeasible equality", {2, 1, 1, 0, false, {1, 1}, {1, 3}, {{1, 1}, {1, 1}}}, false, "No feasible solution"},
        {"equality solved", {2, 0, 1, 0, false, {2, 3}, {4}, {{1, 1}}}, true, "Optimal solution found"},
        // Entries below 1E-07 hide the one direction that lowers the cost without end: x3 = 1,
        // x2 = 6.0004e-7, x1 = 2.6668e-8 keeps both rows at 0 and costs -2.01e-8. The first
        // solve ends on a vertex its duals do not prove (-8.00889 at x = (1.66685, 80.0056, 0),
        // which a solver with a reduced-cost tolerance of 1E-07 also takes for the optimum).
        {"unlimited along entries below the tableau's tolerance",
         {3, 2, 0, 0, false, {-0.005, -0.1, 4e-8}, {5, 9}, {{3, -7e-6, -8e-8}, {-9, 0.3, 6e-8}}},
         false,
         "Unlimited solution"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LpRun r = solve(c.lp);
        EXPECT_EQ(r.ok, c.ok);
        EXPECT_EQ(r.msg, c.msg);
        if (!c.ok) {
            // Only the first stage of the report, and the outputs untouched.
            EXPECT_EQ(r.output.find("Solution:"), std::string::npos);
            EXPECT_FALSE(r.solution.allocated());
            EXPECT_EQ(r.obj, -777.0);
        }
    }
}

TEST(SimplexReport, StageOneOnlyAndOptionalBlocks) {
    // Infeasible: the report stops after the numbering of the variables.
    LpRun bad = solve(Lp{1, 1, 0, 1, false, {1}, {1, 2}, {{1}, {1}}});
    EXPECT_EQ(bad.output,
              "Revised Simplex\r\n\r\n\r\nLinear Matrix:\r\n\r\n+1.0X1.  <=  1.0\r\n+1.0X1.  >=  2.0\r\n\r\n\r\n"
              "Variables:\r\n\r\nUser variables from 1 to 1\r\nFree variables from  2 to  2\r\n"
              "Residual variables from  3 to  3\r\nArtificial variables from  4 to  4\r\n");
    // Only an equality row: no slack lines, no duals; a zero row shows only relation and right side.
    LpRun eq = solve(Lp{2, 0, 2, 0, false, {2, 3}, {4, 0}, {{1, 1}, {0, 0}}});
    ASSERT_TRUE(eq.ok) << eq.msg;
    EXPECT_NE(eq.output.find("\r\n=  0.0\r\n"), std::string::npos) << eq.output;
    EXPECT_EQ(eq.output.find("Free variables"), std::string::npos);
    EXPECT_EQ(eq.output.find("Duals"), std::string::npos);
    EXPECT_EQ(eq.output.find("Surplus/Slack"), std::string::npos);
    EXPECT_TRUE(eq.output.ends_with("\r\nObjective function (Z): 8.0")) << eq.output;
}

TEST(SimplexRules, TinyNegativeCostEntersAfterTheCheckAndTiesTakeTheFirstIndex) {
    // -5E-08 is above the tableau's -1E-07 threshold, so the first solve leaves x1 out; the check
    // sees the cheaper direction and the solve on the divided objective takes it.
    Lp tiny{1, 1, 0, 0, false, {-5e-8}, {10}, {{1}}};
    LpRun r = solve(tiny);
    ASSERT_TRUE(r.ok) << r.msg;
    EXPECT_EQ(r.solution(1), 10);
    EXPECT_EQ(r.obj, -5e-7);

    // Equal most negative costs: column 1 enters; equal ratios: the upper row leaves.
    Lp tie{2, 2, 0, 0, true, {1, 1}, {2, 2}, {{1, 1}, {1, 1}}};
    r = solve(tie);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.solution(1), 2);
    EXPECT_EQ(r.solution(2), 0);
    // Row 1 left the basis, so only row 2's slack (column 4) is listed, at 0.
    EXPECT_EQ(r.solution(3), 0);
    EXPECT_NE(r.output.find("X4. = 0.0"), std::string::npos);
}

TEST(SimplexRules, MaximisingNegatedCostsGivesTheSameSolutionAndOppositeObjective) {
    Lp lp{3, 1, 1, 1, false, {4, 2, 3}, {10, 6, 2}, {{1, 1, 1}, {1, 0, 1}, {0, 1, 1}}};
    LpRun min = solve(lp);
    lp.maximize = true;
    lp.c = {-4, -2, -3};
    LpRun max = solve(lp);
    ASSERT_TRUE(min.ok);
    ASSERT_TRUE(max.ok);
    EXPECT_EQ(max.obj, -min.obj);
    for (int j = 1; j <= 3; ++j) EXPECT_EQ(max.solution(j), min.solution(j));
}

TEST(SimplexRules, NegativeRightHandSidesOfEqualAndGreaterRowsAreSolved) {
    // x1 - x2 >= -2, x1 + x2 = 4, maximise x2: x2 = 3, x1 = 1.
    Lp lp{2, 0, 1, 1, true, {0, 1}, {4, -2}, {{1, 1}, {1, -1}}};
    LpRun r = solve(lp);
    ASSERT_TRUE(r.ok) << r.msg;
    EXPECT_NEAR(r.solution(1), 1, 1e-12);
    EXPECT_NEAR(r.solution(2), 3, 1e-12);
    // -x1 - x2 = -4 is the same row: minimise x1 gives x1 = 1, x2 = 3 again.
    Lp eq{2, 0, 1, 1, false, {1, 0}, {-4, -2}, {{-1, -1}, {1, -1}}};
    r = solve(eq);
    ASSERT_TRUE(r.ok) << r.msg;
    EXPECT_NEAR(r.solution(1), 1, 1e-12);
    EXPECT_NEAR(r.solution(2), 3, 1e-12);
}

TEST(SimplexRules, CyclingProgrammeStillEnds) {
    // Beale's programme cycles under the first-index tie rules; the repeated basis is noticed and the
    // phase finishes with an anti-cycling rule (optimum -1.25 at x = (1, 0, 1, 0), as HiGHS finds).
    Lp beale{4, 3, 0, 0, false, {-0.75, 20, -0.5, 6}, {0, 0, 1}, {{0.25, -8, -1, 9}, {0.5, -12, -0.5, 3}, {0, 0, 1, 0}}};
    LpRun r = solve(beale);
    ASSERT_TRUE(r.ok) << r.msg;
    EXPECT_EQ(r.obj, -1.25);
    EXPECT_NEAR(r.solution(1), 1, 1e-12);
    EXPECT_NEAR(r.solution(3), 1, 1e-12);
}

TEST(SimplexErrors, FaultsEndInTheErrorBlock) {
    Orvel o;
    Array2<double> A(0, 1, 0, 1);
    A(1, 1) = 1;
    Array<double> c(0, {0, 1}), b(0, {0, 1});
    Array<double> sol;
    double obj = 5;
    {
        Array<int32_t> md(0, {0, 1, 0});  // no element 3
        std::string msg, out = "kept";
        EXPECT_FALSE(o.LP_SimplexMethod(A, c, b, md, false, msg, out, sol, obj));
        EXPECT_EQ(msg, "Internal Error!\r\n Number:  9\r\n Description: Subscript out of range\r\n Source: Calvix");
        EXPECT_EQ(out, "kept\r\n\r\n" + msg);
        EXPECT_FALSE(sol.allocated());
        EXPECT_EQ(obj, 5);
    }
    {
        Array<int32_t> md(0, {0, 2, 0, 0});  // counts disagree with the rows
        std::string msg, out;
        EXPECT_FALSE(o.LP_SimplexMethod(A, c, b, md, false, msg, out, sol, obj));
        EXPECT_EQ(msg.rfind("Internal Error!\r\n Number:  5\r\n", 0), 0u) << msg;
    }
    {
        Array<int32_t> md(0, {0, 1, 0, 0});
        Array<double> neg(0, {0, -1});  // a "<=" row that no x >= 0 can meet from the slack basis
        std::string msg, out;
        EXPECT_FALSE(o.LP_SimplexMethod(A, c, neg, md, false, msg, out, sol, obj));
        EXPECT_NE(msg.find("negative right-hand side"), std::string::npos) << msg;
    }
}

// An elimination that overflows ends in the error block: the first pivot is 1e200 in row 1, and
// row 2's second entry becomes 1 - 1e200 * 1e200 / 1e200.
TEST(SimplexErrors, OverflowInAnEliminationIsAFault) {
    Lp lp;
    lp.n = 2;
    lp.k1 = 2;
    lp.maximize = true;
    lp.c = {1, 1};
    lp.a = {{1e200, 1e200}, {1e200, 1}};
    lp.b = {1, 1};
    const LpRun r = solve(lp);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.msg.rfind("Internal Error!\r\n Number:  6\r\n", 0), 0u) << r.msg;
}

TEST(SimplexRules, ColumnIndicesBeyondSixteenBits) {
    // 33000 variables in one "<=" row: column indices pass 32767, which the counts must not limit.
    const int n = 33000;
    Lp lp;
    lp.n = n;
    lp.k1 = 1;
    lp.maximize = true;
    lp.c.assign(n, 1.0);
    lp.c[n - 1] = 2.0;
    lp.a.push_back(std::vector<double>(n, 1.0));
    lp.b = {1.5};
    LpRun r = solve(lp);
    ASSERT_TRUE(r.ok) << r.msg;
    EXPECT_EQ(r.obj, 3.0);
    EXPECT_EQ(r.solution(n), 1.5);
    EXPECT_EQ(r.solution.ubound(), n + 1 + 1);
}

// A feasible, bounded programme whose optimum is known without a solver: a point x* and duals y
// are chosen first, then costs c = A'y + r with r = 0 where x* is above 0 and r > 0 where it is 0,
// duals of 0 on rows x* leaves slack and signs that fit each row's relation. x* is then optimal
// by complementary slackness, with objective c.x*. Rows are scaled by 1e-3..1e3 afterwards,
// which changes neither x* nor the objective.
struct KnownOptimum {
    Lp lp;
    double objective = 0;
};

KnownOptimum scaledProgramme(std::mt19937_64& rng) {
    std::uniform_real_distribution<double> u(0.0, 1.0);
    const auto in = [&](double lo, double hi) { return lo + (hi - lo) * u(rng); };
    const auto count = [&](int lo, int hi) { return lo + static_cast<int>(u(rng) * (hi - lo + 1) * 0.999999); };
    KnownOptimum k;
    Lp& lp = k.lp;
    lp.n = count(3, 8);
    lp.k1 = count(1, 4);
    lp.k2 = count(0, 2);
    lp.k3 = count(1, 4);
    lp.maximize = u(rng) < 0.3;
    const int m = lp.k1 + lp.k2 + lp.k3;
    std::vector<double> x(lp.n), y(m, 0.0);
    for (double& v : x) v = u(rng) < 0.4 ? 0.0 : in(0.5, 5.0);
    lp.a.assign(m, std::vector<double>(lp.n, 0.0));
    lp.b.assign(m, 0.0);
    for (int i = 0; i < m; ++i) {
        const bool le = i < lp.k1, eq = !le && i < lp.k1 + lp.k2;
        for (double& a : lp.a[i]) a = u(rng) < 0.2 ? 0.0 : (le ? in(0.05, 2.0) : in(-2.0, 2.0));
        double ax = 0;
        for (int j = 0; j < lp.n; ++j) ax += lp.a[i][j] * x[j];
        const bool active = eq || u(rng) < 0.5;
        lp.b[i] = active ? ax : (le ? ax + in(0.5, 3.0) : ax - in(0.5, 3.0));
        if (active) y[i] = eq ? in(-2.0, 2.0) : (le ? -in(0.1, 2.0) : in(0.1, 2.0));
    }
    std::vector<double> c(lp.n);
    for (int j = 0; j < lp.n; ++j) {
        c[j] = x[j] > 0 ? 0.0 : in(0.1, 2.0);
        for (int i = 0; i < m; ++i) c[j] += lp.a[i][j] * y[i];
        k.objective += c[j] * x[j];
    }
    // Maximising -c has the same optimum point and the opposite objective.
    lp.c = c;
    if (lp.maximize) {
        for (double& v : lp.c) v = -v;
        k.objective = -k.objective;
    }
    for (int i = 0; i < m; ++i) {
        const double scale = std::pow(10.0, in(-3.0, 3.0));
        for (double& a : lp.a[i]) a *= scale;
        lp.b[i] *= scale;
    }
    return k;
}

// How far x (the solution's columns 1..n) breaks row i, as a share of the row's scale: the largest
// of its right-hand side and its terms.
double rowBreak(const Lp& lp, const LpRun& r, int i) {
    double lhs = 0, scale = std::fabs(lp.b[i]);
    for (int j = 0; j < lp.n; ++j) {
        const double term = lp.a[i][j] * r.solution(j + 1);
        lhs += term;
        scale = std::max(scale, std::fabs(term));
    }
    const double d = lp.b[i];
    const double broken = i < lp.k1 ? lhs - d : i < lp.k1 + lp.k2 ? std::fabs(lhs - d) : d - lhs;
    return scale > 0 ? std::max(0.0, broken) / scale : std::max(0.0, broken);
}

TEST(SimplexScaling, RowsOfEveryScaleAreMetAndTheKnownOptimumFound) {
    std::mt19937_64 rng(20261215);
    int programmes = 0;
    for (int k = 0; k < 500; ++k) {
        const KnownOptimum p = scaledProgramme(rng);
        const Lp& lp = p.lp;
        const LpRun r = solve(lp, false);
        SCOPED_TRACE("programme " + std::to_string(k));
        ++programmes;
        ASSERT_TRUE(r.ok) << r.msg;
        const int m = lp.k1 + lp.k2 + lp.k3;
        for (int i = 0; i < m; ++i) EXPECT_LE(rowBreak(lp, r, i), 1e-7) << "row " << i + 1;
        double z = 0;
        for (int j = 1; j <= lp.n; ++j) {
            EXPECT_GE(r.solution(j), 0.0) << "x" << j;
            z += lp.c[j - 1] * r.solution(j);
        }
        const double tol = 1e-6 * std::max(1.0, std::fabs(p.objective));
        EXPECT_NEAR(r.obj, p.objective, tol);
        EXPECT_NEAR(z, p.objective, tol);
    }
    EXPECT_EQ(programmes, 500);
}

// An answer found on the divided rows gives the slacks of the rows as given, report or none.
TEST(SimplexScaling, SlacksOfARescaledAnswerAreThoseOfTheRowsAsGiven) {
    std::mt19937_64 rng(20261215);
    for (int k = 0; k < 500; ++k) {
        const KnownOptimum p = scaledProgramme(rng);
        const LpRun quiet = solve(p.lp, false);
        const LpRun withReport = solve(p.lp);
        SCOPED_TRACE("programme " + std::to_string(k));
        ASSERT_EQ(quiet.ok, withReport.ok);
        if (!quiet.ok) continue;
        EXPECT_EQ(quiet.obj, withReport.obj);
        // Each "<=" row's slack is its right-hand side less its left.
        for (int i = 0; i < p.lp.k1; ++i) {
            double lhs = 0, scale = std::fabs(p.lp.b[i]);
            for (int j = 0; j < p.lp.n; ++j) {
                lhs += p.lp.a[i][j] * quiet.solution(j + 1);
                scale = std::max(scale, std::fabs(p.lp.a[i][j] * quiet.solution(j + 1)));
            }
            const double slack = quiet.solution(p.lp.n + i + 1);
            EXPECT_NEAR(slack, p.lp.b[i] - lhs, 1e-5 * std::max(1.0, scale)) << "row " << i + 1;
        }
    }
}

// Programmes of every outcome whose answer is known without a solver, each row scaled by a factor
// from 1e-4 to 1e4 (for the unbounded ones a power of two, 2^-13..2^13, which rounds nothing).
// - Optimal: a point x* and duals y that meet complementary slackness, as in scaledProgramme. The
//   degenerate ones have more active rows, active rows of dual 0, columns at 0 of reduced cost 0
//   (other optima of the same cost) and repeated rows (a redundant "=" row, a ">=" copy of an
//   active row).
// - Infeasible: duals y of the rows' signs with A'y < 0 column by column and b.y > 0, which no
//   x >= 0 can meet.
// - Unbounded: a point x* that meets every row with room to spare, and a direction d >= 0 along
//   which every row still holds and the cost falls. Coefficients are multiples of 1/1024 and d of
//   powers of two, so an "=" row holds along d exactly.
KnownAnswer knownProgramme(std::mt19937_64& rng) {
    std::uniform_real_distribution<double> u(0.0, 1.0);
    const auto in = [&](double lo, double hi) { return lo + (hi - lo) * u(rng); };
    const auto count = [&](int lo, int hi) { return lo + static_cast<int>(u(rng) * (hi - lo + 1) * 0.999999); };
    const auto dyadic = [](double v) { return std::round(v * 1024.0) / 1024.0; };
    KnownAnswer k;
    Lp& lp = k.lp;
    const double pick = u(rng);
    k.outcome = pick < 0.55 ? Outcome::Optimal : pick < 0.78 ? Outcome::Infeasible : Outcome::Unbounded;
    const bool degenerate = k.outcome == Outcome::Optimal && u(rng) < 0.5;
    k.kind = k.outcome == Outcome::Infeasible  ? "infeasible"
             : k.outcome == Outcome::Unbounded ? "unbounded"
             : degenerate                      ? "degenerate optimum"
                                               : "optimum";
    lp.n = count(3, 14);
    lp.k1 = count(1, 7);
    lp.k2 = count(0, 3);
    lp.k3 = count(degenerate ? 2 : 1, 7);
    lp.maximize = u(rng) < 0.3;
    const int m = lp.k1 + lp.k2 + lp.k3;
    const auto isLe = [&](int i) { return i < lp.k1; };
    const auto isEq = [&](int i) { return i >= lp.k1 && i < lp.k1 + lp.k2; };
    lp.a.assign(m, std::vector<double>(lp.n, 0.0));
    lp.b.assign(m, 0.0);
    for (int i = 0; i < m; ++i)
        for (double& a : lp.a[i]) {
            a = u(rng) < 0.2 ? 0.0 : isLe(i) ? in(0.05, 2.0) : in(-2.0, 2.0);
            if (k.outcome == Outcome::Unbounded) a = dyadic(a);
        }
    std::vector<double> x(lp.n), y(m, 0.0), c(lp.n, 0.0);
    for (double& v : x) v = u(rng) < 0.4 ? 0.0 : in(0.5, 5.0);
    const auto ax = [&](int i) {
        double s = 0;
        for (int j = 0; j < lp.n; ++j) s += lp.a[i][j] * x[j];
        return s;
    };

    if (k.outcome == Outcome::Optimal) {
        if (degenerate && lp.k2 >= 2) lp.a[lp.k1 + 1] = lp.a[lp.k1];  // a redundant "=" row
        for (int i = 0; i < m; ++i) {
            const bool active = isEq(i) || u(rng) < (degenerate ? 0.8 : 0.5);
            lp.b[i] = active ? ax(i) : isLe(i) ? ax(i) + in(0.5, 3.0) : ax(i) - in(0.5, 3.0);
            if (active && !(degenerate && u(rng) < 0.4))
                y[i] = isEq(i) ? in(-2.0, 2.0) : isLe(i) ? -in(0.1, 2.0) : in(0.1, 2.0);
        }
        if (degenerate && lp.k2 >= 2) y[lp.k1 + 1] = 0;
        if (degenerate) {
            // The last ">=" row repeats an active row of the others, met with equality, dual 0.
            int copied = -1;
            for (int i = lp.k1; i < m - 1 && copied < 0; ++i)
                if (isEq(i) || lp.b[i] == ax(i)) copied = i;
            if (copied >= 0) {
                lp.a[m - 1] = lp.a[copied];
                lp.b[m - 1] = lp.b[copied];
                y[m - 1] = 0;
            }
        }
        for (int j = 0; j < lp.n; ++j) {
            c[j] = x[j] > 0 || (degenerate && u(rng) < 0.5) ? 0.0 : in(0.1, 2.0);
            for (int i = 0; i < m; ++i) c[j] += lp.a[i][j] * y[i];
            k.objective += c[j] * x[j];
            k.scale += std::fabs(c[j] * x[j]);
        }
    } else if (k.outcome == Outcome::Infeasible) {
        // The first ">=" row carries a positive dual and is bent so that A'y = -w < 0.
        const int i0 = lp.k1 + lp.k2;
        for (int i = 0; i < m; ++i) {
            if (isLe(i)) y[i] = u(rng) < 0.5 ? -in(0.1, 2.0) : 0.0;
            else if (isEq(i)) y[i] = in(-2.0, 2.0);
            else y[i] = i == i0 || u(rng) < 0.7 ? in(0.5, 2.0) : 0.0;
        }
        for (int j = 0; j < lp.n; ++j) {
            double g = 0;
            for (int i = 0; i < m; ++i) g += y[i] * lp.a[i][j];
            lp.a[i0][j] -= (g + in(0.1, 1.0)) / y[i0];
        }
        double yb = 0, size = 1;
        for (int i = 0; i < m; ++i) {
            lp.b[i] = isLe(i) ? in(0.5, 5.0) : in(-3.0, 3.0);
            if (i == i0) continue;
            yb += y[i] * lp.b[i];
            size += std::fabs(y[i] * lp.b[i]);
        }
        lp.b[i0] = (0.5 * size - yb) / y[i0];
        for (double& v : c) v = in(-2.0, 2.0);
    } else {
        std::vector<double> d(lp.n, 0.0);
        for (double& v : d) v = u(rng) < 0.5 ? std::ldexp(1.0, count(0, 2)) : 0.0;
        int j0 = count(0, lp.n - 1);
        d[j0] = 1.0;
        for (int i = 0; i < m; ++i) {
            double s = 0;
            for (int j = 0; j < lp.n; ++j) s += lp.a[i][j] * d[j];
            // "<=" rows may not rise along d, ">=" rows may not fall and "=" rows stay put.
            if (isLe(i) && s > -0.1) lp.a[i][j0] -= s + dyadic(in(0.1, 1.0));
            if (isEq(i)) lp.a[i][j0] -= s;
            if (!isLe(i) && !isEq(i) && s < 0.1) lp.a[i][j0] += -s + dyadic(in(0.1, 1.0));
            lp.b[i] = isEq(i) ? ax(i) : isLe(i) ? std::max(0.0, ax(i) + in(0.5, 3.0)) : ax(i) - in(0.5, 3.0);
        }
        double cd = 0, size = 1;
        for (int j = 0; j < lp.n; ++j) {
            c[j] = in(-2.0, 2.0);
            cd += c[j] * d[j];
            size += std::fabs(c[j] * d[j]);
        }
        if (cd > -0.5) c[j0] -= cd + 0.5 * size;
    }
    // Maximising -c has the same answer and the opposite objective.
    lp.c = c;
    if (lp.maximize) {
        for (double& v : lp.c) v = -v;
        k.objective = -k.objective;
    }
    for (int i = 0; i < m; ++i) {
        const double scale = k.outcome == Outcome::Unbounded ? std::ldexp(1.0, count(-13, 13)) : std::pow(10.0, in(-4.0, 4.0));
        for (double& a : lp.a[i]) a *= scale;
        lp.b[i] *= scale;
    }
    return k;
}

// The simplex's verdict on p against the known one: an optimum costs what the known optimum
// costs, to 1e-7 of the objective's scale, and meets every row.
void expectKnownAnswer(const KnownAnswer& p, const LpRun& r) {
    const Lp& lp = p.lp;
    if (p.outcome == Outcome::Infeasible) {
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.msg, "No feasible solution");
        return;
    }
    if (p.outcome == Outcome::Unbounded) {
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.msg, "Unlimited solution");
        return;
    }
    ASSERT_TRUE(r.ok) << r.msg;
    EXPECT_EQ(r.msg, "Optimal solution found");
    const int m = lp.k1 + lp.k2 + lp.k3;
    for (int i = 0; i < m; ++i) EXPECT_LE(rowBreak(lp, r, i), 1e-7) << "row " << i + 1;
    double z = 0, biggestCost = 0;
    for (int j = 1; j <= lp.n; ++j) {
        EXPECT_GE(r.solution(j), 0.0) << "x" << j;
        z += lp.c[j - 1] * r.solution(j);
        biggestCost = std::max(biggestCost, std::fabs(lp.c[j - 1]));
    }
    const double tol = 1e-7 * (p.scale > 0 ? p.scale : biggestCost);
    EXPECT_NEAR(z, p.objective, tol);
    EXPECT_NEAR(r.obj, p.objective, tol + 5e-8);  // the objective is given to 7 decimals
}

// Degenerate programmes with rows from 1e-4 to 1e4 (data/simplex_ration, in the format
// readProgramme reads), each with its optimum as two independent solvers and exact rational
// arithmetic find it, answered "Optimal solution found" within 1e-7 of the optimum's size. Among
// them: points of a basis whose tableau drifted a hair off the rows or the optimum; duals that
// let reduced costs down to -1e-9 of the largest cost through, so that b.y is no bound (the
// hard ones, whose optima are their generator's points, bounded to 2e-15 in exact rational
// arithmetic by gen/simplex_witness_check.py); a first solve that runs out of pivots (the large
// ones); optima of exactly 0 (0273, 0634), one of them a maximum, with the duals' terms far
// larger than their sum; duals that pass while no row caps a column, so the bound clipped to the
// rows' signs has no value (0463, 0729, 1286, 0646); a last basis whose point breaks a row
// by 1.3e-7 of its scale though its duals pass (1358); and points proven only by the duals of
// their own basis, not of the basis a solve ended on: a tableau holding the optimum, to 1.9e-11
// of the rows, while its basis's point breaks a row and its duals bound 1e-7 below (0301), and
// degenerate vertices where the solves end with a feed of cost above 0 basic at 0, whose duals
// blow up, one an optimum of 0 whose optimal feeds cost nothing (zero_2003_1825, the
// generator's point with duals of 0), one whose own basis must still pivot among its met rows
// (degen_1091_346); both with the generator's witness, checked by gen/simplex_witness_check.py.
// `size` is what the answer is judged against where it is larger than the optimum: the terms
// its cost sums.
TEST(SimplexKnownAnswers, DegenerateRationProgrammesOfKnownOptimum) {
    const struct {
        const char* file;
        double optimum;
        double size = 0;
    } cases[] = {
        {"ration_0031.txt", 25.3315750562}, {"ration_0702.txt", 4.8892471750},
        {"ration_0692.txt", 15.0644309379}, {"ration_0192.txt", 11.5238273769},
        {"ration_1212.txt", 15.6364681511}, {"ration_0134.txt", 1.2740985695},
        {"ration_1177.txt", -11.8779222142}, {"ration_1290.txt", 19.7859850806},
        {"ration_hard_1293.txt", 0.55673420055272871}, {"ration_large_61_16.txt", 1353.6896640382149},
        {"ration_hard_1_638.txt", -0.18560300605172833}, {"ration_hard_3_1428.txt", 0.00086201696442785784},
        {"ration_hard_370.txt", -11.001871730621005},    {"ration_hard_5_1772.txt", -0.017605494384246384},
        {"ration_hard_6_1378.txt", 0.024822618540427537}, {"ration_hard_15_343.txt", 0.0010327370014016708, 15.89},
        {"ration_large_10_15.txt", -30.597654798083145}, {"ration_large_34_26.txt", -15.658589598715285},
        {"ration_large_61_2.txt", -573.37869630739976},   {"ration_0273_63001.txt", 0.0},
        {"ration_0634_63001.txt", 0.0},                   {"ration_0634_63002.txt", 0.0},
        {"ration_1358_64002.txt", 17.8071301140},         {"ration_0463_64003.txt", 0.9247769219},
        {"ration_0729_51002.txt", 9.7407407407},          {"ration_1286_66002.txt", 7.5455749640},
        {"ration_0646_66003.txt", -15.8571428571},        {"ration_0301_62003.txt", 27.2127939958},
        {"ration_zero_2003_1825.txt", 0.0},               {"ration_degen_1091_346.txt", 24.206512139621328},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::ifstream f(std::string(CALVIX_TEST_DATA) + "/simplex_ration/" + c.file);
        Lp lp;
        std::string name;
        ASSERT_TRUE(calvix::testdata::readProgramme(f, lp, name)) << "fixture missing or short";
        const int m = lp.k1 + lp.k2 + lp.k3;
        const double tol = 1e-7 * std::max(std::fabs(c.optimum), c.size);
        for (const bool report : {true, false}) {
            const LpRun r = solve(lp, report);
            EXPECT_EQ(r.msg, "Optimal solution found");
            if (!r.ok) continue;
            double z = 0;
            for (int j = 1; j <= lp.n; ++j) {
                EXPECT_GE(r.solution(j), 0.0) << "x" << j;
                z += lp.c[j - 1] * r.solution(j);
            }
            for (int i = 0; i < m; ++i) EXPECT_LE(rowBreak(lp, r, i), 1e-7) << "row " << i + 1;
            EXPECT_NEAR(z, c.optimum, tol);
            EXPECT_NEAR(r.obj, c.optimum, tol + 5e-8);  // the objective is given to 7 decimals
        }
    }
}

// Whether x meets every row of lp with room that the rounding of the sums cannot account for, and
// column d (0-based) is a direction of falling cost: no "<=" row counts it, no "=" row holds it,
// no ">=" row takes it away, and its cost falls (rises when maximising). Such a programme is
// unlimited whatever a solver says.
::testing::AssertionResult provesUnlimited(const Lp& lp, const std::vector<double>& x, int d) {
    const int m = lp.k1 + lp.k2 + lp.k3;
    if (static_cast<int>(x.size()) != lp.n || d < 0 || d >= lp.n) return ::testing::AssertionFailure() << "no witness";
    for (int j = 0; j < lp.n; ++j)
        if (!(x[j] >= 0)) return ::testing::AssertionFailure() << "x" << j + 1 << " below 0";
    const double eps = std::numeric_limits<double>::epsilon();
    for (int i = 0; i < m; ++i) {
        double lhs = 0, terms = std::fabs(lp.b[i]);
        for (int j = 0; j < lp.n; ++j) {
            lhs += lp.a[i][j] * x[j];
            terms += std::fabs(lp.a[i][j] * x[j]);
        }
        const double rounding = (lp.n + 2) * eps * terms;
        const bool le = i < lp.k1, eq = !le && i < lp.k1 + lp.k2;
        const double room = le ? lp.b[i] - lhs : eq ? -std::fabs(lhs - lp.b[i]) : lhs - lp.b[i];
        if (eq ? room < -rounding : room <= rounding)
            return ::testing::AssertionFailure() << "the witness does not meet row " << i + 1;
        const double a = lp.a[i][d];
        if (le ? a > 0 : eq ? a != 0 : a < 0)
            return ::testing::AssertionFailure() << "row " << i + 1 << " stops the direction";
    }
    if (lp.maximize ? !(lp.c[d] > 0) : !(lp.c[d] < 0)) return ::testing::AssertionFailure() << "the cost does not fall";
    return ::testing::AssertionSuccess();
}

// Large generated ration programmes whose cost falls without end (a credit feed no "<=" or "="
// row counts), on which rounding leaves entries just above the tolerance: pivoting on them runs
// the values out past 1e10 and ends on points that break rows. The first has no witness. The
// others end in a line "W" with a point that meets every row (the generator's, checked here and,
// in exact rational arithmetic, by gen/simplex_witness_check.py) and a line "D" with the credit
// feed, and have entries near 1e-7 left in a column that is a ray. Each must be called unlimited,
// neither infeasible nor unconfirmed.
TEST(SimplexKnownAnswers, UnlimitedRationProgrammesAreCalledSo) {
    const struct {
        const char* file;
        bool witnessed;
    } cases[] = {
        {"ration_large_12.txt", false},     {"ration_large_13_36.txt", true}, {"ration_large_29_119.txt", true},
        {"ration_large_40_150.txt", true}, {"ration_large_50_81.txt", true}, {"ration_large_34_192.txt", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::ifstream f(std::string(CALVIX_TEST_DATA) + "/simplex_ration/" + c.file);
        Lp lp;
        std::string name;
        ASSERT_TRUE(calvix::testdata::readProgramme(f, lp, name)) << "fixture missing or short";
        if (c.witnessed) {
            std::string tag;
            std::vector<double> x(static_cast<size_t>(lp.n));
            int d = 0;
            f >> tag;
            ASSERT_EQ(tag, "W");
            for (double& v : x) f >> v;
            f >> tag >> d;
            ASSERT_EQ(tag, "D");
            ASSERT_TRUE(f);
            ASSERT_TRUE(provesUnlimited(lp, x, d - 1));
        }
        for (const bool report : {true, false}) {
            const LpRun r = solve(lp, report);
            EXPECT_FALSE(r.ok);
            EXPECT_EQ(r.msg, "Unlimited solution");
        }
    }
}

// Each outcome, with or without the report.
TEST(SimplexKnownAnswers, OutcomeAndOptimumAcrossRowScalesOfOneToTenThousandEitherWay) {
    std::mt19937_64 rng(20261216);
    std::map<std::string, int> seen;
    for (int k = 0; k < 2000; ++k) {
        const KnownAnswer p = knownProgramme(rng);
        ++seen[p.kind];
        SCOPED_TRACE("programme " + std::to_string(k) + " (" + p.kind + ")");
        expectKnownAnswer(p, solve(p.lp, k % 2 == 0));
    }
    for (const char* kind : {"optimum", "degenerate optimum", "infeasible", "unbounded"})
        EXPECT_GT(seen[kind], 250) << kind;
}

// "Optimal" holds to 1e-7 of the optimum whatever the costs' size: every cost scaled by 1e-6 to
// 1e6, and again with the feeds the optimum leaves out made dear (a thousand times the optimum
// dearer, which keeps it the optimum), so that the largest cost dwarfs the optimum. An answer
// that passes costs no more than 1e-7 of the optimum above it.
TEST(SimplexKnownAnswers, OptimalIsWithinOneInTenMillionOfTheOptimumWhateverTheCostsSize) {
    for (const double factor : {1e-6, 1e-3, 1.0, 1e3, 1e6}) {
        for (const bool dearUnused : {false, true}) {
            SCOPED_TRACE("costs times " + std::to_string(factor) + (dearUnused ? ", unused feeds dear" : ""));
            std::mt19937_64 rng(20261220);
            int optimal = 0;
            for (int k = 0; k < 800; ++k) {
                KnownAnswer p = calvix::testdata::rationProgramme(rng);
                if (p.outcome != Outcome::Optimal) continue;
                ++optimal;
                Lp& lp = p.lp;
                const double sign = lp.maximize ? -1.0 : 1.0;  // of the minimised cost
                for (int j = 0; j < lp.n; ++j) {
                    if (dearUnused && p.x[j] == 0.0) lp.c[j] += sign * 1e3 * (std::fabs(p.objective) + 1.0);
                    lp.c[j] *= factor;
                }
                const double optimum = p.objective * factor;
                SCOPED_TRACE("ration programme " + std::to_string(k));
                const LpRun r = solve(lp, false);
                EXPECT_EQ(r.msg, "Optimal solution found");
                if (!r.ok) continue;
                double z = 0;
                for (int j = 1; j <= lp.n; ++j) z += lp.c[j - 1] * r.solution(j);
                EXPECT_LE(sign * (z - optimum), 1e-7 * std::fabs(optimum)) << "optimum " << optimum << ", answer " << z;
            }
            EXPECT_GT(optimal, 400);
        }
    }
}

TEST(SimplexKnownAnswers, DegenerateRationProgrammesAcrossRowScalesOfOneToTenThousand) {
    std::mt19937_64 rng(20261217);
    std::map<std::string, int> seen;
    for (int k = 0; k < 3000; ++k) {
        const KnownAnswer p = calvix::testdata::rationProgramme(rng);
        ++seen[p.kind];
        SCOPED_TRACE("ration programme " + std::to_string(k) + " (" + p.kind + ")");
        expectKnownAnswer(p, solve(p.lp, false));
    }
    for (const char* kind : {"degenerate ration", "infeasible ration", "unbounded ration"})
        EXPECT_GT(seen[kind], 400) << kind;
}

// Large ones, as the benchmark's large set: 100 to 160 feeds, 20 to 40 "<=" and 15 to 30 ">="
// rows, of every outcome. Where the rescaled solves run a tableau afresh, an infeasible one still
// ends infeasible and an unlimited one (programme 36 here, which a drifted tableau can make look
// infeasible) unlimited.
TEST(SimplexKnownAnswers, LargeRationProgrammesOfEveryOutcome) {
    calvix::testdata::RationSize size;
    size.feeds[0] = 100, size.feeds[1] = 160;
    size.maxima[0] = 20, size.maxima[1] = 40;
    size.minima[0] = 15, size.minima[1] = 30;
    std::mt19937_64 rng(13);
    std::map<std::string, int> seen;
    for (int k = 0; k < 200; ++k) {
        const KnownAnswer p = calvix::testdata::rationProgramme(rng, size);
        ++seen[p.kind];
        SCOPED_TRACE("large ration programme " + std::to_string(k) + " (" + p.kind + ")");
        expectKnownAnswer(p, solve(p.lp, false));
    }
    for (const char* kind : {"degenerate ration", "infeasible ration", "unbounded ration"})
        EXPECT_GT(seen[kind], 25) << kind;
}

}  // namespace
