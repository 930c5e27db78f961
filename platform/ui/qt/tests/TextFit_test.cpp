// The text-size check the screen tests use: it names a control cut short and passes one that
// holds its text.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <functional>
#include <memory>

#include "ScreenFit.h"
#include "TextFit.h"

namespace vesk::ui::qt::testing {
namespace {

void ensureApp() {
    if (QApplication::instance()) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "text_fit_test";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);  // never destroyed: Qt's globals go first at exit
}

struct Case {
    const char* name;
    std::function<QWidget*()> make;  // one control, sized as a screen might size it
    bool clipped;
};

QWidget* fixedWidth(QWidget* w, int width) {
    w->setFixedWidth(width);
    return w;
}

QComboBox* combo(const QStringList& items, bool editable = false) {
    auto* c = new QComboBox;
    c->setEditable(editable);
    c->addItems(items);
    return c;
}

QLineEdit* edit(const char* text) {
    auto* e = new QLineEdit(text);
    e->setAlignment(Qt::AlignRight);
    return e;
}

const Case kCases[] = {
    {"LabelAtItsSize", [] { return new QLabel("Number In Group"); }, false},
    {"LabelCutShort", [] { return fixedWidth(new QLabel("Number In Group"), 40); }, true},
    {"ButtonAtItsSize", [] { return new QPushButton("Create &Animal Group"); }, false},
    {"NarrowButtonWithAShortCaption", [] { return fixedWidth(new QPushButton("OK"), 40); }, false},
    {"ButtonCutShort", [] { return fixedWidth(new QPushButton("Create &Animal Group"), 70); }, true},
    {"ButtonTooLow",
     [] {
         auto* b = new QPushButton("Reset");
         b->setFixedHeight(8);
         return b;
     },
     true},
    {"CheckBoxCutShort", [] { return fixedWidth(new QCheckBox("Use comma as decimal separator"), 90); },
     true},
    {"ComboShowingItsItem",
     [] {
         return combo({"Straightbred", "Crossbred"});
     },
     false},
    {"ComboCutShort",
     [] {
         return fixedWidth(combo({"Straightbred", "Crossbred"}), 70);
     },
     true},
    {"EditableComboCutShort",
     [] { return fixedWidth(combo({"Long Date (Friday, January 1, 1999)"}, true), 90); }, true},
    {"EditBoxHoldingItsNumber", [] { return fixedWidth(edit("23.779 kg/d"), 120); }, false},
    {"EditBoxCuttingTheFirstDigit", [] { return fixedWidth(edit("23.779 kg/d"), 60); }, true},
    {"GroupBoxNarrowerThanItsTitle",
     [] {
         auto* g = new QGroupBox("Solution Level of the Model");
         new QVBoxLayout(g);
         g->setFixedWidth(60);
         return g;
     },
     true},
    {"WrappedLabelTooLowForItsLines",
     [] {
         auto* l = new QLabel(
             "Warning: this program is protected by copyright law. Copying or distributing it is "
             "forbidden.");
         l->setWordWrap(true);
         l->setFixedSize(120, 20);
         return l;
     },
     true},
};

class TextFit : public ::testing::TestWithParam<Case> {};

TEST_P(TextFit, NamesOnlyAControlCutShort) {
    ensureApp();
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    QWidget* control = GetParam().make();
    control->setObjectName("control");
    layout->addWidget(control);
    layout->addStretch(1);
    window.resize(600, 100);
    window.show();
    QCoreApplication::processEvents();
    const auto clipped = clippedTexts(&window);
    if (GetParam().clipped) {
        ASSERT_EQ(clipped.size(), 1u);
        EXPECT_NE(clipped[0].find("control"), std::string::npos) << clipped[0];
    } else {
        EXPECT_TRUE(clipped.empty()) << clipped.front();
    }
}

INSTANTIATE_TEST_SUITE_P(Controls, TextFit, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

TEST(TextFit, HiddenControlsAreLeftAlone) {
    ensureApp();
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    QWidget* hidden = fixedWidth(new QLabel("Number In Group"), 10);
    layout->addWidget(hidden);
    hidden->hide();
    window.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(clippedTexts(&window).empty());
}

TEST(TextFit, AButtonBelowTheFoldIsReachedByScrolling) {
    ensureApp();
    QScrollArea area;
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->addSpacing(800);
    auto* bottom = new QPushButton("Reset to Defaults");
    column->addWidget(bottom);
    area.setWidget(content);
    area.setWidgetResizable(true);
    area.resize(300, 200);
    area.show();
    QCoreApplication::processEvents();
    EXPECT_FALSE(wholeInView(bottom, &area));
    EXPECT_EQ(reachableRect(bottom, &area).size(), bottom->size());
    EXPECT_TRUE(wholeInView(bottom, &area));
}

TEST(TextFit, LongestItemsAreShownExceptThoseLeftAlone) {
    ensureApp();
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    QComboBox* breeding = combo({"Crossbred", "Straightbred", "Other"});
    QComboBox* fonts = combo({"Arial", "Nimbus Sans Narrow"});
    fonts->setObjectName("fonts");
    layout->addWidget(breeding);
    layout->addWidget(fonts);
    showLongestItems(&window, {"fonts"});
    EXPECT_EQ(breeding->currentText().toStdString(), "Straightbred");
    EXPECT_EQ(fonts->currentText().toStdString(), "Arial");
}

}  // namespace
}  // namespace vesk::ui::qt::testing
