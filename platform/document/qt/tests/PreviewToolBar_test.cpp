// The bar above the preview, clicked in its window on an X display: the page in view, the
// page buttons and the zoom.

#include "document/qt/PreviewToolBar.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "ScreenTestSupport.h"
#include "document/qt/PreviewWidget.h"

namespace vesk::document::qt {
namespace {

using testing::click;

// A report of `count` pages, the eleventh and twelfth landscape, each with a heading and a few lines.
std::shared_ptr<const FinishedDocument> report(int count) {
    auto doc = std::make_shared<FinishedDocument>();
    for (int i = 1; i <= count; ++i) {
        FinishedPage page = testing::letterPage(i > 10 ? 1 : 0);
        page.number = i;
        page.marginLeft = page.marginRight = 720;
        page.header[0] = "3/6/2026";
        page.header[1] = "Group Name :  Early Lactation";
        page.header[2] = "Page " + std::to_string(i);
        page.texts.push_back(testing::text(720, 1080, "Summary Report", testing::font("Times New Roman", 14, true)));
        for (int line = 0; line < 30; ++line)
            page.texts.push_back(testing::text(720, 1500 + 300.0 * line,
                                               "Dry matter intake  " + std::to_string(20 + line % 7) + ".4 kg/d",
                                               testing::font("Times New Roman", 10)));
        doc->pages.push_back(page);
    }
    return doc;
}

std::shared_ptr<const FinishedDocument> twelvePages() {
    return report(12);
}

// Presses `k` `times` in quick succession, as keys typed while the program is busy come: every
// press and release waits in the event queue before the first is handled, and each goes to the
// control that has the keyboard when its turn comes. Returns once all have been handled.
bool pressQuickly(QWidget* w, Qt::Key k, int times) {
    QWindow* window = testing::windowOf(w);
    const QString text = k == Qt::Key_Space ? QStringLiteral(" ") : QString();
    for (int i = 0; i < times; ++i) {
        QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyPress, k, Qt::NoModifier, text));
        QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyRelease, k, Qt::NoModifier, text));
    }
    // Posted after the keys, so handled after them.
    struct Mark : QObject {
        bool seen = false;
        bool event(QEvent* e) override {
            if (e->type() != QEvent::User) return QObject::event(e);
            seen = true;
            return true;
        }
    } mark;
    QCoreApplication::postEvent(&mark, new QEvent(QEvent::User));
    return QTest::qWaitFor([&] { return mark.seen; });
}

// What assistive tools are told of `w`'s state.
QAccessible::State toldState(QWidget* w) {
    return QAccessible::queryAccessibleInterface(w)->state();
}

class PreviewToolBarTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testing::ensureApp(); }
    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);
        preview = new PreviewWidget;
        bar = new PreviewToolBar(preview);
        layout->addWidget(bar);
        layout->addWidget(preview, 1);
        preview->setDocument(twelvePages());
        preview->setPreviewZoom(100);
        ASSERT_TRUE(testing::showWindow(window, {1000, 700}));
    }
    QString pageText() const { return bar->pageLabel()->text(); }

    QWidget window;
    PreviewWidget* preview;
    PreviewToolBar* bar;
};

TEST_F(PreviewToolBarTest, PageButtonsMoveThroughTheDocumentAndTheLabelFollows) {
    struct Step {
        QToolButton* button;
        int page;
    } steps[] = {{bar->nextButton(), 2},     {bar->nextButton(), 3},  {bar->lastButton(), 12},
                 {bar->previousButton(), 11}, {bar->firstButton(), 1}, {bar->nextButton(), 2}};
    // Available as shown and told (the one with the keyboard stays enabled at its end).
    const auto available = [](QToolButton* b) { return !toldState(b).disabled; };
    EXPECT_EQ(pageText(), "Page 1 of 12");
    EXPECT_FALSE(available(bar->firstButton()));
    EXPECT_FALSE(available(bar->previousButton()));
    for (const Step& s : steps) {
        click(s.button);
        EXPECT_EQ(preview->previewPage(), s.page) << s.button->objectName().toStdString();
        EXPECT_EQ(pageText(), QString("Page %1 of 12").arg(s.page));
        EXPECT_EQ(available(bar->firstButton()), s.page > 1);
        EXPECT_EQ(available(bar->previousButton()), s.page > 1);
        EXPECT_EQ(available(bar->nextButton()), s.page < 12);
        EXPECT_EQ(available(bar->lastButton()), s.page < 12);
    }
}

TEST_F(PreviewToolBarTest, TheLabelFollowsTheWheel) {
    QStringList shown{pageText()};
    QScrollBar* down = preview->verticalScrollBar();
    for (int guard = 0; guard < 500 && down->value() < down->maximum(); ++guard) {
        testing::wheel(preview->viewport(), preview->viewport()->rect().center(), -2);
        if (pageText() != shown.back()) shown << pageText();
    }
    QStringList all;
    for (int page = 1; page <= 12; ++page) all << QString("Page %1 of 12").arg(page);
    EXPECT_EQ(shown, all);
}

TEST_F(PreviewToolBarTest, FitAndZoomButtons) {
    struct Step {
        const char* name;
        QToolButton* button;
        int mode;
        QString zoom;  // empty: a fitted size, not a step
    } steps[] = {
        {"zoom in", bar->zoomInButton(), PreviewWidget::Percentage, "125%"},
        {"zoom in again", bar->zoomInButton(), PreviewWidget::Percentage, "150%"},
        {"zoom out", bar->zoomOutButton(), PreviewWidget::Percentage, "125%"},
        {"fit page", bar->fitPageButton(), PreviewWidget::WholePage, ""},
        {"fit width", bar->fitWidthButton(), PreviewWidget::PageWidth, ""},
        {"zoom out of the width", bar->zoomOutButton(), PreviewWidget::Percentage, ""},
    };
    for (const Step& s : steps) {
        const double before = preview->shownZoom();
        click(s.button);
        EXPECT_EQ(preview->previewZoomMode(), s.mode) << s.name;
        EXPECT_EQ(bar->fitPageButton()->isChecked(), s.mode == PreviewWidget::WholePage) << s.name;
        EXPECT_EQ(bar->fitWidthButton()->isChecked(), s.mode == PreviewWidget::PageWidth) << s.name;
        EXPECT_EQ(bar->zoomLabel()->text(), QString("%1%").arg(std::lround(preview->shownZoom()))) << s.name;
        if (!s.zoom.isEmpty()) {
            EXPECT_EQ(bar->zoomLabel()->text(), s.zoom) << s.name;
        }
        if (s.button == bar->zoomOutButton()) {
            EXPECT_LT(preview->shownZoom(), before) << s.name;
        }
    }
    // At the largest zoom only zooming out is left.
    for (int i = 0; i < 12 && !toldState(bar->zoomInButton()).disabled; ++i) click(bar->zoomInButton());
    EXPECT_EQ(bar->zoomLabel()->text(), "400%");
    EXPECT_TRUE(bar->zoomOutButton()->isEnabled());
}

// By keys: Tab to Next Page, then Space to the end, and Zoom In to the largest zoom. The page
// buttons are described by the page in view, the zoom buttons by the zoom shown, as assistive tools
// read them.
TEST_F(PreviewToolBarTest, ButtonsAreDescribedByWhatTheyChange) {
    const auto descriptionOf = [](QWidget* w) { return w->accessibleDescription(); };
    for (int i = 0; i < 8 && !bar->nextButton()->hasFocus(); ++i) testing::key(bar, Qt::Key_Tab);
    ASSERT_TRUE(bar->nextButton()->hasFocus());
    for (int page = 2; page <= 12; ++page) {
        testing::key(bar, Qt::Key_Space);
        ASSERT_EQ(preview->previewPage(), page);
        for (QToolButton* b : {bar->firstButton(), bar->previousButton(), bar->nextButton(), bar->lastButton()})
            EXPECT_EQ(descriptionOf(b), QString("Page %1 of 12").arg(page)) << b->objectName().toStdString();
        EXPECT_EQ(descriptionOf(preview), QString("Page %1 of 12").arg(page));
    }

    for (int i = 0; i < 8 && !bar->zoomInButton()->hasFocus(); ++i) testing::key(bar, Qt::Key_Tab);
    ASSERT_TRUE(bar->zoomInButton()->hasFocus());
    for (int i = 0; i < 12 && bar->zoomLabel()->text() != "400%"; ++i) {
        testing::key(bar, Qt::Key_Space);
        for (QToolButton* b : {bar->fitWidthButton(), bar->fitPageButton(), bar->zoomOutButton(), bar->zoomInButton()})
            EXPECT_EQ(descriptionOf(b), bar->zoomLabel()->text()) << b->objectName().toStdString();
    }
    EXPECT_EQ(bar->zoomLabel()->text(), "400%");
}

// Where the page or zoom is, as the bar shows it and the scroll bar stands: what a press that
// changes nothing leaves as it was.
struct View {
    int page;
    QString zoom;
    int scrolled;
    bool operator==(const View&) const = default;
    friend void PrintTo(const View& v, std::ostream* os) {
        *os << "page " << v.page << " at " << v.zoom.toStdString() << ", scrolled " << v.scrolled;
    }
};

// A page or zoom button pressed quickly, more often than it can act (Space after Space, each
// handled only after the one before): it goes to its end and no further, and keeps the keyboard,
// shown and told unavailable, so the presses left over do nothing, as do further presses, clicks
// and a screen reader's press. The end is its description, which a screen reader says. Once the
// keyboard leaves, the button is disabled.
TEST_F(PreviewToolBarTest, QuickPressesStopAtTheEndWithTheKeyboardWhereAPressDoesNothing) {
    preview->setDocument(report(2));
    const struct {
        const char* name;
        QToolButton* button;
        int from;     // the page it starts on, at 100 %
        int presses;  // more than it takes to reach the end
        int page;     // reached
        const char* zoom;
        const char* said;
    } cases[] = {
        {"Next Page", bar->nextButton(), 1, 5, 2, "100%", "Page 2 of 2"},
        {"Last Page", bar->lastButton(), 1, 3, 2, "100%", "Page 2 of 2"},
        {"Previous Page", bar->previousButton(), 2, 5, 1, "100%", "Page 1 of 2"},
        {"First Page", bar->firstButton(), 2, 3, 1, "100%", "Page 1 of 2"},
        {"Zoom In", bar->zoomInButton(), 1, 8, 1, "400%", "400%"},
        {"Zoom Out", bar->zoomOutButton(), 1, 6, 1, "25%", "25%"},
    };
    const auto view = [&] {
        return View{preview->previewPage(), bar->zoomLabel()->text(), preview->verticalScrollBar()->value()};
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        preview->setFocus(Qt::OtherFocusReason);
        preview->setPreviewZoom(100);
        preview->setPreviewPage(c.from);
        for (int i = 0; i < 12 && !c.button->hasFocus(); ++i) testing::key(bar, Qt::Key_Tab);
        ASSERT_TRUE(c.button->hasFocus());

        ASSERT_TRUE(pressQuickly(bar, Qt::Key_Space, c.presses));
        EXPECT_EQ(preview->previewPage(), c.page);
        EXPECT_EQ(bar->zoomLabel()->text().toStdString(), c.zoom);
        EXPECT_TRUE(c.button->hasFocus());
        EXPECT_EQ(c.button->accessibleDescription(), c.said);
        EXPECT_TRUE(toldState(c.button).disabled);
        EXPECT_TRUE(toldState(c.button).focused);
        if (c.button == bar->nextButton()) {
            EXPECT_TRUE(testing::saveScreenshot(window, "preview_toolbar_at_the_end"));
        }

        // Down a little within the page, where a press that turned to the same page again would
        // bring its top back.
        testing::wheel(preview->viewport(), preview->viewport()->rect().center(), -1);
        const View before = view();
        ASSERT_TRUE(pressQuickly(bar, Qt::Key_Space, 2));
        click(c.button);
        QAccessible::queryAccessibleInterface(c.button)->actionInterface()->doAction(
            QAccessibleActionInterface::pressAction());
        EXPECT_EQ(view(), before);
        EXPECT_TRUE(c.button->hasFocus());

        testing::key(bar, Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_FALSE(c.button->hasFocus());
        EXPECT_FALSE(c.button->isEnabled());
        EXPECT_TRUE(toldState(c.button).disabled);
    }
}

// A click on Next Page that reaches the last page leaves the keyboard where it was: on the pages,
// which are described by the page reached, or on the button itself, which keeps it as at the end
// of its presses.
TEST_F(PreviewToolBarTest, AClickThatReachesTheEndLeavesTheKeyboardWhereItWas) {
    preview->setDocument(report(2));
    const struct {
        const char* name;
        QWidget* holder;
    } cases[] = {{"keyboard on the pages", preview}, {"keyboard on Next Page", bar->nextButton()}};
    for (const auto& [name, holder] : cases) {
        SCOPED_TRACE(name);
        preview->setFocus(Qt::OtherFocusReason);
        preview->setPreviewPage(1);
        for (int i = 0; i < 12 && !holder->hasFocus(); ++i) testing::key(bar, Qt::Key_Tab);
        ASSERT_TRUE(holder->hasFocus());
        click(bar->nextButton());
        EXPECT_EQ(preview->previewPage(), 2);
        EXPECT_TRUE(holder->hasFocus());
        EXPECT_EQ(holder->accessibleDescription(), "Page 2 of 2");
        EXPECT_TRUE(toldState(bar->nextButton()).disabled);
        EXPECT_EQ(bar->nextButton()->isEnabled(), holder == bar->nextButton());
        testing::key(bar, Qt::Key_Space);
        EXPECT_EQ(preview->previewPage(), 2);
        EXPECT_TRUE(holder->hasFocus());
    }
}

// The button at its end keeps the keyboard while another window has it: it is there again, still
// unavailable, when the user comes back.
TEST_F(PreviewToolBarTest, TheButtonAtItsEndHasTheKeyboardAgainWhenTheWindowComesBack) {
    preview->setDocument(report(2));
    for (int i = 0; i < 8 && !bar->nextButton()->hasFocus(); ++i) testing::key(bar, Qt::Key_Tab);
    ASSERT_TRUE(bar->nextButton()->hasFocus());
    testing::key(bar, Qt::Key_Space);
    ASSERT_EQ(preview->previewPage(), 2);
    QWidget other;
    ASSERT_TRUE(testing::showWindow(other, {300, 200}));
    EXPECT_FALSE(bar->nextButton()->hasFocus());
    other.hide();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_TRUE(bar->nextButton()->hasFocus());
    EXPECT_TRUE(toldState(bar->nextButton()).disabled);
    testing::key(bar, Qt::Key_Space);
    EXPECT_EQ(preview->previewPage(), 2);
}

TEST_F(PreviewToolBarTest, WithoutADocumentNothingIsOffered) {
    preview->setDocument(nullptr);
    EXPECT_EQ(pageText(), "No pages");
    for (QToolButton* b : {bar->firstButton(), bar->previousButton(), bar->nextButton(), bar->lastButton(),
                           bar->fitWidthButton(), bar->fitPageButton(), bar->zoomInButton(), bar->zoomOutButton()})
        EXPECT_TRUE(toldState(b).disabled) << b->objectName().toStdString();
}

TEST_F(PreviewToolBarTest, Screenshot) {
    window.resize(1366, 768);
    click(bar->fitWidthButton());
    click(bar->nextButton());
    // Every control shows its whole text.
    for (QWidget* w : bar->findChildren<QWidget*>()) {
        if (!w->isVisible()) continue;
        EXPECT_GE(w->width(), w->minimumSizeHint().width()) << w->objectName().toStdString();
    }
    EXPECT_GE(bar->pageLabel()->width(), bar->pageLabel()->fontMetrics().horizontalAdvance("Page 12 of 12"));
    EXPECT_TRUE(testing::saveScreenshot(window, "preview_toolbar"));
}

}  // namespace
}  // namespace vesk::document::qt
