#!/usr/bin/env python3
"""Writes lp_reference.txt: random least-cost programmes with the optimum GLPK finds for each.

Each case gives per-feed coefficients, requirements, factors and feed limits (single-precision
values, written exactly). The programme is built here from the row layout of the least-cost ration
(nutrients between requirement x lower and upper factor, feed limits, ruminal N and peptide
balances), written in CPLEX LP form and solved with glpsol (Debian package glpk-utils). Not run by
the build; rerun by hand after changing the layout:
    python3 lp_reference.py lp_reference.txt
The fixture is written to a private temporary file beside it and renamed over it only once every
case is solved, so a failed run (glpsol missing, an unexpected answer) leaves it as it was.
Without an argument the cases go to standard output.
"""
import os
import random
import re
import struct
import subprocess
import sys
import tempfile


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


NUTRIENTS = ["FeedME", "FeedMP", "FeedPef", "FeedNDF", "DMI", "FeedCa", "FeedP", "FeedMET", "FeedLYS"]
REQS = ["TargetDMI", "ReqME", "ReqMP", "ReqPef", "ReqNDF", "ReqCa", "ReqP", "ReqMET", "ReqLYS"]
# requirement and factor pair of each nutrient row, in row order (factor order: ME MP pef NDF Ca P
# RNR RPR DMI MET LYS, lower then upper)
ROW_REQ = ["ReqME", "ReqMP", "ReqPef", "ReqNDF", "TargetDMI", "ReqCa", "ReqP", "ReqMET", "ReqLYS"]
ROW_FACTOR = [0, 2, 4, 6, 16, 8, 10, 18, 20]
RANGES = {
    "FeedME": (1.5, 3.2), "FeedMP": (30, 300), "FeedPef": (0.0, 0.6), "FeedNDF": (0.1, 0.7),
    "FeedCa": (1, 20), "FeedP": (1, 10), "FeedMET": (0.5, 3), "FeedLYS": (2, 9),
    "FeedRNReq": (10, 100), "FeedRNSupply": (10, 150), "FeedPepReq": (5, 60), "FeedPepSupply": (5, 100),
}


def rnd(rng, lo, hi):
    return f32(round(rng.uniform(lo, hi), 3))


def make_case(rng, index):
    n = rng.randint(2, 8)
    c = {k: [rnd(rng, *RANGES[k]) for _ in range(n)] for k in RANGES}
    c["FeedCost"] = [0.0 if rng.random() < 0.1 else rnd(rng, 0.05, 0.6) for _ in range(n)]
    fmax = [rnd(rng, 2, 15) for _ in range(n)]
    fmin = [0.0] * n
    for j in range(n):
        if rng.random() < 0.25:
            fmin[j] = rnd(rng, 0.1, 2)
    # a ration inside the limits that the requirements are built around
    x0 = [rng.uniform(max(fmin[j], 0.2), fmax[j]) for j in range(n)]
    tot = lambda key: sum((1.0 if key == "DMI" else c[key][j]) * x0[j] for j in range(n))
    req = {"TargetDMI": f32(tot("DMI"))}
    for key, name in zip(["FeedME", "FeedMP", "FeedPef", "FeedNDF", "FeedCa", "FeedP", "FeedMET", "FeedLYS"],
                         ["ReqME", "ReqMP", "ReqPef", "ReqNDF", "ReqCa", "ReqP", "ReqMET", "ReqLYS"]):
        req[name] = f32(round(tot(key) * rng.uniform(0.9, 1.1), 3))
    factors = [0.0] * 22
    for k in range(11):
        factors[2 * k] = f32(round(rng.uniform(0.7, 0.95), 2))
        factors[2 * k + 1] = f32(round(rng.uniform(1.1, 1.5), 2))
    # a constraint out of use now and then
    for k in (2, 3, 9):
        if rng.random() < 0.3:
            factors[2 * k], factors[2 * k + 1] = 0.0, f32(99.99)
    for low, up, need, supply in ((12, 13, "FeedRNReq", "FeedRNSupply"), (14, 15, "FeedPepReq", "FeedPepSupply")):
        ratio = tot(supply) / tot(need)
        factors[low] = f32(round(ratio * rng.uniform(0.7, 0.95), 3))
        factors[up] = f32(round(ratio * rng.uniform(1.05, 1.4), 3))
    kind = index % 6
    if kind == 4:  # a requirement out of reach
        factors[0] = f32(5.0)
    elif kind == 5:  # a minimum above the maximum
        fmin[0] = f32(fmax[0] + 1)
    return n, c, req, factors, fmin, fmax


def rows(n, c, req, factors, fmin, fmax):
    """(coefficients, sense, rhs) in the programme's row order."""
    out = []
    nut = lambda k: [1.0] * n if NUTRIENTS[k] == "DMI" else c[NUTRIENTS[k]]
    for k in range(9):
        out.append((nut(k), "<=", req[ROW_REQ[k]] * factors[ROW_FACTOR[k] + 1]))
    for i in range(n):
        out.append(([1.0 if j == i else 0.0 for j in range(n)], "<=", fmax[i]))
    for k in range(9):
        out.append((nut(k), ">=", req[ROW_REQ[k]] * factors[ROW_FACTOR[k]]))
    for low, up, need, supply in ((12, 13, "FeedRNReq", "FeedRNSupply"), (14, 15, "FeedPepReq", "FeedPepSupply")):
        out.append(([f32(c[supply][j] - factors[low] * c[need][j]) for j in range(n)], ">=", 0.0))
        out.append(([f32(factors[up] * c[need][j] - c[supply][j]) for j in range(n)], ">=", 0.0))
    for i in range(n):
        if fmin[i] > 0:
            out.append(([1.0 if j == i else 0.0 for j in range(n)], ">=", fmin[i]))
    return out


def solve(n, c, programme):
    lines = ["Minimize", " obj: " + " + ".join("%r x%d" % (c["FeedCost"][j], j + 1) for j in range(n)),
             "Subject To"]
    for r, (coef, sense, rhs) in enumerate(programme):
        terms = " ".join("%s %r x%d" % ("-" if v < 0 else "+", abs(v), j + 1) for j, v in enumerate(coef))
        lines.append(" r%d: %s %s %r" % (r + 1, terms, sense, rhs))
    lines += ["Bounds"] + [" x%d >= 0" % (j + 1) for j in range(n)] + ["End", ""]
    with tempfile.TemporaryDirectory() as d:
        lp, out = os.path.join(d, "p.lp"), os.path.join(d, "p.txt")
        with open(lp, "w") as f:
            f.write("\n".join(lines))
        try:
            subprocess.run(["glpsol", "--lp", lp, "--exact", "-w", out], check=True, capture_output=True)
        except FileNotFoundError:
            sys.exit("glpsol not found: install Debian's glpk-utils")
        except subprocess.CalledProcessError as e:
            sys.exit("glpsol failed:\n" + e.stdout.decode(errors="replace") + e.stderr.decode(errors="replace"))
        with open(out) as f:
            text = f.read()
    m = re.search(r"^s bas \d+ \d+ (\w) (\w) (\S+)", text, re.M)
    if m is None:
        sys.exit("unexpected glpsol output:\n" + text)
    return ("optimal", float(m.group(3))) if m.group(1) == "f" and m.group(2) == "f" else ("infeasible", None)


def cases():
    rng = random.Random(20261214)
    out = ["# Least-cost programmes and their optimum from glpsol (lp_reference.py).",
           "# A case: n, the requirement values, 22 factors, the per-feed coefficients, limits, expected result."]
    for index in range(84):
        n, c, req, factors, fmin, fmax = make_case(rng, index)
        status, objective = solve(n, c, rows(n, c, req, factors, fmin, fmax))
        w = lambda values: " ".join(repr(float(v)) for v in values)
        out.append("case %d %d" % (index + 1, n))
        out.append("req " + w(req[k] for k in REQS))
        out.append("factors " + w(factors))
        for key in list(RANGES) + ["FeedCost"]:
            out.append(key + " " + w(c[key]))
        out.append("FeedMin " + w(fmin))
        out.append("FeedMax " + w(fmax))
        out.append("expect " + status + ("" if objective is None else " %r" % objective))
    return "".join(line + "\n" for line in out)


def write_beside(path, text):
    """Writes text to path through a private temporary file in its folder, renamed over it when
    complete; the file keeps the permissions it had (new: those the umask gives)."""
    folder = os.path.dirname(os.path.abspath(path))
    if os.path.exists(path):
        mode = os.stat(path).st_mode & 0o7777
    else:
        umask = os.umask(0)
        os.umask(umask)
        mode = 0o666 & ~umask
    fd, tmp = tempfile.mkstemp(dir=folder, prefix="." + os.path.basename(path) + ".", suffix=".tmp")
    try:
        with os.fdopen(fd, "w") as f:
            f.write(text)
        os.chmod(tmp, mode)
        os.replace(tmp, path)
    except BaseException:
        os.unlink(tmp)
        raise


def main():
    if len(sys.argv) > 2:
        sys.exit("usage: lp_reference.py [fixture]")
    if len(sys.argv) == 2:
        # Said before the solving starts, not as a traceback after it.
        folder = os.path.dirname(os.path.abspath(sys.argv[1]))
        if not os.path.isdir(folder):
            sys.exit("lp_reference.py: the folder %s does not exist; the fixture was not written" % folder)
    text = cases()
    if len(sys.argv) == 2:
        try:
            write_beside(sys.argv[1], text)
        except OSError as e:
            sys.exit("lp_reference.py: %s could not be written (%s); it stays as it was"
                     % (sys.argv[1], e.strerror or e))
    else:
        sys.stdout.write(text)


if __name__ == "__main__":
    main()
