#pragma once

// The first three input pages of the animal group screen (description, production,
// management and environment): their controls as headless state, and the fill (record to
// controls) and retrieval (controls to record) of each page.

#include <array>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "editors/GroupFields.h"
#include "editors/GroupRules.h"
#include "simulation/AnimalGroupClass.h"
#include "simulation/ProgramSettings.h"
#include "simulation/Simulation.h"
#include "ui/Prompts.h"

namespace vesk::editors {

struct GroupPageControls {
    // Description.
    ChoiceField cboAnimalType, cboSex, cboBreedType;
    NumericField txtAge, txtBodyWeight, txtMW, txtDaysPregnant, txtDaysSinceCalving, txtLactationNumber,
        txtCalvingInterval, txtExpectedCBW, txtAgeAtFirstCalving;
    // Full body weight shown (optFBW) rather than shrunk (optSBW).
    bool optFBW = false;
    std::string lblMatureWt = "Mature";
    bool matureCaptionTall = false;

    // Production.
    ChoiceField cboGrade, cboBreedingSystem;
    std::array<ChoiceField, 3> cboBreedList;
    std::array<std::string, 3> lblBreedList = {"Breed List 1", "Breed List 2", "Breed List 3"};
    NumericField txtRollingHerdAverage, txtMilkProduction, txtRelativeMilkProduction, txtMilkFat, txtMilkProtein,
        txtMilkPrice, txtCS;
    std::string lblMilkProduction = "Milk Production";
    bool milkLabelVisible = true;
    bool rollingHerdVisible = true, milkFatVisible = true, milkProteinVisible = true, milkPriceVisible = true;
    bool cmdEstMilkProdVisible = true, cmdEstMilkProdEnabled = true;
    // Crude protein shown (optMilkCrudeProtein) rather than true protein; kept between groups.
    bool optMilkCrudeProtein = false;
    // Beef scale 1-9 shown (optCS9) rather than dairy 1-5.
    bool optCS9 = false;

    // Management and environment.
    ChoiceField cboAdditive, cboHide, cboHairCoat, cboCattlePanting, cboActivity;
    bool chkAddedFat = false, chkStormExposure = false;
    NumericField txtWindSpeed, txtPrevTemp, txtPrevRH, txtTemp, txtRH, txtHoursOfSunlight, txtHairDepth,
        txtMudDepth, txtMinNightTemp, txtTimeStanding, txtBodyPositionChanges, txtFlatDistance,
        txtSlopedDistance;

    // Ration page: the Total Intake box.
    NumericField txtPredIntake;

    GroupPageControls();

    // Every numeric box under its control name, in screen order.
    std::vector<std::pair<const char*, NumericField*>> numericFields();
    std::vector<std::pair<const char*, ChoiceField*>> choiceFields();
    NumericField* numeric(std::string_view name);
    ChoiceField* choice(std::string_view name);
};

// The range a box of the group pages takes in the unit system given, on the basis the table and
// the group hold (shrunk weight, true protein): the all-inputs table's column of the same field
// takes the same. The age's range by animal type is rulesForAnimalType's.
FieldRange groupBoxRange(std::string_view box, bool metric);

// What the pages read besides the group.
struct PageContext {
    Simulation& simulation;
    ProgramSettings& settings;
    vesk::ui::Prompts& prompts;
};

// "#,##0" for editable whole values: with the decimal comma the grouping is left out, so the
// text reads back as the same number.
std::string formatGroupedEditable(double value, const ProgramSettings& settings);

class GroupPages {
public:
    explicit GroupPages(PageContext context) : ctx_(context) {}

    GroupPageControls controls;

    // Decimal comma into every box, units and ranges by the unit system, and empty boxes.
    void applyEuropeSettings();
    void SetInputUnits();
    void ClearInputs();

    void FillDescriptionInput(AnimalGroupClass& group);
    void FillProductionInput(AnimalGroupClass& group);
    void FillManagementInput(AnimalGroupClass& group);
    // Each stops at the first box that holds no number and returns false; the fields written
    // before it keep their new values. A page whose controls still show what its fill put there
    // writes nothing: looking at a group never changes it. Of a page edited, only the boxes whose
    // number the user changed are stored: another keeps the number the group holds, however the
    // box's format rounds it for the screen.
    bool RetrieveDescription(AnimalGroupClass& group);
    bool RetrieveProduction(AnimalGroupClass& group);
    bool RetrieveManagement(AnimalGroupClass& group);

    // The list of animal types was set to a new text: asks, then applies the type's defaults.
    // True when the group took the new type (the caller refills every page).
    bool cboAnimalType_Click(AnimalGroupClass& group);
    // Shows the breed lists of the breeding system chosen.
    void cboBreedingSystem_Click(AnimalGroupClass& group);
    // The option buttons: convert only the text shown.
    void optFBW_Click(bool fullWeight);
    void optCS_Click(bool beefScale);
    void optMilkProtein_Click(bool crude);
    // Puts the selected activity's defaults into the four boxes below it.
    void cboActivity_Click();
    // The milk yield from the lactation curve into the milk box.
    void cmdEstMilkProd_Click(const AnimalGroupClass& group);

    // The page (0 description, 1 production, 2 management) shows something other than what its
    // last fill or retrieval left there.
    bool edited(int page) const;

private:
    // The boxes shown on another basis than their field's (a full weight, crude protein) take
    // their field's range on the number kept, so each shows whatever its table column takes.
    void rangesOnShownBasis();
    // What a box holds by its number, so a box re-shown in another form (the thousands separators
    // dropped for editing, the unit taken off) is no edit.
    static std::string boxState(const NumericField& box);
    std::vector<const NumericField*> pageBoxes(int page) const;
    // What the page's controls hold, numbers by value.
    std::vector<std::string> pageState(int page) const;
    // The page as its fill or retrieval left it: the page and each of its boxes unedited.
    void remember(int page);
    // The box's number is not the one the page's last fill or retrieval left there.
    bool changed(const NumericField& box) const;
    // Stores the box's number through store where the user changed it.
    template <class Store>
    void take(const NumericField& box, Store&& store);
    // Runs reshow (a display option converting the boxes' texts), the boxes the user left alone
    // still unedited after it.
    void keepIfUnchanged(std::initializer_list<NumericField*> boxes, const std::function<void()>& reshow);
    void showBreedLists(AnimalGroupClass& group);
    std::string fmt(double v, const char* pattern) const;
    void show(NumericField& box, double v, const char* pattern);
    // What the group keeps of a number typed into the box (in the units and on the basis shown),
    // its primary field converted as a retrieval converts it.
    float kept(const NumericField& box, double typed) const;
    // Shows held, shown as the number given: in the pattern where that reads back as the number
    // held, else with every decimal it has.
    void showHeld(NumericField& box, double shown, const char* pattern, float held);

    PageContext ctx_;
    std::array<std::vector<std::string>, 3> shown_;
    std::map<const NumericField*, std::string> kept_;
};

}  // namespace vesk::editors
