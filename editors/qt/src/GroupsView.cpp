#include "editors/qt/GroupsView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

#include "document/qt/PreviewToolBar.h"
#include "document/qt/PreviewWidget.h"
#include "document/qt/QtDocumentHost.h"
#include "editors/qt/NumberBoxes.h"
#include "grid/qt/GridWidget.h"
#include "quillet/Quillet.h"
#include "ui/qt/AccessibleRoles.h"
#include "ui/qt/Labels.h"
#include "ui/qt/PageKeys.h"
#include "ui/qt/QtText.h"

namespace vesk::editors::views {

namespace {

using vesk::ui::qt::q;

// A frame inside another frame, told by its own caption: Qt names a control inside a frame by the
// frame's caption, a frame too, so a screen reader would say the outer caption as the keyboard
// enters it and as the group of its option buttons.
QGroupBox* innerFrame(const char* caption, QWidget* page) {
    auto* frame = new QGroupBox(caption, page);
    frame->setAccessibleName(vesk::ui::qt::captionText(caption));
    return frame;
}

// A borderless row for a frame's option buttons.
QWidget* optionBox(QWidget* frame) {
    auto* box = new QWidget(frame);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    return box;
}

// Calls back when a widget gains or loses the focus, after the widget itself has dealt with it.
class FocusWatcher : public QObject {
public:
    FocusWatcher(QObject* parent, std::function<void(bool)> onFocus) : QObject(parent), onFocus_(std::move(onFocus)) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) {
            const bool in = e->type() == QEvent::FocusIn;
            QTimer::singleShot(0, this, [this, in] { onFocus_(in); });
        }
        return false;
    }

private:
    std::function<void(bool)> onFocus_;
};

// Calls back when a widget gains the focus, before the widget itself deals with it.
class EntryWatcher : public QObject {
public:
    EntryWatcher(QObject* parent, std::function<void()> onEntry)
        : QObject(parent), onEntry_(std::move(onEntry)) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::FocusIn) onEntry_();
        return false;
    }

private:
    std::function<void()> onEntry_;
};

// The group pages, with a word before a page is turned (before the page shown changes and the
// keyboard would follow it onto the new page).
class PageTabs : public QTabWidget {
public:
    PageTabs(QWidget* parent, std::function<void()> beforeTurn) : QTabWidget(parent) {
        // As the tab widget's own bar, connected before the tab widget connects it.
        auto* bar = new QTabBar(this);
        bar->setObjectName("qt_tabwidget_tabbar");
        bar->setDrawBase(false);
        connect(bar, &QTabBar::currentChanged, this, [beforeTurn = std::move(beforeTurn)] { beforeTurn(); });
        setTabBar(bar);
    }
};

// The control Tab stops at for `control`: a pair of option buttons is entered at its checked one,
// where that one takes the keyboard.
template <class Takes>
QWidget* enteredAt(QWidget* control, const Takes& takes) {
    if (qobject_cast<QRadioButton*>(control))
        for (auto* option : control->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
            if (option->isChecked() && takes(option)) return option;
    return control;
}

// Paints a list's entries and current text, changing only what differs, so a list never loses
// the entry in the user's hand. A text outside the entries is shown as it stands.
void paintChoices(QComboBox* box, const std::vector<std::string>& entries, const std::string& text) {
    QStringList want;
    for (const auto& e : entries) want << q(e);
    if (!text.empty() && !want.contains(q(text))) want.prepend(q(text));
    bool same = box->count() == want.size();
    for (int i = 0; same && i < want.size(); ++i) same = box->itemText(i) == want[i];
    if (!same) {
        box->clear();
        box->addItems(want);
    }
    const int at = text.empty() ? -1 : box->findText(q(text), Qt::MatchExactly);
    if (box->currentIndex() != at) box->setCurrentIndex(at);
}

}  // namespace

template <class F>
void GroupsView::act(F&& action) {
    if (showing_) return;
    action();
    showState();
}

void GroupsView::chosen(QRadioButton* option, std::function<void()> action) {
    // The user's choice by mouse or keys; the checks of showState are blocked.
    connect(option, &QRadioButton::toggled, this, [this, action](bool on) {
        if (on) act(action);
    });
}

quillet::Quillet* GroupsView::box(const char* name, const char* fieldName) {
    quillet::Quillet* b = numberBox(name, fieldName, screen_.prompts(), this);
    boxes_[name] = b;
    const std::string control = name;
    // Every text the box holds is the presenter's: what the user types goes there at once, and
    // on entry the box takes the presenter's text before it reads it.
    connect(b, &quillet::Quillet::Change, this, [this, b, control] {
        if (showing_) return;
        if (NumericField* field = screen_.controls().numeric(control)) field->type(b->Text().toStdString());
    });
    b->txtValue()->installEventFilter(new EntryWatcher(this, [this, b, control] {
        NumericField* field = screen_.controls().numeric(control);
        if (field == nullptr || showing_) return;
        showing_ = true;
        if (b->Text() != q(field->text)) b->setText(q(field->text));
        showing_ = false;
    }));
    return b;
}

QComboBox* GroupsView::list(const char* name) {
    auto* c = new QComboBox(this);
    c->setObjectName(name);
    c->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Never narrower than its longest entry, whatever entries a group brings.
    c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    lists_[name] = c;
    // Every change of the list's entry, by mouse, keys or wheel, goes to the presenter first;
    // a list with a handler of its own then runs it.
    const std::string control = name;
    connect(c, &QComboBox::currentIndexChanged, this, [this, c, control](int i) {
        if (showing_ || i < 0) return;
        if (ChoiceField* field = screen_.controls().choice(control))
            field->text = c->itemText(i).toStdString();
        if (auto it = choiceActions_.find(control); it != choiceActions_.end()) act(it->second);
    });
    return c;
}

QPushButton* GroupsView::makeButton(const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    buttons_[name] = b;
    return b;
}

quillet::Quillet* GroupsView::numericBox(const std::string& name) const {
    auto it = boxes_.find(name);
    return it == boxes_.end() ? nullptr : it->second;
}
QComboBox* GroupsView::choiceBox(const std::string& name) const {
    auto it = lists_.find(name);
    return it == lists_.end() ? nullptr : it->second;
}
QPushButton* GroupsView::button(const std::string& name) const {
    auto it = buttons_.find(name);
    return it == buttons_.end() ? nullptr : it->second;
}
bool GroupsView::previewShowing() const {
    return stack_->currentIndex() == 1;
}

// A row of a form: the label (kept under the control's name) and the control it names.
static void addRow(QGridLayout* grid, int row, QLabel* label, QWidget* field, int col = 0) {
    grid->addWidget(label, row, col);
    grid->addWidget(field, row, col + 1);
    vesk::ui::qt::nameByLabel(label, field);
}

namespace {

// The access keys of the labels whose captions the presenter sets: each letter lies in every
// caption the label can show, and in no other caption of its page.
const std::map<std::string, QChar>& labelKeys() {
    static const std::map<std::string, QChar> keys = {
        {"txtMW", 'E'},         {"txtMilkProduction", 'M'}, {"cboBreedList1", 'D'},
        {"cboBreedList2", 'S'}, {"cboBreedList3", 'N'},     {"cmdCreateMix", 'M'}};
    return keys;
}

}  // namespace

GroupsView::GroupsView(GroupsScreen& screen, document::ReportDocument& vp, QWidget* parent)
    : QWidget(parent), screen_(screen), vp_(vp) {
    setObjectName("frmGroups");
    auto* outer = new QVBoxLayout(this);
    stack_ = new QStackedWidget(this);
    outer->addWidget(stack_);

    inputs_ = new QWidget(this);
    auto* inputsLayout = new QVBoxLayout(inputs_);
    auto* header = new QHBoxLayout;
    auto* lblGroup = new QLabel("Animal &Group", inputs_);
    QFont bold = lblGroup->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    lblGroup->setFont(bold);
    cboAnimalGroup_ = new QComboBox(inputs_);
    cboAnimalGroup_->setObjectName("cboAnimalGroup");
    cboAnimalGroup_->setMinimumWidth(260);
    header->addWidget(lblGroup);
    header->addWidget(cboAnimalGroup_);
    vesk::ui::qt::nameByLabel(lblGroup, cboAnimalGroup_);
    header->addStretch();
    inputsLayout->addLayout(header);
    // A page's controls are filled only once it is shown: the keyboard leaves the page being
    // turned before that and comes onto the new page once it is filled, so a number box is never
    // entered before its fill (the fill would leave it holding its display form while edited).
    tabs_ = new PageTabs(inputs_, [this] {
        QWidget* focus = window()->focusWidget();
        if (focus == nullptr || tabs_ == nullptr || tabs_->currentWidget() == nullptr ||
            !tabs_->currentWidget()->isAncestorOf(focus))
            return;
        keyboardOffPage_ = focus;
        // Taking the keyboard off makes Qt forget the page's last control, which the page is
        // entered at again when it is turned back to.
        lastOnPage_[tabs_->currentWidget()] = focus;
        focus->clearFocus();
    });
    tabs_->setObjectName("InputsTabs");
    tabs_->addTab(buildDescriptionPage(), "Description");
    tabs_->addTab(buildProductionPage(), "Production");
    tabs_->addTab(buildManagementPage(), "Mgt/Environment");
    tabs_->addTab(buildRationPage(), "Ration");
    vesk::ui::qt::namePagesByTheirTabs(tabs_);
    inputsLayout->addWidget(tabs_);
    // Where the window leaves less room than the pages need, they scroll rather than squeeze.
    auto* scroller = new QScrollArea(this);
    scroller->setObjectName("inputsScroller");
    scroller->setWidgetResizable(true);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setFocusPolicy(Qt::NoFocus);
    scroller->setWidget(inputs_);
    stack_->addWidget(scroller);
    stack_->addWidget(buildPreview());
    vesk::ui::qt::addPageKeys(this, [this](QWidget* page) { return firstControlOf(page); });

    connect(cboAnimalGroup_, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i < 0) return;
        act([&] {
            screen_.cboAnimalGroup.text = cboAnimalGroup_->itemText(i).toStdString();
            screen_.cboAnimalGroup_Click();
        });
    });
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int page) { act([&] { screen_.InputsTabs_Click(page); }); });
    showState();
}

GroupsView::~GroupsView() = default;

QWidget* GroupsView::buildDescriptionPage() {
    auto* page = new QWidget(this);
    auto* layout = new QHBoxLayout(page);
    auto* left = new QGroupBox("Animal", page);
    auto* g = new QGridLayout(left);
    addRow(g, 0, labels_["cboAnimalType"] = new QLabel("Animal &Type"), list("cboAnimalType"));
    addRow(g, 1, labels_["txtAge"] = new QLabel("&Age"), box("txtAge", "Age"));
    addRow(g, 2, labels_["cboSex"] = new QLabel("&Sex"), list("cboSex"));
    addRow(g, 3, labels_["cboBreedType"] = new QLabel("&Breed Type"), list("cboBreedType"));
    auto* weights = innerFrame("Body Weight", page);
    weights->setObjectName("fraBodyWeight");
    auto* wg = new QGridLayout(weights);
    addRow(wg, 0, labels_["txtBodyWeight"] = new QLabel("&Current"), box("txtBodyWeight", "Body Weight"));
    addRow(wg, 1, labels_["txtMW"] = new QLabel("Matur&e"), box("txtMW", "Mature Weight"));
    optSBW_ = new QRadioButton("SBW", weights);
    optFBW_ = new QRadioButton("FBW", weights);
    optSBW_->setObjectName("optSBW");
    optFBW_->setObjectName("optFBW");
    wg->addWidget(optSBW_, 2, 0);
    wg->addWidget(optFBW_, 2, 1);
    g->addWidget(weights, 4, 0, 1, 2);
    g->setRowStretch(5, 1);
    layout->addWidget(left);

    auto* repro = new QGroupBox("Reproduction", page);
    auto* r = new QGridLayout(repro);
    addRow(r, 0, labels_["txtDaysPregnant"] = new QLabel("Days &Pregnant"), box("txtDaysPregnant", "Days Pregnant"));
    addRow(r, 1, labels_["txtDaysSinceCalving"] = new QLabel("&Days Since Calving"),
           box("txtDaysSinceCalving", "Days Since Calving"));
    addRow(r, 2, labels_["txtLactationNumber"] = new QLabel("Lactation &Number"),
           box("txtLactationNumber", "Lactation Number"));
    addRow(r, 3, labels_["txtCalvingInterval"] = new QLabel("Calving &Interval"),
           box("txtCalvingInterval", "Calving Interval"));
    addRow(r, 4, labels_["txtExpectedCBW"] = new QLabel("Exp. Calf Birth &Weight"),
           box("txtExpectedCBW", "Expected Calf Birth Weight"));
    addRow(r, 5, labels_["txtAgeAtFirstCalving"] = new QLabel("Age At First Ca&lving"),
           box("txtAgeAtFirstCalving", "Age At First Calving"));
    r->setRowStretch(6, 1);
    layout->addWidget(repro);

    choiceActions_["cboAnimalType"] = [this] {
        AnimalGroupClass* grp = screen_.shownGroup();
        if (grp != nullptr && screen_.pages.cboAnimalType_Click(*grp)) screen_.FillInputs(*grp);
    };
    chosen(optFBW_, [this] { screen_.pages.optFBW_Click(true); });
    chosen(optSBW_, [this] { screen_.pages.optFBW_Click(false); });
    return page;
}

QWidget* GroupsView::buildProductionPage() {
    auto* page = new QWidget(this);
    auto* layout = new QHBoxLayout(page);
    auto* milk = new QGroupBox("Production", page);
    auto* g = new QGridLayout(milk);
    addRow(g, 0, labels_["cboGrade"] = new QLabel("Grad&ing System"), list("cboGrade"));
    addRow(g, 1, labels_["txtRollingHerdAverage"] = new QLabel("&Rolling Herd Average"),
           box("txtRollingHerdAverage", "Rolling Herd Average"));
    labels_["txtMilkProduction"] = new QLabel("&Milk Production");
    auto* milkRow = new QHBoxLayout;
    milkRow->addWidget(box("txtMilkProduction", "Milk Production"));
    milkRow->addWidget(box("txtRelativeMilkProduction", "Relative Milk Production"));
    milkRow->addWidget(makeButton("cmdEstMilkProd", "&Estimate"));
    g->addWidget(labels_["txtMilkProduction"], 2, 0);
    vesk::ui::qt::nameByLabel(labels_["txtMilkProduction"], boxes_["txtMilkProduction"]);
    g->addLayout(milkRow, 2, 1);
    addRow(g, 3, labels_["txtMilkFat"] = new QLabel("Milk F&at"), box("txtMilkFat", "Milk Fat"));
    auto* protein = innerFrame("Milk Pro&tein", page);
    protein->setObjectName("fraMilkProtein");
    auto* pg = new QHBoxLayout(protein);
    pg->addWidget(box("txtMilkProtein", "Milk Protein"));
    vesk::ui::qt::setAccessibleNames(boxes_["txtMilkProtein"], "Milk Protein");
    // The options sit in a box of their own inside the frame: assistive tools give a control
    // straight inside a frame the frame's access key, which goes to the number box instead.
    auto* proteinKinds = optionBox(protein);
    optCrude_ = new QRadioButton("Crude Protein", proteinKinds);
    optCrude_->setObjectName("optMilkCrudeProtein");
    optTrue_ = new QRadioButton("True Protein", proteinKinds);
    optTrue_->setObjectName("optMilkTrueProtein");
    proteinKinds->layout()->addWidget(optCrude_);
    proteinKinds->layout()->addWidget(optTrue_);
    pg->addWidget(proteinKinds);
    g->addWidget(protein, 4, 0, 1, 2);
    vesk::ui::qt::sendAccessKeyTo(protein, boxes_["txtMilkProtein"]);
    addRow(g, 5, labels_["txtMilkPrice"] = new QLabel("Milk &Price"), box("txtMilkPrice", "Milk Price"));
    auto* cs = innerFrame("&Condition Score", page);
    cs->setObjectName("fraCS");
    auto* cg = new QHBoxLayout(cs);
    cg->addWidget(box("txtCS", "Condition Score"));
    vesk::ui::qt::setAccessibleNames(boxes_["txtCS"], "Condition Score");
    auto* scales = optionBox(cs);
    optCS9_ = new QRadioButton("Beef Scale  (1-9)", scales);
    optCS9_->setObjectName("optCS9");
    optCS5_ = new QRadioButton("Dairy Scale  (1-5)", scales);
    optCS5_->setObjectName("optCS5");
    scales->layout()->addWidget(optCS9_);
    scales->layout()->addWidget(optCS5_);
    cg->addWidget(scales);
    g->addWidget(cs, 6, 0, 1, 2);
    vesk::ui::qt::sendAccessKeyTo(cs, boxes_["txtCS"]);
    g->setRowStretch(7, 1);
    layout->addWidget(milk);

    auto* breeds = new QGroupBox("Breeding System", page);
    breeds->setObjectName("fraBreedingSystem");
    auto* b = new QGridLayout(breeds);
    addRow(b, 0, labels_["cboBreedingSystem"] = new QLabel("&Breeding System"), list("cboBreedingSystem"));
    addRow(b, 1, labels_["cboBreedList1"] = new QLabel("Breed List &1"), list("cboBreedList1"));
    addRow(b, 2, labels_["cboBreedList2"] = new QLabel("Breed List &2"), list("cboBreedList2"));
    addRow(b, 3, labels_["cboBreedList3"] = new QLabel("Breed List &3"), list("cboBreedList3"));
    b->setRowStretch(4, 1);
    layout->addWidget(breeds);

    connect(buttons_["cmdEstMilkProd"], &QPushButton::clicked, this, [this] {
        act([&] {
            if (AnimalGroupClass* grp = screen_.shownGroup()) screen_.pages.cmdEstMilkProd_Click(*grp);
        });
    });
    choiceActions_["cboBreedingSystem"] = [this] {
        if (AnimalGroupClass* grp = screen_.shownGroup()) screen_.pages.cboBreedingSystem_Click(*grp);
    };
    chosen(optCS9_, [this] { screen_.pages.optCS_Click(true); });
    chosen(optCS5_, [this] { screen_.pages.optCS_Click(false); });
    chosen(optCrude_, [this] { screen_.pages.optMilkProtein_Click(true); });
    chosen(optTrue_, [this] { screen_.pages.optMilkProtein_Click(false); });
    return page;
}

QWidget* GroupsView::buildManagementPage() {
    auto* page = new QWidget(this);
    auto* layout = new QGridLayout(page);
    auto* mgt = new QGroupBox("Management", page);
    auto* m = new QGridLayout(mgt);
    addRow(m, 0, labels_["cboAdditive"] = new QLabel("&Additive"), list("cboAdditive"));
    chkAddedFat_ = new QCheckBox("Added Fat in Diet", mgt);
    chkAddedFat_->setObjectName("chkAddedFat");
    m->addWidget(chkAddedFat_, 1, 0, 1, 2);
    layout->addWidget(mgt, 0, 0);

    auto* env = new QGroupBox("Environment", page);
    auto* e = new QGridLayout(env);
    addRow(e, 0, new QLabel("&Wind Speed"), box("txtWindSpeed", "Wind Speed"));
    addRow(e, 1, new QLabel("&Prev. Temperature"), box("txtPrevTemp", "Previous Temperature"));
    addRow(e, 2, new QLabel("Prev. &Rel. Humidity"), box("txtPrevRH", "Previous Relative Humidity"));
    addRow(e, 3, new QLabel("Current &Temperature"), box("txtTemp", "Current Temperature"));
    addRow(e, 4, new QLabel("Current Rel. H&umidity"), box("txtRH", "Current Relative Humidity"));
    addRow(e, 5, new QLabel("Hours &in Sunlight"), box("txtHoursOfSunlight", "Hours in Sunlight"));
    chkStormExposure_ = new QCheckBox("Storm E&xposure", env);
    chkStormExposure_->setObjectName("chkStormExposure");
    e->addWidget(chkStormExposure_, 6, 0, 1, 2);
    layout->addWidget(env, 1, 0, 2, 1);

    auto* hide = new QGroupBox("Hide Characteristics", page);
    auto* h = new QGridLayout(hide);
    addRow(h, 0, new QLabel("Hair &Depth"), box("txtHairDepth", "Hair Depth"));
    addRow(h, 1, new QLabel("&Mud Depth"), box("txtMudDepth", "Mud Depth"));
    addRow(h, 2, new QLabel("Hid&e"), list("cboHide"));
    addRow(h, 3, new QLabel("Hair Coat"), list("cboHairCoat"));
    layout->addWidget(hide, 0, 1);

    auto* heat = new QGroupBox("Cattle Heat Stress", page);
    auto* t = new QGridLayout(heat);
    addRow(t, 0, new QLabel("&Cattle Panting"), list("cboCattlePanting"));
    addRow(t, 1, new QLabel("Minimum &Night Temperature"), box("txtMinNightTemp", "Minimum Night Temperature"));
    layout->addWidget(heat, 1, 1);

    auto* activity = new QGroupBox("Activity", page);
    auto* a = new QGridLayout(activity);
    addRow(a, 0, new QLabel("Activit&y"), list("cboActivity"));
    addRow(a, 1, new QLabel("Time &Spent Standing"), box("txtTimeStanding", "Time Spent Standing"));
    addRow(a, 2, new QLabel("# of &Body Position Changes"), box("txtBodyPositionChanges", "Body Position Changes"));
    addRow(a, 3, new QLabel("F&lat Distance Walked"), box("txtFlatDistance", "Flat Distance Walked"));
    addRow(a, 4, new QLabel("Sloped Distance Wal&ked"), box("txtSlopedDistance", "Sloped Distance Walked"));
    layout->addWidget(activity, 2, 1);
    layout->setRowStretch(3, 1);

    choiceActions_["cboActivity"] = [this] { screen_.pages.cboActivity_Click(); };
    connect(chkAddedFat_, &QCheckBox::toggled, this, [this](bool on) {
        if (!showing_) screen_.controls().chkAddedFat = on;
    });
    connect(chkStormExposure_, &QCheckBox::toggled, this, [this](bool on) {
        if (!showing_) screen_.controls().chkStormExposure = on;
    });
    return page;
}

QWidget* GroupsView::buildRationPage() {
    auto* page = new QWidget(this);
    auto* layout = new QGridLayout(page);
    lblBasis_ = new QLabel(page);
    lblBasis_->setObjectName("lblBasisLabel");
    QFont bold = lblBasis_->font();
    bold.setBold(true);
    lblBasis_->setFont(bold);
    layout->addWidget(lblBasis_, 0, 0);
    grid_ = new grid::qt::GridWidget(screen_.grid.model(), page);
    grid_->setObjectName("grdRation");
    grid_->setAccessibleName(tr("Ration List"));
    grid_->viewport()->installEventFilter(this);
    // The grid's events reach the presenter directly; the rest of the page follows afterwards.
    screen_.onGridEvent = [this] {
        QTimer::singleShot(0, this, [this] {
            if (!showing_) showState();
        });
    };
    layout->addWidget(grid_, 1, 0, 1, 1);

    auto* side = new QVBoxLayout;
    side->addWidget(makeButton("cmdCompute", "&Run Computations"));
    side->addWidget(makeButton("cmdGoToLPOptimizer", "&Least Cost Optimizer"));
    side->addWidget(makeButton("cmdCreateMix", "Define &Mix"));
    side->addWidget(makeButton("cmdDecomposeMix", "&Decompose Mix"));
    side->addWidget(makeButton("cmdMinVit", "Create Mi&n/Vit"));
    auto* quick = new QGroupBox("&Quick Report", page);
    auto* qv = new QVBoxLayout(quick);
    cboQuickPrint_ = new QComboBox(quick);
    cboQuickPrint_->setObjectName("cboQuickPrint");
    qv->addWidget(cboQuickPrint_);
    auto* qb = new QHBoxLayout;
    qb->addWidget(makeButton("cmdQuickView", "Vie&w"));
    qb->addWidget(makeButton("cmdQuickPrint", "&Print"));
    qb->addWidget(makeButton("cmdQuickPageSetup", "P&age Setup"));
    qv->addLayout(qb);
    side->addWidget(quick);
    side->addStretch();
    layout->addLayout(side, 1, 1);

    auto* intake = new QGroupBox(page);
    auto* ig = new QGridLayout(intake);
    ig->addWidget(labels_["txtPredIntake"] = new QLabel("Total &Intake"), 0, 0);
    ig->addWidget(box("txtPredIntake", "Observed DMI"), 0, 1);
    vesk::ui::qt::nameByLabel(labels_["txtPredIntake"], boxes_["txtPredIntake"]);
    ig->addWidget(makeButton("cmdEstIntake", "&Estimate"), 0, 2);
    ig->addWidget(makeButton("cmdResetIntake", "Se&t to 100%"), 0, 3);
    auto* scalarLabel = new QLabel("Intake S&calar");
    ig->addWidget(scalarLabel, 1, 0);
    cboIntakeScalar_ = new QComboBox(intake);
    cboIntakeScalar_->setObjectName("cboIntakeScalar");
    cboIntakeScalar_->setEditable(true);
    cboIntakeScalar_->setInsertPolicy(QComboBox::NoInsert);
    for (const auto& e : GroupsScreen::intakeScalarEntries()) cboIntakeScalar_->addItem(q(e));
    ig->addWidget(cboIntakeScalar_, 1, 1);
    vesk::ui::qt::nameByLabel(scalarLabel, cboIntakeScalar_);
    vesk::ui::qt::setAccessibleNames(cboQuickPrint_, "Quick Report");
    vesk::ui::qt::sendAccessKeyTo(quick, cboQuickPrint_);
    cboQuickPrint_->setAccessibleDescription("The report that View and Print make");
    ig->addWidget(makeButton("cmdResetScalar", "Re&set"), 1, 2);
    layout->addWidget(intake, 2, 0);

    auto* summary = new QGroupBox("Summary Results", page);
    summary->setObjectName("fraSummaryResults");
    auto* sv = new QVBoxLayout(summary);
    for (size_t i = 0; i < 9; ++i) {
        lblResults_[i] = new QLabel(summary);
        lblResults_[i]->setObjectName(QString("lblResults%1").arg(i));
        sv->addWidget(lblResults_[i]);
    }
    layout->addWidget(summary, 2, 1, 2, 1);
    layout->setColumnStretch(0, 3);
    layout->setColumnStretch(1, 2);
    layout->setRowStretch(1, 1);

    const auto on = [this](const char* name, auto action) {
        connect(buttons_[name], &QPushButton::clicked, this, [this, action] { act(action); });
    };
    on("cmdCompute", [this] { screen_.cmdCompute_Click(); });
    on("cmdGoToLPOptimizer", [this] { screen_.cmdGoToLPOptimizer_Click(); });
    on("cmdCreateMix", [this] { screen_.cmdCreateMix_Click(); });
    on("cmdDecomposeMix", [this] { screen_.cmdDecomposeMix_Click(); });
    on("cmdMinVit", [this] { screen_.cmdMinVit_Click(); });
    on("cmdQuickView", [this] { screen_.cmdQuickView_Click(); });
    on("cmdQuickPrint", [this] { screen_.cmdQuickPrint_Click(); });
    on("cmdQuickPageSetup", [this] { screen_.cmdQuickPageSetup_Click(); });
    on("cmdEstIntake", [this] { screen_.cmdEstIntake_Click(); });
    on("cmdResetIntake", [this] { screen_.cmdResetIntake_Click(); });
    on("cmdResetScalar", [this] { screen_.cmdResetScalar_Click(); });
    connect(cboQuickPrint_, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!showing_ && i >= 0) screen_.cboQuickPrint.text = cboQuickPrint_->itemText(i).toStdString();
    });
    connect(cboIntakeScalar_, &QComboBox::activated, this, [this](int i) {
        const std::string entry = cboIntakeScalar_->itemText(i).toStdString();
        act([&] { screen_.cboIntakeScalar_Click(entry); });
    });
    // The scalar box takes its keys through the presenter, which decides what they do.
    cboIntakeScalar_->lineEdit()->installEventFilter(this);
    cboIntakeScalar_->lineEdit()->installEventFilter(
        new FocusWatcher(this, [this](bool) { act([&] { screen_.cboIntakeScalar_Focus(); }); }));
    boxes_["txtPredIntake"]->txtValue()->installEventFilter(new FocusWatcher(this, [this](bool in) {
        act([&] {
            if (in)
                screen_.txtPredIntake_GotFocus();
            else
                screen_.txtPredIntake_LostFocus();
        });
    }));
    return page;
}

QWidget* GroupsView::buildPreview() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    preview_ = new document::qt::PreviewWidget(page);
    preview_->setObjectName("vp");
    preview_->setAccessibleName("Report Preview");
    previewBar_ = new document::qt::PreviewToolBar(preview_, page);
    layout->addWidget(previewBar_);
    layout->addWidget(preview_, 1);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(makeButton("cmdPPPrint", "&Print"));
    row->addStretch();
    row->addWidget(makeButton("cmdExportReport", "&Export Report"));
    row->addStretch();
    row->addWidget(makeButton("cmdPPPageSetup", "Page &Setup"));
    row->addStretch();
    row->addWidget(makeButton("cmdCancel", "&Return"));
    row->addStretch();
    layout->addLayout(row);
    // Escape leaves the preview as Return does.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), page, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, buttons_["cmdCancel"], &QPushButton::click);
    host_ = std::make_unique<document::qt::QtDocumentHost>(vp_, preview_, this);
    // Without a printer, quick reports are printed into PDF files beside the exported ones.
    host_->setPdfFallback({&screen_.prompts(), [this] { return screen_.documentsFolder + "/Kelmor/Vesk Files"; }});
    const auto on = [this](const char* name, auto action) {
        connect(buttons_[name], &QPushButton::clicked, this, [this, action] { act(action); });
    };
    on("cmdPPPrint", [this] { screen_.cmdPPPrint_Click(); });
    on("cmdExportReport", [this] { screen_.cmdExportReport_Click(); });
    on("cmdPPPageSetup", [this] { screen_.cmdPPPageSetup_Click(); });
    on("cmdCancel", [this] { screen_.cmdCancel_Click(); });
    return page;
}

bool GroupsView::eventFilter(QObject* watched, QEvent* event) {
    if (grid_ && watched == grid_->viewport() && event->type() == QEvent::Resize) {
        // The grid works in twips; a pixel a column stays free for their rounding to whole pixels.
        const int room = static_cast<QResizeEvent*>(event)->size().width() - grid_->grid().cols();
        screen_.setRationRoom(std::max(0, room) * 1440.0 / std::max(1, grid_->logicalDpiX()));
        return false;
    }
    if (cboIntakeScalar_ && watched == cboIntakeScalar_->lineEdit() && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        char c = 0;
        switch (key->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter: c = 13; break;
            case Qt::Key_Escape: c = 27; break;
            case Qt::Key_Backspace: c = 8; break;
            default:
                if (key->text().size() == 1 && key->text()[0].unicode() < 128) c = key->text()[0].toLatin1();
        }
        if (c == 0) return false;  // arrows and the like move as usual
        act([&] {
            if (!screen_.cboIntakeScalar_KeyPress(c)) QApplication::beep();
        });
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void GroupsView::showState() {
    showing_ = true;
    {
        const QSignalBlocker b1(cboAnimalGroup_), b2(tabs_);
        paintChoices(cboAnimalGroup_, screen_.cboAnimalGroup.entries, screen_.cboAnimalGroup.text);
        tabs_->setCurrentIndex(screen_.currentPage);
    }
    GroupPageControls& c = screen_.controls();
    for (auto& [name, field] : c.numericFields()) {
        quillet::Quillet* b = boxes_.at(name);
        const QSignalBlocker block(b);
        b->setEuropeSettings(field->europe);
        // Setting it cuts the box's number to a whole one, which the text below would only put back.
        if (b->Natural() != field->natural) b->setNatural(field->natural);
        b->setDecFormat(q(field->decFormat));
        b->setUnits(q(field->units));
        b->setMinValue(field->minValue);
        b->setMaxValue(field->maxValue);
        if (b->Text() != q(field->text)) b->setText(q(field->text));
        fitWidth(b, *field);
        b->setEnabled(field->enabled);
        b->setVisible(field->visible);
        if (auto it = labels_.find(name); it != labels_.end() && name != std::string("txtMilkProduction"))
            it->second->setVisible(field->visible);
    }
    for (auto& [name, field] : c.choiceFields()) {
        QComboBox* box = lists_.at(name);
        const QSignalBlocker block(box);
        paintChoices(box, field->entries, field->text);
        if (box->minimumWidth() < box->sizeHint().width()) box->setMinimumWidth(box->sizeHint().width());
        box->setEnabled(field->enabled);
        box->setVisible(field->visible);
        if (auto it = labels_.find(name); it != labels_.end()) it->second->setVisible(field->visible);
    }
    // Captions the presenter sets keep their access keys and go on naming their boxes.
    const auto caption = [this](const std::string& name, const std::string& text, QWidget* field) {
        QLabel* label = labels_.at(name);
        const QString shown = vesk::ui::qt::withMnemonic(q(text), labelKeys().at(name));
        if (label->text() != shown) label->setText(shown);
        vesk::ui::qt::nameByLabel(label, field);
    };
    caption("txtMW", c.lblMatureWt, boxes_.at("txtMW"));
    // Milk production names whichever of its two boxes is shown.
    quillet::Quillet* milkBox = boxes_.at("txtMilkProduction");
    if (!milkBox->isVisibleTo(this) && boxes_.at("txtRelativeMilkProduction")->isVisibleTo(this))
        milkBox = boxes_.at("txtRelativeMilkProduction");
    caption("txtMilkProduction", c.lblMilkProduction, milkBox);
    labels_["txtMilkProduction"]->setVisible(c.milkLabelVisible);
    for (size_t i = 0; i < 3; ++i) {
        const std::string name = "cboBreedList" + std::to_string(i + 1);
        caption(name, c.lblBreedList[i], lists_.at(name));
    }
    labels_["txtRollingHerdAverage"]->setVisible(c.rollingHerdVisible);
    for (const char* n : {"txtMilkFat", "txtMilkPrice"}) labels_[n]->setVisible(boxes_[n]->isVisibleTo(this));
    buttons_["cmdEstMilkProd"]->setVisible(c.cmdEstMilkProdVisible);
    buttons_["cmdEstMilkProd"]->setEnabled(c.cmdEstMilkProdEnabled);
    boxes_["txtMilkProtein"]->parentWidget()->setVisible(c.milkProteinVisible);
    for (auto* o : {optSBW_, optFBW_, optCS5_, optCS9_, optTrue_, optCrude_}) o->blockSignals(true);
    chkAddedFat_->blockSignals(true);
    chkStormExposure_->blockSignals(true);
    optFBW_->setChecked(c.optFBW);
    optSBW_->setChecked(!c.optFBW);
    optCS9_->setChecked(c.optCS9);
    optCS5_->setChecked(!c.optCS9);
    optCrude_->setChecked(c.optMilkCrudeProtein);
    optTrue_->setChecked(!c.optMilkCrudeProtein);
    for (auto* o : {optSBW_, optFBW_, optCS5_, optCS9_, optTrue_, optCrude_}) o->blockSignals(false);
    chkAddedFat_->setChecked(c.chkAddedFat);
    chkStormExposure_->setChecked(c.chkStormExposure);
    chkAddedFat_->blockSignals(false);
    chkStormExposure_->blockSignals(false);

    grid_->viewport()->update();
    lblBasis_->setText(q(screen_.lblBasisLabel));
    {
        const QSignalBlocker block(cboIntakeScalar_);
        // The list's entry follows the presenter's text, so the arrow keys move on from it.
        const int at = cboIntakeScalar_->findText(q(screen_.cboIntakeScalar), Qt::MatchExactly);
        if (at >= 0 && cboIntakeScalar_->currentIndex() != at) cboIntakeScalar_->setCurrentIndex(at);
        cboIntakeScalar_->setEditText(q(screen_.cboIntakeScalar));
    }
    for (size_t i = 0; i < 9; ++i) {
        lblResults_[i]->setText(q(screen_.summary.captions[i]));
        lblResults_[i]->setAlignment(screen_.summary.centred[i] ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
    }
    buttons_["cmdCompute"]->setVisible(screen_.cmdComputeVisible);
    buttons_["cmdCompute"]->setEnabled(screen_.cmdComputeVisible);
    buttons_["cmdCreateMix"]->setText(vesk::ui::qt::withMnemonic(q(screen_.cmdCreateMixCaption), labelKeys().at("cmdCreateMix")));
    buttons_["cmdCreateMix"]->setVisible(screen_.cmdCreateMixVisible);
    buttons_["cmdDecomposeMix"]->setVisible(screen_.cmdDecomposeMixVisible);
    {
        const QSignalBlocker block(cboQuickPrint_);
        paintChoices(cboQuickPrint_, screen_.cboQuickPrint.entries, screen_.cboQuickPrint.text);
    }
    stack_->setCurrentIndex(screen_.previewShowing ? 1 : 0);
    showing_ = false;
    // Last, once every control shows its value: a box that takes the keyboard is entered as
    // the user enters it, and shows its number as it is edited.
    showTabOrder();
}

void GroupsView::endEdit() {
    QWidget* focus = window()->focusWidget();
    if (focus == nullptr) return;
    // Both end their edit when they lose the focus, whatever took it.
    bool editing = focus == grid_->lineEditor();
    for (const auto& [name, b] : boxes_) editing = editing || focus == b->txtValue();
    if (editing) focus->clearFocus();
}

void GroupsView::fitWidth(quillet::Quillet* box, const NumericField& field) {
    // Wide enough for the text it shows and for the widest number of its range in its format,
    // with its unit; it only grows, so the page does not shift as values change.
    const QLineEdit* edit = box->txtValue();
    const QFontMetrics fm = edit->fontMetrics();
    const int decimals = field.decFormat.find('.') == std::string::npos
                             ? 0
                             : static_cast<int>(field.decFormat.size() - field.decFormat.find('.') - 1);
    int widest = fm.horizontalAdvance(q(field.text));
    for (float bound : {field.minValue, field.maxValue}) {
        QString sample = QString::number(static_cast<double>(bound), 'f', decimals);
        if (std::abs(bound) >= 1000) sample += ",";  // room for a thousands separator
        widest = std::max(widest, fm.horizontalAdvance(sample + " " + q(field.units)));
    }
    const int frame = 2 * edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit);
    const int need = widest + frame + 2 * 2 + edit->textMargins().left() + edit->textMargins().right() + 4;
    if (box->minimumWidth() < need) box->setMinimumWidth(need);
}

void GroupsView::showTabOrder() {
    const QPointer<QWidget> offPage = std::exchange(keyboardOffPage_, nullptr);
    const std::string focus = screen_.takeFocusRequest();
    if (!focus.empty())
        if (auto* w = findChild<QWidget*>(q(focus)); w && w->isVisibleTo(this)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    // The keyboard taken off the page left goes where Qt's page turn would have put it: the
    // control last used on the page shown, else the first after the one it left.
    QWidget* page = tabs_->currentWidget();
    if (offPage == nullptr || page == nullptr || window()->focusWidget() != nullptr) return;
    QWidget* to = page->focusWidget();
    if (to == nullptr) to = lastOnPage_[page];
    if (to == nullptr) to = vesk::ui::qt::firstControlOf(page, offPage);
    (to != nullptr ? to : page)->setFocus(Qt::OtherFocusReason);
}

QWidget* GroupsView::firstControlOf(QWidget* page) const {
    // The first of the page's order that is shown and takes the keyboard; a pair of options at
    // its chosen button.
    const auto takes = [page](QWidget* w) { return w != nullptr && w->isVisibleTo(page) && w->isEnabled(); };
    for (const std::string& name : screen_.tabOrder)
        if (auto* w = page->findChild<QWidget*>(q(name)); takes(w)) return enteredAt(w, takes);
    return nullptr;
}

bool GroupsView::focusNextPrevChild(bool next) {
    // Tab and Shift+Tab follow the order of the page last opened while the focus is on one of
    // its controls; anywhere else the layout's order holds.
    const auto& order = screen_.tabOrder;
    const auto controlOf = [this](QWidget* w) -> QWidget* {
        for (; w != nullptr && w != this; w = w->parentWidget())
            if (!w->objectName().isEmpty() &&
                (lists_.count(w->objectName().toStdString()) || boxes_.count(w->objectName().toStdString()) ||
                 qobject_cast<QAbstractButton*>(w)))
                return w;
        return nullptr;
    };
    QWidget* current = controlOf(QApplication::focusWidget());
    const auto at =
        current ? std::find(order.begin(), order.end(), current->objectName().toStdString()) : order.end();
    if (at == order.end()) return QWidget::focusNextPrevChild(next);
    const auto takes = [this](QWidget* w) { return w != nullptr && w->isVisibleTo(this) && w->isEnabled(); };
    const int n = static_cast<int>(order.size());
    for (int i = static_cast<int>(at - order.begin()) + (next ? 1 : -1); i >= 0 && i < n;
         i += next ? 1 : -1) {
        auto* w = findChild<QWidget*>(q(order[static_cast<size_t>(i)]));
        if (!takes(w)) continue;
        // Tab stops once in a pair of option buttons; the arrow keys move within it.
        if (qobject_cast<QRadioButton*>(w) && qobject_cast<QRadioButton*>(current) &&
            w->parentWidget() == current->parentWidget())
            continue;
        // A pair is entered at its checked button, from either side.
        w = enteredAt(w, takes);
        w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    return QWidget::focusNextPrevChild(next);
}

}  // namespace vesk::editors::views
