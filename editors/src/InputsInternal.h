#pragma once

// What the all-inputs window's sources share among themselves.

#include <optional>
#include <string>
#include <string_view>

#include "simulation/AnimalGroupClass.h"
#include "simulation/FeedClass.h"
#include "simulation/ProgramSettings.h"

namespace vesk::editors {

inline constexpr const char* kNotApplicable = "N/A";

// Group grid cells 0-47: the fill's text (nullopt: the cell keeps what it held) and the write-back
// of one cell (false: the text could not be read and the field keeps its value).
std::optional<std::string> groupCellText(int col, const AnimalGroupClass& g, bool metric, const ProgramSettings& s);
bool takeGroupCell(int col, AnimalGroupClass& g, const std::string& text, bool metric, const ProgramSettings& s);
// The text of a number taken into group grid column `col` (a feed's quantity past the fields), in
// the column's own format; nullopt for a column that shows no number.
std::optional<std::string> groupCellShown(int col, double x, std::string_view animalType, const ProgramSettings& s);
// A feed's quantity in a group's ration as the grid shows it.
std::string groupQuantityText(const AnimalGroupClass& g, const FeedClass& feed, bool metric, bool dryMatter,
                              const ProgramSettings& s);

}  // namespace vesk::editors
