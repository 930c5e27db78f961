// The least-cost programme solved by the library's simplex against GLPK's optimum of the same
// layout, on random coefficient sets (tests/data/lp_reference.py writes the fixture).

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "calvix/Orvel.h"
#include "optimizer/LinearOptimizer.h"

namespace vesk::Optimization {
namespace {

struct ReferenceCase {
    int id = 0;
    int n = 0;
    std::map<std::string, std::vector<float>> values;
    std::string expected;
    double objective = 0;
};

std::vector<ReferenceCase> loadCases() {
    std::ifstream in(std::filesystem::path(__FILE__).parent_path() / "data" / "lp_reference.txt");
    std::vector<ReferenceCase> cases;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream s(line);
        std::string key;
        s >> key;
        if (key == "case") {
            cases.emplace_back();
            s >> cases.back().id >> cases.back().n;
        } else if (key == "expect") {
            s >> cases.back().expected;
            if (cases.back().expected == "optimal") s >> cases.back().objective;
        } else {
            std::vector<float>& v = cases.back().values[key];
            double x;
            while (s >> x) v.push_back(static_cast<float>(x));
        }
    }
    return cases;
}

TEST(LpReference, ObjectiveEqualsGlpkOnEveryCase) {
    const std::vector<ReferenceCase> cases = loadCases();
    ASSERT_GE(cases.size(), 80u);
    int optimal = 0;
    calvix::Orvel mathLib;
    for (const ReferenceCase& rc : cases) {
        SCOPED_TRACE("case " + std::to_string(rc.id));
        FeedCoefficients c;
        c.resize(rc.n);
        const std::pair<const char*, std::vector<float>*> arrays[] = {
            {"FeedME", &c.FeedME},         {"FeedMP", &c.FeedMP},           {"FeedPef", &c.FeedPef},
            {"FeedNDF", &c.FeedNDF},       {"FeedCa", &c.FeedCa},           {"FeedP", &c.FeedP},
            {"FeedMET", &c.FeedMET},       {"FeedLYS", &c.FeedLYS},         {"FeedRNReq", &c.FeedRNReq},
            {"FeedRNSupply", &c.FeedRNSupply}, {"FeedPepReq", &c.FeedPepReq}, {"FeedPepSupply", &c.FeedPepSupply},
            {"FeedCost", &c.FeedCost}};
        for (const auto& [name, target] : arrays) {
            ASSERT_EQ(rc.values.at(name).size(), static_cast<size_t>(rc.n)) << name;
            *target = rc.values.at(name);
        }
        const std::vector<float>& q = rc.values.at("req");
        ASSERT_EQ(q.size(), 9u);
        Requirements r;
        r.TargetDMI = q[0], r.ReqME = q[1], r.ReqMP = q[2], r.ReqPef = q[3], r.ReqNDF = q[4];
        r.ReqCa = q[5], r.ReqP = q[6], r.ReqMET = q[7], r.ReqLYS = q[8];
        FactorArray f{};
        const std::vector<float>& fv = rc.values.at("factors");
        ASSERT_EQ(fv.size(), 22u);
        std::copy(fv.begin(), fv.end(), f.begin());

        const Programme p = BuildProgramme(c, r, f, rc.values.at("FeedMin"), rc.values.at("FeedMax"));
        ASSERT_EQ(CheckProgramme(p), "");
        std::string msg, output;
        calvix::Array<double> solution;
        double objective = 0;
        const bool maximize = false;
        const bool found = mathLib.LP_SimplexMethod(p.Coefficients, p.Objectives, p.RHS, p.MD, maximize, msg, output,
                                                    solution, objective);
        if (rc.expected != "optimal") {
            EXPECT_FALSE(found);
            EXPECT_EQ(msg, "No feasible solution");
            continue;
        }
        ++optimal;
        ASSERT_TRUE(found) << msg;
        double cost = 0;
        for (int j = 1; j <= rc.n; ++j) cost += p.Objectives(j) * solution(j);
        EXPECT_NEAR(cost, rc.objective, 1e-6 * std::max(1.0, std::fabs(rc.objective)));
        // The solution keeps every row of the programme.
        for (int row = 1; row <= p.rows(); ++row) {
            double lhs = 0;
            for (int j = 1; j <= rc.n; ++j) lhs += p.Coefficients(row, j) * solution(j);
            const double slack = 1e-6 * std::max(1.0, std::fabs(p.RHS(row)));
            if (row <= p.lessEqualRows())
                EXPECT_LE(lhs, p.RHS(row) + slack) << p.Labels[row - 1];
            else
                EXPECT_GE(lhs, p.RHS(row) - slack) << p.Labels[row - 1];
        }
    }
    EXPECT_GE(optimal, 50);
}

}  // namespace
}  // namespace vesk::Optimization
