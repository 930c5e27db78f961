// Standard normal distribution: quantiles (AS 241, AS 111, Newton on ACM 715), distribution
// functions (AS 66, Hart 5666 as in NORMP, ACM 715 ANORM) and the DCDFLIB machine constants.
#include <cmath>

#include "Internal.h"
#include "calvix/Orvel.h"

namespace calvix {

namespace {
// AS 241 (PPND16): rising powers, evaluated with Poly_value from index 1.
constexpr double kA[8] = {3.3871328727963666080e0,  1.3314166789178437745e+2, 1.9715909503065514427e+3,
                          1.3731693765509461125e+4, 4.5921953931549871457e+4, 6.7265770927008700853e+4,
                          3.3430575583588128105e+4, 2.5090809287301226727e+3};
constexpr double kB[8] = {1.0,
                          4.2313330701600911252e+1,
                          6.8718700749205790830e+2,
                          5.3941960214247511077e+3,
                          2.1213794301586595867e+4,
                          3.9307895800092710610e+4,
                          2.8729085735721942674e+4,
                          5.2264952788528545610e+3};
constexpr double kC[8] = {1.42343711074968357734e0,  4.63033784615654529590e0, 5.76949722146069140550e0,
                          3.64784832476320460504e0,  1.27045825245236838258e0, 2.41780725177450611770e-1,
                          2.27238449892691845833e-2, 7.74545014278341407640e-4};
constexpr double kD[8] = {1.0,
                          2.05319162663775882187e0,
                          1.67638483018380384940e0,
                          6.89767334985100004550e-1,
                          1.48103976427480074590e-1,
                          1.51986665636164571966e-2,
                          5.47593808499534494600e-4,
                          1.05075007164441684324e-9};
constexpr double kE[8] = {6.65790464350110377720e0,  5.46378491116411436990e0,  1.78482653991729133580e0,
                          2.96560571828504891230e-1, 2.65321895265761230930e-2, 1.24266094738807843860e-3,
                          2.71155556874348757815e-5, 2.01033439929228813265e-7};
constexpr double kF[8] = {1.0,
                          5.99832206555887937690e-1,
                          1.36929880922735805310e-1,
                          1.48753612908506148525e-2,
                          7.86869131145613259100e-4,
                          1.84631831751005468180e-5,
                          1.42151175831644588870e-7,
                          2.04426310338993978564e-15};

Array<double> table(const double (&c)[8]) {
    Array<double> t(0, 8);
    for (int i = 0; i < 8; ++i) t(i + 1) = c[i];
    return t;
}

// The upper tail of |z| is Q for z >= 0 and P below zero; the other is its complement.
void splitTail(double z, double tail, double& P, double& Q) {
    if (z >= 0) {
        Q = tail;
        P = 1 - tail;
    } else {
        P = tail;
        Q = 1 - tail;
    }
}

// AS 66 tail beyond z > 1.28 (continued fraction) and central area 0.5 - Phi-part for z <= 1.28.
double as66Tail(double z, double y) {
    return 0.398942280385 * std::exp(-y) /
           (z - 3.8052E-08 +
            1.00000615302 /
                (z + 0.000398064794 +
                 1.98615381364 / (z - 0.151679116635 +
                                  5.29330324926 / (z + 4.8385912808 -
                                                   15.1508972451 / (z + 0.742380924027 +
                                                                    30.789933034 / (z + 3.99019417011))))));
}
double as66Central(double z, double y) {
    return 0.5 - z * (0.398942280444 -
                      0.399903438504 * y /
                          (y + 5.75885480458 -
                           29.8213557808 / (y + 2.62433121679 + 48.6959930692 / (y + 5.92885724438))));
}
}  // namespace

double Orvel::STAT_Normal_CDF_INV(const double& P) {
    const double p = P;
    if (p <= 0) return -9E+99;
    if (p >= 1) return 9E+99;
    const Array<double> a = table(kA), b = table(kB);
    const int32_t n = 8;
    const double q = p - 0.5;
    if (std::fabs(q) <= 0.425) {
        const double r = 0.180625 - q * q;
        return q * Poly_value(n, a, r) / Poly_value(n, b, r);
    }
    double r = q < 0 ? p : 1 - p;
    r = std::sqrt(-std::log(r));
    double result;
    if (r <= 5) {
        r -= 1.6;
        result = Poly_value(n, table(kC), r) / Poly_value(n, table(kD), r);
    } else {
        r -= 5;
        result = Poly_value(n, table(kE), r) / Poly_value(n, table(kF), r);
    }
    return q < 0 ? -result : result;
}

double Orvel::STAT_InvNorm(const double& P, double* IER) {
    const double p = P;
    double ier = 0;
    double result;
    const double q = p - 0.5;
    if (std::fabs(q) <= 0.42) {
        const double r = q * q;
        result = q * (((-25.44106049637 * r + 41.39119773534) * r - 18.61500062529) * r + 2.50662823884) /
                 ((((3.13082909833 * r - 21.06224101826) * r + 23.08336743743) * r - 8.4735109309) * r + 1);
    } else {
        double r = q > 0 ? 1 - p : p;
        if (r > 0) {
            r = std::sqrt(-std::log(r));
            result = (((2.32121276858 * r + 4.85014127135) * r - 2.29796479134) * r - 2.78718931138) /
                     ((1.63706781897 * r + 3.54388924762) * r + 1);
            if (q < 0) result = -result;
        } else {
            ier = 1;
            result = 0;
        }
    }
    if (IER) *IER = ier;
    return result;
}

double Orvel::STAT_NormProb1(const double& x, const bool& upper) {
    const double xv = x;
    double z = std::fabs(xv);
    bool up = upper;
    if (xv < 0) up = !up;
    double area;
    if (z > 7 && !(up && z <= 18.66)) {
        area = 0;
    } else {
        const double y = 0.5 * z * z;
        area = z > 1.28 ? as66Tail(z, y) : as66Central(z, y);
    }
    return up ? area : 1 - area;
}

void Orvel::STAT_NormProb2(const double& z, double& P, double& Q, double& pdf) {
    static constexpr double pn[7] = {220.2068679123761,  221.2135961699311, 112.0792914978709,
                                     33.912866078383,    6.37396220353165,  0.7003830644436881,
                                     0.03526249659989109};
    static constexpr double qd[8] = {440.4137358247522, 793.8265125199484,  637.3336333788311,
                                     296.5642487796737, 86.78073220294608,  16.06417757920695,
                                     1.755667163182642, 0.08838834764831844};
    const double zv = z;
    if (std::fabs(zv) > 37) {
        pdf = 0;
        splitTail(zv, 0, P, Q);
        return;
    }
    const double t = std::fabs(zv);
    const double e = std::exp(-0.5 * t * t);
    pdf = e / 2.506628274631001;
    double tail;
    if (t < 7.071) {
        double num = pn[6], den = qd[7];
        for (int i = 5; i >= 0; --i) num = num * t + pn[i];
        for (int i = 6; i >= 0; --i) den = den * t + qd[i];
        tail = e * num / den;
    } else {
        tail = pdf / (t + 1 / (t + 2 / (t + 3 / (t + 4 / (t + 0.65)))));
    }
    splitTail(zv, tail, P, Q);
}

void Orvel::STAT_NormProb3(const double& z, double& P, double& Q, double& pdf) {
    const double zv = z;
    if (std::fabs(zv) > 12.7) {
        pdf = 0;
        splitTail(zv, 0, P, Q);
        return;
    }
    pdf = 0.398942280385 * std::exp(-0.5 * zv * zv);
    const double t = std::fabs(zv);
    const double y = 0.5 * zv * zv;
    const double tail = t > 1.28 ? as66Tail(t, y) : as66Central(t, y);
    splitTail(zv, tail, P, Q);
}

void Orvel::STAT_CUMNOR(const double& arg, double& Result, double& ccum) {
    static constexpr double a[5] = {2.2352520354606839287e00, 1.6102823106855587881e02,
                                    1.0676894854603709582e03, 1.8154981253343561249e04,
                                    6.5682337918207449113e-2};
    static constexpr double b[4] = {4.7202581904688241870e01, 9.7609855173777669322e02,
                                    1.0260932208618978205e04, 4.5507789335026729956e04};
    static constexpr double c[9] = {
        3.9894151208813466764e-1, 8.8831497943883759412e00, 9.3506656132177855979e01,
        5.9727027639480026226e02, 2.4945375852903726711e03, 6.8481904505362823326e03,
        1.1602651437647350124e04, 9.8427148383839780218e03, 1.0765576773720192317e-8};
    static constexpr double d[8] = {2.2266688044328115691e01, 2.3538790178262499861e02,
                                    1.5193775994075548050e03, 6.4855582982667607550e03,
                                    1.8615571640885098091e04, 3.4900952721145977266e04,
                                    3.8912003286093271411e04, 1.9685429676859990727e04};
    static constexpr double p[6] = {2.1589853405795699e-1, 1.274011611602473639e-1,
                                    2.2235277870649807e-2, 1.421619193227893466e-3,
                                    2.9112874951168792e-5, 2.307344176494017303e-2};
    static constexpr double q[5] = {1.28426009614491121e00, 4.68238212480865118e-1, 6.59881378689285515e-2,
                                    3.78239633202758244e-3, 7.29751555083966205e-5};
    constexpr double sqrpi = 3.9894228040143267794e-1;
    constexpr double thrsh = 0.66291;
    constexpr double root32 = 5.656854248;
    int32_t one = 1, two = 2;
    const double eps = 0.5 * STAT_SPMPAR(one);
    const double smallest = STAT_SPMPAR(two);
    const double x = arg;
    const double y = std::fabs(x);
    double res, cc;
    if (y <= thrsh) {
        const double xsq = y > eps ? x * x : 0;
        double xnum = a[4] * xsq, xden = xsq;
        for (int i = 0; i < 3; ++i) {
            xnum = (xnum + a[i]) * xsq;
            xden = (xden + b[i]) * xsq;
        }
        const double temp = x * (xnum + a[3]) / (xden + b[3]);
        res = 0.5 + temp;
        cc = 0.5 - temp;
    } else {
        double r, split;
        if (y <= root32) {
            double xnum = c[8] * y, xden = y;
            for (int i = 0; i < 7; ++i) {
                xnum = (xnum + c[i]) * y;
                xden = (xden + d[i]) * y;
            }
            r = (xnum + c[7]) / (xden + d[7]);
            split = y;
        } else {
            const double xsq = 1 / (x * x);
            double xnum = p[5] * xsq, xden = xsq;
            for (int i = 0; i < 4; ++i) {
                xnum = (xnum + p[i]) * xsq;
                xden = (xden + q[i]) * xsq;
            }
            r = xsq * (xnum + p[4]) / (xden + q[4]);
            r = (sqrpi - r) / y;
            split = x;
        }
        const double xsq = std::trunc(split * 16) / 16;
        const double del = (split - xsq) * (split + xsq);
        res = std::exp(-xsq * xsq * 0.5) * std::exp(-del * 0.5) * r;
        cc = 1 - res;
        if (x > 0) Swap(res, cc);
    }
    if (res < smallest) res = 0;
    if (cc < smallest) cc = 0;
    Result = res;
    ccum = cc;
}

Variant Orvel::STAT_DINVNR(const double& P, const double& Q) {
    const double pv = P, qv = Q;
    const double pp = Min(pv, qv);
    const double start = STAT_STVALN(pp);
    double x = start;
    bool converged = false;
    for (int i = 0; i < 100; ++i) {
        double cum = 0, ccum = 0;
        STAT_CUMNOR(x, cum, ccum);
        const double dx = (cum - pp) / (0.3989422804014326 * std::exp(-0.5 * x * x));
        x -= dx;
        if (std::fabs(dx / x) < 1E-13) {
            converged = true;
            break;
        }
    }
    double result = converged ? x : start;
    if (pv > qv) result = -result;
    return Variant(result);
}

double Orvel::STAT_STVALN(const double& P) {
    static const Array<double> xnum(
        1, {-0.322232431088, -1.0, -0.342242088547, -0.0204231210245, -4.53642210148E-05});
    static const Array<double> xden(
        1, {0.099348462606, 0.588581570495, 0.531103462366, 0.10353775285, 0.0038560700634});
    const double p = P;
    double sign, z;
    if (p > 0.5) {
        sign = 1;
        z = 1 - p;
    } else {
        sign = -1;
        z = p;
    }
    const double y = detail::fsqrt(-2 * detail::flog(z));
    const int32_t n = 5;
    return sign * (y + STAT_DEVLPL(xnum, n, y) / STAT_DEVLPL(xden, n, y));
}

double Orvel::STAT_DEVLPL(const Array<double>& a, const int32_t& n, const double& x) {
    double term = a(n);
    for (int32_t i = n - 1; i >= 1; --i) term = term * x + a(i);
    return term;
}

double Orvel::STAT_SPMPAR(const int32_t& i) {
    int32_t four = 4, eight = 8, nine = 9, ten = 10;
    if (i <= 1) return std::pow(STAT_IPMPAR(four), 1 - STAT_IPMPAR(eight));
    if (i == 2) {
        const double b = STAT_IPMPAR(four);
        const double binv = 1 / b;
        double w = std::pow(b, STAT_IPMPAR(nine) + 2);
        return ((w * binv) * binv) * binv;
    }
    if (i == 3) {
        const double b = STAT_IPMPAR(four);
        const double m = STAT_IPMPAR(eight);
        const double emax = STAT_IPMPAR(ten);
        const double z = std::pow(b, m - 1);
        const double w = ((z - 1) * b + (b - 1)) / (b * z);
        return w * std::pow(b, emax - 2) * b * b;
    }
    return 1E-99;
}

double Orvel::STAT_IPMPAR(const int32_t& i) {
    static const Array<double> imach(0, {0, 2, 31, 2147483647, 2, 24, -125, 128, 53, -1021, 1024});
    return imach(i);
}

}  // namespace calvix
