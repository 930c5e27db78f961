#pragma once
// The animal group screen's widgets: they show the presenter's state and pass the user's
// actions to it. Nothing here decides anything.

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "editors/GroupsScreen.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabWidget;

namespace vesk::grid::qt {
class GridWidget;
}
namespace quillet {
class Quillet;
}
namespace vesk::document::qt {
class PreviewToolBar;
class PreviewWidget;
class QtDocumentHost;
}  // namespace vesk::document::qt

namespace vesk::editors::views {

class GroupsView : public QWidget {
    Q_OBJECT
public:
    GroupsView(GroupsScreen& screen, document::ReportDocument& vp, QWidget* parent = nullptr);
    ~GroupsView() override;

    // Presenter -> widgets. Every change the user makes reaches the presenter as it happens, so
    // there is nothing to take back from the widgets.
    void showState();
    // Ends the edit that holds the focus as leaving it does: a numeric box checks its number
    // (out of its range: the message, and the number it held when entered), the ration grid's
    // open cell is entered, and the presenter gets what results. For the ways an edit ends with
    // the focus still in it: Save from the menu, exit, a View switch, another screen.
    void endEdit();

    GroupsScreen& screen() { return screen_; }

    // Named parts, for tests and the shell.
    QComboBox* groupList() const { return cboAnimalGroup_; }
    QTabWidget* tabs() const { return tabs_; }
    grid::qt::GridWidget* rationGrid() const { return grid_; }
    quillet::Quillet* numericBox(const std::string& name) const;
    QComboBox* choiceBox(const std::string& name) const;
    QPushButton* button(const std::string& name) const;
    QComboBox* quickReportList() const { return cboQuickPrint_; }
    QComboBox* intakeScalarBox() const { return cboIntakeScalar_; }
    QLabel* summaryLine(int i) const { return lblResults_[static_cast<size_t>(i)]; }
    bool previewShowing() const;
    document::qt::PreviewWidget* preview() const { return preview_; }
    document::qt::PreviewToolBar* previewBar() const { return previewBar_; }
    document::qt::QtDocumentHost& documentHost() { return *host_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    QWidget* buildDescriptionPage();
    QWidget* buildProductionPage();
    QWidget* buildManagementPage();
    QWidget* buildRationPage();
    QWidget* buildPreview();
    quillet::Quillet* box(const char* name, const char* fieldName);
    QComboBox* list(const char* name);
    QPushButton* makeButton(const char* name, const QString& caption);
    // Runs a user action, then shows the state it left.
    template <class F>
    void act(F&& action);
    // An option button's choice runs the action.
    void chosen(QRadioButton* option, std::function<void()> action);
    // The first focus of the page last opened.
    void showTabOrder();
    // Where the keyboard enters `page` from outside it (nullptr: none of the page's order shown).
    QWidget* firstControlOf(QWidget* page) const;
    // A numeric box as wide as its text and its range need.
    void fitWidth(quillet::Quillet* box, const NumericField& field);

    GroupsScreen& screen_;
    document::ReportDocument& vp_;
    bool showing_ = false;
    // The control the keyboard was taken off as its page was turned; the keyboard is to come
    // onto the page shown.
    QPointer<QWidget> keyboardOffPage_;
    // Each page's control the keyboard was last taken off, as a page turn left it.
    std::map<QWidget*, QPointer<QWidget>> lastOnPage_;
    std::map<std::string, quillet::Quillet*> boxes_;
    std::map<std::string, QComboBox*> lists_;
    // What a choice in a list runs besides taking its text.
    std::map<std::string, std::function<void()>> choiceActions_;
    std::map<std::string, QPushButton*> buttons_;
    std::map<std::string, QLabel*> labels_;
    QStackedWidget* stack_ = nullptr;
    QWidget* inputs_ = nullptr;
    QComboBox* cboAnimalGroup_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QRadioButton *optSBW_ = nullptr, *optFBW_ = nullptr, *optCS5_ = nullptr, *optCS9_ = nullptr;
    QRadioButton *optTrue_ = nullptr, *optCrude_ = nullptr;
    QCheckBox *chkAddedFat_ = nullptr, *chkStormExposure_ = nullptr;
    grid::qt::GridWidget* grid_ = nullptr;
    QLabel* lblBasis_ = nullptr;
    QComboBox* cboIntakeScalar_ = nullptr;
    QComboBox* cboQuickPrint_ = nullptr;
    std::array<QLabel*, 9> lblResults_{};
    document::qt::PreviewWidget* preview_ = nullptr;
    document::qt::PreviewToolBar* previewBar_ = nullptr;
    std::unique_ptr<document::qt::QtDocumentHost> host_;
};

}  // namespace vesk::editors::views
