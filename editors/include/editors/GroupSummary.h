#pragma once

// The nine summary result lines of the ration page.

#include <array>
#include <string>
#include <string_view>

#include "simulation/AnimalGroupClass.h"
#include "simulation/ProgramSettings.h"

namespace vesk::editors {

struct SummaryLines {
    std::array<std::string, 9> captions;
    // Lines 3 and 4 are centred for an empty ration.
    std::array<bool, 9> centred{};
};

// The text of one summary item for a group, from its last model run; "" for an unknown item.
std::string SumResStr(std::string_view itemName, const AnimalGroupClass& group, const ProgramSettings& settings,
                      bool metricUnits, bool levelOneSolution);

// The default item list of an animal type (the dry cow's has eight items); empty for another text.
std::span<const char* const> defaultSummaryItems(std::string_view animalType);

// Redraws the nine lines; with the per-type defaults on, the type's list is first written into
// settings.SummaryResultItems.
void FillSummaryResults(SummaryLines& lines, float totalDMFed, const AnimalGroupClass& group,
                        ProgramSettings& settings, bool metricUnits, bool levelOneSolution);

}  // namespace vesk::editors
