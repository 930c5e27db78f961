// The reports screen in the program's windows: a report is made from one state of the simulation,
// whatever the user clicks or types while it is made; what the user did then runs once it is made.
#include <gtest/gtest.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QWindow>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <xcb/xcb.h>

#include "HerdWorld.h"
#include "ShellTestSupport.h"
#include "editors/qt/FeedsScreen.h"
#include "reports/qt/frmReports.h"
#include "shell/qt/MainWindow.h"
#include "ui/qt/QtPrompts.h"

// Last: Xlib's macros (None, Bool, KeyPress...) would clash with Qt's names.
#include "ProgramDisplay.h"

namespace vesk::shell {
namespace {

constexpr int kHang = 120000;

// Sees the program take a ping (_NET_WM_PING) that the test sent after the user's input: X hands a
// window's events over in the order they were sent, so by then the input has reached the program.
class PingTaken : public QAbstractNativeEventFilter {
public:
    PingTaken(unsigned long pingAtom, long mark, QEventLoop& loop) : atom_(pingAtom), mark_(mark), loop_(loop) {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~PingTaken() override { QCoreApplication::instance()->removeNativeEventFilter(this); }
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & ~0x80) != XCB_CLIENT_MESSAGE) return false;
        const auto* m = reinterpret_cast<const xcb_client_message_event_t*>(event);
        if (m->format == 32 && m->data.data32[0] == atom_ && static_cast<long>(m->data.data32[1]) == mark_) {
            taken = true;
            loop_.quit();
        }
        return false;
    }
    bool taken = false;

private:
    unsigned long atom_;
    long mark_;
    QEventLoop& loop_;
};

// Answers the program's message boxes with a key once each shows, and keeps their titles and
// whether a report was being made when each came.
class BoxKeys {
public:
    BoxKeys(Qt::Key key, const std::function<bool()>& building) {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this, key, building] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || box == answered_ || !box->windowHandle() || !box->windowHandle()->isExposed()) return;
            answered_ = box;
            titles.push_back(box->windowTitle().toStdString());
            duringReport.push_back(building());
            QTest::keyClick(box->windowHandle(), key);
        });
        timer_.start();
    }
    std::vector<std::string> titles;
    std::vector<bool> duringReport;

private:
    QTimer timer_;
    QPointer<QMessageBox> answered_;
};

// The middle of a widget in its window's coordinates.
QPoint middle(QWidget* w) { return w->mapTo(w->window(), w->rect().center()); }

// Remove Feed, Delete Selected Group, New (Ctrl+N) and the close box, clicked or typed through X
// while View Report makes a report of every group: nothing of it runs until the report is made, so
// the document equals the one made with nobody at the keys; then each runs as the user asked, with
// its own question.
TEST(ReportsInTheShell, WhatTheUserDoesWhileAReportIsMadeWaitsUntilItIsMade) {
    enum class Way { Buttons, CtrlN, CloseBox };
    struct Case {
        const char* name;
        Way way;
        // The screen whose button the user reaches by the toolbar, and the button.
        const char* screen;
        const char* button;
        Qt::Key answer;  // to the question the command asks, if it asks one
        std::vector<std::string> asked;
    };
    const Case cases[] = {
        {"Remove Feed", Way::Buttons, "Feeds", "removeFeed", Qt::Key_Return, {}},
        {"Delete Selected Group", Way::Buttons, "Parameters", "cmdDeleteAnimalGroup", Qt::Key_Return,
         {"Confirm Delete"}},
        {"New", Way::CtrlN, "", "", Qt::Key_Escape, {"Create New Simulation?"}},
        {"the close box", Way::CloseBox, "", "", Qt::Key_Escape, {"Confirm Exit"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::QtPrompts boxes;
        testing::ShellWorld world({}, &boxes);
        MainWindow* shown = testing::startOnRealScreens(world);
        ASSERT_NE(shown, nullptr);
        MainWindow& w = *shown;
        boxes.setParent(&w);
        ProgramDisplay x;
        ASSERT_TRUE(x.open());
        const Window main = static_cast<Window>(w.winId());
        world.settings().ShowReportOptions = false;
        // A second feed in the ration and a second group, so the report runs over more than one.
        {
            Simulation& sim = world.sim();
            auto feed = std::make_shared<FeedClass>(*sim.FeedsCollection.item(1));
            feed->FeedName = "Second Hay";
            sim.addFeed(feed);
            AnimalGroupClass* group = sim.currentGroup();
            group->QtyFed.item(group->QtyFed.count()) = 4.0f;
            auto copy = std::make_shared<AnimalGroupClass>(*group);
            copy->Name = "Second Pen";
            sim.AnimalGroupsCollection.add(copy, copy->Name);
            sim.CurrentFeedName = feed->FeedName;
            w.SetUpTree();
        }

        // Where the toolbar's button and the screen's button are, as the user sees them.
        QPoint toolbarButton, screenButton;
        if (c.way == Way::Buttons) {
            ASSERT_EQ(w.MoveTo(c.screen), "OK");
            auto* button = w.shownScreen()->findChild<QPushButton*>(c.button);
            ASSERT_NE(button, nullptr);
            ASSERT_TRUE(QTest::qWaitFor([&] { return button->isVisible(); }));
            screenButton = middle(button);
            toolbarButton = middle(w.toolbar()->widgetForAction(w.toolbarAction(c.screen)));
        }
        ASSERT_EQ(w.MoveTo("Reports"), "OK");
        auto* reports = dynamic_cast<reports::ui::frmReports*>(w.screen(ScreenKind::Reports)->widget());
        ASSERT_NE(reports, nullptr);
        using List = reports::ui::ReportsPresenter::List;
        for (List list : {List::Groups, List::GroupComponents, List::HerdComponents}) reports->presenter().selectAll(list);
        const auto building = [&] { return reports->presenter().renderer().building(); };

        // The report made with nobody at the keys.
        reports->presenter().ViewReport();
        const std::string alone = reports->document().journal().dump();
        ASSERT_FALSE(alone.empty());
        const int feeds = world.sim().FeedsCollection.count();
        const int groups = world.sim().AnimalGroupsCollection.count();

        // The same report, the user acting as it is made.
        x.focus(main);
        bool actedWhileMaking = false, reached = false;
        QTimer::singleShot(0, &w, [&] {
            actedWhileMaking = building();
            switch (c.way) {
                case Way::Buttons:
                    x.click(main, toolbarButton.x(), toolbarButton.y());
                    x.click(main, screenButton.x(), screenButton.y());
                    break;
                case Way::CtrlN: x.key(main, XK_n, ControlMask); break;
                case Way::CloseBox: x.close(main); break;
            }
            // The report goes on only once the program has the input in hand.
            QEventLoop loop;
            PingTaken ping(x.atom("_NET_WM_PING"), x.ping(main), loop);
            QTimer::singleShot(kHang, &loop, &QEventLoop::quit);
            loop.exec(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
            reached = ping.taken;
        });
        BoxKeys answers(c.answer, building);
        reports->presenter().ViewReport();
        ASSERT_TRUE(actedWhileMaking);
        ASSERT_TRUE(reached);
        const std::string diff = testing::lineDiff(alone, reports->document().journal().dump());
        EXPECT_TRUE(diff.empty()) << "the report differs from the one made alone:\n" << diff.substr(0, 2000);
        EXPECT_TRUE(answers.titles.empty());
        EXPECT_EQ(world.sim().FeedsCollection.count(), feeds);
        EXPECT_EQ(world.sim().AnimalGroupsCollection.count(), groups);

        // Made, the report lets the command run.
        if (c.asked.empty()) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return world.sim().FeedsCollection.count() == feeds - 1; }, kHang));
        } else {
            EXPECT_TRUE(QTest::qWaitFor([&] { return answers.titles.size() == c.asked.size(); }, kHang));
            ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeModalWidget() == nullptr; }, kHang));
            EXPECT_EQ(answers.titles, c.asked);
            EXPECT_EQ(answers.duringReport, std::vector<bool>(c.asked.size(), false));
            if (std::string(c.button) == "cmdDeleteAnimalGroup") {
                EXPECT_EQ(world.sim().AnimalGroupsCollection.count(), groups - 1);
            }
            if (c.way == Way::CloseBox) {
                EXPECT_TRUE(w.isVisible());
                EXPECT_FALSE(w.presenter().exiting());
            }
        }
        EXPECT_EQ(world.trapped, 0);
    }
}

}  // namespace
}  // namespace vesk::shell
