#pragma once

#include <QWidget>

#include <array>
#include <functional>
#include <memory>

#include "shellapi/ScreenRegistry.h"
#include "shell/OptionsPresenter.h"

class QCheckBox;
class QComboBox;
class QListWidget;
class QMimeData;
class QPushButton;
class QTabWidget;

namespace quillet {
class Quillet;
}

namespace vesk::ui {
class Prompts;
}

namespace vesk::shell {
class Screen;
struct AppState;
class ScreenHost;
}  // namespace vesk::shell

namespace vesk::shell::screens {

// A page the Options screen hosts on its "Feed Libraries" tab. The screen fills it when it is
// filled and stores it when it is stored; the page owns its widget.
class OptionsPage {
public:
    virtual ~OptionsPage() = default;
    virtual QWidget* widget() = 0;
    virtual void fill() = 0;
    virtual void store() = 0;
};
using OptionsPageFactory = std::function<std::unique_ptr<OptionsPage>(shell::AppState&, shell::ScreenHost&)>;

// The Options screen's widgets over OptionsPresenter.
class frmOptions : public QWidget {
public:
    // `prompts` shows what a number box refuses.
    frmOptions(ProgramSettings& settings, const Simulation& simulation, vesk::ui::Prompts& prompts,
               std::unique_ptr<OptionsPage> feedLibraries, QWidget* parent = nullptr);
    ~frmOptions() override;

    OptionsPresenter& presenter() { return presenter_; }
    const OptionsPresenter& presenter() const { return presenter_; }
    // Shows the presenter's fields; a box already showing its field is left alone, so painting
    // never disturbs an edit under way nor echoes back as a change.
    void showState();

    // What a drag from the list or from a slot carries.
    static std::unique_ptr<QMimeData> listDrag(int index);
    static std::unique_ptr<QMimeData> slotDrag(int slot);
    // Runs a drag the user began (by default the platform's drag); tests take it over.
    using DragRunner = std::function<void(std::unique_ptr<QMimeData>)>;
    void setDragRunner(DragRunner run) { dragRunner_ = std::move(run); }

    QTabWidget* OptionTabs;
    // Summary Results
    QListWidget* lstSR;
    std::array<QPushButton*, 9> cmdSumRes{};
    QCheckBox* chkDefaultSummaryResults;
    // Reports
    QListWidget *lstGroupReportComp, *lstHerdReportComp;
    QComboBox *cboHeaderFont, *cboHeaderFontSize, *cboBodyFont, *cboBodyFontSize;
    QComboBox *cboLeftHeader, *cboCenterHeader, *cboRightHeader, *cboLeftFooter, *cboCenterFooter, *cboRightFooter;
    QComboBox *cboZoom, *cboZoomMode;
    QCheckBox* chkShowReportOptions;
    // Miscellaneous
    QCheckBox *chkToolbarText, *chkRunCompOnChange, *chkShowIterativeOptimizer, *chkEuropeSettings;
    QWidget* fraAdvancedOptions;
    QCheckBox *chkNegRumBalAdj, *chkPrtB3Adjust, *chkAdjustPeptideDeg, *chkIonoForAll, *chkCopyLPMatrix,
        *chkUseBeefNRC, *chkUseHarwin, *chkAdvancedUrinaryN, *chkUseCB2ForPB3, *chkMicrobialAsh, *chkpHYldAdjFC,
        *chkUseOstrel;
    quillet::Quillet *txtYG_FC, *txtYG_NFC, *txtMPUtilMilkFactor;
    QPushButton* cmdDefaults;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* summaryPage();
    QWidget* reportsPage();
    QWidget* miscellaneousPage();
    void connectBoxes();
    void startDrag(std::unique_ptr<QMimeData> data);
    bool drop(QObject* target, const QMimeData* data);

    OptionsPresenter presenter_;
    vesk::ui::Prompts& prompts_;
    std::unique_ptr<OptionsPage> feedLibraries_;
    bool showing_ = false;
    DragRunner dragRunner_;
    // A press on the list or a slot that may grow into a drag once the pointer moves.
    QObject* pressedOn_ = nullptr;
    QPoint pressedAt_;
};

// The Options screen with a feed-library page from the factory (none: a page listing the rows).
shell::ScreenFactory optionsScreenFactory(OptionsPageFactory feedLibraryPage);
std::unique_ptr<shell::Screen> makeOptionsScreen(shell::AppState& state, shell::ScreenHost& host);

}  // namespace vesk::shell::screens
