#pragma once
// Linear programmes for the simplex's tests and benchmark: ration-shaped programmes of known
// answer, and the reader of programme files.
#include <cmath>
#include <cstdint>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "calvix/Array.h"

namespace calvix::testdata {

struct Lp {
    int n = 0, k1 = 0, k2 = 0, k3 = 0;
    bool maximize = false;
    std::vector<double> c, b;
    std::vector<std::vector<double>> a;
};

// The programme as the simplex takes it.
struct LpArrays {
    Array2<double> A;
    Array<double> c, b;
    Array<int32_t> md;
};

inline LpArrays arraysOf(const Lp& lp) {
    const int m = lp.k1 + lp.k2 + lp.k3;
    LpArrays p{Array2<double>(0, m, 0, lp.n), Array<double>(0, lp.n), Array<double>(0, m),
               Array<int32_t>(0, {0, lp.k1, lp.k2, lp.k3})};
    for (int i = 1; i <= m; ++i) {
        for (int j = 1; j <= lp.n; ++j) p.A(i, j) = lp.a[i - 1][j - 1];
        p.b(i) = lp.b[i - 1];
    }
    for (int j = 1; j <= lp.n; ++j) p.c(j) = lp.c[j - 1];
    return p;
}

// The next programme of a programme file: a line "P <name> <m> <n> <k1> <k2> <k3> <max>" (max 0
// to minimise), the m rows of coefficients, the m right-hand sides and the n costs. False at the
// end of the file or on a short programme.
inline bool readProgramme(std::istream& in, Lp& lp, std::string& name) {
    std::string tag;
    int m = 0, mx = 0;
    lp = Lp{};
    if (!(in >> tag >> name >> m >> lp.n >> lp.k1 >> lp.k2 >> lp.k3 >> mx) || tag != "P") return false;
    lp.maximize = mx != 0;
    lp.a.assign(m, std::vector<double>(lp.n));
    lp.b.resize(m);
    lp.c.resize(lp.n);
    for (auto& row : lp.a)
        for (double& v : row) in >> v;
    for (double& v : lp.b) in >> v;
    for (double& v : lp.c) in >> v;
    return static_cast<bool>(in);
}

// Every programme of a file under tests/data; lines starting with "#" are comments.
inline std::vector<Lp> programmesOf(const std::string& file) {
    std::ifstream f(std::string(CALVIX_TEST_DATA) + "/" + file);
    std::stringstream in;
    for (std::string line; std::getline(f, line);)
        if (line.empty() || line[0] != '#') in << line << '\n';
    std::vector<Lp> out;
    Lp lp;
    std::string name;
    while (readProgramme(in, lp, name)) out.push_back(lp);
    return out;
}

enum class Outcome { Optimal, Infeasible, Unbounded };

struct KnownAnswer {
    Lp lp;
    Outcome outcome = Outcome::Optimal;
    double objective = 0;
    double scale = 0;  // of the objective: the sum of |c_j x*_j|
    const char* kind = "";
    std::vector<double> x;  // an optimum, where there is one
    std::vector<double> y;  // its duals, of the minimised cost
};

// Ranges of a ration programme's counts: feeds, "<=" rows and ">=" rows.
struct RationSize {
    int feeds[2] = {6, 40};
    int maxima[2] = {2, 14};
    int minima[2] = {2, 10};
};

// Ration-shaped programmes of every outcome: feeds as columns and their costs (to 4 decimals),
// nutrient rows of contents 0 or more (a fifth of them 0) on scales from 1e-4 to 1e4, given to 6
// decimals as feed tables give them: "<=" rows (maxima, the first an intake row every feed counts
// in), at most one "=" row and ">=" rows (minima). A third of the rows repeat an earlier one at
// another scale, as a nutrient given in two units does, to 9 significant digits: parallel to it
// only to about 1e-9, so that where both are met the vertex is degenerate and nearly singular,
// and a minimum equal to a maximum leaves room only that narrow.
// - Optimal: a point x* and duals y meeting complementary slackness, as in knownProgramme, with
//   most rows met exactly at x*, a third of those at dual 0, and feeds left out at reduced cost 0.
// - Infeasible: duals of the rows' signs with the intake row's contents raised so that A'y < 0
//   column by column, and right-hand sides with b.y > 0, which no x >= 0 can meet.
// - Unbounded: a point that meets every row with room to spare and a feed of negative cost (a
//   credit) that no "<=" or "=" row counts: more of it only raises the ">=" rows.
// The counts of feeds, "<=" rows and ">=" rows are drawn from the ranges of `size`.
inline KnownAnswer rationProgramme(std::mt19937_64& rng, const RationSize& size = {}) {
    std::uniform_real_distribution<double> u(0.0, 1.0);
    const auto in = [&](double lo, double hi) { return lo + (hi - lo) * u(rng); };
    const auto count = [&](int lo, int hi) {
        return lo + static_cast<int>(u(rng) * (hi - lo + 1) * 0.999999);
    };
    const auto decimals = [](double v, double d) { return std::round(v * d) / d; };
    const auto digits = [](double v, int d) {
        if (v == 0.0) return v;
        const double unit = std::pow(10.0, std::floor(std::log10(std::fabs(v))) - (d - 1));
        return std::round(v / unit) * unit;
    };
    KnownAnswer k;
    Lp& lp = k.lp;
    const double pick = u(rng);
    k.outcome = pick < 0.6 ? Outcome::Optimal : pick < 0.8 ? Outcome::Infeasible : Outcome::Unbounded;
    k.kind = k.outcome == Outcome::Infeasible  ? "infeasible ration"
             : k.outcome == Outcome::Unbounded ? "unbounded ration"
                                               : "degenerate ration";
    lp.n = count(size.feeds[0], size.feeds[1]);
    lp.k1 = count(size.maxima[0], size.maxima[1]);
    lp.k2 = u(rng) < 0.15 ? 1 : 0;
    lp.k3 = count(size.minima[0], size.minima[1]);
    lp.maximize = u(rng) < 0.2;
    const int m = lp.k1 + lp.k2 + lp.k3;
    const auto isLe = [&](int i) { return i < lp.k1; };
    const auto isEq = [&](int i) { return i >= lp.k1 && i < lp.k1 + lp.k2; };
    std::vector<double> unit(m);  // a row's units: the contents of one nutrient are alike in size
    lp.a.assign(m, std::vector<double>(lp.n, 0.0));
    lp.b.assign(m, 0.0);
    for (int i = 0; i < m; ++i) {
        if (i > 1 && u(rng) < 0.3) {
            const int from = count(1, i - 1);
            const double f = std::pow(10.0, in(-3.0, 3.0));
            for (int j = 0; j < lp.n; ++j) lp.a[i][j] = digits(f * lp.a[from][j], 9);
            unit[i] = f * unit[from];
            continue;
        }
        unit[i] = std::pow(10.0, in(-4.0, 4.0));
        for (double& a : lp.a[i])
            a = decimals(i == 0 ? unit[i] * in(0.3, 1.0) : u(rng) < 0.2 ? 0.0 : unit[i] * in(0.01, 1.0), 1e6);
    }
    std::vector<double> x(lp.n), y(m, 0.0), c(lp.n, 0.0);
    for (double& v : x) v = u(rng) < 0.4 ? 0.0 : in(0.2, 8.0);
    x[count(0, lp.n - 1)] = in(0.2, 8.0);
    const auto ax = [&](int i) {
        double s = 0;
        for (int j = 0; j < lp.n; ++j) s += lp.a[i][j] * x[j];
        return s;
    };
    // Right-hand sides that leave a row room to spare at x*.
    const auto loose = [&](int i) {
        return isEq(i)   ? ax(i)
               : isLe(i) ? ax(i) + unit[i] * in(0.2, 2.0)
                         : std::max(0.0, ax(i) - unit[i] * in(0.2, 2.0));
    };

    if (k.outcome == Outcome::Optimal) {
        for (int i = 0; i < m; ++i) {
            const bool active = isEq(i) || u(rng) < 0.7;
            lp.b[i] = active ? ax(i) : loose(i);
            if (active && u(rng) < 0.65)
                y[i] = isEq(i)   ? in(-0.5, 2.0) / unit[i]
                       : isLe(i) ? -in(0.01, 0.3) / unit[i]
                                 : in(0.1, 2.0) / unit[i];
        }
        for (int j = 0; j < lp.n; ++j) {
            c[j] = x[j] > 0 || u(rng) < 0.4 ? 0.0 : in(0.05, 1.5);
            for (int i = 0; i < m; ++i) c[j] += lp.a[i][j] * y[i];
            k.objective += c[j] * x[j];
            k.scale += std::fabs(c[j] * x[j]);
        }
    } else if (k.outcome == Outcome::Infeasible) {
        // Row 0, the intake row, carries a negative dual and the first ">=" row a positive one.
        const int i1 = lp.k1 + lp.k2;
        for (int i = 1; i < m; ++i) {
            if (isLe(i))
                y[i] = u(rng) < 0.3 ? -in(0.01, 0.3) / unit[i] : 0.0;
            else if (isEq(i))
                y[i] = in(-0.5, 0.5) / unit[i];
            else
                y[i] = i == i1 || u(rng) < 0.7 ? in(0.2, 2.0) / unit[i] : 0.0;
        }
        y[0] = -in(0.5, 2.0) / unit[0];
        for (int j = 0; j < lp.n; ++j) {
            double g = 0;
            for (int i = 1; i < m; ++i) g += y[i] * lp.a[i][j];
            const double w = in(0.05, 0.5);
            // Rounded up to the contents' 6 decimals, which keeps A'y below -w.
            lp.a[0][j] =
                std::ceil(((g + w > 0 ? (g + w) / -y[0] : 0.0) + unit[0] * in(0.3, 1.0)) * 1e6) / 1e6;
        }
        double yb = 0, size = 1;
        for (int i = 1; i < m; ++i) {
            lp.b[i] = unit[i] * in(0.5, 5.0);
            if (i == i1) continue;
            yb += y[i] * lp.b[i];
            size += std::fabs(y[i] * lp.b[i]);
        }
        lp.b[i1] = (size - yb) / y[i1];
        lp.b[0] = 0.5 * size / -y[0];
        for (double& v : c) v = decimals(in(0.05, 3.0), 1e4);
    } else {
        const int credit = count(0, lp.n - 1);
        for (int i = 0; i < lp.k1 + lp.k2; ++i) lp.a[i][credit] = 0.0;
        for (int i = 0; i < m; ++i) lp.b[i] = loose(i);
        for (double& v : c) v = decimals(in(0.05, 3.0), 1e4);
        c[credit] = -in(0.1, 1.5);
    }
    // Maximising -c has the same answer and the opposite objective.
    lp.c = c;
    if (lp.maximize) {
        for (double& v : lp.c) v = -v;
        k.objective = -k.objective;
    }
    if (k.outcome == Outcome::Optimal) {
        k.x = x;
        k.y = y;
    }
    return k;
}

}  // namespace calvix::testdata
