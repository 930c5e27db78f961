#!/usr/bin/python3
"""Checks, in exact rational arithmetic, the ration programmes under ../data/simplex_ration/ that
end in a witness of their answer (the generator's), after the programme:
  W x1..xn / D j   unlimited: x >= 0 meets every row, and column j is one that no "<=" row
                   counts, no "=" row holds and no ">=" row takes away, whose cost falls (rises
                   when maximising);
  X x1..xn / Y y1..ym   an optimum: x meets every row to rounding, y has the rows' signs, and
                   b.y less each negative reduced cost times its column's ceiling (from "<=" rows
                   of no negative coefficient) bounds the cost from below; prints how close.
Run: ./simplex_witness_check.py (python3 only).
"""
import glob
import os
import sys
from fractions import Fraction

here = os.path.dirname(os.path.abspath(__file__))
bad = 0
for path in sorted(glob.glob(os.path.join(here, "..", "data", "simplex_ration", "*.txt"))):
    lines = open(path).read().split("\n")
    m, n, k1, k2, k3, maximize = map(int, lines[0].split()[2:8])
    if len(lines) < m + 5 or lines[m + 3][:2] not in ("W ", "X "):
        continue
    A = [[Fraction(v) for v in lines[1 + i].split()] for i in range(m)]
    b = [Fraction(v) for v in lines[1 + m].split()]
    sign = -1 if maximize else 1
    c = [sign * Fraction(v) for v in lines[2 + m].split()]  # minimised
    x = [Fraction(v) for v in lines[3 + m].split()[1:]]
    kind = lines[3 + m][0]
    le = lambda i: i < k1
    eq = lambda i: k1 <= i < k1 + k2
    faults = []
    if len(x) != n or any(v < 0 for v in x):
        faults.append("the witness is not a point x >= 0")
    worst = Fraction(0)
    for i in range(m):
        lhs = sum(a * v for a, v in zip(A[i], x))
        broken = lhs - b[i] if le(i) else abs(lhs - b[i]) if eq(i) else b[i] - lhs
        scale = max([abs(b[i])] + [abs(a * v) for a, v in zip(A[i], x)])
        worst = max(worst, broken / scale if scale else broken)
    if kind == "W":
        d = int(lines[4 + m].split()[1]) - 1
        if worst > 0:
            faults.append("the witness breaks a row")
        for i in range(m):
            a = A[i][d]
            if (a > 0) if le(i) else (a != 0) if eq(i) else (a < 0):
                faults.append("row %d stops the direction" % (i + 1))
        if not c[d] < 0:
            faults.append("the cost does not fall")
        verdict = "unlimited"
    else:
        y = [Fraction(v) for v in lines[4 + m].split()[1:]]
        if any((v > 0) if le(i) else False if eq(i) else (v < 0) for i, v in enumerate(y)):
            faults.append("a dual has the wrong sign")
        ceiling = [None] * n
        for i in range(k1):
            if all(a >= 0 for a in A[i]):
                for j in range(n):
                    if A[i][j] > 0:
                        u = b[i] / A[i][j]
                        ceiling[j] = u if ceiling[j] is None else min(ceiling[j], u)
        bound = sum(bi * yi for bi, yi in zip(b, y))
        for j in range(n):
            reduced = c[j] - sum(A[i][j] * y[i] for i in range(m))
            if reduced < 0:
                if ceiling[j] is None:
                    faults.append("column %d is not capped" % (j + 1))
                    break
                bound += reduced * ceiling[j]
        cost = sum(cj * xj for cj, xj in zip(c, x))
        # Relative to the cost, or, for an optimum of 0, to the terms it sums.
        size = abs(cost) or sum(abs(cj * xj) for cj, xj in zip(c, x)) or 1
        verdict = "optimum %.17g, the bound %.3g below it (relative), rows broken by %.3g of their scale at most" % (
            float(sign * cost), float((cost - bound) / size), float(worst))
    bad += bool(faults)
    print(os.path.basename(path), "; ".join(faults) if faults else verdict)
sys.exit(1 if bad else 0)
