# Works out the whole-herd figures of the herd test fixture from the written formulas,
# independently of the program. Run: python3 herd_expected.py
# Groups: (type, head, days, fields...). Mineral tuples are (P, K) = elements 1 and 3.
A = dict(type="Lactating Dairy Cow", N=100, D=300, milk=30, lwg=0.2, sbw=600, mediff=2, mereq=40,
         purch=1500, home=900, dm=2400, cost=500, nfeed=600, pn=400, pfeed=0.08, pp=0.05, kfeed=0.3, pk=0.1,
         nexc=400, nfec=150, nur=250, nret=200, nmret=20, nlret=150, pman=50, kexc=250,
         fec=(30, 40), feedfec=(15, 20), ur=(3, 150), exur=(2, 40), preg=(1, 1), lact=(28, 45), grow=(2, 2),
         manure=60, feces=40, urine=20)
B = dict(type="Growing/Finishing", N=50, D=150, milk=0, lwg=1.2, sbw=400, mediff=-1, mereq=20,
         purch=250, home=150, dm=400, cost=100, nfeed=200, pn=100, pfeed=0.03, pp=0.03, kfeed=0.1, pk=0.02,
         nexc=150, nfec=70, nur=80, nret=40, nmret=10, nlret=0, pman=20, kexc=90,
         fec=(12, 15), feedfec=(5, 5), ur=(2, 60), exur=(1, 10), preg=(0, 0), lact=(0, 0), grow=(6, 2),
         manure=25, feces=15, urine=10)
C = dict(type="Lactating Beef Cow", N=40, D=200, milk=8, lwg=0, sbw=550, mediff=0.5, mereq=25,
         purch=200, home=400, dm=600, cost=80, nfeed=300, pn=50, pfeed=0.04, pp=0.01, kfeed=0.2, pk=0.05,
         nexc=220, nfec=100, nur=120, nret=70, nmret=10, nlret=40, pman=30, kexc=180,
         fec=(20, 30), feedfec=(8, 10), ur=(1, 100), exur=(1, 40), preg=(2, 1), lact=(6, 12), grow=(0, 0),
         manure=35, feces=25, urine=10)

LACT = ("Lactating Dairy Cow", "Lactating Beef Cow")
GROW = ("Replacement Heifer", "Growing/Finishing")


def q(a, b):
    return a / b if b > 0 else 0.0


# A lactating beef cow's milk goes to her calf: no product, in the herd and in the group rows.
def prodN(g):
    x = g["nret"] - g["nmret"]
    return x - g["nlret"] if g["type"] == "Lactating Beef Cow" else x


def prodM(g, i):
    lact = 0 if g["type"] == "Lactating Beef Cow" else g["lact"][i]
    return g["preg"][i] + lact + g["grow"][i]


def herd(groups):
    t = {}
    t["HerdNumberOfCattle"] = sum(g["N"] for g in groups)
    t["HerdDailyMilk"] = sum(g["N"] * g["milk"] for g in groups)
    t["HerdAnnualMilk"] = sum(g["N"] * g["milk"] * g["D"] for g in groups)
    lac = [g for g in groups if g["type"] in LACT]
    gro = [g for g in groups if g["type"] in GROW]
    lh = sum(g["N"] for g in lac)
    ld = sum(g["N"] * g["D"] for g in lac)
    ad = sum(g["N"] * g["D"] for g in groups)
    gain = sum(g["N"] * g["lwg"] for g in gro)
    t["HerdAvgMilkLactating"] = t["HerdDailyMilk"] / lh if lh else 0
    t["HerdAvgMEBalanceLactating"] = sum(g["mediff"] * g["N"] * g["D"] for g in lac) / ld if lh else 0
    t["HerdAvgMEReqLactating"] = sum(g["mereq"] * g["N"] * g["D"] for g in lac) / ld if lh else 0
    gh = sum(g["N"] for g in gro)
    t["HerdAvgGainGrowing"] = gain / gh if gh else 0
    t["HerdAvgSBW"] = sum(g["N"] * g["sbw"] for g in groups) / t["HerdNumberOfCattle"]
    t["HerdAvgMEBalanceAll"] = sum(g["mediff"] * g["N"] * g["D"] for g in groups) / ad
    t["HerdAvgMEReqAll"] = sum(g["mereq"] * g["N"] * g["D"] for g in groups) / ad
    t["HerdPurchasedFeed"] = sum(g["purch"] for g in groups)
    t["HerdHomeGrownFeed"] = sum(g["home"] for g in groups)
    t["HerdDMFed"] = sum(g["dm"] for g in groups)
    t["HerdHomeGrownFeedFraction"] = q(t["HerdHomeGrownFeed"], t["HerdDMFed"])
    t["HerdPurchasedFeedFraction"] = q(t["HerdPurchasedFeed"], t["HerdDMFed"])
    t["HerdRationCost"] = sum(g["cost"] for g in groups)
    t["HerdAnnualRationCost"] = sum(g["cost"] * g["D"] for g in groups)
    t["HerdCostPerKgMilk"] = q(t["HerdRationCost"], t["HerdDailyMilk"])
    t["HerdCostPerKgGain"] = q(t["HerdRationCost"], gain)
    # Purchased fractions weighted by head x days (the mend).
    w = lambda g: g["N"] * g["D"]
    t["HerdPurchasedNFraction"] = q(sum(g["pn"] * w(g) for g in groups), sum(g["nfeed"] * w(g) for g in groups))
    t["HerdPurchasedPFraction"] = q(sum(g["pp"] * w(g) for g in groups), sum(g["pfeed"] * w(g) for g in groups))
    t["HerdPurchasedKFraction"] = q(sum(g["pk"] * w(g) for g in groups), sum(g["kfeed"] * w(g) for g in groups))
    t["HerdExcretedNKg"] = sum(g["nexc"] * w(g) for g in groups) / 1000
    t["HerdExcretedPKg"] = sum(g["pman"] * w(g) for g in groups) / 1000
    t["HerdExcretedKKg"] = sum(g["kexc"] * w(g) for g in groups) / 1000
    t["HerdFecesNKg"] = sum(g["nfec"] * w(g) for g in groups) / 1000
    t["HerdFecesPKg"] = sum((g["fec"][0] + g["feedfec"][0]) * w(g) for g in groups) / 1000
    t["HerdFecesKKg"] = sum((g["fec"][1] + g["feedfec"][1]) * w(g) for g in groups) / 1000
    t["HerdUrineNKg"] = sum(g["nur"] * w(g) for g in groups) / 1000
    t["HerdUrinePKg"] = sum((g["ur"][0] + g["exur"][0]) * w(g) for g in groups) / 1000
    t["HerdUrineKKg"] = sum((g["ur"][1] + g["exur"][1]) * w(g) for g in groups) / 1000

    t["HerdProductNKg"] = sum(prodN(g) * w(g) for g in groups) / 1000
    t["HerdProductPKg"] = sum(prodM(g, 0) * w(g) for g in groups) / 1000
    t["HerdProductKKg"] = sum(prodM(g, 1) * w(g) for g in groups) / 1000
    for e in "NPK":
        p, x = t["HerdProduct%sKg" % e], t["HerdExcreted%sKg" % e]
        t["Herd%sEfficiency" % e] = q(p, p + x)
    t["HerdHomeGrownNKg"] = sum((g["nfeed"] - g["pn"]) / 1000 * w(g) for g in groups)
    t["HerdHomeGrownPKg"] = sum((g["pfeed"] - g["pp"]) * w(g) for g in groups)
    t["HerdHomeGrownKKg"] = sum((g["kfeed"] - g["pk"]) * w(g) for g in groups)
    for e in "NPK":
        t["HerdNetExcreted%sKg" % e] = t["HerdExcreted%sKg" % e] - t["HerdHomeGrown%sKg" % e]
    t["HerdTotalManureKg"] = sum(g["manure"] * w(g) for g in groups)
    t["HerdFecalOutputKg"] = sum(g["feces"] * w(g) for g in groups)
    t["HerdUrineOutputKg"] = sum(g["urine"] * w(g) for g in groups)
    return t


def excretion(g):
    h, d = g["N"], g["D"]
    x = {}
    x["CostPerKgMilk"] = g["cost"] / (h * g["milk"]) if g["milk"] > 0 and h > 0 else 0
    x["CostPerKgGain"] = g["cost"] / (h * g["lwg"]) if g["type"] in GROW and g["lwg"] != 0 and h > 0 else 0
    x["PurchasedFeedFraction"] = q(g["purch"], g["dm"])
    x["HomeGrownFeedFraction"] = q(g["home"], g["dm"])
    x["PurchasedNFraction"] = q(g["pn"], g["nfeed"])
    x["PurchasedPFraction"] = q(g["pp"], g["pfeed"])
    x["PurchasedKFraction"] = q(g["pk"], g["kfeed"])
    x["HomeGrownNKg"] = (g["nfeed"] - g["pn"]) / 1000 * d * h
    x["HomeGrownPKg"] = (g["pfeed"] - g["pp"]) * d * h
    x["HomeGrownKKg"] = (g["kfeed"] - g["pk"]) * d * h
    x["ManureNFraction"] = q(g["nexc"], g["nfeed"])
    x["ManurePFraction"] = g["pman"] / (g["pfeed"] * 1000) if g["pfeed"] > 0 else 0
    x["ManureKFraction"] = g["kexc"] / (g["kfeed"] * 1000) if g["kfeed"] > 0 else 0
    x["ExcretedNPerKgMilk"] = q(g["nexc"], g["milk"])
    x["ExcretedPPerKgMilk"] = q(g["pman"], g["milk"])
    x["ExcretedKPerKgMilk"] = q(g["kexc"], g["milk"])
    x["ExcretedNPerKgGain"] = q(g["nexc"], g["lwg"])
    x["ExcretedPPerKgGain"] = q(g["pman"], g["lwg"])
    x["ExcretedKPerKgGain"] = q(g["kexc"], g["lwg"])
    prodP = prodM(g, 0)
    prodK = prodM(g, 1)
    x["ProductToExcretedN"] = q(prodN(g), g["nexc"])
    x["ProductToExcretedP"] = q(prodP, g["pman"])
    x["ProductToExcretedK"] = q(prodK, g["kexc"])
    x["ExcretedNKg"] = h * g["nexc"] * d / 1000
    x["UrineNKg"] = h * g["nur"] * d / 1000
    x["FecesNKg"] = h * g["nfec"] * d / 1000
    x["ProductNKg"] = prodN(g) * h * d / 1000
    x["ExcretedPKg"] = h * g["pman"] * d / 1000
    x["UrinePKg"] = (g["ur"][0] + g["exur"][0]) * h * d / 1000
    x["FecesPKg"] = (g["fec"][0] + g["feedfec"][0]) * h * d / 1000
    x["ProductPKg"] = prodP * h * d / 1000
    x["ExcretedKKg"] = g["kexc"] * h * d / 1000
    x["UrineKKg"] = (g["ur"][1] + g["exur"][1]) * h * d / 1000
    x["FecesKKg"] = (g["fec"][1] + g["feedfec"][1]) * h * d / 1000
    x["ProductKKg"] = prodK * h * d / 1000
    x["TotalManureKg"] = h * g["manure"] * d
    x["FecalOutputKg"] = h * g["feces"] * d
    x["UrineOutputKg"] = h * g["urine"] * d
    return x


for name, groups in (("dairy and growing", [A, B]), ("with beef", [A, B, C])):
    print("//", name)
    for k, v in herd(groups).items():
        print('{"%s", %.9g},' % (k, v))
for n, g in (("A", A), ("B", B), ("C", C)):
    print("// excretion", n)
    print(", ".join("%.9g" % v for v in excretion(g).values()))
