#include "shell/qt/frmSimParameters.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "editors/GroupRules.h"
#include "editors/qt/CreateGroupView.h"
#include "editors/qt/NumberBoxes.h"
#include "quillet/Quillet.h"
#include "shellapi/ScreenHost.h"
#include "shellapi/ScreenRegistry.h"
#include "shell/qt/ShellWindows.h"
#include "ui/qt/Focus.h"
#include "ui/qt/KeyboardItemView.h"
#include "ui/qt/Labels.h"

namespace vesk::shell::screens {

namespace {

QFont arial(double points, bool bold) {
    QFont f("Arial");
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

QPushButton* groupButton(const char* name, const char* caption) {
    auto* b = new QPushButton(caption);
    b->setObjectName(name);
    b->setFont(arial(8.25, true));
    b->setFixedSize(200, 33);
    return b;
}

QRadioButton* option(const char* name, const char* caption) {
    auto* b = new QRadioButton(caption);
    b->setObjectName(name);
    b->setFont(arial(9.75, true));
    b->setLayoutDirection(Qt::RightToLeft);  // caption to the left of the button
    return b;
}

QGroupBox* optionFrame(const char* name, const char* caption, QRadioButton* a, QRadioButton* b) {
    auto* frame = new QGroupBox(caption);
    frame->setObjectName(name);
    frame->setFont(arial(8.25, false));
    auto* l = new QVBoxLayout(frame);
    l->addWidget(a, 0, Qt::AlignLeft);
    l->addWidget(b, 0, Qt::AlignLeft);
    return frame;
}

QLabel* label(const char* text, double points, bool centred = false) {
    auto* l = new QLabel(text);
    l->setFont(arial(points, true));
    if (centred) l->setAlignment(Qt::AlignCenter);
    return l;
}

}  // namespace

frmSimParameters::frmSimParameters(SimParametersServices services, QWidget* parent)
    : QWidget(parent), presenter_(services) {
    setObjectName("Parameters");

    // Group data, left.
    lstAnimalGroup = new vesk::ui::qt::ListWidget;
    lstAnimalGroup->setObjectName("lstAnimalGroup");
    lstAnimalGroup->setFont(arial(8.25, false));
    lstAnimalGroup->setFixedSize(200, 110);
    cmdMoveUp = new QToolButton;
    cmdMoveUp->setObjectName("cmdMoveUp");
    cmdMoveUp->setArrowType(Qt::UpArrow);
    cmdMoveDown = new QToolButton;
    cmdMoveDown->setObjectName("cmdMoveDown");
    cmdMoveDown->setArrowType(Qt::DownArrow);
    for (auto* b : {cmdMoveUp, cmdMoveDown}) b->setFixedSize(25, 44);
    const auto numberBox = [&services](const char* name, const char* what, vesk::editors::FieldRange range) {
        quillet::Quillet* q = vesk::editors::views::numberBox(name, what, services.prompts);
        q->setMinValue(range.lowest);
        q->setMaxValue(range.highest);
        q->setText("1");
        q->setFixedWidth(60);
        return q;
    };
    txtNumberInGroup = numberBox("txtNumberInGroup", "Number In Group", vesk::editors::kNumberInGroupRange);
    txtDaysToFeed = numberBox("txtDaysToFeed", "Days To Feed", vesk::editors::kDaysToFeedRange);
    cmdCreateAnimalGroup = groupButton("cmdCreateAnimalGroup", "Create &Animal Group");
    cmdRenameAnimalGroup = groupButton("cmdRenameAnimalGroup", "&Rename Selected Group");
    cmdCopyAnimalGroup = groupButton("cmdCopyAnimalGroup", "&Copy Selected Group");
    cmdDeleteAnimalGroup = groupButton("cmdDeleteAnimalGroup", "&Delete Selected Group");

    auto* fraGroupData = new QGroupBox;
    fraGroupData->setObjectName("fraGroupData");
    fraGroupData->setFixedWidth(250);
    auto* left = new QVBoxLayout(fraGroupData);
    QLabel* groupsLabel = label("Animal &Group", 8.25, true);
    left->addWidget(groupsLabel);
    vesk::ui::qt::nameByLabel(groupsLabel, lstAnimalGroup);
    cmdMoveUp->setAccessibleName("Move Group Up");
    cmdMoveDown->setAccessibleName("Move Group Down");
    auto* listRow = new QHBoxLayout;
    listRow->addWidget(lstAnimalGroup);
    auto* arrows = new QVBoxLayout;
    arrows->addWidget(cmdMoveUp);
    arrows->addStretch(1);
    arrows->addWidget(cmdMoveDown);
    listRow->addLayout(arrows);
    left->addLayout(listRow);
    left->addSpacing(12);
    auto* numbers = new QGridLayout;
    QLabel* numberLabel = label("&Number In Group", 8.25);
    vesk::ui::qt::nameByLabel(numberLabel, txtNumberInGroup);
    numbers->addWidget(numberLabel, 0, 0);
    numbers->addWidget(txtNumberInGroup, 0, 1);
    QLabel* daysLabel = label("Days &To Feed", 8.25);
    vesk::ui::qt::nameByLabel(daysLabel, txtDaysToFeed);
    numbers->addWidget(daysLabel, 1, 0);
    numbers->addWidget(txtDaysToFeed, 1, 1);
    left->addLayout(numbers);
    left->addSpacing(16);
    for (auto* b : {cmdCreateAnimalGroup, cmdRenameAnimalGroup, cmdCopyAnimalGroup, cmdDeleteAnimalGroup}) {
        left->addWidget(b, 0, Qt::AlignHCenter);
        left->addSpacing(8);
    }
    left->addStretch(1);

    // Simulation data, right.
    optMetric = option("optMetric", "Metric");
    optEnglish = option("optEnglish", "English");
    optDryMatter = option("optDryMatter", "Dry Matter");
    optAsFed = option("optAsFed", "As Fed");
    optMcal = option("optMcal", "Calories");
    optMJ = option("optMJ", "Joules");
    optLevelOne = option("optLevelOne", "Level 1");
    optLevelTwo = option("optLevelTwo", "Level 2");
    txtComments = new QPlainTextEdit;
    txtComments->setObjectName("txtComments");
    txtComments->setFont(arial(9.75, false));
    txtComments->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab and Shift+Tab go on to the next control, and so do Ctrl+Tab and Ctrl+Shift+Tab, the keys
    // that leave the grids: no key types a tab into the comments.
    txtComments->setTabChangesFocus(true);
    txtComments->installEventFilter(this);
    Command20 = new QToolButton;
    Command20->setObjectName("Command20");
    Command20->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    Command20->setToolTip("Edit with text editor application");
    Command20->setAccessibleName("Edit with text editor application");
    Command20->setFixedSize(28, 28);

    auto* fraSimulationData = new QGroupBox;
    fraSimulationData->setObjectName("fraSimulationData");
    fraSimulationData->setFixedWidth(290);
    auto* right = new QVBoxLayout(fraSimulationData);
    auto* frames = new QGridLayout;
    frames->addWidget(optionFrame("fraUnits", "Units", optMetric, optEnglish), 0, 0);
    frames->addWidget(optionFrame("fraRationBasis", "Ration Basis", optDryMatter, optAsFed), 0, 1);
    frames->addWidget(optionFrame("fraEnergyUnits", "Energy Units", optMcal, optMJ), 1, 0);
    frames->addWidget(optionFrame("fraSolutionLevel", "Solution Level", optLevelOne, optLevelTwo), 1, 1);
    right->addLayout(frames);
    right->addSpacing(10);
    QLabel* commentsLabel = label("Co&mments", 9.75, true);
    vesk::ui::qt::nameByLabel(commentsLabel, txtComments);
    right->addWidget(commentsLabel);
    right->addWidget(txtComments, 1);
    right->addWidget(Command20, 0, Qt::AlignRight);

    auto* all = new QHBoxLayout(this);
    // The free width goes 3 : 2 : 3 around and between the panes.
    all->addStretch(3);
    all->addWidget(fraGroupData);
    all->addStretch(2);
    all->addWidget(fraSimulationData);
    all->addStretch(3);

    presenter_.changed = [this] { showState(); };
    // The group editor's create-group dialog, calling back into this screen.
    presenter_.showCreateGroupDialog = [this] {
        editors::views::CreateGroupView dialog(presenter_.simulation(), presenter_.createGroupHooks(),
                                               window());
        if (runDialog_)
            runDialog_(dialog);
        else
            dialog.exec();
    };
    // Every change of the current entry, by mouse, keys or code, goes to the presenter.
    connect(lstAnimalGroup, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!showing_ && row >= 0) presenter_.selectGroup(row);
    });
    connect(cmdMoveUp, &QToolButton::clicked, this, [this] { presenter_.MoveUp(); });
    connect(cmdMoveDown, &QToolButton::clicked, this, [this] { presenter_.MoveDown(); });
    // A group created or copied is the list's new entry: the keyboard goes there. Create Animal
    // Group's dialog gives the window back, cancelled too.
    connect(cmdCreateAnimalGroup, &QPushButton::clicked, this, [this] {
        vesk::ui::qt::focusNewEntryAfter(*lstAnimalGroup, [this] { presenter_.CreateAnimalGroup(); });
    });
    connect(cmdRenameAnimalGroup, &QPushButton::clicked, this, [this] { presenter_.RenameAnimalGroup(); });
    connect(cmdCopyAnimalGroup, &QPushButton::clicked, this, [this] {
        vesk::ui::qt::focusNewEntryAfter(*lstAnimalGroup, [this] { presenter_.CopyAnimalGroup(); });
    });
    connect(cmdDeleteAnimalGroup, &QPushButton::clicked, this, [this] { presenter_.DeleteAnimalGroup(); });
    connect(Command20, &QToolButton::clicked, this, [this] { presenter_.EditComments(); });
    connect(txtComments, &QPlainTextEdit::textChanged, this, [this] {
        if (!showing_) presenter_.txtComments = txtComments->toPlainText().replace("\n", "\r\n").toStdString();
    });
    connect(txtNumberInGroup, &quillet::Quillet::Change, this, [this] {
        if (!showing_) presenter_.txtNumberInGroup = txtNumberInGroup->Text().toStdString();
    });
    connect(txtDaysToFeed, &quillet::Quillet::Change, this, [this] {
        if (!showing_) presenter_.txtDaysToFeed = txtDaysToFeed->Text().toStdString();
    });
    // The user's choice of an option, by mouse or keys (not the checks of showState).
    const auto choose = [this](QRadioButton* button, auto set) {
        connect(button, &QRadioButton::toggled, this, [this, set](bool on) {
            if (on && !showing_) set();
        });
    };
    choose(optMetric, [this] { presenter_.setMetric(true); });
    choose(optEnglish, [this] { presenter_.setMetric(false); });
    choose(optDryMatter, [this] { presenter_.setDryMatter(true); });
    choose(optAsFed, [this] { presenter_.setDryMatter(false); });
    choose(optLevelOne, [this] { presenter_.setLevelOne(true); });
    choose(optLevelTwo, [this] { presenter_.setLevelOne(false); });
    choose(optMcal, [this] { presenter_.setCalories(true); });
    choose(optMJ, [this] { presenter_.setCalories(false); });
}

bool frmSimParameters::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtComments && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        if (tab && (key->modifiers() & Qt::ControlModifier)) {
            focusNextPrevChild(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmSimParameters::showState() {
    showing_ = true;
    const SimParametersPresenter& p = presenter_;
    (p.optMetric ? optMetric : optEnglish)->setChecked(true);
    (p.optDryMatter ? optDryMatter : optAsFed)->setChecked(true);
    (p.optMcal ? optMcal : optMJ)->setChecked(true);
    (p.optLevelOne ? optLevelOne : optLevelTwo)->setChecked(true);
    QString comments = QString::fromStdString(p.txtComments);
    comments.replace("\r\n", "\n");
    if (txtComments->toPlainText() != comments) txtComments->setPlainText(comments);
    // A box is written only when its text differs, so showing the screen rewrites none.
    const auto fill = [&p](quillet::Quillet* box, const std::string& text) {
        if ((box->EuropeSettings() != 0) != p.decimalComma()) box->setEuropeSettings(p.decimalComma() ? 1 : 0);
        if (box->Text() != QString::fromStdString(text)) box->setText(QString::fromStdString(text));
    };
    fill(txtNumberInGroup, p.txtNumberInGroup);
    fill(txtDaysToFeed, p.txtDaysToFeed);
    // Only what differs is painted, so the list keeps its scroll place and the entry in hand.
    while (lstAnimalGroup->count() > static_cast<int>(p.groups.size()))
        delete lstAnimalGroup->takeItem(lstAnimalGroup->count() - 1);
    for (size_t i = 0; i < p.groups.size(); ++i) {
        const QString name = QString::fromStdString(p.groups[i]);
        if (static_cast<int>(i) < lstAnimalGroup->count()) {
            if (lstAnimalGroup->item(static_cast<int>(i))->text() != name)
                lstAnimalGroup->item(static_cast<int>(i))->setText(name);
        } else {
            lstAnimalGroup->addItem(name);
        }
    }
    if (lstAnimalGroup->currentRow() != p.selectedGroup) lstAnimalGroup->setCurrentRow(p.selectedGroup);
    showing_ = false;
}

namespace {

class ParametersScreen : public shell::Screen, public GroupTreeSync {
public:
    ParametersScreen(shell::AppState& state, shell::ScreenHost& host)
        : state_(state),
          host_(host),
          view_(SimParametersServices{state.simulation(), state.settings(), state.shellState(),
                                      state.prompts(), state.errorTrap(), state.systemFolder, *this,
                                      state.eventPump.workPoster()}) {}
    shell::ScreenKind kind() const override { return shell::ScreenKind::Parameters; }
    QWidget* widget() override { return &view_; }
    void refill() override { view_.presenter().SetUp(); }
    void store() override { view_.presenter().RetrieveData(); }
    void enter() override {
        view_.presenter().SetUp();
        state_.settings().CurrentScreenName = "Parameters";
    }

    void SetUpTree() override { host_.SetUpTree(); }
    void AddGroupToTree(const std::string& name, const std::string& after, const std::string& before) override {
        host_.AddGroupToTree(name, after, before);
    }
    void RemoveGroupFromTree(const std::string& name) override { host_.RemoveGroupFromTree(name); }
    void RenameGroupInTree(const std::string& oldName, const std::string& newName) override {
        host_.RenameGroupInTree(oldName, newName);
    }
    void SelectCurrentTreeNode() override { host_.SelectCurrentTreeNode(); }
    void SetViewMenuCaptions() override { host_.SetViewMenuCaptions(); }

    frmSimParameters& view() { return view_; }

private:
    shell::AppState& state_;
    shell::ScreenHost& host_;
    frmSimParameters view_;
};

}  // namespace

std::unique_ptr<shell::Screen> makeParametersScreen(shell::AppState& state, shell::ScreenHost& host) {
    return std::make_unique<ParametersScreen>(state, host);
}

}  // namespace vesk::shell::screens
