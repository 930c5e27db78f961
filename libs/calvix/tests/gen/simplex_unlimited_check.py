#!/usr/bin/python3
"""Checks, in exact rational arithmetic, that each unlimited ration programme under
../data/simplex_ration/ with a witness is unlimited: its line "W" is a point x >= 0 that meets
every row, and its line "D" a column that no "<=" row counts, no "=" row holds and no ">=" row
takes away, whose cost falls (rises when maximising). Run: ./simplex_unlimited_check.py
(python3 only; the test makes the same check in floating point).
"""
import glob
import os
import sys
from fractions import Fraction

here = os.path.dirname(os.path.abspath(__file__))
bad = 0
for path in sorted(glob.glob(os.path.join(here, "..", "data", "simplex_ration", "*.txt"))):
    lines = open(path).read().split("\n")
    head = lines[0].split()
    m, n, k1, k2, k3, maximize = map(int, head[2:8])
    if len(lines) < m + 5 or not lines[m + 3].startswith("W "):
        continue
    A = [[Fraction(v) for v in lines[1 + i].split()] for i in range(m)]
    b = [Fraction(v) for v in lines[1 + m].split()]
    c = [Fraction(v) for v in lines[2 + m].split()]
    x = [Fraction(v) for v in lines[3 + m].split()[1:]]
    d = int(lines[4 + m].split()[1]) - 1
    faults = []
    if len(x) != n or any(v < 0 for v in x):
        faults.append("the witness is not a point x >= 0")
    for i in range(m):
        lhs = sum(a * v for a, v in zip(A[i], x))
        le, eq = i < k1, k1 <= i < k1 + k2
        if (lhs > b[i]) if le else (lhs != b[i]) if eq else (lhs < b[i]):
            faults.append("row %d is not met" % (i + 1))
        a = A[i][d]
        if (a > 0) if le else (a != 0) if eq else (a < 0):
            faults.append("row %d stops the direction" % (i + 1))
    if not ((c[d] > 0) if maximize else (c[d] < 0)):
        faults.append("the cost does not fall")
    bad += bool(faults)
    print(os.path.basename(path), "; ".join(faults) if faults else "unlimited")
sys.exit(1 if bad else 0)
