#include "editors/GroupPages.h"

#include <cmath>

#include "basic/NumberText.h"
#include "editors/GroupRules.h"
#include "simulation/Defaults.h"
#include "simulation/Helpers.h"
#include "simulation/Units.h"

namespace vesk::editors {

namespace {

// A box that holds no number ends a retrieval where it stands.
struct NotANumber {};

float valueOf(const NumericField& box) {
    const auto v = box.value();
    if (!v) throw NotANumber{};
    return static_cast<float>(*v);
}

void design(NumericField& box, float minV, float maxV, bool natural, const char* format, const char* units = "",
            const char* text = "0") {
    box.minValue = minV;
    box.maxValue = maxV;
    box.natural = natural;
    box.decFormat = natural ? "0" : format;
    box.units = units;
    box.text = text;
}

std::vector<std::string> texts(std::span<const char* const> list) {
    return {list.begin(), list.end()};
}

// Every decimal the number has, with the separator the option writes (and the boxes read).
std::string plain(float v, const ProgramSettings& settings) {
    const std::string text = basic::textForm(v);
    return settings.europe() ? General::SwapDecimalSeparators(text) : text;
}

}  // namespace

template <class Store>
void GroupPages::take(const NumericField& box, Store&& store) {
    // A box the user left as the page showed it keeps the number the group holds, whatever the
    // box's format rounds for the screen.
    if (changed(box)) store(valueOf(box));
}

GroupPageControls::GroupPageControls() {
    cboAnimalType.entries = texts(kAnimalTypes);
    design(txtAge, 0, 150, false, "0.00", "months");
    design(txtBodyWeight, 0, 1600, false, "0");
    design(txtMW, 0, 1600, false, "0");
    design(txtDaysPregnant, 0, 300, true, "0", "days");
    design(txtDaysSinceCalving, 0, 800, true, "0", "days");
    design(txtLactationNumber, 0, 10, false, "0.0");
    design(txtCalvingInterval, 0, 100, false, "0.00", "months");
    design(txtExpectedCBW, 0, 300, false, "0");
    design(txtAgeAtFirstCalving, 0, 100, false, "0.00", "months");

    cboGrade.entries = texts(kGradeLong);
    cboBreedingSystem.entries = texts(kBreedingSystems);
    design(txtRollingHerdAverage, 0, 100, false, "0");
    design(txtMilkProduction, 0, 150, false, "0.0");
    design(txtRelativeMilkProduction, 1, 9, false, "0.0", "", "1");
    txtRelativeMilkProduction.visible = false;
    design(txtMilkFat, 0, 100, false, "0.00", "(%)");
    design(txtMilkProtein, 0, 100, false, "0.00", "(%)");
    design(txtMilkPrice, 0, 1000, false, "0.0000");
    design(txtCS, 1, 9, false, "0.00", "", "1");

    cboHide.entries = texts(kHides);
    cboHairCoat.entries = texts(kHairCoats);
    cboCattlePanting.entries = texts(kHeatStress);
    design(txtWindSpeed, 0, 100, false, "0.0");
    design(txtPrevTemp, -30, 104, false, "0.0");
    design(txtPrevRH, 0, 100, false, "0.0");
    design(txtTemp, -30, 104, false, "0.0");
    design(txtRH, 0, 100, false, "0.0");
    design(txtHoursOfSunlight, 0, 18, false, "0.0");
    design(txtHairDepth, 0, 100, false, "0.00");
    design(txtMudDepth, 0, 100, false, "0.0");
    design(txtMinNightTemp, -30, 104, false, "0.0");
    // Time standing and the distances hold fractions; the position changes are a whole field.
    design(txtTimeStanding, 0, 24, false, "0");
    design(txtBodyPositionChanges, 0, 100, true, "0");
    design(txtFlatDistance, 0, 10000, false, "0");
    design(txtSlopedDistance, 0, 10000, false, "0");

    design(txtPredIntake, 0, 1600, false, "0.000");
}

std::vector<std::pair<const char*, NumericField*>> GroupPageControls::numericFields() {
    return {{"txtAge", &txtAge},
            {"txtBodyWeight", &txtBodyWeight},
            {"txtMW", &txtMW},
            {"txtDaysPregnant", &txtDaysPregnant},
            {"txtDaysSinceCalving", &txtDaysSinceCalving},
            {"txtLactationNumber", &txtLactationNumber},
            {"txtCalvingInterval", &txtCalvingInterval},
            {"txtExpectedCBW", &txtExpectedCBW},
            {"txtAgeAtFirstCalving", &txtAgeAtFirstCalving},
            {"txtRollingHerdAverage", &txtRollingHerdAverage},
            {"txtMilkProduction", &txtMilkProduction},
            {"txtRelativeMilkProduction", &txtRelativeMilkProduction},
            {"txtMilkFat", &txtMilkFat},
            {"txtMilkProtein", &txtMilkProtein},
            {"txtMilkPrice", &txtMilkPrice},
            {"txtCS", &txtCS},
            {"txtWindSpeed", &txtWindSpeed},
            {"txtPrevTemp", &txtPrevTemp},
            {"txtPrevRH", &txtPrevRH},
            {"txtTemp", &txtTemp},
            {"txtRH", &txtRH},
            {"txtHoursOfSunlight", &txtHoursOfSunlight},
            {"txtHairDepth", &txtHairDepth},
            {"txtMudDepth", &txtMudDepth},
            {"txtMinNightTemp", &txtMinNightTemp},
            {"txtTimeStanding", &txtTimeStanding},
            {"txtBodyPositionChanges", &txtBodyPositionChanges},
            {"txtFlatDistance", &txtFlatDistance},
            {"txtSlopedDistance", &txtSlopedDistance},
            {"txtPredIntake", &txtPredIntake}};
}

std::vector<std::pair<const char*, ChoiceField*>> GroupPageControls::choiceFields() {
    return {{"cboAnimalType", &cboAnimalType},   {"cboSex", &cboSex},
            {"cboBreedType", &cboBreedType},     {"cboGrade", &cboGrade},
            {"cboBreedingSystem", &cboBreedingSystem}, {"cboBreedList1", &cboBreedList[0]},
            {"cboBreedList2", &cboBreedList[1]}, {"cboBreedList3", &cboBreedList[2]},
            {"cboAdditive", &cboAdditive},       {"cboHide", &cboHide},
            {"cboHairCoat", &cboHairCoat},       {"cboCattlePanting", &cboCattlePanting},
            {"cboActivity", &cboActivity}};
}

NumericField* GroupPageControls::numeric(std::string_view name) {
    for (auto& [n, f] : numericFields())
        if (name == n) return f;
    return nullptr;
}

ChoiceField* GroupPageControls::choice(std::string_view name) {
    for (auto& [n, f] : choiceFields())
        if (name == n) return f;
    return nullptr;
}

std::string formatGroupedEditable(double value, const ProgramSettings& settings) {
    return General::FormatValue(value, settings.europe() ? "0" : "#,##0", settings);
}

std::string GroupPages::fmt(double v, const char* pattern) const {
    return General::FormatValue(v, pattern, ctx_.settings);
}

void GroupPages::show(NumericField& box, double v, const char* pattern) {
    box.setText(fmt(v, pattern) + " " + box.units);
}

std::string GroupPages::boxState(const NumericField& box) {
    const auto v = box.value();
    return v ? basic::textForm(*v) : "text " + box.text;
}

std::vector<const NumericField*> GroupPages::pageBoxes(int page) const {
    const GroupPageControls& c = controls;
    switch (page) {
        case 0:
            return {&c.txtAge, &c.txtBodyWeight, &c.txtMW, &c.txtDaysPregnant, &c.txtDaysSinceCalving,
                    &c.txtLactationNumber, &c.txtCalvingInterval, &c.txtExpectedCBW, &c.txtAgeAtFirstCalving};
        case 1:
            return {&c.txtRollingHerdAverage, &c.txtMilkProduction, &c.txtRelativeMilkProduction, &c.txtMilkFat,
                    &c.txtMilkProtein, &c.txtMilkPrice, &c.txtCS};
        case 2:
            return {&c.txtWindSpeed, &c.txtPrevTemp, &c.txtPrevRH, &c.txtTemp, &c.txtRH, &c.txtHoursOfSunlight,
                    &c.txtHairDepth, &c.txtMudDepth, &c.txtMinNightTemp, &c.txtTimeStanding,
                    &c.txtBodyPositionChanges, &c.txtFlatDistance, &c.txtSlopedDistance};
        default:
            return {};
    }
}

std::vector<std::string> GroupPages::pageState(int page) const {
    const GroupPageControls& c = controls;
    std::vector<std::string> state;
    const auto choice = [&](const ChoiceField& list) { state.push_back(list.text); };
    const auto tick = [&](bool on) { state.push_back(on ? "1" : "0"); };
    switch (page) {
        case 0:
            for (const ChoiceField* list : {&c.cboAnimalType, &c.cboSex, &c.cboBreedType}) choice(*list);
            break;
        case 1:
            for (const ChoiceField* list :
                 {&c.cboGrade, &c.cboBreedingSystem, &c.cboBreedList[0], &c.cboBreedList[1], &c.cboBreedList[2]})
                choice(*list);
            break;
        case 2:
            for (const ChoiceField* list : {&c.cboAdditive, &c.cboHide, &c.cboHairCoat, &c.cboCattlePanting,
                                            &c.cboActivity})
                choice(*list);
            tick(c.chkAddedFat);
            tick(c.chkStormExposure);
            break;
        default:
            break;
    }
    for (const NumericField* box : pageBoxes(page)) state.push_back(boxState(*box));
    return state;
}

void GroupPages::remember(int page) {
    shown_[static_cast<size_t>(page)] = pageState(page);
    for (const NumericField* box : pageBoxes(page)) kept_[box] = boxState(*box);
}

bool GroupPages::changed(const NumericField& box) const {
    const auto it = kept_.find(&box);
    return it == kept_.end() || it->second != boxState(box);
}

void GroupPages::keepIfUnchanged(std::initializer_list<NumericField*> boxes, const std::function<void()>& reshow) {
    std::vector<NumericField*> untouched;
    for (NumericField* box : boxes)
        if (!changed(*box)) untouched.push_back(box);
    reshow();
    // Another way of showing a number the user left alone is no edit of it.
    for (NumericField* box : untouched) kept_[box] = boxState(*box);
}

bool GroupPages::edited(int page) const {
    if (page < 0 || page > 2) return true;
    return pageState(page) != shown_[static_cast<size_t>(page)];
}

void GroupPages::applyEuropeSettings() {
    for (auto& [name, box] : controls.numericFields()) box->europe = ctx_.settings.EuropeSettings;
}

void GroupPages::SetInputUnits() {
    const bool metric = ctx_.simulation.MetricUnits;
    for (const auto& r : unitRanges()) {
        NumericField* box = controls.numeric(r.box);
        box->units = metric ? r.metricUnit : r.englishUnit;
        box->minValue = metric ? r.metricMin : r.englishMin;
        box->maxValue = metric ? r.metricMax : r.englishMax;
    }
}

void GroupPages::ClearInputs() {
    for (auto& [name, box] : controls.numericFields()) {
        if (box == &controls.txtCS || box == &controls.txtRelativeMilkProduction) continue;
        box->setText("");
    }
}

// ---- Description ----

void GroupPages::FillDescriptionInput(AnimalGroupClass& g) {
    auto& c = controls;
    c.cboAnimalType.text = g.AnimalType;
    const AnimalTypeRules rules = rulesForAnimalType(g.AnimalType);
    c.cboSex.setEntries(rules.sexes);
    c.cboBreedType.setEntries(rules.breedTypes);
    applyAnimalTypeCorrections(g);
    c.txtAge.maxValue = rules.maxAge;
    c.txtAge.setText(fmt(g.Age, "0.00") + " months");

    const double f = ctx_.simulation.MetricUnits ? 1.0 : static_cast<double>(kLbPerKg);
    const double basis = c.optFBW ? 1 / units::kShrink : 1.0;
    show(c.txtBodyWeight, static_cast<float>(g.SBW * basis * f), "0");
    show(c.txtMW, static_cast<float>(g.MW * basis * f), "0");

    if (g.AnimalType == kGrowingFinishing) {
        const int pos = gradePosition(g.Grade);
        const bool known = pos != 0 || g.Grade == kGradeShort[0] || g.Grade == kGradeLong[0];
        c.lblMatureWt = std::string("Expected at ") + (known ? kGradeShort[static_cast<size_t>(pos)] : "");
        c.matureCaptionTall = true;
    } else {
        c.lblMatureWt = "Mature";
        c.matureCaptionTall = false;
    }
    c.cboSex.text = g.Sex;
    c.cboBreedType.text = g.BreedType;

    c.txtDaysPregnant.setText(std::to_string(g.DaysPregnant) + " days");
    c.txtDaysSinceCalving.setText(std::to_string(g.DaysSinceCalving) + " days");
    c.txtLactationNumber.setText(fmt(g.LactationNumber, "0.0"));
    c.txtCalvingInterval.setText(fmt(g.CalvingInterval, "0.00") + " months");
    c.txtAgeAtFirstCalving.setText(fmt(g.AgeAtFirstCalving, "0.00") + " months");
    show(c.txtExpectedCBW, static_cast<float>(g.CBW * f), "0");

    for (NumericField* box : {&c.txtDaysPregnant, &c.txtDaysSinceCalving, &c.txtLactationNumber,
                              &c.txtCalvingInterval, &c.txtExpectedCBW, &c.txtAgeAtFirstCalving})
        box->visible = rules.reproductiveShown;
    c.txtDaysSinceCalving.enabled = rules.calvingEnabled;
    c.txtLactationNumber.enabled = rules.calvingEnabled;
    c.txtCalvingInterval.enabled = true;
    remember(0);
}

bool GroupPages::RetrieveDescription(AnimalGroupClass& g) {
    if (!edited(0)) return true;
    auto& c = controls;
    const float r = ctx_.simulation.MetricUnits ? 1.0f : static_cast<float>(kKgPerLb);
    try {
        g.AnimalType = c.cboAnimalType.text;
        take(c.txtAge, [&](float v) { g.Age = v; });
        take(c.txtBodyWeight, [&](float v) {
            if (c.optFBW) {
                g.FBW = static_cast<float>(static_cast<double>(v) * r);
                g.SBW = static_cast<float>(g.FBW * units::kShrink);
            } else {
                g.SBW = v * r;
                g.FBW = units::fullBodyWeight(g.SBW);
            }
        });
        take(c.txtMW, [&](float v) { g.MW = c.optFBW ? static_cast<float>(r * (v * units::kShrink)) : r * v; });
        g.Sex = c.cboSex.text;
        g.BreedType = c.cboBreedType.text;
        take(c.txtDaysPregnant, [&](float v) { g.DaysPregnant = basic::CInt(v); });
        take(c.txtDaysSinceCalving, [&](float v) { g.DaysSinceCalving = basic::CInt(v); });
        take(c.txtLactationNumber, [&](float v) { g.LactationNumber = v; });
        take(c.txtCalvingInterval, [&](float v) { g.CalvingInterval = v; });
        take(c.txtExpectedCBW, [&](float v) { g.CBW = r * v; });
        take(c.txtAgeAtFirstCalving, [&](float v) { g.AgeAtFirstCalving = v; });
    } catch (const NotANumber&) {
        return false;
    }
    if (g.Sex == "Steer" || g.Sex == "Bull" || g.AnimalType == kGrowingFinishing) {
        g.DaysPregnant = 0;
        g.DaysSinceCalving = 0;
        g.LactationNumber = 0;
        g.CalvingInterval = 0;
        g.CBW = 0;
        g.AgeAtFirstCalving = 0;
    }
    remember(0);
    return true;
}

bool GroupPages::cboAnimalType_Click(AnimalGroupClass& g) {
    auto& list = controls.cboAnimalType;
    if (list.text == g.AnimalType) return false;
    const auto answer = ctx_.prompts.messageBox(
        "Selecting a new Animal Type will replace your current settings with defaults based on the type you "
        "select.\rDo you wish to continue?",
        "Replace Current Settings?", ui::Buttons::OKCancel, ui::Icon::Information);
    if (answer != ui::Answer::OK) {
        list.text = g.AnimalType;
        return false;
    }
    General::SetDefaultsByAnimalType(g, list.text);
    g.AnimalType = list.text;
    return true;
}

void GroupPages::optFBW_Click(bool fullWeight) {
    auto& c = controls;
    if (c.optFBW == fullWeight) return;
    const bool wasEdited = edited(0);
    c.optFBW = fullWeight;
    keepIfUnchanged({&c.txtBodyWeight, &c.txtMW}, [&] {
        for (NumericField* box : {&c.txtBodyWeight, &c.txtMW}) {
            const auto x = static_cast<float>(box->leadingNumber());
            const double shown = fullWeight ? x / units::kShrink : x * units::kShrink;
            show(*box, shown, "0");
        }
    });
    // Another way of showing the same weights is no edit.
    if (!wasEdited) remember(0);
}

// ---- Breed lists ----

void GroupPages::showBreedLists(AnimalGroupClass& g) {
    auto& c = controls;
    const auto slots = breedListsFor(c.cboBreedingSystem.text);
    if (!slots) return;
    const bool straight = c.cboBreedingSystem.text == kBreedingSystems[0];
    for (size_t i = 0; i < 3; ++i) {
        const BreedListSlot& slot = (*slots)[i];
        ChoiceField& list = c.cboBreedList[i];
        if (slot.field == nullptr) {
            list.visible = false;
            list.enabled = false;
            continue;
        }
        list.setEntries(texts(kBreedNames));
        c.lblBreedList[i] = slot.caption;
        list.visible = true;
        list.enabled = true;
        std::string& field = g.*slot.field;
        if (field.empty() && !(straight && i == 0)) field = g.Breed;
        list.text = field;
    }
}

void GroupPages::cboBreedingSystem_Click(AnimalGroupClass& g) {
    showBreedLists(g);
}

// ---- Production ----

void GroupPages::FillProductionInput(AnimalGroupClass& g) {
    auto& c = controls;
    const bool metric = ctx_.simulation.MetricUnits;
    const double f = metric ? 1.0 : static_cast<double>(kLbPerKg);
    const double p = metric ? 1.0 : static_cast<double>(kCwtFactor);
    c.cboGrade.setEntries(texts(kGradeLong));
    applyProductionCorrections(g);

    c.txtMilkFat.setText(fmt(g.MilkFat, "0.00") + " (%)");
    const float protein = c.optMilkCrudeProtein ? static_cast<float>(g.MilkProtein / 0.93) : g.MilkProtein;
    c.txtMilkProtein.setText(fmt(protein, "0.00") + " (%)");
    show(c.txtMilkPrice, static_cast<float>(g.MilkPrice * p), "0.0000");
    c.txtRollingHerdAverage.setText(
        formatGroupedEditable(static_cast<float>(g.RollingHerdAverage * f), ctx_.settings) + " " +
        c.txtRollingHerdAverage.units);

    const std::string& type = g.AnimalType;
    const bool dairy = type == kLactatingDairyCow, beef = type == kLactatingBeefCow,
               heifer = type == kReplacementHeifer;
    c.rollingHerdVisible = dairy || heifer;
    c.txtRollingHerdAverage.visible = c.rollingHerdVisible;
    c.txtRollingHerdAverage.enabled = dairy;
    c.milkLabelVisible = dairy || beef || heifer;
    c.lblMilkProduction = beef ? "Relative Milk Production\r\n(1 = Low, 9 = High)" : "Milk Production";
    c.txtMilkProduction.visible = dairy || heifer;
    c.txtMilkProduction.enabled = dairy;
    if (dairy || heifer) show(c.txtMilkProduction, static_cast<float>(g.MilkProduction * f), "0.0");
    c.txtRelativeMilkProduction.visible = beef;
    c.txtRelativeMilkProduction.enabled = beef;
    if (beef) c.txtRelativeMilkProduction.setText(fmt(g.RelativeMilkProduction, "0"));
    c.cmdEstMilkProdVisible = dairy || heifer;
    c.cmdEstMilkProdEnabled = dairy;
    c.milkFatVisible = c.milkProteinVisible = c.milkPriceVisible = dairy || heifer;
    c.txtMilkFat.visible = c.txtMilkProtein.visible = c.txtMilkPrice.visible = dairy || heifer;
    c.txtMilkFat.enabled = c.txtMilkProtein.enabled = c.txtMilkPrice.enabled = dairy;

    if (showsBeefScale(g)) {
        c.optCS9 = true;
        c.txtCS.minValue = 1;
        c.txtCS.maxValue = 9;
        c.txtCS.setText(fmt(g.CS9, "0.00"));
    } else {
        c.optCS9 = false;
        c.txtCS.minValue = 1;
        c.txtCS.maxValue = 5;
        c.txtCS.setText(fmt(g.CS5, "0.00"));
    }

    c.cboBreedingSystem.text = g.BreedingSystem;
    showBreedLists(g);

    const bool growing = type == kGrowingFinishing;
    c.cboGrade.visible = growing;
    c.cboGrade.enabled = growing;
    if (growing) c.cboGrade.select(gradePosition(g.Grade));
    remember(1);
}

bool GroupPages::RetrieveProduction(AnimalGroupClass& g) {
    if (!edited(1)) return true;
    auto& c = controls;
    const bool metric = ctx_.simulation.MetricUnits;
    const double a = metric ? 1.0 : kKgPerLb;
    const double b = metric ? 1.0 : kLitrePriceFactor;
    try {
        if (g.AnimalType == kLactatingDairyCow)
            take(c.txtMilkProduction, [&](float v) { g.MilkProduction = static_cast<float>(v * a); });
        if (g.AnimalType == kLactatingBeefCow)
            take(c.txtRelativeMilkProduction, [&](float v) { g.RelativeMilkProduction = v; });
        take(c.txtMilkFat, [&](float v) { g.MilkFat = v; });
        take(c.txtMilkProtein,
             [&](float v) { g.MilkProtein = c.optMilkCrudeProtein ? static_cast<float>(v * 0.93) : v; });
        take(c.txtMilkPrice, [&](float v) { g.MilkPrice = static_cast<float>(v * b); });
        take(c.txtRollingHerdAverage, [&](float v) { g.RollingHerdAverage = static_cast<float>(v * a); });
        take(c.txtCS, [&](float cs) {
            if (c.optCS9) {
                g.CS9 = cs;
                g.CS5 = cs5FromCs9(cs);
            } else {
                g.CS5 = cs;
                g.CS9 = cs9FromCs5(cs);
            }
        });
    } catch (const NotANumber&) {
        return false;
    }
    g.BreedingSystem = c.cboBreedingSystem.text;
    if (const auto slots = breedListsFor(g.BreedingSystem)) {
        for (size_t i = 0; i < 3; ++i)
            if ((*slots)[i].field != nullptr) g.*((*slots)[i].field) = c.cboBreedList[i].text;
    }
    if (!c.cboGrade.visible) {
        g.Grade = "N/A";
    } else if (const int pos = c.cboGrade.selectedIndex(); pos >= 0) {
        g.Grade = kGradeShort[static_cast<size_t>(pos)];
    }
    remember(1);
    return true;
}

void GroupPages::optCS_Click(bool beefScale) {
    auto& c = controls;
    if (c.optCS9 == beefScale) return;
    const bool wasEdited = edited(1);
    c.optCS9 = beefScale;
    keepIfUnchanged({&c.txtCS}, [&] {
        auto s = static_cast<float>(c.txtCS.leadingNumber());
        if (beefScale) {
            c.txtCS.maxValue = 9;
            s = cs9FromCs5(s);
            c.txtCS.setText(fmt(s, "0.0"));
        } else {
            s = cs5FromCs9(s);
            c.txtCS.setText(fmt(s, "0.0"));
            c.txtCS.maxValue = 5;
        }
    });
    if (!wasEdited) remember(1);
}

void GroupPages::optMilkProtein_Click(bool crude) {
    auto& c = controls;
    if (c.optMilkCrudeProtein == crude) return;
    const bool wasEdited = edited(1);
    c.optMilkCrudeProtein = crude;
    keepIfUnchanged({&c.txtMilkProtein}, [&] {
        const auto x = static_cast<float>(c.txtMilkProtein.leadingNumber());
        const double shown = crude ? x / 0.93 : x * 0.93;
        c.txtMilkProtein.setText(fmt(static_cast<float>(shown), "0.00") + " (%)");
    });
    if (!wasEdited) remember(1);
}

void GroupPages::cmdEstMilkProd_Click(const AnimalGroupClass& g) {
    auto& c = controls;
    const auto shown = c.txtRollingHerdAverage.value();
    int32_t R = basic::CLng(shown.value_or(0));
    const int16_t L = basic::CInt(g.LactationNumber);
    const float y = ExpMilkProduction(L, R, g.DaysSinceCalving, g.DaysPregnant, ctx_.simulation.MetricUnits);
    show(c.txtMilkProduction, y, "0.0");
}

// ---- Management and environment ----

void GroupPages::FillManagementInput(AnimalGroupClass& g) {
    auto& c = controls;
    const bool metric = ctx_.simulation.MetricUnits;
    const double w = metric ? 1.0 : static_cast<double>(kMphPerKph);
    const double d = metric ? 1.0 : static_cast<double>(kInPerCm);
    const double m = metric ? 1.0 : static_cast<double>(kFtPerM);

    const bool noIonophore = g.AnimalType != kGrowingFinishing && g.AnimalType != kReplacementHeifer &&
                             !ctx_.settings.IonoForAll;
    c.cboAdditive.setEntries(additivesFor(g.AnimalType, ctx_.settings.IonoForAll));
    if (noIonophore) g.Additive = "None";
    c.cboAdditive.text = g.Additive;
    c.chkAddedFat = g.AddedFat;
    show(c.txtWindSpeed, static_cast<float>(g.WindSpeed * w), "0.0");
    const auto temp = [&](float celsius) { return metric ? celsius : General::CelsiusToFahrenheit(celsius); };
    show(c.txtPrevTemp, temp(g.PrevTemp), "0.0");
    show(c.txtTemp, temp(g.Temp), "0.0");
    show(c.txtMinNightTemp, temp(g.MinNightTemp), "0.0");
    c.txtPrevRH.setText(plain(g.PrevRH, ctx_.settings) + " (%)");
    c.txtRH.setText(plain(g.RH, ctx_.settings) + " (%)");
    c.txtHoursOfSunlight.setText(plain(g.HoursOfSunlight, ctx_.settings) + " hours");
    c.chkStormExposure = g.StormExposure;
    show(c.txtHairDepth, static_cast<float>(g.HairDepth * d), "0.00");
    c.cboHide.text = g.Hide;
    c.cboHairCoat.text = g.HairCoat;
    show(c.txtMudDepth, static_cast<float>(g.MudDepth * d), "0.00");
    c.cboCattlePanting.text = g.HeatStress;

    const int pos = activityPosition(g.Activity);
    c.cboActivity.setEntries(texts(activityList(g)));
    c.cboActivity.select(pos);
    cboActivity_Click();

    c.txtTimeStanding.setText(plain(g.TimeStanding, ctx_.settings) + " hours");
    c.txtBodyPositionChanges.setText(std::to_string(g.BodyPositionChanges) + "  per day");
    for (auto [box, metres] : {std::pair{&c.txtFlatDistance, g.FlatDistanceWalked},
                               std::pair{&c.txtSlopedDistance, g.SlopedDistanceWalked}}) {
        const auto shown = static_cast<float>(metres * m);
        // Grouped by thousands where whole, else with every decimal it has.
        box->setText((std::floor(shown) == shown ? formatGroupedEditable(shown, ctx_.settings)
                                                 : plain(shown, ctx_.settings)) +
                     " " + box->units);
    }
    remember(2);
}

void GroupPages::cboActivity_Click() {
    auto& c = controls;
    const ActivityDefaults def = activityDefaults(c.cboActivity.selectedIndex());
    float flat = def.flatDistance, sloped = def.slopedDistance;
    if (!ctx_.simulation.MetricUnits) {
        flat = static_cast<float>(basic::CLng(flat * static_cast<double>(kFtPerM)));
        sloped = static_cast<float>(basic::CLng(sloped * static_cast<double>(kFtPerM)));
    }
    c.txtTimeStanding.setText(plain(def.timeStanding, ctx_.settings) + " hours");
    c.txtBodyPositionChanges.setText(plain(def.positionChanges, ctx_.settings) + "  per day");
    c.txtFlatDistance.setText(plain(flat, ctx_.settings) + " " + c.txtFlatDistance.units);
    c.txtSlopedDistance.setText(plain(sloped, ctx_.settings) + " " + c.txtSlopedDistance.units);
}

bool GroupPages::RetrieveManagement(AnimalGroupClass& g) {
    if (!edited(2)) return true;
    auto& c = controls;
    const bool metric = ctx_.simulation.MetricUnits;
    const double cw = metric ? 1.0 : kKphPerMph;
    const double a = metric ? 1.0 : kCmPerIn;
    const double b = metric ? 1.0 : kMPerFt;
    const auto celsius = [&](float v) { return metric ? v : General::FahrenheitToCelsius(v); };
    try {
        g.Additive = c.cboAdditive.text;
        g.AddedFat = c.chkAddedFat;
        take(c.txtWindSpeed, [&](float v) { g.WindSpeed = static_cast<float>(v * cw); });
        take(c.txtPrevTemp, [&](float v) { g.PrevTemp = celsius(v); });
        take(c.txtTemp, [&](float v) { g.Temp = celsius(v); });
        take(c.txtMinNightTemp, [&](float v) {
            g.MinNightTemp = celsius(v);
            g.NightCooling = nightCoolingFor(g.MinNightTemp);
        });
        take(c.txtPrevRH, [&](float v) { g.PrevRH = v; });
        take(c.txtRH, [&](float v) { g.RH = v; });
        take(c.txtHoursOfSunlight, [&](float v) { g.HoursOfSunlight = v; });
        g.StormExposure = c.chkStormExposure;
        take(c.txtHairDepth, [&](float v) { g.HairDepth = static_cast<float>(v * a); });
        g.Hide = c.cboHide.text;
        g.HairCoat = c.cboHairCoat.text;
        take(c.txtMudDepth, [&](float v) { g.MudDepth = static_cast<float>(v * a); });
        g.HeatStress = c.cboCattlePanting.text;
        g.Activity = c.cboActivity.text;
        take(c.txtTimeStanding, [&](float v) { g.TimeStanding = v; });
        take(c.txtBodyPositionChanges, [&](float v) { g.BodyPositionChanges = basic::CInt(v); });
        take(c.txtFlatDistance, [&](float v) { g.FlatDistanceWalked = static_cast<float>(v * b); });
        take(c.txtSlopedDistance, [&](float v) { g.SlopedDistanceWalked = static_cast<float>(v * b); });
    } catch (const NotANumber&) {
        return false;
    }
    remember(2);
    return true;
}

}  // namespace vesk::editors
