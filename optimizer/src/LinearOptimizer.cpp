#include "optimizer/LinearOptimizer.h"

#include <cmath>
#include <memory>
#include <utility>

#include "basic/Format.h"
#include "basic/NumberText.h"
#include "simulation/Defaults.h"

namespace vesk::Optimization {
namespace {

constexpr const char* kCrLf = "\r\n";
constexpr const char* kTwoBreaks = "\r\n\r\n";

inline float sng(double v) {
    return static_cast<float>(v);
}

// The nine nutrient rows, in programme order, with the factor pair each takes and its label.
struct NutrientRow {
    const char* label;
    Factor low, up;
    const char* what;  // for our own failure texts
};
constexpr NutrientRow kNutrientRows[9] = {
    {"[ME]    ", LowME, UpME, "metabolizable energy"},
    {"[MP]    ", LowMP, UpMP, "metabolizable protein"},
    {"[pef]  ", LowPef, UpPef, "physically effective NDF"},
    {"[NDF]   ", LowNDF, UpNDF, "NDF"},
    {"[DMI]   ", LowDMI, UpDMI, "dry matter intake"},
    {"[Ca]    ", LowCa, UpCa, "calcium"},
    {"[P]     ", LowP, UpP, "phosphorus"},
    {"[MET]   ", LowMET, UpMET, "methionine"},
    {"[LYS]   ", LowLYS, UpLYS, "lysine"},
};

// Requirement r of the nine rows, with row 5 the intake.
float nutrientRequirement(const Requirements& r, int row) {
    const float values[9] = {r.ReqME, r.ReqMP, r.ReqPef, r.ReqNDF, r.TargetDMI, r.ReqCa, r.ReqP, r.ReqMET, r.ReqLYS};
    return values[row];
}

const std::vector<float>& nutrientCoefficients(const FeedCoefficients& c, int row, const std::vector<float>& ones) {
    switch (row) {
        case 0: return c.FeedME;
        case 1: return c.FeedMP;
        case 2: return c.FeedPef;
        case 3: return c.FeedNDF;
        case 4: return ones;
        case 5: return c.FeedCa;
        case 6: return c.FeedP;
        case 7: return c.FeedMET;
        default: return c.FeedLYS;
    }
}

std::string plainNumber(int i) {
    return std::to_string(i);
}

// The phosphorus requirement among the mineral results: nutrient P, item ".Required".
constexpr int kPhosphorus = 1, kRequired = 12;

// The two forages of the "Standard Diet", under names no feed of the list takes.
std::shared_ptr<FeedClass> standardForage(bool alfalfa, const FeedCollection& feeds) {
    auto f = std::make_shared<FeedClass>();
    if (alfalfa) {
        f->FeedName = "Standard Alfalfa Silage";
        f->Category = "Legume Forage";
        f->Cost = 30, f->Conc = 0, f->Forage = 100;
        f->DM = 38, f->NDF = 47, f->Lignin = 23.4f, f->CP = 17;
        f->TDN = 58, f->DIP = 91, f->UIP1X = 9, f->UIP3X = 9;
        f->Starch = 45, f->Fat = 3.1f, f->Ash = 9, f->eNDF = 82;
        f->MEng = 1.99f, f->NEm = 0, f->NEg = 0;
        f->SolP = 45, f->NPN = 45, f->NDFIP = 32, f->ADFIP = 18;
        f->CHO_A = 250, f->CHO_B1 = 35, f->CHO_B2 = 5.5f, f->CHO_C = 0;
        f->Protein_A = 1000000, f->Protein_B1 = 150, f->Protein_B2 = 11, f->Protein_B3 = 1.75f, f->Protein_C = 0;
        f->Met = 1.22f, f->Lys = 3.21f, f->Arg = 2.44f, f->Thr = 3.3f, f->Leu = 6.4f;
        f->Ile = 3.13f, f->Valine = 0, f->His = 0.63f, f->Phe = 4.18f, f->Trp = 1.84f;
        f->Ca = 1.74f, f->P = 0.27f, f->Mg = 0.33f, f->Cl = 0.41f, f->K = 2.35f, f->Na = 0.16f, f->s = 0.31f;
        f->Co = 0, f->Cu = 11.1f, f->i = 0, f->Fe = 280, f->Mn = 49.7f, f->Se = 0, f->Zn = 40.7f;
        f->VitA = 155, f->VitD = 0, f->VitE = 0;
    } else {
        f->FeedName = "Standard Orchardgrass Hay";
        f->Category = "Grass Forage";
        f->Cost = 0, f->Conc = 0, f->Forage = 100;
        f->DM = 89, f->NDF = 59.6f, f->Lignin = 7.7f, f->CP = 12.8f;
        f->TDN = 65, f->DIP = 77, f->UIP1X = 23, f->UIP3X = 23;
        f->Starch = 44, f->Fat = 2.9f, f->Ash = 8.5f, f->eNDF = 98;
        f->MEng = 2.35f, f->NEm = 1.42f, f->NEg = 0.82f;
        f->SolP = 25, f->NPN = 96, f->NDFIP = 31, f->ADFIP = 5.7f;
        f->CHO_A = 250, f->CHO_B1 = 30, f->CHO_B2 = 8, f->CHO_C = 0;
        f->Protein_A = 1000000, f->Protein_B1 = 135, f->Protein_B2 = 11, f->Protein_B3 = 0.09f, f->Protein_C = 0;
        f->Met = 0.67f, f->Lys = 2.83f, f->Arg = 2.83f, f->Thr = 2.83f, f->Leu = 5.49f;
        f->Ile = 2.83f, f->Valine = 3.83f, f->His = 1, f->Phe = 3.5f, f->Trp = 4.5f;
        f->Ca = 0.27f, f->P = 0.34f, f->Mg = 0.11f, f->Cl = 0.41f, f->K = 2.91f, f->Na = 0.01f, f->s = 0.26f;
        f->Co = 0.43f, f->Cu = 19, f->i = 0, f->Fe = 93, f->Mn = 157, f->Se = 0, f->Zn = 40;
        f->VitA = 15, f->VitD = 0, f->VitE = 0;
    }
    f->ID_CHO_A = 100, f->ID_CHO_B1 = 75, f->ID_CHO_B2 = 20, f->ID_CHO_C = 0;
    f->ID_Protein_A = 100, f->ID_Protein_B1 = 100, f->ID_Protein_B2 = 100, f->ID_Protein_B3 = 80;
    f->ID_Protein_C = 0;
    f->ID_Fat = 95, f->ID_Ash = 50;
    f->CaBio = f->PBio = f->MgBio = f->ClBio = f->KBio = f->NaBio = f->SBio = 1;
    f->CoBio = f->CuBio = f->IBio = f->FeBio = f->MnBio = f->SeBio = f->ZnBio = 1;
    f->VitABio = f->VitDBio = f->VitEBio = 1;
    // The temporary list holds the user's feeds too: a feed already named so keeps its name.
    const std::string base = f->FeedName;
    for (int k = 2; feeds.contains(f->FeedName); ++k) f->FeedName = base + " " + std::to_string(k);
    return f;
}

std::string solutionLines(const std::vector<double>& solution) {
    std::string text;
    for (size_t j = 0; j < solution.size(); ++j)
        text += "Feed " + plainNumber(static_cast<int>(j) + 1) + " :  " + basic::format(solution[j], "0.00") + kCrLf;
    return text;
}

}  // namespace

FactorArray FactorsOf(const AnimalGroupClass& g) {
    return {g.Low_ME,  g.Up_ME,  g.Low_MP,  g.Up_MP,  g.Low_eNDF, g.Up_eNDF, g.Low_NDF, g.Up_NDF,
            g.Low_Ca,  g.Up_Ca,  g.Low_P,   g.Up_P,   g.Low_RNR,  g.Up_RNR,  g.Low_RPR, g.Up_RPR,
            g.Low_DMI, g.Up_DMI, g.Low_MET, g.Up_MET, g.Low_LYS,  g.Up_LYS};
}

void FeedCoefficients::resize(int n) {
    for (auto* v : {&FeedME,      &FeedMP,       &FeedPef,      &FeedNDF,    &FeedCa,     &FeedP,
                    &FeedMET,     &FeedLYS,      &FeedYieldCA,  &FeedYieldCB1, &FeedYieldCB2, &FeedDegCA,
                    &FeedDegCB1,  &FeedDegCB2,   &FeedDegPA,    &FeedDegPB1, &FeedDegPB2, &FeedDegPB3,
                    &FeedRNReq,   &FeedRNSupply, &FeedPepReq,   &FeedPepSupply, &FeedCost})
        v->assign(static_cast<size_t>(n), 0.0f);
}

Requirements DeriveRequirements(const RunResults& run, bool currentDMI) {
    const AnimalGroupClass& g = run.group();
    Requirements r;
    const std::string& type = g.AnimalType;
    r.TargetDMI = currentDMI ? g.TotalDMFed : run.single("PredDMI");
    r.ReqME = run.element("MEReq(x)", 0);
    r.ReqMP = run.element("MPReq(x)", 0);
    r.ReqPef = sng(static_cast<double>(r.TargetDMI) * (type == "Growing/Finishing" ? 0.1 : 0.2));
    if (type == "Lactating Dairy Cow" || type == "Lactating Beef Cow")
        r.ReqNDF = sng(r.TargetDMI * 0.28);
    else if (type == "Dry Cow")
        r.ReqNDF = sng(r.TargetDMI * 0.35);
    else if (type == "Replacement Heifer")
        r.ReqNDF = sng(r.TargetDMI * 0.25);
    else {
        const float totalNDF = run.single("TotalNDF");
        r.ReqNDF = totalNDF > 0 && r.ReqPef > 0
                       ? sng(static_cast<double>(run.single("TotaleNDF")) / totalNDF / r.ReqPef)
                       : 0.0f;
    }
    r.ReqMET = run.element("AAA(x)", 0);
    r.ReqLYS = run.element("AAA(x)", 1);

    const double sbw = g.SBW;
    const double fecal = g.MilkProduction != 0 ? (static_cast<double>(r.TargetDMI) - 10 + 15) * sbw / 1000
                                               : 15 * sbw / 1000;
    const double urinary = 2 * sbw / 1000;
    const double pregnancy = g.DaysPregnant > 187 ? 6 : 0;
    const double lactation = g.DaysSinceCalving > 0 ? (static_cast<double>(g.MilkProtein) / 100 / 0.93) *
                                                          g.MilkProduction / 0.033 * 1.2
                                                    : 0;
    const bool growing = type == "Growing/Finishing" || type == "Replacement Heifer";
    const double growth = 13.0 * (growing ? run.single("SWG") : run.single("ADG"));
    double absorption;
    if (type == "Dry Cow" || type == "Lactating Dairy Cow" || type == "Lactating Beef Cow")
        absorption = 0.325;
    else
        absorption = sbw < 200 ? 0.7 : (65 - 0.05 * sbw) / 100;
    // At 1300 kg and above the absorption is not above 0: the requirement is then not finite or
    // negative, and the programme check refuses it.
    r.ReqCa = sng((fecal + urinary + pregnancy + lactation + growth) / absorption);
    r.ReqP = run.mineral(kPhosphorus, kRequired);
    return r;
}

void DeriveFeedCoefficients(const RunResults& run, const FeedClass& feed, int i, float a,
                            bool divideWhenAbsent, FeedCoefficients& c) {
    const size_t k = static_cast<size_t>(i - 1);
    const double amount = a;
    const bool present = a > 0;
    c.FeedME[k] = run.element("MEng_Conc(x)", i);
    c.FeedMP[k] = present ? sng(run.element("MP(x)", i) / amount) : 0.0f;
    c.FeedYieldCA[k] = run.element("Y_CA(x)", i);
    c.FeedYieldCB1[k] = run.element("Y_CB1(x)", i);
    c.FeedYieldCB2[k] = run.element("Y_CB2(x)", i);
    c.FeedCa[k] = sng(static_cast<double>(feed.Ca) * 10);
    c.FeedP[k] = sng(static_cast<double>(feed.P) * 10);
    c.FeedPef[k] = present ? sng(run.element("eNDF(x)", i) / amount) : 0.0f;
    c.FeedNDF[k] = present ? sng(run.element("NDF(x)", i) / amount) : 0.0f;
    // Escaped protein B1, B2 and B3 count as 100, 100 and 80 % digestible; 0.0268 and 0.082 are
    // the methionine and lysine of digestible bacterial true protein.
    const double escape = static_cast<double>(run.element("REPB1(x)", i)) + run.element("REPB2(x)", i) +
                          0.8 * run.element("REPB3(x)", i);
    const double digbtp = run.element("DIGBTP(x)", i);
    c.FeedMET[k] = sng((escape * feed.Met / 100 + 0.0268 * digbtp) / amount);
    c.FeedLYS[k] = sng((escape * feed.Lys / 100 + 0.082 * digbtp) / amount);
    c.FeedCost[k] = PricePerKgDM(feed);
    if (present || divideWhenAbsent) {
        const double kp = run.element("Kp(x)", i);
        const auto degraded = [&](float pool, float ratePercent) {
            const double kd = static_cast<double>(ratePercent) / 100;
            return sng(pool / amount * kd / (kp + kd));
        };
        c.FeedDegCA[k] = degraded(run.element("CA(x)", i), feed.CHO_A);
        c.FeedDegCB1[k] = degraded(run.element("CB1(x)", i), feed.CHO_B1);
        c.FeedDegCB2[k] = degraded(run.element("CB2(x)", i), feed.CHO_B2);
        c.FeedDegPA[k] = sng(run.element("PA(x)", i) / amount);
        c.FeedDegPB1[k] = degraded(run.element("PB1(x)", i), feed.Protein_B1);
        c.FeedDegPB2[k] = degraded(run.element("PB2(x)", i), feed.Protein_B2);
        c.FeedDegPB3[k] = degraded(run.element("PB3(x)", i), feed.Protein_B3);
    } else {
        c.FeedDegCA[k] = c.FeedDegCB1[k] = c.FeedDegCB2[k] = c.FeedDegPA[k] = 0;
        c.FeedDegPB1[k] = c.FeedDegPB2[k] = c.FeedDegPB3[k] = 0;
    }
    const double ca = c.FeedDegCA[k], cb1 = c.FeedDegCB1[k], cb2 = c.FeedDegCB2[k];
    c.FeedRNReq[k] = sng(0.625 * (cb1 * c.FeedYieldCB1[k] + ca * c.FeedYieldCA[k] + cb2 * c.FeedYieldCB2[k]));
    c.FeedRNSupply[k] = sng(static_cast<double>(c.FeedDegPB1[k]) + c.FeedDegPA[k] + c.FeedDegPB2[k] + c.FeedDegPB3[k]);
    c.FeedPepReq[k] = sng(0.4125 * (cb1 * c.FeedYieldCB1[k] + ca * c.FeedYieldCA[k]));
    c.FeedPepSupply[k] = sng(static_cast<double>(c.FeedDegPB2[k]) + c.FeedDegPB1[k] + c.FeedDegPB3[k]);
}

Programme BuildProgramme(const FeedCoefficients& c, const Requirements& r, const FactorArray& factors,
                         const std::vector<float>& feedMin, const std::vector<float>& feedMax) {
    Programme p;
    const int n = static_cast<int>(c.FeedME.size());
    p.n = n;
    for (int j = 1; j <= n; ++j)
        if (feedMin[static_cast<size_t>(j - 1)] > 0) p.MinFeedIndex.push_back(j);
    const int f = static_cast<int>(p.MinFeedIndex.size());
    const int rows = n + 22 + f;
    p.Coefficients.redim(1, rows, 1, n);
    p.RHS.redim(1, rows);
    p.Labels.assign(static_cast<size_t>(rows), std::string());
    const std::vector<float> ones(static_cast<size_t>(n), 1.0f);
    const auto setRow = [&](int row, const std::string& label, double rhs, auto coefficient) {
        p.Labels[static_cast<size_t>(row - 1)] = label;
        p.RHS(row) = rhs;
        for (int j = 1; j <= n; ++j) p.Coefficients(row, j) = coefficient(static_cast<size_t>(j - 1));
    };
    for (int pass = 0; pass < 2; ++pass) {
        // "<=" rows 1 to 9 with the upper factors, then ">=" rows n + 10 to n + 18 with the lower.
        const int first = pass == 0 ? 1 : n + 10;
        for (int k = 0; k < 9; ++k) {
            const NutrientRow& row = kNutrientRows[k];
            const double rhs = static_cast<double>(nutrientRequirement(r, k)) *
                               factors[pass == 0 ? row.up : row.low];
            const std::vector<float>& v = nutrientCoefficients(c, k, ones);
            setRow(first + k, row.label, rhs, [&](size_t j) { return static_cast<double>(v[j]); });
        }
    }
    for (int i = 1; i <= n; ++i)
        setRow(9 + i, "[Fd " + plainNumber(i) + "]  ", feedMax[static_cast<size_t>(i - 1)],
               [&](size_t j) { return j == static_cast<size_t>(i - 1) ? 1.0 : 0.0; });
    // The balance rows: each two-term coefficient is rounded to single precision.
    const auto balance = [&](int row, const char* label, float factor, const std::vector<float>& need,
                             const std::vector<float>& supply, bool upper) {
        setRow(row, label, 0, [&](size_t j) {
            const double scaled = static_cast<double>(factor) * need[j];
            return static_cast<double>(sng(upper ? scaled - supply[j] : supply[j] - scaled));
        });
    };
    balance(n + 19, "[RNR]   ", factors[LowRNR], c.FeedRNReq, c.FeedRNSupply, false);
    balance(n + 20, "[RNR]   ", factors[UpRNR], c.FeedRNReq, c.FeedRNSupply, true);
    balance(n + 21, "[RPR]   ", factors[LowRPR], c.FeedPepReq, c.FeedPepSupply, false);
    balance(n + 22, "[RPR]   ", factors[UpRPR], c.FeedPepReq, c.FeedPepSupply, true);
    for (int k = 1; k <= f; ++k) {
        const int feed = p.MinFeedIndex[static_cast<size_t>(k - 1)];
        setRow(n + 22 + k, "[Fd " + plainNumber(k) + "]  ", feedMin[static_cast<size_t>(feed - 1)],
               [&](size_t j) { return j == static_cast<size_t>(feed - 1) ? 1.0 : 0.0; });
    }
    p.MD.redim(1, 3);
    p.MD(1) = n + 9;
    p.MD(2) = 0;
    p.MD(3) = f + 13;
    p.Objectives.redim(1, n);
    for (int j = 1; j <= n; ++j) p.Objectives(j) = c.FeedCost[static_cast<size_t>(j - 1)];
    return p;
}

std::string ProgrammeText(const Programme& p) {
    std::string text = kTwoBreaks;
    for (int r = 1; r <= p.rows(); ++r) {
        text += p.Labels[static_cast<size_t>(r - 1)];
        for (int j = 1; j <= p.n; ++j) {
            text += basic::format(p.Coefficients(r, j), "##0.00");
            if (j < p.n) text += ", ";
        }
        text += r <= p.lessEqualRows() ? " <= " : " >= ";
        text += basic::format(p.RHS(r), "##0.00");
        text += kCrLf;
    }
    text += kTwoBreaks;
    text += "ObjFunc:  ";
    for (int j = 1; j <= p.n; ++j) {
        text += basic::format(p.Objectives(j), "0.00");
        if (j < p.n) text += ", ";
    }
    return text;
}

std::string CheckProgramme(const Programme& p) {
    const auto what = [&](int r) -> std::string {
        const int n = p.n;
        if (r <= 9) return kNutrientRows[r - 1].what;
        if (r >= n + 10 && r <= n + 18) return kNutrientRows[r - n - 10].what;
        if (r <= n + 9) return "upper limit of feed " + plainNumber(r - 9);
        if (r > n + 22) return "lower limit of feed " + plainNumber(p.MinFeedIndex[static_cast<size_t>(r - n - 23)]);
        return "ruminal balance";
    };
    for (int r = 1; r <= p.rows(); ++r) {
        const double v = p.RHS(r);
        if (!std::isfinite(v))
            return "The " + what(r) + " limit cannot be worked out for this group, so no ration can be formulated.";
        if (v < 0)
            return "The " + what(r) + " limit works out below 0 (" + basic::format(v, "0.00") +
                   ") for this group, so no ration can be formulated.";
    }
    for (int r = 1; r <= p.rows(); ++r)
        for (int j = 1; j <= p.n; ++j)
            if (!std::isfinite(p.Coefficients(r, j)))
                return "The model gave no usable " + what(r) + " value for feed " + plainNumber(j) +
                       ", so no ration can be formulated.";
    return {};
}

std::string IterationCaption(int k) {
    switch (k) {
        case 1: return "Running 1st Iteration";
        case 2: return "Running 2nd Iteration";
        case 3: return "Running 3rd Iteration";
        default: return "Running " + basic::Str(static_cast<int32_t>(k)) + "th Iteration";
    }
}

LinearOptimizer::LinearOptimizer(const Simulation& simulation, const ProgramSettings& settings,
                                 std::string groupName, ModelRun model)
    : original_(ScratchSimulation(simulation, groupName)),
      groupName_(std::move(groupName)),
      model_(model ? std::move(model) : EngineModelRun(settings)) {}

bool LinearOptimizer::cancelled(const LinearHooks& hooks) const {
    return hooks.cancel != nullptr && hooks.cancel->load(std::memory_order_relaxed);
}

float LinearOptimizer::amount(int i) const {
    return scratch_.findGroup(groupName_)->QtyFed.item(i);
}

void LinearOptimizer::setAmount(int i, float value) {
    // In place: QtyFed keeps the order of the feed list.
    scratch_.findGroup(groupName_)->QtyFed.item(i) = value;
}

bool LinearOptimizer::runModel(LinearResult& result) {
    const AnimalGroupClass& g = *scratch_.findGroup(groupName_);
    std::vector<float> ration;
    for (int i = 1; i <= g.QtyFed.count(); ++i) ration.push_back(g.QtyFed.item(i));
    modelRations_.push_back(std::move(ration));
    std::string message;
    if (model_.evaluate(scratch_, *scratch_.findGroup(groupName_), &message, results_) == "OK") return true;
    result.outcome = LinearOutcome::Failed;
    result.Msg = message.empty() ? "The model could not be run for this group." : message;
    return false;
}

LinearResult LinearOptimizer::Run(const LinearArguments& args, const LinearHooks& hooks) {
    LinearResult result;
    const auto progress = [&](const std::string& caption) {
        if (hooks.progress) hooks.progress(caption);
    };
    const auto stop = [&] {
        result.outcome = LinearOutcome::Cancelled;
        result.Msg = "Optimizer Cancelled";
        return result;
    };
    scratch_ = ScratchSimulation(original_, groupName_);
    modelRations_.clear();
    AnimalGroupClass* group = scratch_.findGroup(groupName_);
    const int n = scratch_.FeedsCollection.count();
    if (group == nullptr || n == 0 || group->QtyFed.count() != n || static_cast<int>(args.FeedMin.size()) != n ||
        static_cast<int>(args.FeedMax.size()) != n) {
        result.Msg = "The optimizer needs a group with one amount and one pair of limits per feed.";
        return result;
    }
    for (int i = 1; i <= n; ++i) {
        const FeedClass& feed = *scratch_.FeedsCollection.item(i);
        if (args.FeedMax[static_cast<size_t>(i - 1)] > 0 && !(feed.DM > 0)) {
            result.Msg = NoDryMatterMessage(feed);
            return result;
        }
    }
    coef_.resize(n);

    // The base ration: every feed of the list present, so one run gives each its own results.
    std::string alfalfa, hay;
    if (args.CurrentDiet) {
        progress("Analyzing Current Diet");
        for (int i = 1; i <= n; ++i)
            if (amount(i) == 0) setAmount(i, 0.01f);
    } else {
        progress("Initializing Standard Diet");
        // The standard forages join the work copy's feed list only.
        auto a = standardForage(true, scratch_.FeedsCollection);
        alfalfa = a->FeedName;
        scratch_.FeedsCollection.add(a, alfalfa);
        auto h = standardForage(false, scratch_.FeedsCollection);
        hay = h->FeedName;
        scratch_.FeedsCollection.add(h, hay);
        group->QtyFed.add(10.0f, alfalfa);
        group->QtyFed.add(10.0f, hay);
        for (int i = 1; i <= n; ++i) setAmount(i, 0.01f);
    }
    if (!runModel(result)) return result;
    if (cancelled(hooks)) return stop();
    req_ = DeriveRequirements(results_, args.CurrentDMI);
    result.TargetDMI = req_.TargetDMI;
    progress("Computing Feed Biological Values");
    for (int i = 1; i <= n; ++i)
        DeriveFeedCoefficients(results_, *scratch_.FeedsCollection.item(i), i, amount(i), false, coef_);
    if (!args.CurrentDiet) {
        scratch_.FeedsCollection.remove(alfalfa);
        scratch_.FeedsCollection.remove(hay);
        group->QtyFed.remove(alfalfa);
        group->QtyFed.remove(hay);
    }
    // A feed that may not be fed costs nothing: it cannot enter the ration anyway.
    for (int i = 1; i <= n; ++i)
        if (!(args.FeedMax[static_cast<size_t>(i - 1)] > 0)) coef_.FeedCost[static_cast<size_t>(i - 1)] = 0;

    const auto solve = [&](std::vector<double>& solution) {
        programme_ = BuildProgramme(coef_, req_, args.Factors, args.FeedMin, args.FeedMax);
        if (args.RunText) result.LPMatrixText += ProgrammeText(programme_);
        if (const std::string problem = CheckProgramme(programme_); !problem.empty()) {
            result.outcome = LinearOutcome::Failed;
            result.Msg = problem;
            return false;
        }
        std::string msg;
        calvix::Array<double> sol;
        double objective = 0;
        const bool maximize = false;
        if (!mathLib_.LP_SimplexMethod(programme_.Coefficients, programme_.Objectives, programme_.RHS,
                                       programme_.MD, maximize, msg, sol, objective)) {
            result.outcome = LinearOutcome::Failed;
            result.Msg = msg;
            return false;
        }
        solution.assign(static_cast<size_t>(n), 0.0);
        for (int j = 1; j <= n; ++j) solution[static_cast<size_t>(j - 1)] = sol(j);
        return true;
    };

    if (args.RunText) result.LPMatrixText = "First Optimizer";
    progress(args.SingleRun ? "Running Optimizer" : "Running Initial Optimizer");
    std::vector<double> current;
    if (!solve(current)) return result;
    if (args.RunText) result.LPMatrixText += kTwoBreaks + solutionLines(current) + kTwoBreaks;

    bool done = args.SingleRun;
    const double tolerance = args.Sensitivity / 100.0;
    while (!done) {
        const std::string caption = IterationCaption(result.Iterations + 1);
        progress(caption);
        if (args.RunText) result.LPMatrixText += caption + kTwoBreaks;
        const std::vector<double> previous = current;
        for (int i = 1; i <= n; ++i) setAmount(i, static_cast<float>(current[static_cast<size_t>(i - 1)]));
        for (int i = 1; i <= n; ++i) {
            // An absent feed is present at 0.01 kg for its own run only.
            const bool raised = amount(i) == 0;
            if (raised) setAmount(i, 0.01f);
            if (!runModel(result)) return result;
            if (cancelled(hooks)) return stop();
            DeriveFeedCoefficients(results_, *scratch_.FeedsCollection.item(i), i, amount(i), true, coef_);
            if (!(args.FeedMax[static_cast<size_t>(i - 1)] > 0)) coef_.FeedCost[static_cast<size_t>(i - 1)] = 0;
            if (raised) setAmount(i, 0);
        }
        if (!solve(current)) return result;
        if (args.RunText) result.LPMatrixText += kTwoBreaks + solutionLines(current);
        bool settled = true;
        for (int i = 0; i < n && settled; ++i) {
            const double now = current[static_cast<size_t>(i)], before = previous[static_cast<size_t>(i)];
            if (now > 0)
                settled = std::fabs((now - before) / now) <= tolerance;
            else if (before > 0)
                settled = std::fabs((before - now) / before) <= tolerance;
        }
        if (settled) done = true;
        result.Settled = settled;
        ++result.Iterations;
        if (result.Iterations > 10) done = true;
    }
    result.outcome = LinearOutcome::Found;
    result.Solution = std::move(current);
    return result;
}

}  // namespace vesk::Optimization
