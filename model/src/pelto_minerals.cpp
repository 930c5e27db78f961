// Mineral and vitamin requirements: intake, absorbed supply, requirement by function, balance and
// excretion of seventeen nutrients.
#include <cmath>
#include <string_view>

#include "model/Pelto.h"
#include "pelto_util.h"

namespace vesk {
namespace {

enum Nutrient { Ca, P, Mg, K, Na, Cl, S, Co, Cu, I, Fe, Mn, Se, Zn, VitA, VitD, VitE };

// The feed's content (macro minerals % of DM, the others per kg DM) and bioavailability.
struct Content {
    float c, b;
};

Content feedContent(const FeedClass& f, int n) {
    switch (n) {
        case Ca:
            return {f.Ca, f.CaBio};
        case P:
            return {f.P, f.PBio};
        case Mg:
            return {f.Mg, f.MgBio};
        case K:
            return {f.K, f.KBio};
        case Na:
            return {f.Na, f.NaBio};
        case Cl:
            return {f.Cl, f.ClBio};
        case S:
            return {f.s, f.SBio};
        case Co:
            return {f.Co, f.CoBio};
        case Cu:
            return {f.Cu, f.CuBio};
        case I:
            return {f.i, f.IBio};
        case Fe:
            return {f.Fe, f.FeBio};
        case Mn:
            return {f.Mn, f.MnBio};
        case Se:
            return {f.Se, f.SeBio};
        case Zn:
            return {f.Zn, f.ZnBio};
        case VitA:
            return {f.VitA, f.VitABio};
        case VitD:
            return {f.VitD, f.VitDBio};
        default:
            return {f.VitE, f.VitEBio};
    }
}

const char* unitsText(int n) {
    if (n <= S) return "(g/d)";
    if (n <= Zn) return "(mg/d)";
    if (n <= VitD) return "(1000 IU/d)";
    return "(IU/kg)";
}

// Beef-side requirement factors by class: growing, pregnant, lactating (other animals get 0).
// Kept in double: a factor rounded to single precision first shifts the requirement's last digit.
struct BeefFactor {
    int nutrient;
    double growing, pregnant, lactating;
    bool percentOfDM;
};

constexpr BeefFactor kBeefFactors[] = {
    {K, 0.6, 0.6, 0.7, true},           {Na, 0.07, 0.07, 0.1, true}, {Mg, 0.1, 0.12, 0.2, true},
    {S, 0.15, 0.15, 0.15, true},        {Co, 0.1, 0.1, 0.1, false},  {Cu, 10, 10, 10, false},
    {I, 0.5, 0.5, 0.5, false},          {Fe, 50, 50, 50, false},     {Mn, 20, 40, 40, false},
    {Se, 0.1, 0.1, 0.1, false},         {Zn, 30, 30, 30, false},     {VitA, 2.2, 2.8, 3.9, false},
    {VitD, 0.275, 0.275, 0.275, false},
};

constexpr float kMaxTol[] = {0, 0, 0, 0, 0, 0, 0.4f, 10, 100, 50, 1000, 1000, 2, 500, 66, 9.9f, 1984.5f};

// The day's increase of an exponential accretion curve a × e^((b − c × t) × t).
double accretion(double a, double b, double c, int t) {
    const double today = t, yesterday = t - 1;
    return a * std::exp((b - c * today) * today) - a * std::exp((b - c * yesterday) * yesterday);
}

}  // namespace

void Pelto::MineralRequirements(AnimalGroupClass& Group, const FeedCollection& /*Feeds*/) {
    const int numFeeds = s.NumFeeds;
    const double dmi = Group.TotalDMFed;
    const double W = Group.SBW, G = Group.SWG, M = Group.MilkProduction, MW = Group.MW;
    const int t = Group.DaysPregnant, L = Group.DaysSinceCalving;
    const std::string& breedType = Group.BreedType;
    const std::string& animalType = Group.AnimalType;
    const bool dairySide = breedType == "Dairy" || breedType == "Beef x Dairy";
    const bool balanceOnSupply = breedType == "Dairy" && animalType != "Growing/Finishing";
    const bool lactatingCow = animalType == "Lactating Dairy Cow";
    const double temp = Group.Temp;

    for (auto& m : s.MinVit) m = MinVitRecord{};

    for (int n = 0; n < catalogue::kNutrients; ++n) {
        MinVitRecord& m = s.MinVit[static_cast<size_t>(n)];
        const bool macro = n <= S;

        // Supply.
        m.Intake = 0;
        m.Supplied = 0;
        for (int i = 1; i <= numFeeds; ++i) {
            s.FeedIndex = static_cast<int16_t>(i);
            const FeedClass& f = FeedAt(i);
            s.FeedRec = &f;
            const double q = s.FeedQty = QtyAt(i);
            const Content k = feedContent(f, n);
            const float amount = macro ? k.c / 100.0 * q * 1000.0 : k.c * q;
            const float absorbed = static_cast<double>(k.b) * amount;
            m.Intake += amount;
            m.Supplied += absorbed;
        }
        s.FeedIndex = static_cast<int16_t>(numFeeds + 1);
        if (dmi > 0) m.DietConc = macro ? m.Intake / (dmi * 1000.0) * 100.0 : m.Intake / dmi;
        m.Units = unitsText(n);

        // Requirement terms.
        bool beefCl = false;
        m.TAC = 1.0f;
        if (n == VitE) {
            const bool dry = animalType == "Dry Cow";
            const bool grazing = Group.Activity.find("Grazing") != std::string::npos;
            const double f = grazing ? (dry ? 0.5 : 0.26) : (dry ? 1.6 : 0.8);
            m.NetReq = W * f;
        } else if (dairySide) {
            const double growthPower = (W > 0 && G > 0) ? std::pow(MW, 0.22) * std::pow(W, -0.22) : 0.0;
            const double warmUrine = temp > 30 ? 1 : (temp >= 25 ? 0 : -1);  // 1 hot, 0 warm, -1 neither
            bool factorial = true;
            switch (n) {
                case Ca:
                    m.Fecal = L <= 0 ? W / 100.0 * 1.54 : W / 100.0 * 3.1;
                    m.Urinary = W / 100.0 * 0.08;
                    m.Pregnancy = t >= 191 ? accretion(0.02456, 0.05581, 0.00007, t) : 0.0;
                    if (L == 0)
                        m.Lactation = 0;
                    else if (Group.Breed == "Holstein" || Group.Breed == "Milking Shorthorn")
                        m.Lactation = M * 1.22;
                    else if (Group.Breed == "Jersey")
                        m.Lactation = M * 1.45;
                    else
                        m.Lactation = M * 1.37;
                    m.Growth = (W > 0 && G > 0) ? 9.83 * growthPower * G / 0.96 : 0.0;
                    break;
                case P:
                    m.Fecal = dmi * (animalType.find("Cow") != std::string::npos ? 1.0 : 0.8);
                    m.Urinary = W * 0.002;
                    m.Pregnancy = t >= 190 ? accretion(0.02743, 0.05527, 0.000075, t) : 0.0;
                    m.Lactation = L == 0 ? 0.0 : M * 1.0;
                    m.Growth = (W > 0 && G > 0) ? (1.2 + 4.635 * growthPower) * G / 0.96 : 0.0;
                    break;
                case K:
                    m.Fecal = dmi * (lactatingCow ? 6.1 : 2.6);
                    m.Urinary = W * 0.038 + (warmUrine > 0    ? W / 100.0 * 0.4
                                             : warmUrine == 0 ? W / 100.0 * 0.04
                                                              : 0.0);
                    m.Pregnancy = t >= 191 ? 1.027f : 0.0f;
                    m.Lactation = M * 1.5;
                    m.Growth = G * 1.6;
                    break;
                case Na:
                    m.Fecal = dmi * (lactatingCow ? 0.038 : 0.015);
                    m.Urinary = 0.0 + (warmUrine > 0    ? W / 100.0 * 0.5
                                       : warmUrine == 0 ? W / 100.0 * 0.1
                                                        : 0.0);
                    m.Pregnancy = t >= 191 ? 1.39f : 0.0f;
                    m.Lactation = M * 0.63;
                    m.Growth = G / 0.96 * 1.4;
                    break;
                case Cl:
                    m.Fecal = W / 100.0 * 2.25;
                    m.Pregnancy = t >= 191 ? 1.0f : 0.0f;
                    m.Lactation = M * 1.15;
                    m.Growth = G / 0.96;
                    break;
                case Mg:
                    m.Fecal = W * 0.003;
                    m.Pregnancy = t >= 191 ? 0.33f : 0.0f;
                    m.Lactation = L == 0 ? 0.0 : M * 0.15;
                    m.Growth = G / 0.96 * 0.45;
                    break;
                case Cu:
                    m.Fecal = W * 0.0071;
                    m.Pregnancy = t == 0 ? 0.0f : t < 100 ? 0.5f : t <= 225 ? 1.5f : 2.0f;
                    m.Lactation = L == 0 ? 0.0 : M * 0.15;
                    m.Growth = G / 0.96 * 1.15;
                    break;
                case Fe:
                    m.Pregnancy = t >= 191 ? 18.0f : 0.0f;
                    m.Lactation = M * 1.0;
                    m.Growth = G / 0.96 * 34.0;
                    break;
                case Mn:
                    m.Fecal = W * 0.002;
                    m.Pregnancy = t >= 191 ? 0.3f : 0.0f;
                    m.Lactation = L <= 0 ? 0.0 : M * 0.03;
                    m.Growth = G / 0.96 * 0.7;
                    break;
                case Zn:
                    m.Fecal = W * 0.033;
                    m.Urinary = W * 0.012;
                    m.Pregnancy = t >= 191 ? 12.0f : 0.0f;
                    m.Lactation = M * 4.0;
                    m.Growth = G / 0.96 * 24.0;
                    break;
                default:
                    factorial = false;
                    break;
            }
            if (factorial) {
                m.NetReq = static_cast<double>(m.Fecal) + m.Urinary + m.Pregnancy + m.Lactation + m.Growth;
            } else {
                switch (n) {
                    case S:
                        m.NetReq = dmi * 2.0;
                        break;
                    case Co:
                        m.NetReq = dmi * 0.11;
                        break;
                    case I:
                        m.NetReq = L <= 0 ? W / 100.0 * 0.6 : W / 100.0 * 1.5;
                        break;
                    case Se:
                        m.NetReq = dmi * 0.3;
                        break;
                    case VitA:
                        m.NetReq = (animalType == "Replacement Heifer" && t <= 259) ? W * 0.08 : W * 0.11;
                        break;
                    default:
                        m.NetReq = W * 0.03;
                        break;  // VitD
                }
            }
        } else if (n == Ca || n == P) {
            const double pig = Group.ProteinInGain / 100.0;
            if (n == Ca) {
                m.Maint = W * 0.0154 / 0.5;
                m.Growth = G * 1000.0 * pig * 0.071 / 0.5;
                m.Lactation = M * 1.23 / 0.5;
                m.Pregnancy = t >= 188 ? 13.7 / 90.0 * Group.CBW / 0.5 : 0.0;
            } else {
                m.Maint = W * 0.016 / 0.68;
                m.Growth = G * 1000.0 * pig * 0.045 / 0.68;
                m.Lactation = M * 0.95 / 0.68;
                m.Pregnancy = t >= 188 ? 7.6 / 90.0 * Group.CBW / 0.68 : 0.0;
            }
            m.NetReq = static_cast<double>(m.Pregnancy) + m.Maint + m.Lactation + m.Growth;
        } else if (n == Cl) {
            // Beef cattle have no chloride requirement.
            beefCl = true;
            m.TAC = 0;
        } else {
            for (const auto& bf : kBeefFactors) {
                if (bf.nutrient != n) continue;
                double f = 0;
                if (animalType == "Growing/Finishing")
                    f = bf.growing;
                else if (t >= 1)
                    f = bf.pregnant;
                else if (L >= 1)
                    f = bf.lactating;
                m.NetReq = bf.percentOfDM ? f / 100.0 * dmi * 1000.0 : f * dmi;
            }
        }

        m.Required = beefCl ? 0.0f : static_cast<float>(static_cast<double>(m.NetReq) / m.TAC);
        m.Excess = static_cast<double>(balanceOnSupply ? m.Supplied : m.Intake) - m.Required;

        // Excretion of what the animal does not retain.
        const float E = static_cast<double>(m.Intake) * m.TAC - m.NetReq;
        const double surplus = E > 0 ? E : 0.0;
        const double unabsorbed = static_cast<double>(m.Intake) - static_cast<double>(m.Intake) * m.TAC;
        const auto shareSurplus = [&](double fecalShare, double urinaryShare) {
            m.FeedFecal = unabsorbed + fecalShare * surplus;
            m.ExcessUrinary = urinaryShare * surplus;
        };
        switch (n) {
            case Ca:
            case P: {
                n == Ca ? shareSurplus(0.9, 0.1) : shareSurplus(0.99, 0.01);
                const double base = breedType == "Dairy" ? static_cast<double>(m.Urinary) + m.Fecal : m.Maint;
                m.Excretion = base + m.FeedFecal + m.ExcessUrinary;
                break;
            }
            case K:
            case Na:
            case Cl:
            case Mg:
                if (n == K)
                    shareSurplus(0.0, 1.0);
                else if (n == Mg)
                    shareSurplus(0.75, 0.25);
                else
                    shareSurplus(0.5, 0.5);
                m.Excretion = static_cast<double>(m.Urinary) + m.Fecal + m.FeedFecal + m.ExcessUrinary;
                break;
            default:
                m.FeedFecal = 0;
                m.ExcessUrinary = 0;
                m.Excretion = m.Excess;
                break;
        }
        m.MaxTol = n == Mg ? (dairySide ? 0.0f : 0.4f) : kMaxTol[n];

        if (n == P) s.P_Manure = static_cast<double>(m.Intake) - m.Lactation - m.Pregnancy - m.Growth;
    }

    PublishMinerals();
    Publish(ResultPublisher::MineralRequirements);
}

}  // namespace vesk
