#include "shell/SimParametersPresenter.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <tuple>

#include "basic/Format.h"
#include "basic/NumberText.h"
#include "basic/TextCase.h"
#include "basic/VbError.h"
#include "editors/GroupRules.h"
#include "grid/EntryRefusals.h"
#include "simulation/Defaults.h"

namespace vesk::shell::screens {

namespace {

constexpr const char* kObject = "frmSimparameters";

// A whole number from a box's text, read as every typed number is; nothing when the text does
// not read as a number.
bool readWhole(const std::string& text, bool decimalComma, int16_t& into) {
    double v = 0;
    if (grid::readTypedNumber(text, decimalComma, v) != grid::TypedNumber::Number) return false;
    try {
        into = basic::CInt(v);
        return true;
    } catch (const basic::VbError&) {
        return false;
    }
}

// Two texts of a box hold the same number (a text that holds none only itself).
bool sameNumber(const std::string& a, const std::string& b, bool decimalComma) {
    double x = 0, y = 0;
    const bool readA = grid::readTypedNumber(a, decimalComma, x) == grid::TypedNumber::Number;
    const bool readB = grid::readTypedNumber(b, decimalComma, y) == grid::TypedNumber::Number;
    return readA && readB ? x == y : a == b;
}

bool onlyBlanks(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c == ' ' || c == '\t'; });
}

}  // namespace

template <class F>
void SimParametersPresenter::guarded(const char* procedure, F&& body) {
    try {
        body();
    } catch (const basic::VbError& e) {
        s_.errorTrap.UnrecoverableError(e, kObject, procedure);
    } catch (const std::exception& e) {
        s_.errorTrap.UnrecoverableError(basic::vberr::kInvalidProcedureCall, e.what(), kObject, procedure);
    }
}

std::string SimParametersPresenter::clampedText(int value, int minValue, int maxValue) {
    return std::to_string(std::clamp(value, minValue, maxValue));
}

void SimParametersPresenter::fillGroupNumbers() {
    const AnimalGroupClass& g = *s_.simulation.AnimalGroupsCollection.item(s_.simulation.CurrentGroupName);
    const auto shown = [](int value, editors::FieldRange r) {
        return clampedText(value, static_cast<int>(r.lowest), static_cast<int>(r.highest));
    };
    txtNumberInGroup = shownNumberInGroup_ = shown(g.NumberInGroup, editors::kNumberInGroupRange);
    txtDaysToFeed = shownDaysToFeed_ = shown(g.DaysToFeed, editors::kDaysToFeedRange);
}

void SimParametersPresenter::SetUp() {
    guarded("SetUp", [&] {
        settingUp_ = true;
        const Simulation& sim = s_.simulation;
        optMetric = sim.MetricUnits;
        optDryMatter = sim.DryMatterBasis;
        optLevelOne = sim.LevelOneSolution;
        optMcal = sim.CalorieUnits;
        txtComments = shownComments_ = sim.SimulationComments;
        fillGroupNumbers();
        if (s_.settings.TreeVisible) s_.tree.SelectCurrentTreeNode();
        groups.clear();
        selectedGroup = -1;
        for (auto it = sim.AnimalGroupsCollection.begin(); it != sim.AnimalGroupsCollection.end(); ++it) {
            if ((*it)->Name == sim.CurrentGroupName) selectedGroup = static_cast<int>(groups.size());
            groups.push_back((*it)->Name);
        }
        settingUp_ = false;
    });
    settingUp_ = false;
    notify();
}

void SimParametersPresenter::RetrieveData() {
    guarded("RetrieveData", [&] {
        Simulation& sim = s_.simulation;
        sim.MetricUnits = optMetric;
        sim.DryMatterBasis = optDryMatter;
        sim.LevelOneSolution = optLevelOne;
        sim.CalorieUnits = optMcal;
        sim.SimulationComments = txtComments;
        AnimalGroupClass& g = *sim.AnimalGroupsCollection.item(sim.CurrentGroupName);
        // Each box is stored only where the user changed its number: one left alone keeps what the
        // group holds (a 0 the box shows as its least, 1).
        const bool europe = s_.settings.europe();
        for (auto [box, shown, field] : {std::tuple{&txtNumberInGroup, &shownNumberInGroup_, &g.NumberInGroup},
                                         std::tuple{&txtDaysToFeed, &shownDaysToFeed_, &g.DaysToFeed}}) {
            if (sameNumber(*box, *shown, europe)) continue;
            readWhole(*box, europe, *field);
            *shown = *box;
        }
        shownComments_ = txtComments;
    });
}

void SimParametersPresenter::setMetric(bool metric) {
    optMetric = metric;
    s_.simulation.MetricUnits = metric;
    if (!settingUp_) s_.tree.SetUpTree();
}

void SimParametersPresenter::setDryMatter(bool dryMatter) {
    optDryMatter = dryMatter;
    s_.simulation.DryMatterBasis = dryMatter;
    if (!settingUp_) s_.tree.SetUpTree();
}

void SimParametersPresenter::setLevelOne(bool levelOne) {
    optLevelOne = levelOne;
    s_.simulation.LevelOneSolution = levelOne;
    if (settingUp_) return;
    s_.tree.SetUpTree();
    // The report pre-selection was made for the other level's list.
    s_.settings.DefaultGroupReportComponents = 0;
}

void SimParametersPresenter::selectGroup(int index) {
    guarded("lstAnimalGroup_Click", [&] {
        if (index < 0 || index >= static_cast<int>(groups.size())) return;
        RetrieveData();
        s_.simulation.CurrentGroupName = groups[index];
        selectedGroup = index;
        s_.tree.SetViewMenuCaptions();
        fillGroupNumbers();
    });
    notify();
}

void SimParametersPresenter::CreateAnimalGroup() {
    guarded("cmdCreateAnimalGroup_Click", [&] {
        if (showCreateGroupDialog) showCreateGroupDialog();
    });
}

editors::CreateGroupHooks SimParametersPresenter::createGroupHooks() {
    editors::CreateGroupHooks hooks;
    hooks.retrieveParameters = [this] { RetrieveData(); };
    hooks.addGroupToTree = [this](const std::string& name) { s_.tree.AddGroupToTree(name, "", ""); };
    hooks.setViewMenuCaptions = [this] { s_.tree.SetViewMenuCaptions(); };
    // The user names the new group at once.
    hooks.renameCurrentGroup = [this] { RenameAnimalGroup(); };
    hooks.setUpParameters = [this] { SetUp(); };
    return hooks;
}

void SimParametersPresenter::CopyAnimalGroup() {
    guarded("cmdCopyAnimalGroup_Click", [&] {
        RetrieveData();
        Simulation& sim = s_.simulation;
        const auto source = sim.AnimalGroupsCollection.item(sim.CurrentGroupName);
        auto copy = General::CopyAnimalGroup(sim, *source, s_.prompts);
        copy->Name = General::CreateUniqueAnimalGroupName(sim, copy->Name, copy->Name);
        sim.AnimalGroupsCollection.add(copy, copy->Name);
        sim.CurrentGroupName = copy->Name;
        s_.tree.AddGroupToTree(copy->Name, "", "");
        s_.tree.SetViewMenuCaptions();
    });
    SetUp();
}

void SimParametersPresenter::RenameAnimalGroup() {
    guarded("cmdRenameAnimalGroup_Click", [&] {
        Simulation& sim = s_.simulation;
        const std::string old = sim.CurrentGroupName;
        RetrieveData();
        std::string answer;
        for (;;) {
            auto typed = s_.prompts.inputBox("Enter the Animal Group's Name", "Rename Group", old);
            answer = typed && !onlyBlanks(*typed) ? *typed : old;
            if (!basic::isNumericText(answer)) break;
            s_.prompts.messageBox("The animal group name must contain at least one non-numeric character.",
                                  "Invalid Animal Group Name", ui::Buttons::OK, ui::Icon::Information);
        }
        if (answer == old) return;
        // Names compare as the collection's keys do: a change of letter case alone is the
        // group's own name, any other group's name in any case is taken.
        const int position = sim.AnimalGroupsCollection.indexOf(old);
        const int taken = sim.AnimalGroupsCollection.indexOf(answer);
        if (taken != 0 && taken != position) {
            s_.prompts.messageBox("This name is already assigned to an Animal Group.  You will need to choose another.",
                                  "Animal Group Names Must Be Unique", ui::Buttons::OK, ui::Icon::Information);
            return;
        }
        // The group keeps its place in the list, the tree and the file.
        auto group = sim.AnimalGroupsCollection.item(position);
        sim.AnimalGroupsCollection.remove(position);
        if (position <= sim.AnimalGroupsCollection.count())
            sim.AnimalGroupsCollection.addBefore(group, answer, position);
        else
            sim.AnimalGroupsCollection.add(group, answer);
        group->Name = answer;
        sim.CurrentGroupName = answer;
        s_.tree.RenameGroupInTree(old, answer);
        SetUp();
        s_.tree.SetViewMenuCaptions();
    });
    notify();
}

void SimParametersPresenter::DeleteAnimalGroup() {
    guarded("cmdDeleteAnimalGroup_Click", [&] {
        RetrieveData();
        Simulation& sim = s_.simulation;
        if (sim.AnimalGroupsCollection.count() == 1) {
            if (s_.prompts.messageBox("This is the only Animal Group loaded for this simulation.  Are you sure you "
                                      "want to remove it?",
                                      "Remove Last Animal Group?", ui::Buttons::OKCancel,
                                      ui::Icon::Question) != ui::Answer::OK)
                return;
            const std::string name = sim.CurrentGroupName;
            sim.AnimalGroupsCollection.remove(name);
            s_.tree.RemoveGroupFromTree(name);
            auto group = General::DefaultAnimalGroup(sim);
            sim.AnimalGroupsCollection.add(group, group->Name);
            sim.CurrentGroupName = group->Name;
            s_.prompts.messageBox(
                "The program requires there to be least one Animal Group so a Default Animal Group has been "
                "created.",
                "Default Group Created", ui::Buttons::OK, ui::Icon::Information);
        } else {
            // The question names the group: after a delete the first group is current, and a second
            // Delete pressed at once must not take it unseen.
            const std::string name = sim.CurrentGroupName;
            if (s_.prompts.messageBox(
                    "Animal Group \"" + name +
                        "\"\r\n\r\nOnce deleted, this group cannot be retrieved.  Continue?",
                    "Confirm Delete", ui::Buttons::OKCancel, ui::Icon::Question) != ui::Answer::OK)
                return;
            sim.AnimalGroupsCollection.remove(name);
            s_.tree.RemoveGroupFromTree(name);
            sim.CurrentGroupName = sim.AnimalGroupsCollection.item(1)->Name;
        }
        SetUp();
        s_.tree.SetViewMenuCaptions();
        s_.tree.SetUpTree();
    });
    notify();
}

void SimParametersPresenter::move(int direction) {
    guarded(direction < 0 ? "cmdMoveUp_Click" : "cmdMoveDown_Click", [&] {
        RetrieveData();
        Simulation& sim = s_.simulation;
        auto& all = sim.AnimalGroupsCollection;
        const int position = all.indexOf(sim.CurrentGroupName);
        const int target = position + direction;
        if (position == 0 || target < 1 || target > all.count()) return;
        const std::string neighbour = all.keyAt(target);
        const std::string key = all.keyAt(position);
        auto group = all.item(position);
        all.remove(position);
        if (direction < 0)
            all.addBefore(group, key, neighbour);
        else
            all.addAfter(group, key, neighbour);
        if (s_.settings.TreeVisible) {
            s_.tree.RemoveGroupFromTree(key);
            if (direction < 0)
                s_.tree.AddGroupToTree(key, "", neighbour);
            else
                s_.tree.AddGroupToTree(key, neighbour, "");
        }
        SetUp();
        s_.tree.SetViewMenuCaptions();
    });
    notify();
}

std::string SimParametersPresenter::EditComments() {
    namespace fs = std::filesystem;
    const Simulation& sim = s_.simulation;
    const std::string owner = sim.SimulationFolder + "/" + sim.SimulationFileName;
    if (commentsFile_.empty() || commentsOwner_ != owner) {
        const fs::path folder = s_.shellState.DocumentsFolder.empty()
                                    ? fs::current_path()
                                    : fs::path(s_.shellState.DocumentsFolder) / "Kelmor" / "Vesk Files";
        fs::path file;
        std::error_code ec;
        for (int n = 0;; ++n) {
            char number[16];
            std::snprintf(number, sizeof number, "%04d", n);
            file = folder / (std::string("Comments ") + number + ".TXT");
            if (!fs::exists(file, ec)) break;
        }
        commentsFile_ = file.string();
        commentsOwner_ = owner;
    }
    bool written = false;
    {
        std::ofstream out(commentsFile_, std::ios::binary | std::ios::trunc);
        if (out) {
            // Lines end as the desktop's editors expect.
            std::string text = txtComments;
            for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) text.erase(at, 1);
            out << text << "\n";
            written = static_cast<bool>(out);
        }
    }
    if (!written) {
        s_.prompts.messageBox("The comments could not be written to the file \"" + commentsFile_ + "\".", "Vesk",
                              ui::Buttons::OK, ui::Icon::Exclamation);
        return {};
    }
    opener_.open(commentsFile_);
    return commentsFile_;
}

}  // namespace vesk::shell::screens
