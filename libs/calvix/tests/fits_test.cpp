// Straight-line fits: least squares (weighted and not), orthogonal, errors in both coordinates with its
// searches, the six slope estimators and the least-absolute-deviation line, against SciPy/NumPy values
// and the worked examples.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "calvix/Orvel.h"

using namespace calvix;

namespace {

struct Block {
    std::string kind;
    int n = 0;
    std::map<std::string, std::vector<double>> v;
};

std::vector<Block> load() {
    std::ifstream f(std::string(CALVIX_TEST_DATA) + "/fits_scipy.txt");
    std::vector<Block> out;
    std::string line;
    while (std::getline(f, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream in(line);
        std::string tag;
        in >> tag;
        if (tag == "FIT" || tag == "PERP" || tag == "EXY" || tag == "SLOPES" || tag == "LAD") {
            out.push_back({tag, 0, {}});
            in >> out.back().n;
            continue;
        }
        double d;
        while (in >> d) out.back().v[tag].push_back(d);
    }
    return out;
}

Array<double> at(int32_t lower, const std::vector<double>& v) { return Array<double>::fromVector(lower, v); }

void near(double got, double want, double rel, const char* what) {
    EXPECT_NEAR(got, want, rel * std::max(1.0, std::fabs(want))) << what;
}

TEST(LeastSquares, AgreeWithScipy) {
    Orvel o;
    int blocks = 0;
    for (auto& b : load()) {
        if (b.kind != "FIT") continue;
        ++blocks;
        const auto x1 = at(1, b.v["x"]), y1 = at(1, b.v["y"]), s1 = at(1, b.v["s"]);
        const auto x0 = at(0, b.v["x"]), y0 = at(0, b.v["y"]), s0 = at(0, b.v["s"]);
        for (int32_t weighted : {0, 1}) {
            const auto& r = b.v[weighted ? "W" : "U"];
            double a, sl, sa, sb, chi2, q, a0, sl0, sa0, sb0, chi20, q0;
            int32_t mwt = weighted, mwt0 = weighted;
            o.Reg_FitXY(x1, y1, b.n, s1, mwt, a, sl, sa, sb, chi2, q);
            o.Reg_FitXY0(x0, y0, b.n, s0, mwt0, a0, sl0, sa0, sb0, chi20, q0);
            near(a, r[0], 1e-10, "a");
            near(sl, r[1], 1e-10, "b");
            near(sa, r[2], 1e-9, "siga");
            near(sb, r[3], 1e-9, "sigb");
            near(chi2, r[4], 1e-9, "chi2");
            near(q, r[5], 1e-7, "Q");
            EXPECT_EQ(mwt, weighted);
            // The zero-based form reads positions 0..ndata-1 and gives the same results.
            EXPECT_EQ(a0, a);
            EXPECT_EQ(sl0, sl);
            EXPECT_EQ(sa0, sa);
            EXPECT_EQ(chi20, chi2);
            EXPECT_EQ(q0, q);
        }
    }
    EXPECT_GE(blocks, 5);
}

TEST(LeastSquares, WorkedExampleAndFaults) {
    Orvel o;
    const auto x = at(1, {1, 2, 3}), y = at(1, {1, 2, 3.5}), ones = at(1, {1, 1, 1});
    double a, b, sa, sb, chi2, q;
    int32_t mwt = 0;
    o.Reg_FitXY(x, y, 3, ones, mwt, a, b, sa, sb, chi2, q);
    EXPECT_NEAR(b, 1.25, 1e-15);
    EXPECT_NEAR(a, -1.0 / 3, 1e-15);
    EXPECT_NEAR(chi2, 1.0 / 24, 1e-15);
    EXPECT_NEAR(sa, std::sqrt(7.0 / 3) * std::sqrt(1.0 / 24), 1e-14);
    EXPECT_EQ(q, 1);
    mwt = 1;
    o.Reg_FitXY(x, y, 3, ones, mwt, a, b, sa, sb, chi2, q);
    EXPECT_NEAR(sa, std::sqrt(7.0 / 3), 1e-14);
    EXPECT_NEAR(sb, std::sqrt(0.5), 1e-14);
    EXPECT_NEAR(q, std::erfc(std::sqrt(1.0 / 48)), 1e-9);  // Q(1/2, x) = erfc(sqrt(x))

    // A zero standard deviation turns the whole fit unweighted and tells the caller.
    double ua, ub, usa, usb, uchi, uq;
    int32_t off = 0;
    o.Reg_FitXY(x, y, 3, ones, off, ua, ub, usa, usb, uchi, uq);
    const auto withZero = at(1, {1, 0, 1});
    mwt = 1;
    o.Reg_FitXY(x, y, 3, withZero, mwt, a, b, sa, sb, chi2, q);
    EXPECT_EQ(mwt, 0);
    EXPECT_EQ(sa, usa);
    EXPECT_EQ(chi2, uchi);

    // Two points: the line is stored, then the residual scaling divides 0 by 0.
    mwt = 0;
    a = b = 99;
    EXPECT_THROW(o.Reg_FitXY(at(1, {1, 3}), at(1, {2, 6}), 2, ones, mwt, a, b, sa, sb, chi2, q), OrvelError);
    EXPECT_NEAR(a, 0, 1e-15);
    EXPECT_NEAR(b, 2, 1e-15);
    EXPECT_EQ(q, 1);
    // All x equal: St2 = 0.
    EXPECT_THROW(o.Reg_FitXY(at(1, {2, 2, 2}), y, 3, ones, mwt, a, b, sa, sb, chi2, q), OrvelError);
    EXPECT_EQ(b, 0);
}

TEST(Orthogonal, AgreesWithPrincipalAxis) {
    Orvel o;
    int blocks = 0;
    for (auto& blk : load()) {
        if (blk.kind != "PERP") continue;
        ++blocks;
        const auto x = at(1, blk.v["x"]), y = at(1, blk.v["y"]);
        Array<double> res(1, blk.n);
        double a, b, sa = -3, sb = -4, r = 0;
        o.Reg_FitXYPerpendicular(x, y, blk.n, a, b, sa, sb, res, r);
        near(a, blk.v["R"][0], 1e-10, "a");
        near(b, blk.v["R"][1], 1e-10, "b");
        near(r, blk.v["R"][2], 1e-9, "sum of squares");
        for (int i = 1; i <= blk.n; ++i) near(res(i), blk.v["D"][i - 1], 1e-9, "residue");
        EXPECT_EQ(sa, -3);  // no standard errors are computed
        EXPECT_EQ(sb, -4);
    }
    EXPECT_GE(blocks, 5);
}

TEST(Orthogonal, WorkedExamples) {
    Orvel o;
    Array<double> res(1, 4);
    double a, b, sa, sb, r = 0;
    o.Reg_FitXYPerpendicular(at(1, {1, 2, 3, 4}), at(1, {3, 5, 7, 9}), 4, a, b, sa, sb, res, r);
    EXPECT_NEAR(b, 2, 1e-12);
    EXPECT_NEAR(a, 1, 1e-12);
    EXPECT_NEAR(r, 0, 1e-20);
    r = 5;
    o.Reg_FitXYPerpendicular(at(1, {0, 1, 2, 3}), at(1, {0, 1.1, 1.9, 3}), 4, a, b, sa, sb, res, r);
    EXPECT_NEAR(b, 1, 0.1);
    EXPECT_NEAR(res(1), res(4), 1e-12);
    EXPECT_NEAR(res(2), res(3), 1e-12);
    EXPECT_NEAR(r - 5, res(1) * res(1) * 2 + res(2) * res(2) * 2, 1e-12);
}

TEST(ErrorsInBoth, AgreesWithDirectMinimisation) {
    Orvel o;
    int blocks = 0;
    for (auto& blk : load()) {
        if (blk.kind != "EXY") continue;
        ++blocks;
        const auto& r = blk.v["R"];
        double a, b, sa, sb, chi2, q;
        o.Reg_FitRandomXY(at(1, blk.v["x"]), at(1, blk.v["y"]), at(1, blk.v["sx"]), at(1, blk.v["sy"]), a, b, sa,
                          sb, chi2, q, 1e-10);
        near(a, r[0], 1e-6, "a");
        near(b, r[1], 1e-6, "b");
        near(sa, r[2], 1e-5, "siga");
        near(sb, r[3], 1e-5, "sigb");
        near(chi2, r[4], 1e-9, "chi2");
        near(q, r[5], 1e-6, "Q");  // the incomplete gamma function is good to a few 1e-7
        // The state keeps the offset: at the minimum the chi-square function gives about -1.
        auto var = [](const std::vector<double>& v) {
            double m = 0, s2 = 0;
            for (double d : v) m += d / v.size();
            for (double d : v) s2 += (d - m) * (d - m);
            return s2;
        };
        const double scale = std::sqrt(var(blk.v["x"]) / var(blk.v["y"]));
        EXPECT_NEAR(o.STAT_ChiXY(std::atan(b * scale)), -1, 1e-6);
    }
    EXPECT_GE(blocks, 5);
}

TEST(ErrorsInBoth, WorkedExamplesAndState) {
    Orvel o, other;
    const auto x = at(1, {1, 2, 3, 4}), y = at(1, {3, 5, 7, 9}), s = at(1, {0.1, 0.1, 0.1, 0.1});
    double a = 0, b = 0, sa = 0, sb = 0, chi2 = -1, q = 0;
    o.Reg_FitRandomXY(x, y, s, s, a, b, sa, sb, chi2, q, 1e-8);
    EXPECT_NEAR(a, 1, 1e-6);
    EXPECT_NEAR(b, 2, 1e-6);
    EXPECT_NEAR(chi2, 0, 1e-9);
    EXPECT_TRUE(std::isfinite(sa) && sa > 0 && sa < 1);
    EXPECT_TRUE(std::isfinite(sb) && sb > 0 && sb < 1);
    // Scaled by sqrt(varx / vary) = 0.5, the line has slope 1: angle pi/4; the offset is chi2 + 1.
    EXPECT_NEAR(o.STAT_ChiXY(std::atan(1.0)), -1, 1e-6);

    // Another instance has its own state: a fit there does not change this one's function.
    const double before = o.STAT_ChiXY(0.3);
    double a2, b2, sa2, sb2, c2, q2;
    other.Reg_FitRandomXY(at(1, {1, 2, 3, 5}), at(1, {2, 1, 4, 3}), s, s, a2, b2, sa2, sb2, c2, q2, 1e-8);
    EXPECT_EQ(o.STAT_ChiXY(0.3), before);

    // All y equal: nothing is written.
    double na = 7, nb = 8;
    o.Reg_FitRandomXY(x, at(1, {2, 2, 2, 2}), s, s, na, nb, sa, sb, chi2, q, 1e-8);
    EXPECT_EQ(na, 7);
    EXPECT_EQ(nb, 8);

    // Before any fit the chi-square function divides 0 by 0.
    Orvel fresh;
    EXPECT_THROW(fresh.STAT_ChiXY(0.5), OrvelError);
}

TEST(ErrorsInBoth, SearchesEndAndRootsAreBracketedBySignChange) {
    Orvel o;
    std::vector<std::string> notes;
    o.setNotifier([&](const std::string& title, const std::string& text, Icon) {
        EXPECT_EQ(title, "Calvix");
        notes.push_back(text);
    });
    const auto x = at(1, {1, 2, 3, 4, 5}), y = at(1, {1.2, 1.9, 3.2, 3.8, 5.1}), s = at(1, {0.1, 0.2, 0.1, 0.2, 0.1});
    double a, b, sa, sb, chi2, q;
    o.Reg_FitRandomXY(x, y, s, s, a, b, sa, sb, chi2, q, 1e-9);
    EXPECT_TRUE(notes.empty());

    // Minimum of the state's function, found from scratch by the two searches.
    double ax = 0.1, bx = 0.2, cx = 0, fa = 0, fb = 0, fc = 0, xmin = 0;
    o.Search_mnbrak(ax, bx, cx, fa, fb, fc);
    EXPECT_LT(fb, fa);
    EXPECT_LT(fb, fc);
    const double fmin = o.Search_brent(ax, bx, cx, 1e-10, xmin);
    EXPECT_NEAR(fmin, -1, 1e-9);  // offset is chi2 + 1

    // Both ends below zero: widened until the sign changes, then a true root.
    const double root = o.Root_zbrent(xmin - 1e-3, xmin + 1e-3, 1e-12);
    EXPECT_NEAR(o.STAT_ChiXY(root), 0, 1e-6);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0], "Root is being bracketed for zbrent");

    // Equal starting points on a flat stretch: the bracketing stops at its limit instead of looping.
    notes.clear();
    double p = xmin, p2 = xmin, p3 = 0, f1 = 0, f2 = 0, f3 = 0;
    o.Search_mnbrak(p, p2, p3, f1, f2, f3);
    EXPECT_EQ(notes, std::vector<std::string>{"MNBRAK function exceeded maximum iterations"});

    // A function that never changes sign has no root: reported, not returned as one.
    // (A failed fit on equal x leaves the old offset and a chi-square of 0 everywhere.)
    double ea, eb, esa, esb, ec, eq;
    EXPECT_THROW(o.Reg_FitRandomXY(at(1, {2, 2, 2}), at(1, {1, 2, 3}), s, s, ea, eb, esa, esb, ec, eq, 1e-8),
                 OrvelError);
    try {
        o.Root_zbrent(0.1, 0.2, 1e-10);
        ADD_FAILURE() << "no error";
    } catch (const OrvelError& e) {
        EXPECT_EQ(e.source(), "Orvel.Root_zbrent");
        EXPECT_EQ(e.description(), "Root could not be bracketed for zbrent");
    }
}

TEST(Slopes, AgreeWithPublishedFormulas) {
    Orvel o;
    int blocks = 0;
    for (auto& blk : load()) {
        if (blk.kind != "SLOPES") continue;
        ++blocks;
        Array<double> ic(1, 6), sl(1, 6), sic(1, 6), ssl(1, 6);
        o.Reg_Slopes(at(1, blk.v["x"]), at(1, blk.v["y"]), blk.n, ic, sl, sic, ssl);
        for (int k = 1; k <= 6; ++k) {
            near(sl(k), blk.v["B"][k - 1], 1e-10, "slope");
            near(ic(k), blk.v["A"][k - 1], 1e-10, "intercept");
            near(ssl(k), blk.v["SB"][k - 1], 1e-9, "sigslope");
            near(sic(k), blk.v["SA"][k - 1], 1e-9, "sigintercept");
        }
    }
    EXPECT_GE(blocks, 5);
}

TEST(Slopes, WorkedExamplesAndSkippedStatements) {
    Orvel o;
    Array<double> ic(1, 6), sl(1, 6), sic(1, 6), ssl(1, 6);
    o.Reg_Slopes(at(1, {1, 2, 3, 4, 5}), at(1, {2, 4, 5, 4, 5}), 5, ic, sl, sic, ssl);
    EXPECT_NEAR(sl(1), 0.6, 1e-14);
    EXPECT_NEAR(ic(1), 2.2, 1e-14);
    EXPECT_NEAR(sl(2), 1, 1e-14);
    EXPECT_NEAR(ic(2), 1, 1e-14);
    EXPECT_NEAR(sl(6), 0.8, 1e-14);
    EXPECT_NEAR(ic(6), 1.6, 1e-14);
    for (int k = 3; k <= 5; ++k) {
        EXPECT_GT(sl(k), 0.6);
        EXPECT_LT(sl(k), 1);
    }
    o.Reg_Slopes(at(1, {1, 2, 3}), at(1, {3, 5, 7}), 3, ic, sl, sic, ssl);
    for (int k = 1; k <= 6; ++k) {
        EXPECT_NEAR(sl(k), 2, 1e-14);
        EXPECT_NEAR(ic(k), 1, 1e-14);
        EXPECT_NEAR(ssl(k), 0, 1e-14);
        EXPECT_NEAR(sic(k), 0, 1e-14);
    }
    o.Reg_Slopes(at(1, {1, 2, 3}), at(1, {7, 5, 3}), 3, ic, sl, sic, ssl);
    EXPECT_NEAR(sl(4), -2, 1e-14);
    EXPECT_NEAR(sl(5), -2, 1e-14);

    // Outputs with positions 1..4 only: methods 5 and 6 are skipped, nothing escapes.
    Array<double> i4(1, 4), s4(1, 4), si4(1, 4), ss4(1, 4);
    EXPECT_NO_THROW(o.Reg_Slopes(at(1, {1, 2, 3, 4, 5}), at(1, {2, 4, 5, 4, 5}), 5, i4, s4, si4, ss4));
    EXPECT_NEAR(s4(1), 0.6, 1e-14);
    EXPECT_NEAR(s4(2), 1, 1e-14);
    {
        Array<double> fi(1, 6), fs(1, 6), fsi(1, 6), fss(1, 6);
        o.Reg_Slopes(at(1, {1, 2, 3, 4, 5}), at(1, {2, 4, 5, 4, 5}), 5, fi, fs, fsi, fss);
        for (int k = 1; k <= 4; ++k) {
            EXPECT_EQ(s4(k), fs(k));
            EXPECT_EQ(ss4(k), fss(k));
            EXPECT_EQ(si4(k), fsi(k));
        }
    }
    // Slope array with positions 1..2: methods 3 and 4 leave their errors at 0; 5 and 6 still computed.
    Array<double> two(1, 2), ic6(1, 6), sic6(1, 6), ssl6(1, 6);
    o.Reg_Slopes(at(1, {1, 2, 3, 4, 5}), at(1, {2, 4, 5, 4, 5}), 5, ic6, two, sic6, ssl6);
    EXPECT_EQ(ssl6(3), 0);
    EXPECT_EQ(ssl6(4), 0);
    EXPECT_GT(ssl6(5), 0);
    EXPECT_GT(ssl6(6), 0);
    // No association, or no points: outputs stay as they were.
    Array<double> keep(1, {9, 9, 9, 9, 9, 9});
    Array<double> k1 = keep, k2 = keep, k3 = keep, k4 = keep;
    o.Reg_Slopes(at(1, {1, 2, 3}), at(1, {4, 4, 4}), 3, k1, k2, k3, k4);
    EXPECT_EQ(k2, keep);
    EXPECT_NO_THROW(o.Reg_Slopes(at(1, {1}), at(1, {1}), 0, k1, k2, k3, k4));
    EXPECT_EQ(k2, keep);
}

TEST(LeastAbsoluteDeviation, NearTheLinearProgrammeOptimum) {
    Orvel o;
    int blocks = 0;
    for (auto& blk : load()) {
        if (blk.kind != "LAD") continue;
        ++blocks;
        double a, b, abdev, chisq;
        o.Reg_MedFit(at(1, blk.v["x"]), at(1, blk.v["y"]), blk.n, a, b, abdev, chisq);
        const double best = blk.v["R"][0];
        EXPECT_GE(abdev, best - 1e-9);
        EXPECT_LE(abdev, best * 1.01);
    }
    EXPECT_GE(blocks, 5);
}

TEST(LeastAbsoluteDeviation, WorkedExamples) {
    Orvel o;
    double a, b, abdev, chisq;
    o.Reg_MedFit(at(1, {1, 2, 3, 4, 5}), at(1, {3, 5, 7, 9, 30}), 5, a, b, abdev, chisq);
    EXPECT_NEAR(b, 2.006, 0.001);
    EXPECT_NEAR(a, 0.988, 0.001);
    EXPECT_NEAR(abdev, 3.80, 0.01);
    EXPECT_NEAR(chisq, 360, 1);
    o.Reg_MedFit(at(1, {1, 2, 3, 4}), at(1, {3, 5, 7, 9}), 4, a, b, abdev, chisq);
    EXPECT_NEAR(a, 1, 1e-12);
    EXPECT_NEAR(b, 2, 1e-12);
    EXPECT_NEAR(abdev, 0, 1e-12);
    EXPECT_NEAR(chisq, 0, 1e-20);

    // No 1000-point limit: 5000 points around y = 3 - x.
    const int n = 5000;
    Array<double> x(1, n), y(1, n);
    for (int i = 1; i <= n; ++i) {
        x(i) = i * 0.01;
        y(i) = 3 - x(i) + ((i * 7919) % 13 - 6) * 0.01;
    }
    o.Reg_MedFit(x, y, n, a, b, abdev, chisq);
    EXPECT_NEAR(b, -1, 1e-3);
    EXPECT_NEAR(a, 3, 0.05);

    double ka = 5;
    EXPECT_THROW(o.Reg_MedFit(at(1, {2, 2, 2}), at(1, {1, 2, 3}), 3, ka, b, abdev, chisq), OrvelError);
    EXPECT_EQ(ka, 5);

    Array<double> arr(1, {5, 1, 4, 2, 3});
    EXPECT_EQ(o.Sort_selectf(3, 5, arr), 3);
    EXPECT_EQ(arr, (Array<double>(1, {1, 2, 3, 4, 5})));
}

}  // namespace
