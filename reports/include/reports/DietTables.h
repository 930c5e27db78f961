#pragma once

#include <string>
#include <vector>

namespace vesk {
struct AnimalGroupClass;
}
namespace vesk::document {
class ReportDocument;
}

namespace vesk::reports {
struct ReportContext;
}

namespace vesk::reports::Report {

// What one group is fed per head per day: each listed feed and each fed mix with its dry-matter
// and as-fed quantity. OnePage false: the "Diet Summary" table and, when a mix is fed, the mix
// table, both ended here; FeedNameSample (the longest feed name and five blanks) sizes the name
// column. OnePage true: opens the seven-column table at the foot of the one-page summary, fills
// columns 1 to 3 and leaves the table open for the diet parameters and the mineral column; the
// caller closes it with onePageDietTableSamples() as column widths. FeedNameSample is not read then.
void PrintDietSummary(ReportContext& ctx, const AnimalGroupClass& Group, document::ReportDocument& vp,
                      bool OnePage, const std::string& FeedNameSample);

// The ration's concentrations and rumen results after a model run. OnePage false: its own
// five-column table ("Diet Concentrations", "Rumen Values"), page-checked and ended here.
// OnePage true: "Diet Parameters" into column 5 of the open seven-column table, rows 1 to 24.
void PrintDietConcentrations(ReportContext& ctx, const AnimalGroupClass& Group, document::ReportDocument& vp,
                             bool OnePage);

// Column-width samples of the one-page seven-column table (columns 1 to 7), for its closing.
std::vector<std::string> onePageDietTableSamples();

}  // namespace vesk::reports::Report
