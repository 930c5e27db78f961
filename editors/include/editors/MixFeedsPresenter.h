#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editors/FeedScreensHost.h"
#include "grid/Grid.h"
#include "simulation/ProgramSettings.h"
#include "simulation/ShellServices.h"
#include "simulation/Simulation.h"
#include "ui/Prompts.h"

namespace vesk::editors {

// The Mix Feeds screen: the mix list (combo), the component list, the quantities grid whose
// cells are the working copy of the shown mix, and the averages grid. Every accepted quantity
// edit is written back into the mix and re-spread over every group's ration at once.
class MixFeedsPresenter : private grid::GridHandler {
public:
    // What the screen asks of the window around it.
    struct Actions {
        // Opens the Add Feeds dialog on the base library for the shown mix; false when it
        // could not be opened (its own message shown). None: "not available" is reported.
        std::function<bool()> addFeeds;
        // Prints the quantities grid under a document name after the printer dialog; false with
        // error empty when cancelled, or with the reason.
        std::function<bool(const grid::Grid&, const std::string& documentName, std::string& error)> print;
    };

    // The documents folder is read from shell when a dialog opens: the screen is made before the
    // start-up finds it.
    MixFeedsPresenter(Simulation& sim, ProgramSettings& settings, ui::Prompts& prompts, FeedScreensHost& host,
                      std::shared_ptr<const grid::TextMetrics> metrics, const ShellState& shell);
    ~MixFeedsPresenter() override;

    void setActions(Actions actions) { actions_ = std::move(actions); }

    // ---- what the view shows
    const std::vector<std::string>& mixNames() const { return mixNames_; }
    const std::string& comboText() const { return comboText_; }
    const std::vector<std::string>& componentList() const { return components_; }
    int selectedComponent() const { return selectedComponent_; }
    void selectComponent(int index) { selectedComponent_ = index; }
    grid::Grid& quantities() { return qty_; }
    grid::Grid& averages() { return avg_; }
    bool quantitiesVisible() const { return qtyVisible_; }
    bool averagesVisible() const { return avgVisible_; }
    // The width, in twips, each grid has on screen: the name column takes what the quantities
    // grid leaves, and the averages grid's font shrinks (to 8 points) until its columns fit.
    void setGridRoom(double quantitiesTwips, double averagesTwips);

    // ---- the screen
    // Opening or activation: refills the mix list and shows the first mix.
    void MixesSetUp();
    // The user picks a mix in the combo.
    void selectMix(const std::string& name);
    // Return to Feeds; true when the screen is left.
    bool returnToFeeds();
    // The program ends while the screen is open: a complete mix is written back, any other is
    // offered for deletion.
    void exitProgram();

    // ---- the quantities grid
    void SetUpMixFeedsList(const std::string& mixName, int feedPos);
    void RetrieveMixQtys(const std::string& mixName);
    bool MixOK(const std::string& mixName) const;
    // One whole edit of a cell, as the user makes it; false when refused.
    bool editCell(int row, int col, const std::string& typed);

    // ---- commands
    void createMix();
    void renameMix();
    void deleteMix();
    void loadMix();
    void saveMix();
    void printMix();
    void addFeeds();
    void removeFeed();
    void moveUp() { move(true); }
    void moveDown() { move(false); }

private:
    void beforeEdit(grid::Grid& grid, int row, int col, bool& cancel) override;
    void validateEdit(grid::Grid& grid, int row, int col, grid::Verdict& verdict) override;
    void afterEdit(grid::Grid& grid, int row, int col) override;
    void enterCell(grid::Grid& grid) override;
    void leaveCell(grid::Grid& grid) override;

    void SetUpMixQtys(const std::string& mixName);
    void SetUpMixAverages(const std::string& mixName);
    void fitQuantities();
    void fitAverages();
    bool highlightable(int row, int col) const;
    std::string amount(float v) const;
    std::string share(double fraction) const;
    double typedAmount(int row, int col) const;
    // Whether the mix's totals stay within a Single with `typed` as the amount of a cell.
    bool totalsFit(int row, int col, double typed) const;
    void showShares();
    float cellShare(int row, int col) const;
    bool gridShows(const MixClass& mix) const;
    void showMix(const std::string& name);
    std::optional<std::string> askName(const std::string& prompt, const std::string& title,
                                       const std::string& defaultText, const std::string& refusal,
                                       const std::string& renaming);
    void RenameMix(const std::string& original, const std::string& renamed);
    void move(bool up);

    Simulation& sim_;
    ProgramSettings& settings_;
    ui::Prompts& prompts_;
    FeedScreensHost& host_;
    const ShellState& shell_;
    Actions actions_;

    grid::Grid qty_, avg_;
    bool qtyVisible_ = false, avgVisible_ = false;
    double qtyRoom_ = 0, avgRoom_ = 0;
    double avgFontSize_ = 0;
    std::string shownMix_;  // the mix the quantities grid was built for
    int shownCount_ = 0;
    // Each shown component's amounts in the grid's unit, unrounded: shares and totals come from
    // these, so an amount shown to four decimals never moves a share.
    struct Amounts {
        double dryMatter, asFed;
        // A component's amounts from one typed into the DM (1) or as-fed (2) column.
        static Amounts typed(const FeedClass& feed, int col, double amount);
    };
    std::vector<Amounts> amounts_;
    std::vector<std::string> mixNames_;
    std::string comboText_;
    std::vector<std::string> components_;
    int selectedComponent_ = -1;
    std::string mixFilePath_;
};

}  // namespace vesk::editors
