// Ranks of sorted values with mid-ranks for ties (Numerical Recipes crank).
#include "calvix/Orvel.h"

namespace calvix {

void Orvel::Rank_CRank(const int32_t& n, Array<double>& W, double& S) {
    S = 0;
    int64_t j = 1;
    while (j < n) {
        if (W(j + 1) != W(j)) {
            W(j) = static_cast<double>(j);
            ++j;
        } else {
            int64_t jt = j + 1;
            while (jt <= n && W(jt) == W(j)) ++jt;
            const double rank = 0.5 * static_cast<double>(j + jt - 1);
            for (int64_t ji = j; ji <= jt - 1; ++ji) W(ji) = rank;
            const double t = static_cast<double>(jt - j);
            S += t * t * t - t;
            j = jt;
        }
    }
    if (j == n) W(n) = static_cast<double>(n);
}

}  // namespace calvix
