#include "simulation/GroupFile.h"

#include <array>
#include <memory>

#include "DataLines.h"
#include "simulation/FeedsFile.h"

namespace vesk {

using datalines::Enc;
using GL = datalines::Line<AnimalGroupClass>;
using G = AnimalGroupClass;

namespace {

// Lines 2 to 78 of the section, in file order; the bound factors are not in declaration order.
const std::array<GL, 77>& groupLines() {
    static const std::array<GL, 77> lines = {{
        {&G::Name, Enc::Text},
        {&G::NumberInGroup, Enc::Print},
        {&G::DaysToFeed, Enc::Print},
        {&G::AnimalType, Enc::Text},
        {&G::Age, Enc::Number},
        {&G::FBW, Enc::Number},
        {&G::SBW, Enc::Number},
        {&G::Sex, Enc::Text},
        {&G::BreedType, Enc::Text},
        {&G::Breed, Enc::Text},
        {&G::BreedingSystem, Enc::Text},
        {&G::DaysPregnant, Enc::Number},
        {&G::DaysSinceCalving, Enc::Number},
        {&G::LactationNumber, Enc::Number},
        {&G::CalvingInterval, Enc::Number},
        {&G::CBW, Enc::Number},
        {&G::AgeAtFirstCalving, Enc::Number},
        {&G::Grade, Enc::Text},
        {&G::MW, Enc::Number},
        {&G::RelativeMilkProduction, Enc::Number},
        {&G::MilkProduction, Enc::Number},
        {&G::MilkFat, Enc::Number},
        {&G::MilkProtein, Enc::Number},
        {&G::MilkPrice, Enc::Number},
        {&G::RollingHerdAverage, Enc::Number},
        {&G::CS9, Enc::Number},
        {&G::CS5, Enc::Number},
        {&G::DamBreed, Enc::Text},
        {&G::SireBreed, Enc::Text},
        {&G::GranddamBreed, Enc::Text},
        {&G::GrandsireBreed, Enc::Text},
        {&G::Additive, Enc::Text},
        {&G::AddedFat, Enc::Flag},
        {&G::HairDepth, Enc::Number},
        {&G::Hide, Enc::Text},
        {&G::HairCoat, Enc::Text},
        {&G::MudDepth, Enc::Number},
        {&G::HeatStress, Enc::Text},
        {&G::MinNightTemp, Enc::Number},
        {&G::NightCooling, Enc::Text},
        {&G::HoursOfSunlight, Enc::Print},
        {&G::StormExposure, Enc::Flag},
        {&G::WindSpeed, Enc::Number},
        {&G::PrevTemp, Enc::Number},
        {&G::PrevRH, Enc::Number},
        {&G::Temp, Enc::Number},
        {&G::RH, Enc::Number},
        {&G::Activity, Enc::Text},
        {&G::TimeStanding, Enc::Number},
        {&G::BodyPositionChanges, Enc::Number},
        {&G::FlatDistanceWalked, Enc::Number},
        {&G::SlopedDistanceWalked, Enc::Number},
        {&G::TotalDMFed, Enc::Print},
        {&G::IntakeScalar, Enc::Print},
        {&G::Low_ME, Enc::Number},
        {&G::Up_ME, Enc::Number},
        {&G::Low_MP, Enc::Number},
        {&G::Up_MP, Enc::Number},
        {&G::Low_eNDF, Enc::Number},
        {&G::Up_eNDF, Enc::Number},
        {&G::Low_NDF, Enc::Number},
        {&G::Up_NDF, Enc::Number},
        {&G::Low_Ca, Enc::Number},
        {&G::Up_Ca, Enc::Number},
        {&G::Low_P, Enc::Number},
        {&G::Up_P, Enc::Number},
        {&G::Low_RNR, Enc::Number},
        {&G::Up_RNR, Enc::Number},
        {&G::Low_RPR, Enc::Number},
        {&G::Up_RPR, Enc::Number},
        {&G::Low_DMI, Enc::Number},
        {&G::Up_DMI, Enc::Number},
        {&G::Low_MET, Enc::Number},
        {&G::Up_MET, Enc::Number},
        {&G::Low_LYS, Enc::Number},
        {&G::Up_LYS, Enc::Number},
        {&G::Bat_NumFeeds, Enc::Number},
    }};
    return lines;
}

// The batch lines after the feed pairs.
const std::array<GL, 15>& batchLines() {
    static const std::array<GL, 15> lines = {{
        {&G::Bat_Forages, Enc::Number},
        {&G::Bat_Conc, Enc::Number},
        {&G::Bat_Minerals, Enc::Number},
        {&G::Bat_Base_Size, Enc::Flag},
        {&G::Bat_NumInGroup, Enc::Number},
        {&G::Bat_StepSize, Enc::Number},
        {&G::Bat_BatchSize, Enc::Number},
        {&G::Bat_BatchStep, Enc::Number},
        {&G::Bat_Feeding1, Enc::Number},
        {&G::Bat_Feeding2, Enc::Number},
        {&G::Bat_Feeding3, Enc::Number},
        {&G::Bat_Feeding4, Enc::Number},
        {&G::Bat_ShowZeros, Enc::Flag},
        {&G::Bat_ShowBatches, Enc::Flag},
        {&G::Bat_ShowRunning, Enc::Flag},
    }};
    return lines;
}

std::string batchCell(const AnimalGroupClass& g, int row, int column) {
    const auto& a = g.Bat_FeedsList_x;
    if (!a.dimensioned() || row < a.lbound(1) || row > a.ubound(1) || column < a.lbound(2) ||
        column > a.ubound(2)) {
        return row == 2 ? "False" : "";
    }
    return a(row, column);
}

}  // namespace

void writeGroupSection(basic::LineWriter& out, const AnimalGroupClass& group) {
    out.writeLine(kGroupHeader);
    for (const auto& line : groupLines()) datalines::writeLine(out, group, line);
    for (int k = 1; k <= group.Bat_NumFeeds; ++k) {
        datalines::putText(out, batchCell(group, 1, k));
        datalines::putText(out, batchCell(group, 2, k));
    }
    for (const auto& line : batchLines()) datalines::writeLine(out, group, line);
    out.writeLine(kGroupEnd);
}

ReadError readGroupSection(basic::LineReader& in, AnimalGroupClass& group) {
    auto g = std::make_unique<AnimalGroupClass>();
    try {
        if (!datalines::isEither(datalines::headerLine(in), kGroupHeader, kGroupHeaderOld))
            return datalines::readError(ReadStatus::WrongHeader);
        for (const auto& line : groupLines()) datalines::readLine(in, *g, line);
        const int n = g->Bat_NumFeeds;
        if (n > 0) {
            g->Bat_FeedsList_x.redim(1, 2, 1, n);
            for (int k = 1; k <= n; ++k) {
                g->Bat_FeedsList_x(1, k) = in.readLine();
                g->Bat_FeedsList_x(2, k) = basic::flagText(basic::toBoolean(in.readLine()));
            }
        } else {
            g->Bat_FeedsList_x.erase();
        }
        for (const auto& line : batchLines()) datalines::readLine(in, *g, line);
        if (!datalines::isEither(in.readLine(), kGroupEnd, kGroupEndOld))
            return datalines::readError(ReadStatus::WrongEndLine);
    } catch (const basic::VbError& e) {
        return datalines::readErrorOf(e);
    }
    group = std::move(*g);
    return {};
}

std::string uniqueGroupName(const AnimalGroupCollection& groups, const std::string& name) {
    if (!groups.contains(name)) return name;
    for (int n = 2;; ++n) {
        std::string candidate = name + " #" + std::to_string(n);
        if (!groups.contains(candidate)) return candidate;
    }
}

bool AnimalGroupFile::save(const std::filesystem::path& path, const Simulation& sim,
                           const std::string& groupName) {
    error_.clear();
    const AnimalGroupClass* group = sim.findGroup(groupName);
    if (!group) {
        error_ = basic::vbErrorDescription(basic::vberr::kInvalidProcedureCall);
        return false;
    }
    return datalines::commitLines(path, error_,
                                  [&](basic::LineWriter& out) { writeGroupSection(out, *group); });
}

bool AnimalGroupFile::load(const std::filesystem::path& path, Simulation& sim, ui::Prompts& prompts) {
    error_.clear();
    auto group = std::make_shared<AnimalGroupClass>();
    try {
        auto in = basic::LineReader::open(path);
        readError_ = readGroupSection(in, *group);
    } catch (const basic::VbError& e) {
        readError_ = ReadError{ReadStatus::Damaged, e.number(), e.description()};
        error_ = e.description();
        return false;
    }
    if (readError_.status == ReadStatus::WrongHeader) {
        error_ = kNotAGroupFileText;
        prompts.messageBox(kNotAGroupFileText, kIncorrectFormatTitle, ui::Buttons::OK, ui::Icon::None);
        return false;
    }
    if (!readError_.ok()) {
        error_ = kCorruptedDataText;
        prompts.messageBox(kCorruptedDataText, kCorruptedDataTitle, ui::Buttons::OK, ui::Icon::Critical);
        return false;
    }
    group->QtyFed = rationFor(sim.FeedsCollection);
    const std::string name = uniqueGroupName(sim.AnimalGroupsCollection, group->Name);
    if (name != group->Name) {
        group->Name = name;
        prompts.messageBox(kDuplicateGroupText, kDuplicateGroupTitle, ui::Buttons::OK, ui::Icon::Information);
    }
    sim.AnimalGroupsCollection.add(group, group->Name);
    sim.CurrentGroupName = group->Name;
    return true;
}

}  // namespace vesk
