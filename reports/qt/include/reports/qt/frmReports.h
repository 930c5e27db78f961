#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

#include "document/ReportDocument.h"
#include "document/qt/PreviewToolBar.h"
#include "document/qt/PreviewWidget.h"
#include "document/qt/QtDocumentHost.h"
#include "reports/ReportsPresenter.h"
#include "reports/qt/frmReportText.h"

class QListWidget;
class QPushButton;
class QGroupBox;

namespace vesk::shell {
class Screen;
struct AppState;
class ScreenHost;
}  // namespace vesk::shell

namespace vesk::reports::ui {

// The reports screen's widgets: the selection view (three ticked lists and their buttons) and
// the preview view (the document's preview and four buttons). Shows the presenter and forwards
// clicks; owns the report document and the presenter.
class frmReports : public QWidget {
public:
    explicit frmReports(ReportsScreenServices services, QWidget* parent = nullptr);
    ~frmReports() override;

    ReportsPresenter& presenter() { return *presenter_; }
    const ReportsPresenter& presenter() const { return *presenter_; }
    document::ReportDocument& document() { return *vp_; }
    document::qt::QtDocumentHost& documentHost() { return *host_; }
    document::qt::PreviewWidget* preview() const { return preview_; }
    document::qt::PreviewToolBar* previewBar() const { return previewBar_; }
    // How the header dialog is run (tests answer it without showing it).
    void setReportTextRunner(ReportTextRunner run) { reportTextRunner_ = std::move(run); }

    // Shows the presenter's lists and view again.
    void showState();

    QListWidget* lstGroups;
    QListWidget* lstGrpReportComp;
    QListWidget* lstHerdReportComp;
    QPushButton *cmdSelectAll, *cmdClearAll, *cmdPrintPreview, *cmdPrint, *cmdPageSetup;
    QPushButton *cmdGrpSelectAll, *cmdGrpClearAll, *cmdHerdSelectAll, *cmdHerdClearAll;
    QPushButton *cmdPPPrint, *cmdExportReport, *cmdPPPageSetup, *cmdCancel;

private:
    void fillList(QListWidget* list, ReportsPresenter::List which);

    std::unique_ptr<document::ReportDocument> vp_;
    std::unique_ptr<ReportsPresenter> presenter_;
    document::qt::PreviewWidget* preview_ = nullptr;
    document::qt::PreviewToolBar* previewBar_ = nullptr;
    std::unique_ptr<document::qt::QtDocumentHost> host_;
    QWidget* selectionView_ = nullptr;
    QWidget* previewView_ = nullptr;
    // The control the user opened the preview from, which gets the focus back on Return.
    QPointer<QWidget> leftFrom_;
    ReportTextRunner reportTextRunner_;
    ProgramSettings& settings_;
    bool filling_ = false;
};

// The reports screen for the shell.
std::unique_ptr<shell::Screen> makeReportsScreen(shell::AppState& state, shell::ScreenHost& host);

}  // namespace vesk::reports::ui
