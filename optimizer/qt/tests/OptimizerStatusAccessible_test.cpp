// What a listening assistive tool hears of the Optimizer's outcome, on an X display with an
// accessibility bus of its own: the step search's status line goes to the main window's status
// bar, which assistive tools read; the screen's own copy of it is kept aside and announces
// nothing, so the line is not said twice. CTest runs it under scripts/a11y-exec, which starts
// the buses.
#include <QAccessible>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "QtTestSupport.h"
#include "ScreenTestSupport.h"
#include "ScreenWorld.h"
#include "document/qt/QtTextMetrics.h"
#include "optimizer/qt/frmOptimizer.h"

namespace vesk::optimizer_ui::qt {
namespace {

std::vector<QString>* heard = nullptr;

// Takes the place of the bridge to the bus while the test listens: the status label's new names.
void listen(QAccessibleEvent* event) {
    if (heard == nullptr || event->type() != QAccessible::NameChanged || event->object() == nullptr ||
        event->object()->objectName() != "lblStatus")
        return;
    if (QAccessibleInterface* i = QAccessible::queryAccessibleInterface(event->object()))
        heard->push_back(i->text(QAccessible::Name));
}

TEST(OptimizerStatusAccessible, TheSearchsOutcomeIsNotAnnouncedTwice) {
    document::qt::testing::ensureApp();
    // The bridge turns accessibility on once it has reached the bus.
    ASSERT_TRUE(QTest::qWaitFor([] { return QAccessible::isActive(); }, 30000))
        << "no accessibility bus: run under scripts/a11y-exec";
    testing::ScreenWorld s{true, std::make_shared<document::qt::QtTextMetrics>()};
    frmOptimizer view(*s.f);
    ASSERT_TRUE(document::qt::testing::showWindow(view, {1366, 768}));
    document::qt::testing::click(view.optTabs->tabBar(), view.optTabs->tabBar()->tabRect(1).center());
    ASSERT_EQ(s.f->currentTab(), 1);
    s.f->DropOnConstraintGrid("MEI");
    // Ground Corn from 5 to 5.5 by 0.5.
    for (const auto& [col, text] : {std::pair{3, "5.5"}, std::pair{4, "0.5"}}) {
        s.f->grdFeeds.setCurrent(4, col);
        ASSERT_TRUE(s.f->grdFeeds.beginEdit(text));
        ASSERT_EQ(s.f->grdFeeds.commitEdit(), grid::Verdict::Accept);
    }
    std::vector<QString> names;
    heard = &names;
    QAccessible::installUpdateHandler(listen);
    s.prompts.queueAnswer(ui::Answer::OK);
    document::qt::testing::click(view.cmdOptimize);
    const bool ended = QTest::qWaitFor([&] { return !view.jobRunning(); }, 60000);
    QAccessible::installUpdateHandler(nullptr);
    heard = nullptr;
    ASSERT_TRUE(ended);
    const QString status = QString::fromStdString(s.shell.status);
    ASSERT_TRUE(status.startsWith("Step search: ")) << status.toStdString();
    EXPECT_TRUE(names.empty()) << "the screen's copy of the status line announced \""
                               << names.back().toStdString() << "\"";
    EXPECT_EQ(view.lblStatus->text(), status);
    QAccessibleInterface* label = QAccessible::queryAccessibleInterface(view.lblStatus);
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->state().invisible);
    EXPECT_EQ(label->text(QAccessible::Name), "Optimizer status");
}

}  // namespace
}  // namespace vesk::optimizer_ui::qt
