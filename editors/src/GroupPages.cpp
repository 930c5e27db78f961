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

// The number read, converted to the group's units as the all-inputs table converts it: in double
// precision, kept as a Single only at the end.
double valueOf(const NumericField& box) {
    const auto v = box.value();
    if (!v) throw NotANumber{};
    return *v;
}

float single(double v) {
    return static_cast<float>(v);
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

float GroupPages::kept(const NumericField& box, double typed) const {
    const auto& c = controls;
    const bool metric = ctx_.simulation.MetricUnits;
    // The group's units from the shown ones, as the all-inputs table converts them.
    const auto in = [&](double factor) { return single(typed * (metric ? 1.0 : factor)); };
    if (&box == &c.txtBodyWeight) return c.optFBW ? single(in(kKgPerLb) * units::kShrink) : in(kKgPerLb);
    if (&box == &c.txtMW) return c.optFBW ? single((metric ? 1.0 : kKgPerLb) * (typed * units::kShrink)) : in(kKgPerLb);
    if (&box == &c.txtExpectedCBW || &box == &c.txtRollingHerdAverage || &box == &c.txtMilkProduction)
        return in(kKgPerLb);
    if (&box == &c.txtMilkProtein) return c.optMilkCrudeProtein ? single(single(typed) * 0.93) : single(typed);
    if (&box == &c.txtMilkPrice) return in(kLitrePriceFactor);
    if (&box == &c.txtWindSpeed) return in(kKphPerMph);
    if (&box == &c.txtHairDepth || &box == &c.txtMudDepth) return in(kCmPerIn);
    if (&box == &c.txtFlatDistance || &box == &c.txtSlopedDistance) return in(kMPerFt);
    if (&box == &c.txtPrevTemp || &box == &c.txtTemp || &box == &c.txtMinNightTemp)
        return metric ? single(typed) : General::FahrenheitToCelsius(single(typed));
    if (box.natural) return static_cast<float>(basic::CInt(typed));
    return single(typed);
}

void GroupPages::showHeld(NumericField& box, double shown, const char* pattern, float held) {
    // In the box's pattern where that is the number the group holds, else with every decimal the
    // number has: a box shows what the program keeps, and an edit of another box stores nothing
    // of it.
    NumericField read = box;
    read.text = pattern == std::string_view("#,##0") ? formatGroupedEditable(shown, ctx_.settings) : fmt(shown, pattern);
    const auto back = read.value();
    if (!back || kept(box, *back) != held)
        read.text = General::FormatValue(static_cast<float>(shown), "", ctx_.settings);
    box.setText(read.text + (box.units.empty() ? "" : " " + box.units));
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

FieldRange groupBoxRange(std::string_view box, bool metric) {
    if (const UnitRange* r = unitRangeOf(box))
        return metric ? FieldRange{r->metricMin, r->metricMax} : FieldRange{r->englishMin, r->englishMax};
    static GroupPageControls designed;
    const NumericField* field = designed.numeric(box);
    return field != nullptr ? FieldRange{field->minValue, field->maxValue} : FieldRange{0, 0};
}

void GroupPages::SetInputUnits() {
    const bool metric = ctx_.simulation.MetricUnits;
    for (const auto& r : unitRanges()) {
        NumericField* box = controls.numeric(r.box);
        box->units = metric ? r.metricUnit : r.englishUnit;
        box->minValue = metric ? r.metricMin : r.englishMin;
        box->maxValue = metric ? r.metricMax : r.englishMax;
    }
    rangesOnShownBasis();
}

void GroupPages::rangesOnShownBasis() {
    auto& c = controls;
    const bool metric = ctx_.simulation.MetricUnits;
    const auto scaled = [&](NumericField& box, const char* name, double shownPerKept) {
        const FieldRange r = groupBoxRange(name, metric);
        box.minValue = static_cast<float>(r.lowest * shownPerKept);
        box.maxValue = static_cast<float>(r.highest * shownPerKept);
    };
    // A weight shown full is the shrunk weight kept / the shrink; crude protein the true / 0.93.
    const double weight = c.optFBW ? 1 / units::kShrink : 1.0;
    scaled(c.txtBodyWeight, "txtBodyWeight", weight);
    scaled(c.txtMW, "txtMW", weight);
    scaled(c.txtMilkProtein, "txtMilkProtein", c.optMilkCrudeProtein ? 1 / 0.93 : 1.0);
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
    showHeld(c.txtAge, g.Age, "0.00", g.Age);

    const double f = ctx_.simulation.MetricUnits ? 1.0 : static_cast<double>(kLbPerKg);
    const double basis = c.optFBW ? 1 / units::kShrink : 1.0;
    showHeld(c.txtBodyWeight, static_cast<float>(g.SBW * basis * f), "0", g.SBW);
    showHeld(c.txtMW, static_cast<float>(g.MW * basis * f), "0", g.MW);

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
    showHeld(c.txtLactationNumber, g.LactationNumber, "0.0", g.LactationNumber);
    showHeld(c.txtCalvingInterval, g.CalvingInterval, "0.00", g.CalvingInterval);
    showHeld(c.txtAgeAtFirstCalving, g.AgeAtFirstCalving, "0.00", g.AgeAtFirstCalving);
    showHeld(c.txtExpectedCBW, static_cast<float>(g.CBW * f), "0", g.CBW);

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
    const double r = ctx_.simulation.MetricUnits ? 1.0 : kKgPerLb;
    try {
        g.AnimalType = c.cboAnimalType.text;
        take(c.txtAge, [&](double v) { g.Age = kept(c.txtAge, v); });
        take(c.txtBodyWeight, [&](double v) {
            g.SBW = kept(c.txtBodyWeight, v);
            g.FBW = c.optFBW ? single(v * r) : units::fullBodyWeight(g.SBW);
        });
        take(c.txtMW, [&](double v) { g.MW = kept(c.txtMW, v); });
        g.Sex = c.cboSex.text;
        g.BreedType = c.cboBreedType.text;
        take(c.txtDaysPregnant, [&](double v) { g.DaysPregnant = basic::CInt(v); });
        take(c.txtDaysSinceCalving, [&](double v) { g.DaysSinceCalving = basic::CInt(v); });
        take(c.txtLactationNumber, [&](double v) { g.LactationNumber = kept(c.txtLactationNumber, v); });
        take(c.txtCalvingInterval, [&](double v) { g.CalvingInterval = kept(c.txtCalvingInterval, v); });
        take(c.txtExpectedCBW, [&](double v) { g.CBW = kept(c.txtExpectedCBW, v); });
        take(c.txtAgeAtFirstCalving, [&](double v) { g.AgeAtFirstCalving = kept(c.txtAgeAtFirstCalving, v); });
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
    // The shrunk weights the boxes stand for, read on the basis they are shown on.
    const float shrunk[] = {kept(c.txtBodyWeight, c.txtBodyWeight.leadingNumber()),
                            kept(c.txtMW, c.txtMW.leadingNumber())};
    c.optFBW = fullWeight;
    rangesOnShownBasis();
    keepIfUnchanged({&c.txtBodyWeight, &c.txtMW}, [&] {
        const double f = ctx_.simulation.MetricUnits ? 1.0 : static_cast<double>(kLbPerKg);
        const double basis = fullWeight ? 1 / units::kShrink : 1.0;
        showHeld(c.txtBodyWeight, static_cast<float>(shrunk[0] * basis * f), "0", shrunk[0]);
        showHeld(c.txtMW, static_cast<float>(shrunk[1] * basis * f), "0", shrunk[1]);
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

    showHeld(c.txtMilkFat, g.MilkFat, "0.00", g.MilkFat);
    const float protein = c.optMilkCrudeProtein ? static_cast<float>(g.MilkProtein / 0.93) : g.MilkProtein;
    showHeld(c.txtMilkProtein, protein, "0.00", g.MilkProtein);
    showHeld(c.txtMilkPrice, static_cast<float>(g.MilkPrice * p), "0.0000", g.MilkPrice);
    showHeld(c.txtRollingHerdAverage, static_cast<float>(g.RollingHerdAverage * f), "#,##0", g.RollingHerdAverage);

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
    if (dairy || heifer)
        showHeld(c.txtMilkProduction, static_cast<float>(g.MilkProduction * f), "0.0", g.MilkProduction);
    c.txtRelativeMilkProduction.visible = beef;
    c.txtRelativeMilkProduction.enabled = beef;
    if (beef) showHeld(c.txtRelativeMilkProduction, g.RelativeMilkProduction, "0", g.RelativeMilkProduction);
    c.cmdEstMilkProdVisible = dairy || heifer;
    c.cmdEstMilkProdEnabled = dairy;
    c.milkFatVisible = c.milkProteinVisible = c.milkPriceVisible = dairy || heifer;
    c.txtMilkFat.visible = c.txtMilkProtein.visible = c.txtMilkPrice.visible = dairy || heifer;
    c.txtMilkFat.enabled = c.txtMilkProtein.enabled = c.txtMilkPrice.enabled = dairy;

    if (showsBeefScale(g)) {
        c.optCS9 = true;
        c.txtCS.minValue = 1;
        c.txtCS.maxValue = 9;
        showHeld(c.txtCS, g.CS9, "0.00", g.CS9);
    } else {
        c.optCS9 = false;
        c.txtCS.minValue = 1;
        c.txtCS.maxValue = 5;
        showHeld(c.txtCS, g.CS5, "0.00", g.CS5);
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
    try {
        if (g.AnimalType == kLactatingDairyCow)
            take(c.txtMilkProduction, [&](double v) { g.MilkProduction = kept(c.txtMilkProduction, v); });
        if (g.AnimalType == kLactatingBeefCow)
            take(c.txtRelativeMilkProduction,
                 [&](double v) { g.RelativeMilkProduction = kept(c.txtRelativeMilkProduction, v); });
        take(c.txtMilkFat, [&](double v) { g.MilkFat = kept(c.txtMilkFat, v); });
        take(c.txtMilkProtein, [&](double v) { g.MilkProtein = kept(c.txtMilkProtein, v); });
        take(c.txtMilkPrice, [&](double v) { g.MilkPrice = kept(c.txtMilkPrice, v); });
        take(c.txtRollingHerdAverage, [&](double v) { g.RollingHerdAverage = kept(c.txtRollingHerdAverage, v); });
        take(c.txtCS, [&](double v) {
            const float cs = kept(c.txtCS, v);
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
            showHeld(c.txtCS, s, "0.0", s);
        } else {
            s = cs5FromCs9(s);
            showHeld(c.txtCS, s, "0.0", s);
            c.txtCS.maxValue = 5;
        }
    });
    if (!wasEdited) remember(1);
}

void GroupPages::optMilkProtein_Click(bool crude) {
    auto& c = controls;
    if (c.optMilkCrudeProtein == crude) return;
    const bool wasEdited = edited(1);
    // The true protein the box stands for, read as it is shown, then shown the other way.
    const float trueProtein = kept(c.txtMilkProtein, c.txtMilkProtein.leadingNumber());
    c.optMilkCrudeProtein = crude;
    rangesOnShownBasis();
    keepIfUnchanged({&c.txtMilkProtein}, [&] {
        showHeld(c.txtMilkProtein, crude ? static_cast<float>(trueProtein / 0.93) : trueProtein, "0.00", trueProtein);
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
    showHeld(c.txtWindSpeed, static_cast<float>(g.WindSpeed * w), "0.0", g.WindSpeed);
    const auto temp = [&](float celsius) { return metric ? celsius : General::CelsiusToFahrenheit(celsius); };
    showHeld(c.txtPrevTemp, temp(g.PrevTemp), "0.0", g.PrevTemp);
    showHeld(c.txtTemp, temp(g.Temp), "0.0", g.Temp);
    showHeld(c.txtMinNightTemp, temp(g.MinNightTemp), "0.0", g.MinNightTemp);
    c.txtPrevRH.setText(plain(g.PrevRH, ctx_.settings) + " (%)");
    c.txtRH.setText(plain(g.RH, ctx_.settings) + " (%)");
    c.txtHoursOfSunlight.setText(plain(g.HoursOfSunlight, ctx_.settings) + " hours");
    c.chkStormExposure = g.StormExposure;
    showHeld(c.txtHairDepth, static_cast<float>(g.HairDepth * d), "0.00", g.HairDepth);
    c.cboHide.text = g.Hide;
    c.cboHairCoat.text = g.HairCoat;
    showHeld(c.txtMudDepth, static_cast<float>(g.MudDepth * d), "0.00", g.MudDepth);
    c.cboCattlePanting.text = g.HeatStress;

    const int pos = activityPosition(g.Activity);
    c.cboActivity.setEntries(texts(activityList(g)));
    c.cboActivity.select(pos);
    cboActivity_Click();

    c.txtTimeStanding.setText(plain(g.TimeStanding, ctx_.settings) + " hours");
    c.txtBodyPositionChanges.setText(std::to_string(g.BodyPositionChanges) + "  per day");
    showHeld(c.txtFlatDistance, static_cast<float>(g.FlatDistanceWalked * m), "#,##0", g.FlatDistanceWalked);
    showHeld(c.txtSlopedDistance, static_cast<float>(g.SlopedDistanceWalked * m), "#,##0", g.SlopedDistanceWalked);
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
    try {
        g.Additive = c.cboAdditive.text;
        g.AddedFat = c.chkAddedFat;
        take(c.txtWindSpeed, [&](double v) { g.WindSpeed = kept(c.txtWindSpeed, v); });
        take(c.txtPrevTemp, [&](double v) { g.PrevTemp = kept(c.txtPrevTemp, v); });
        take(c.txtTemp, [&](double v) { g.Temp = kept(c.txtTemp, v); });
        take(c.txtMinNightTemp, [&](double v) {
            g.MinNightTemp = kept(c.txtMinNightTemp, v);
            g.NightCooling = nightCoolingFor(g.MinNightTemp);
        });
        take(c.txtPrevRH, [&](double v) { g.PrevRH = kept(c.txtPrevRH, v); });
        take(c.txtRH, [&](double v) { g.RH = kept(c.txtRH, v); });
        take(c.txtHoursOfSunlight, [&](double v) { g.HoursOfSunlight = kept(c.txtHoursOfSunlight, v); });
        g.StormExposure = c.chkStormExposure;
        take(c.txtHairDepth, [&](double v) { g.HairDepth = kept(c.txtHairDepth, v); });
        g.Hide = c.cboHide.text;
        g.HairCoat = c.cboHairCoat.text;
        take(c.txtMudDepth, [&](double v) { g.MudDepth = kept(c.txtMudDepth, v); });
        g.HeatStress = c.cboCattlePanting.text;
        g.Activity = c.cboActivity.text;
        take(c.txtTimeStanding, [&](double v) { g.TimeStanding = kept(c.txtTimeStanding, v); });
        take(c.txtBodyPositionChanges, [&](double v) { g.BodyPositionChanges = basic::CInt(v); });
        take(c.txtFlatDistance, [&](double v) { g.FlatDistanceWalked = kept(c.txtFlatDistance, v); });
        take(c.txtSlopedDistance, [&](double v) { g.SlopedDistanceWalked = kept(c.txtSlopedDistance, v); });
    } catch (const NotANumber&) {
        return false;
    }
    remember(2);
    return true;
}

}  // namespace vesk::editors
