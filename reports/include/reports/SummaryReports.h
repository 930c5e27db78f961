#pragma once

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

// The broad report of one group: title, nutrient balances, feed costs and performance, diet
// concentrations, then on a new page the Level Two amino-acid ratios, the input summaries and
// the diet summary. The caller has run the model and set the group's header and footer.
void SummaryReport(ReportContext& ctx, const AnimalGroupClass& Group, document::ReportDocument& vp);

// Methionine and lysine supplied as a share of the MP, beside fixed reference targets.
void PrintAminoAcidRatios(ReportContext& ctx, const AnimalGroupClass& Group, document::ReportDocument& vp);
// The table of those ratios alone, ended with no space below it; the diet evaluation prints it
// under its own heading.
void PrintAminoAcidRatioTable(ReportContext& ctx, const AnimalGroupClass& Group, document::ReportDocument& vp);

// Two-column borderless table: animal inputs on the left, environmental inputs on the right.
void PrintInputSummaries(ReportContext& ctx, const AnimalGroupClass& Group, document::ReportDocument& vp);

// One group on a fresh page in small type: animal inputs, balances, performance and the
// seven-column diet / parameters / minerals table.
void OnePageSummaryReport(ReportContext& ctx, const AnimalGroupClass& Group, document::ReportDocument& vp);

// The "Animal Inputs" block of the one-page summary, a five-column borderless table.
void PrintOnePageAnimalInputs(ReportContext& ctx, const AnimalGroupClass& Group,
                              document::ReportDocument& vp);

// Column 7 of the open one-page diet table: dietary mineral concentrations and vitamin intakes.
void FillMineralColumn(ReportContext& ctx, const AnimalGroupClass& Group, document::ReportDocument& vp);

}  // namespace vesk::reports::Report
