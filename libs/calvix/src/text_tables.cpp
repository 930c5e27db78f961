// Confidence and prediction intervals of a fitted line as a fixed-width text table, and the two
// fixed-width formatting helpers it uses.
#include <cmath>
#include <string>

#include "Internal.h"
#include "calvix/Orvel.h"

namespace calvix {

namespace {
std::string ltrim(const std::string& s) {
    const auto p = s.find_first_not_of(' ');
    return p == std::string::npos ? std::string() : s.substr(p);
}
}  // namespace

std::string Orvel::FormatText(const std::string& Text, const int32_t& TextSize, int16_t* Alignment) {
    if (Text.empty()) return {};
    const int64_t size = TextSize;
    if (static_cast<int64_t>(Text.size()) > size)
        return Text.substr(0, static_cast<std::size_t>(std::max<int64_t>(size, 0)));
    int16_t align = Alignment ? *Alignment : 0;
    if (align < 1 || align > 3) align = 1;
    if (Alignment) *Alignment = align;
    const int64_t w = size - static_cast<int64_t>(Text.size());
    const auto spaces = [](int64_t k) {
        return std::string(static_cast<std::size_t>(std::max<int64_t>(k, 0)), ' ');
    };
    switch (align) {
        case 2:
            return spaces(w / 2) + Text + spaces(w - w / 2);
        case 3:
            return spaces(w) + ltrim(Text);
        default:
            return ltrim(Text) + spaces(w);
    }
}

std::string Orvel::FormatOutput(Variant& value, const int32_t& size, const int32_t& Dec, int16_t* Alignment,
                                bool Prob) {
    // The alignment is the caller's variable throughout: FormatText's correction reaches it too.
    int16_t local = 0;
    int16_t& align = Alignment ? *Alignment : local;
    if (align == 0) align = 3;
    const int32_t width = size, dec = Dec;
    const std::string zeros(static_cast<std::size_t>(std::max(dec, 0)), '0');
    const std::string trialFormat = dec != 0 ? "." + zeros : "#";
    if (Prob) {
        double v = value.toDouble();
        if (v < 0) v = 0;
        if (std::trunc(v * std::pow(10.0, dec)) == 0) v += std::pow(10.0, -dec);
        value = Variant(v);
    }
    const double v = value.toDouble();
    const std::string trial = detail::formatNumber(v, trialFormat);
    if (static_cast<int64_t>(trial.size()) > width) return FormatText("n/a", width, &align);
    if (trial == ".") {
        const std::string zero = width >= 3 ? "0.0" : width == 2 ? ".0" : "0";
        return FormatText(zero, width, &align);
    }
    if (trial.empty()) return std::string(static_cast<std::size_t>(std::max(width, 0)), ' ');
    const int32_t hashes = dec != 0 ? width - dec - 2 : width - 1;
    if (hashes < 0) detail::raise(fault::InvalidCall);
    const std::string finalFormat =
        std::string(static_cast<std::size_t>(hashes), '#') + (dec != 0 ? "0." + zeros : std::string());
    return FormatText(detail::formatNumber(v, finalFormat), width, &align);
}

void Orvel::STAT_CPI(const double& a, const double& b, const int32_t& n, const Array<double>& x,
                     const Array<double>& y, double& Prob, std::string& t) {
    using detail::fdiv;
    using detail::fsqrt;
    const std::string crlf = detail::kCrLf;
    const int32_t count = n;
    double mean = 0, var = 0;
    STAT_AveVar(x, count, mean, var);
    const double nn = count;
    double sse = 0, sxx = 0;
    Array<double> pred(0, std::max(count, 0)), res(0, std::max(count, 0));
    for (int32_t i = 1; i <= count; ++i) {
        pred(i) = x(i) * b + a;
        res(i) = y(i) - pred(i);
        sse += res(i) * res(i);
        sxx += (x(i) - mean) * (x(i) - mean);
    }
    if (Prob > 1) Prob = Prob / 100;
    double level = 1 - (1 - Prob) / 2;
    const double df = nn - 2;
    const double tq = STAT_TINV(level, df);
    const double s2 = fdiv(sse, df);

    const auto num = [this](double v, int32_t width, int32_t decimals) {
        Variant value(v);
        return FormatOutput(value, width, decimals);
    };
    const std::string dash(115, '-');
    std::string out;
    out += dash + crlf;
    out += std::string(52, ' ') + "Confidence Interval" + std::string(15, ' ') + "Prediction Interval" +
           std::string(9, ' ') + crlf;
    out += std::string(45, ' ') + std::string(32, '-') + "  " + std::string(36, '-') + crlf;
    out +=
        "    X          Y       Predicted  Residue    s(Yh)  Lower CI  Upper CI  P(CI)  s(Yh New)  Lower PI  "
        "Upper PI  P(PI)" +
        crlf;
    out += dash + crlf;
    int32_t ciCount = 0, piCount = 0;
    const auto differs = [](double lo, double hi) { return !(lo < 0 && hi > 0); };
    for (int32_t i = 1; i <= count; ++i) {
        const double dx2 = (x(i) - mean) * (x(i) - mean);
        const double sYh = fsqrt(s2 * (fdiv(dx2, sxx) + 1 / nn));
        const double sNew = fsqrt(s2 * (fdiv(dx2, sxx) + 1 / nn + 1));
        const double lowCI = pred(i) - tq * sYh, upCI = pred(i) + tq * sYh;
        const double lowPI = pred(i) - tq * sNew, upPI = pred(i) + tq * sNew;
        const bool ci = differs(lowCI, upCI), pi = differs(lowPI, upPI);
        ciCount += ci;
        piCount += pi;
        out += num(x(i), 10, 4) + " " + num(y(i), 10, 4) + " " + num(pred(i), 10, 4) + " " +
               num(res(i), 8, 4) + " " + num(sYh, 8, 4) + " " + num(lowCI, 9, 4) + " " + num(upCI, 9, 4) +
               " " + (ci ? "   *    " : "        ") + " " + num(sNew, 8, 4) + " " + num(lowPI, 9, 4) + " " +
               num(upPI, 9, 4) + " " + (pi ? "   *" : "    ") + crlf;
    }
    out += dash + crlf;
    out += crlf;
    out += "Number of CI intervals different from zero: " + num(ciCount, 5, 0) + " (" +
           num(100.0 * ciCount / nn, 6, 2) + "%)" + crlf;
    out += "Number of PI intervals different from zero: " + num(piCount, 5, 0) + " (" +
           num(100.0 * piCount / nn, 6, 2) + "%)" + crlf;
    out += crlf;
    out += "Sum of squared residuals: " + num(sse, 10, 5) + crlf;
    out += crlf;
    const double yMean = mean * b + a;
    const double sMean = fsqrt(s2 * (1 / nn));
    const double sMeanNew = fsqrt(s2 * (1 / nn + 1));
    out += "Confidence Interval of the X mean: " + num(yMean - tq * sMean, 10, 5) + " to " +
           num(yMean + tq * sMean, 10, 5) + crlf;
    out += "Prediction Interval of the X mean: " + num(yMean - tq * sMeanNew, 10, 5) + " to " +
           num(yMean + tq * sMeanNew, 10, 5) + crlf;
    t = out;
}

}  // namespace calvix
