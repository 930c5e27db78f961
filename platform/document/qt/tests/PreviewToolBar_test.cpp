// The bar above the preview, clicked in its window on an X display: the page in view, the
// page buttons and the zoom.

#include "document/qt/PreviewToolBar.h"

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

// Twelve pages of a report, the last two landscape, each with a heading and a few lines.
std::shared_ptr<const FinishedDocument> twelvePages() {
    auto doc = std::make_shared<FinishedDocument>();
    for (int i = 1; i <= 12; ++i) {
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
    EXPECT_EQ(pageText(), "Page 1 of 12");
    EXPECT_FALSE(bar->firstButton()->isEnabled());
    EXPECT_FALSE(bar->previousButton()->isEnabled());
    for (const Step& s : steps) {
        click(s.button);
        EXPECT_EQ(preview->previewPage(), s.page) << s.button->objectName().toStdString();
        EXPECT_EQ(pageText(), QString("Page %1 of 12").arg(s.page));
        EXPECT_EQ(bar->firstButton()->isEnabled(), s.page > 1);
        EXPECT_EQ(bar->previousButton()->isEnabled(), s.page > 1);
        EXPECT_EQ(bar->nextButton()->isEnabled(), s.page < 12);
        EXPECT_EQ(bar->lastButton()->isEnabled(), s.page < 12);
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
    for (int i = 0; i < 12 && bar->zoomInButton()->isEnabled(); ++i) click(bar->zoomInButton());
    EXPECT_EQ(bar->zoomLabel()->text(), "400%");
    EXPECT_TRUE(bar->zoomOutButton()->isEnabled());
}

// By keys: Tab to Next Page, then Space to the end. The page buttons are described by the page in
// view, the zoom buttons by the zoom shown, as assistive tools read them; the button with the
// keyboard that can act no more hands it to the one that turns the other way, where the next Space
// turns back (not on to Fit Width, which it would toggle).
TEST_F(PreviewToolBarTest, ButtonsAreDescribedByWhatTheyChangeAndKeepTheKeyboardAtTheEnd) {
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
    EXPECT_FALSE(bar->nextButton()->isEnabled());
    EXPECT_TRUE(bar->previousButton()->hasFocus());
    testing::key(bar, Qt::Key_Space);
    EXPECT_EQ(preview->previewPage(), 11);
    EXPECT_TRUE(bar->previousButton()->hasFocus());

    for (int i = 0; i < 8 && !bar->zoomInButton()->hasFocus(); ++i) testing::key(bar, Qt::Key_Tab);
    ASSERT_TRUE(bar->zoomInButton()->hasFocus());
    for (int i = 0; i < 12 && bar->zoomInButton()->isEnabled(); ++i) {
        testing::key(bar, Qt::Key_Space);
        for (QToolButton* b : {bar->fitWidthButton(), bar->fitPageButton(), bar->zoomOutButton(), bar->zoomInButton()})
            EXPECT_EQ(descriptionOf(b), bar->zoomLabel()->text()) << b->objectName().toStdString();
    }
    EXPECT_EQ(bar->zoomLabel()->text(), "400%");
    EXPECT_TRUE(bar->zoomOutButton()->hasFocus());
    testing::key(bar, Qt::Key_Space);
    EXPECT_EQ(bar->zoomLabel()->text(), "300%");
}

TEST_F(PreviewToolBarTest, WithoutADocumentNothingIsOffered) {
    preview->setDocument(nullptr);
    EXPECT_EQ(pageText(), "No pages");
    for (QToolButton* b : {bar->firstButton(), bar->previousButton(), bar->nextButton(), bar->lastButton(),
                           bar->fitWidthButton(), bar->fitPageButton(), bar->zoomInButton(), bar->zoomOutButton()})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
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
