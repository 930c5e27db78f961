// Fixed-width text helpers and the interval table of a fitted line (intervals checked against R's predict).
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "reference_fixture.h"
#include "calvix/Orvel.h"

using namespace calvix;

namespace {

struct FixedWidthText : ::testing::Test {
    Orvel o;
};

TEST_F(FixedWidthText, FormatTextAlignsPadsAndCuts) {
    struct Case {
        std::string text;
        int32_t size;
        int16_t align;
        std::string want;
        int16_t alignAfter;
    } cases[] = {{"ab", 5, 2, " ab  ", 2}, {"ab", 5, 1, "ab   ", 1},  {"ab", 5, 3, "   ab", 3},
                 {"ab", 5, 7, "ab   ", 1}, {"ab", 5, 0, "ab   ", 1},  {"abcdef", 3, 3, "abc", 3},
                 {"", 4, 3, "", 3},        {"  ab", 6, 1, "ab  ", 1}, {"  ab", 6, 3, "  ab", 3}};
    for (auto c : cases) {
        int16_t align = c.align;
        EXPECT_EQ(o.FormatText(c.text, c.size, &align), c.want)
            << "'" << c.text << "' " << c.size << " " << c.align;
        EXPECT_EQ(align, c.alignAfter);
    }
    EXPECT_EQ(o.FormatText("ab", 4), "ab  ");
}

TEST_F(FixedWidthText, FormatOutputFixedWidthNumbers) {
    struct Case {
        double value;
        int32_t size, dec;
        std::string want;
    } cases[] = {{3.14159, 10, 4, "    3.1416"},
                 {3.14159, 5, 4, "  n/a"},
                 {0, 6, 0, "      "},
                 {0, 6, 2, "  0.00"},
                 {0.5, 8, 4, "  0.5000"},
                 {-3.2, 10, 4, "   -3.2000"},
                 {2.5, 5, 0, "    3"},
                 {100, 5, 0, "  100"},
                 {123456.7, 10, 4, "       n/a"},
                 {12345, 2, 0, "n/"}};
    for (auto c : cases) {
        Variant v(c.value);
        EXPECT_EQ(o.FormatOutput(v, c.size, c.dec), c.want) << c.value << " " << c.size << " " << c.dec;
        EXPECT_EQ(v.toDouble(), c.value);
    }
    Variant v(0.25);  // ".2500" fits in 5, but "0." and four decimals do not
    EXPECT_THROW(o.FormatOutput(v, 5, 4), OrvelError);  // no room for the digits the format needs
}

TEST_F(FixedWidthText, FormatOutputAlignmentAndProbabilities) {
    Variant v(1.5);
    int16_t align = 0;
    EXPECT_EQ(o.FormatOutput(v, 6, 1, &align), "   1.5");
    EXPECT_EQ(align, 3);
    align = 7;
    EXPECT_EQ(o.FormatOutput(v, 6, 1, &align), "1.5   ");
    EXPECT_EQ(align, 1);
    Variant tiny(0.00002);
    EXPECT_EQ(o.FormatOutput(tiny, 8, 4, nullptr, true), "  0.0001");
    EXPECT_DOUBLE_EQ(tiny.toDouble(), 0.00012);
    Variant negative(-0.3);
    EXPECT_EQ(o.FormatOutput(negative, 8, 4, nullptr, true), "  0.0001");
    EXPECT_DOUBLE_EQ(negative.toDouble(), 0.0001);
    Variant ordinary(0.25);
    EXPECT_EQ(o.FormatOutput(ordinary, 8, 4, nullptr, true), "  0.2500");
    EXPECT_EQ(ordinary.toDouble(), 0.25);
}

std::vector<std::string> lines(const std::string& t) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t p; (p = t.find("\r\n", start)) != std::string::npos; start = p + 2)
        out.push_back(t.substr(start, p - start));
    EXPECT_EQ(start, t.size()) << "every line ends with CR LF";
    return out;
}

std::vector<double> numbers(const std::string& s) {
    std::istringstream in(s);
    std::vector<double> v;
    std::string tok;
    while (in >> tok)
        if (tok != "*") v.push_back(std::stod(tok));
    return v;
}

TEST_F(FixedWidthText, IntervalTableMatchesR) {
    const auto data = testdata::load("stats_r.txt");
    const auto& xy = testdata::section(data, "lmdata");
    const auto& fit = testdata::section(data, "lmfit")[0];
    const auto& pts = testdata::section(data, "lmpoint");
    const auto& atMean = testdata::section(data, "lmnew")[1];
    const Array<double> x = Array<double>::fromVector(1, xy[0]), y = Array<double>::fromVector(1, xy[1]);
    const int32_t n = static_cast<int32_t>(xy[0].size());
    double prob = 95;
    std::string t = "old";
    o.STAT_CPI(fit[0], fit[1], n, x, y, prob, t);
    EXPECT_EQ(prob, 0.95);
    const auto L = lines(t);
    ASSERT_EQ(L.size(), 5u + n + 9u);
    EXPECT_EQ(L[0], std::string(115, '-'));
    EXPECT_EQ(L[1].size(), 114u);
    EXPECT_EQ(L[1].substr(52, 19), "Confidence Interval");
    EXPECT_EQ(L[2], std::string(45, ' ') + std::string(32, '-') + "  " + std::string(36, '-'));
    EXPECT_EQ(L[3].size(), 115u);
    EXPECT_EQ(L[3].substr(0, 20), "    X          Y    ");
    for (int32_t i = 1; i <= n; ++i) {
        const std::string& row = L[4 + i];
        ASSERT_EQ(row.size(), 113u) << row;
        const auto v = numbers(row);
        ASSERT_EQ(v.size(), 10u) << row;
        EXPECT_NEAR(v[0], x(i), 5e-5);
        EXPECT_NEAR(v[5], pts[i - 1][6], 5.1e-5) << row;  // lower CI
        EXPECT_NEAR(v[6], pts[i - 1][7], 5.1e-5) << row;
        EXPECT_NEAR(v[8], pts[i - 1][8], 5.1e-5) << row;  // lower PI
        EXPECT_NEAR(v[9], pts[i - 1][9], 5.1e-5) << row;
        const bool ciMark = !(pts[i - 1][6] < 0 && pts[i - 1][7] > 0);
        EXPECT_EQ(row.substr(71, 8), ciMark ? "   *    " : "        ");
    }
    EXPECT_EQ(L[5 + n], std::string(115, '-'));
    EXPECT_EQ(L[6 + n], "");
    EXPECT_EQ(L[7 + n].substr(0, 44), "Number of CI intervals different from zero: ");
    EXPECT_EQ(L[8 + n].substr(0, 44), "Number of PI intervals different from zero: ");
    EXPECT_EQ(L[10 + n].substr(0, 26), "Sum of squared residuals: ");
    EXPECT_NEAR(std::stod(L[10 + n].substr(26)), fit[5] * (n - 2), 5e-6);
    const std::string ciMean = "Confidence Interval of the X mean: ";
    ASSERT_EQ(L[12 + n].substr(0, ciMean.size()), ciMean);
    EXPECT_NEAR(std::stod(L[12 + n].substr(ciMean.size(), 10)), atMean[2], 5.1e-6);
    EXPECT_NEAR(std::stod(L[12 + n].substr(ciMean.size() + 14, 10)), atMean[3], 5.1e-6);
    EXPECT_NEAR(std::stod(L[13 + n].substr(ciMean.size(), 10)), atMean[4], 5.1e-6);
    EXPECT_NEAR(std::stod(L[13 + n].substr(ciMean.size() + 14, 10)), atMean[5], 5.1e-6);

    double prob2 = 0.95;
    std::string t2;
    o.STAT_CPI(fit[0], fit[1], n, x, y, prob2, t2);
    EXPECT_EQ(t2, t);
}

TEST_F(FixedWidthText, IntervalTableCountsAndFaults) {
    // Points spread around zero: no interval lies clear of zero, the counts print as blanks.
    const Array<double> x(1, {-2, -1, 0, 1, 2}), y(1, {1, -1, 0.5, -0.5, 0.2});
    double prob = 0.95;
    std::string t;
    o.STAT_CPI(0, 0, 5, x, y, prob, t);
    const auto L = lines(t);
    EXPECT_EQ(L[12], "Number of CI intervals different from zero:       (  0.00%)");
    // Two points leave no degrees of freedom: the caller's text stays as it was.
    std::string keep = "keep";
    EXPECT_THROW(o.STAT_CPI(0, 1, 2, x, y, prob, keep), OrvelError);
    EXPECT_EQ(keep, "keep");
}

}  // namespace
