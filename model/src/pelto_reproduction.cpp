// Pregnancy and lactation requirements, with the breed tables of peak milk, milk fat and protein.
#include <cmath>
#include <string_view>

#include "model/Pelto.h"
#include "pelto_util.h"

namespace vesk {
namespace {

struct BreedMilk {
    std::string_view breed;
    float peak, fat, protein;
};

constexpr BreedMilk kBreedMilk[] = {
    {"Angus", 8, 4.0f, 3.8f},        {"Ayrshire", 36, 4.0f, 3.4f},
    {"Braford", 7, 4.0f, 3.8f},      {"Brahman", 8, 4.0f, 3.8f},
    {"Brangus", 8, 4.0f, 3.8f},      {"Braunvieh", 12, 4.0f, 3.8f},
    {"Brown Swiss", 37, 3.5f, 3.3f}, {"Canchin", 6, 4.0f, 3.8f},
    {"Charolais", 9, 4.0f, 3.8f},    {"Chianina", 6, 4.0f, 3.8f},
    {"Friesian", 37, 3.5f, 3.3f},    {"Galloway", 8, 4.0f, 3.8f},
    {"Gelbvieh", 11.5f, 4.0f, 3.8f}, {"Gir", 10, 4.0f, 3.8f},
    {"Guernsey", 35, 4.7f, 3.7f},    {"Guzerat", 5, 4.0f, 3.8f},
    {"Hereford", 7, 4.0f, 3.8f},     {"Holstein", 43, 3.5f, 3.3f},
    {"Jersey", 34, 5.2f, 3.9f},      {"Limousin", 9, 4.0f, 3.8f},
    {"Longhorn", 5, 4.0f, 3.8f},     {"Maine Anjou", 9, 4.0f, 3.8f},
    {"Nellore", 7, 4.0f, 3.8f},      {"Piedmontese", 7, 4.0f, 3.8f},
    {"Pinzgauer", 11, 4.0f, 3.8f},   {"Polled Hereford", 7, 4.0f, 3.8f},
    {"Red Poll", 10, 4.0f, 3.8f},    {"S. Gertudis", 8, 4.0f, 3.8f},
    {"Sahiwal", 8, 4.0f, 3.8f},      {"Salers", 9, 4.0f, 3.8f},
    {"Shorthorn", 8.5f, 4.0f, 3.8f}, {"Simmental", 12, 4.0f, 3.8f},
    {"South Devon", 8, 4.0f, 3.8f},  {"Tarentaise", 9, 4.0f, 3.8f},
};

const BreedMilk* findBreed(std::string_view name) {
    for (const auto& b : kBreedMilk)
        if (b.breed == name) return &b;
    return nullptr;
}

}  // namespace

float Pelto::BreedPeakMilk(std::string_view BreedName) {
    const auto* b = findBreed(BreedName);
    return b ? b->peak : 0.0f;
}
float Pelto::BreedMilkFat(std::string_view BreedName) {
    const auto* b = findBreed(BreedName);
    return b ? b->fat : 0.0f;
}
float Pelto::BreedMilkProtein(std::string_view BreedName) {
    const auto* b = findBreed(BreedName);
    return b ? b->protein : 0.0f;
}

void Pelto::PregnancyRequirements(AnimalGroupClass& Group) {
    const double t = Group.DaysPregnant;
    const bool dairy = Group.BreedType == "Dairy";
    const double cbw = Group.CBW;
    const double e = std::exp(0.02 * t - 0.0000143 * std::pow(t, 2));

    s.ADGPreg = 0;
    if (t > 190) s.ADGPreg = dairy ? cbw / 45.0 * 665.0 : (0.02 - 0.0000286 * t) * 18.28 * e * cbw;
    s.CW = 0;
    if (t > 190) {
        if (dairy)
            s.CW = (18.0 + static_cast<int16_t>(Group.DaysPregnant - 190) * 0.665) * (cbw / 45.0);
        else
            s.CW = cbw * 0.01828 * e;
    }
    if (dairy && t > 190) {
        s.MEPreg = (0.00318 * t - 0.0352) * (cbw / 45.0) / 0.14;
        s.MPPreg = (0.69 * t - 69.2) * (cbw / 45.0) / 0.33;
    } else {
        s.MEPreg = (0.05855 - 0.0000996 * t) * cbw * std::exp((0.03233 - 0.0000275 * t) * t) / 1000.0 / 0.13;
        s.MPPreg = (0.001669 - 0.00000211 * t) * cbw * std::exp((0.0278 - 0.0000176 * t) * t) * 6.25 / 0.5;
    }
    if (Group.DaysPregnant == 0) s.MEPreg = s.MPPreg = 0;
    Publish(ResultPublisher::PregnancyRequirements);
}

void Pelto::LactationRequirements(AnimalGroupClass& Group) {
    // Breed values of the breed or cross.
    float breedFat = 0, breedProtein = 0;
    const auto& system = Group.BreedingSystem;
    if (system == "Straightbred" || system == "2-Way Cross" || system == "3-Way Cross") {
        s.PKYD = engine::crossbredValue(Group, &Pelto::BreedPeakMilk);
        breedFat = engine::crossbredValue(Group, &Pelto::BreedMilkFat);
        breedProtein = engine::crossbredValue(Group, &Pelto::BreedMilkProtein);
    }
    s.PKYDAdj = (Group.RelativeMilkProduction * 0.125 + 0.375) * s.PKYD;
    // The lactation-curve parameter only serves a positive peak; without a peak (a breed or
    // breeding system the tables do not know) it is left out rather than failing the run.
    const double a = s.PKYDAdj != 0 ? 1.0 / ((1.0 / 8.5) * s.PKYDAdj * std::exp(1.0)) : 0.0;

    const bool cow = Group.Sex == "Cow";
    if (!cow) {
        s.MilkYield = 0;
    } else if (Group.AnimalType == "Lactating Dairy Cow") {
        s.MilkYield = Group.MilkProduction;
    } else {
        const double w = Group.DaysSinceCalving / 7.0;
        if (s.PKYDAdj > 0 && w > 0) {
            const double f = Group.Age < 36 ? 0.74 : Group.Age < 48 ? 0.88 : 1.0;
            s.MilkYield = w / (a * std::exp(w / 8.5)) * f;
        } else {
            s.MilkYield = 0;
        }
        Group.MilkFat = breedFat;
        Group.MilkProtein = breedProtein;
    }
    Group.MilkProduction = s.MilkYield;
    if (Group.AnimalType == "Dry Cow") Group.MilkProduction = s.MilkYield = 0;

    const double fat = Group.MilkFat, protein = Group.MilkProtein;
    s.MELact = (protein * 0.0547 / 0.93 + fat * 0.0929 + 0.191575) / 0.644 * s.MilkYield;
    s.MPLact = s.MilkYield * 10.0 * protein / static_cast<double>(Settings().MPUtilMilkFactor);
    s.PCM = protein / 100.0 / 0.93 * Group.MilkProduction / 0.033;
    Publish(ResultPublisher::LactationRequirements);
}

}  // namespace vesk
