#include "document/qt/PreviewWidget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include <gtest/gtest.h>

#include "QtTestSupport.h"

namespace vesk::document::qt {
namespace {

using testing::ensureApp;
using testing::font;
using testing::letterPage;
using testing::text;

// Five pages, the third landscape; page i has its text i inches down.
std::shared_ptr<const FinishedDocument> fivePages() {
    auto doc = std::make_shared<FinishedDocument>();
    for (int i = 1; i <= 5; ++i) {
        FinishedPage page = letterPage(i == 3 ? 1 : 0);
        page.number = i;
        page.texts.push_back(text(720, 1440.0 * i, "Page body " + std::to_string(i), font("Arial", 12)));
        doc->pages.push_back(page);
    }
    return doc;
}

class PreviewWidgetTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ensureApp(); }
    void SetUp() override {
        widget.resize(800, 600);
        widget.show();
        widget.setDocument(fivePages());
    }
    QRectF shown(int i = 0) const { return widget.placedPages().at(i).rect; }
    QSizeF area() const { return QSizeF(widget.maximumViewportSize()) - QSizeF(24, 24); }
    double pixelsPerTwip() const { return widget.logicalDpiX() / 1440.0; }
    PreviewWidget widget;
};

TEST_F(PreviewWidgetTest, ZoomModesHaveTheirNames) {
    const char* names[] = {"Percentage", "Thumbnail", "Two Pages", "Whole Page", "Page Width", "Stretch"};
    for (int mode = 0; mode <= 5; ++mode) EXPECT_EQ(PreviewWidget::zoomModeName(mode), QString(names[mode]));
    EXPECT_EQ(PreviewWidget::zoomModeName(6), QString());
    EXPECT_EQ(PreviewWidget::zoomModeName(-1), QString());
}

TEST_F(PreviewWidgetTest, PercentageShowsThePageAtItsZoom) {
    struct Case {
        double asked;
        double used;
    } cases[] = {{100, 100}, {50, 50}, {200, 200}, {25, 25}, {400, 400}, {10, 25}, {1000, 400}, {0, 25}};
    ASSERT_TRUE(widget.setPreviewZoomMode(PreviewWidget::Percentage));
    for (const Case& c : cases) {
        widget.setPreviewZoom(c.asked);
        EXPECT_EQ(widget.previewZoom(), c.used) << c.asked;
        ASSERT_EQ(widget.placedPages().size(), 1);
        EXPECT_NEAR(shown().width(), 12240 * pixelsPerTwip() * c.used / 100, 0.01) << c.asked;
        EXPECT_NEAR(shown().height(), 15840 * pixelsPerTwip() * c.used / 100, 0.01) << c.asked;
        // The canvas scrolls over the whole page.
        EXPECT_GE(widget.canvasSize().width(), shown().right()) << c.asked;
        EXPECT_GE(widget.canvasSize().height(), shown().bottom()) << c.asked;
    }
    widget.setPreviewZoom(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(widget.previewZoom(), 25);
}

TEST_F(PreviewWidgetTest, FittingModesFillTheViewport) {
    const double aspect = 15840.0 / 12240.0;
    widget.setPreviewZoom(400);  // ignored by every mode but Percentage

    ASSERT_TRUE(widget.setPreviewZoomMode(PreviewWidget::WholePage));
    ASSERT_EQ(widget.placedPages().size(), 1);
    EXPECT_NEAR(shown().height(), area().height(), 0.01);  // a tall page fits by its height
    EXPECT_NEAR(shown().height() / shown().width(), aspect, 1e-6);
    EXPECT_LE(shown().width(), area().width());

    ASSERT_TRUE(widget.setPreviewZoomMode(PreviewWidget::PageWidth));
    EXPECT_NEAR(shown().width(), area().width(), 0.01);
    EXPECT_NEAR(shown().height() / shown().width(), aspect, 1e-6);
    EXPECT_GT(shown().height(), area().height());  // scrolls down the page

    ASSERT_TRUE(widget.setPreviewZoomMode(PreviewWidget::Stretch));
    EXPECT_NEAR(shown().width(), area().width(), 0.01);
    EXPECT_NEAR(shown().height(), area().height(), 0.01);

    // Fitting follows the widget's size.
    widget.resize(500, 900);
    EXPECT_NEAR(shown().width(), area().width(), 0.01);
    EXPECT_NEAR(shown().height(), area().height(), 0.01);
    ASSERT_TRUE(widget.setPreviewZoomMode(PreviewWidget::WholePage));
    EXPECT_NEAR(shown().width(), area().width(), 0.01);  // now the width limits
    EXPECT_LE(shown().height(), area().height());
}

TEST_F(PreviewWidgetTest, TwoPagesShowsThePageAndTheNextSideBySide) {
    ASSERT_TRUE(widget.setPreviewZoomMode(PreviewWidget::TwoPages));
    ASSERT_EQ(widget.placedPages().size(), 2);
    EXPECT_EQ(widget.placedPages()[0].page, 1);
    EXPECT_EQ(widget.placedPages()[1].page, 2);
    EXPECT_LT(shown(0).right(), shown(1).left());
    EXPECT_EQ(shown(0).top(), shown(1).top());
    EXPECT_EQ(shown(0).size(), shown(1).size());
    EXPECT_LE(shown(1).right() - shown(0).left(), area().width() + 0.01);
    EXPECT_LE(shown(0).height(), area().height() + 0.01);

    widget.setPreviewPage(2);  // with the landscape third page
    ASSERT_EQ(widget.placedPages().size(), 2);
    EXPECT_GT(shown(1).width(), shown(1).height());
    EXPECT_LT(shown(0).width(), shown(0).height());

    widget.lastPage();  // nothing follows the last page
    ASSERT_EQ(widget.placedPages().size(), 1);
    EXPECT_EQ(widget.placedPages()[0].page, 5);
}

TEST_F(PreviewWidgetTest, ThumbnailsShowEveryPageSmallInRows) {
    ASSERT_TRUE(widget.setPreviewZoomMode(PreviewWidget::Thumbnail));
    ASSERT_EQ(widget.placedPages().size(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(widget.placedPages()[i].page, i + 1);
        EXPECT_LT(shown(i).height(), area().height() / 2) << i;
        EXPECT_LE(shown(i).right(), area().width() + 12 + 0.01) << i;
        for (int j = 0; j < i; ++j) EXPECT_FALSE(shown(i).intersects(shown(j))) << i << " " << j;
    }
    EXPECT_GT(shown(2).width(), shown(2).height());
    // A narrower preview needs more rows.
    const double bottom = shown(4).bottom();
    widget.resize(300, 600);
    EXPECT_GT(shown(4).bottom(), bottom);
}

TEST_F(PreviewWidgetTest, PageChoiceMovesThroughTheDocumentWithinItsPages) {
    QList<int> signalled;
    QObject::connect(&widget, &PreviewWidget::previewPageChanged, [&](int page) { signalled << page; });
    ASSERT_TRUE(widget.setPreviewZoomMode(PreviewWidget::WholePage));
    struct Step {
        const char* name;
        std::function<void()> act;
        int page;
    } steps[] = {
        {"start", [] {}, 1},
        {"previous at the first", [&] { widget.previousPage(); }, 1},
        {"next", [&] { widget.nextPage(); }, 2},
        {"next again", [&] { widget.nextPage(); }, 3},
        {"last", [&] { widget.lastPage(); }, 5},
        {"next at the last", [&] { widget.nextPage(); }, 5},
        {"previous", [&] { widget.previousPage(); }, 4},
        {"first", [&] { widget.firstPage(); }, 1},
        {"set 4", [&] { widget.setPreviewPage(4); }, 4},
        {"set past the end", [&] { widget.setPreviewPage(99); }, 5},
        {"set 0", [&] { widget.setPreviewPage(0); }, 1},
        {"set negative", [&] { widget.setPreviewPage(-3); }, 1},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(widget.previewPage(), s.page) << s.name;
        ASSERT_EQ(widget.placedPages().size(), 1) << s.name;
        EXPECT_EQ(widget.placedPages()[0].page, s.page) << s.name;
    }
    // One signal per real change.
    EXPECT_EQ(signalled, QList<int>({2, 3, 5, 4, 1, 4, 5, 1}));

    widget.setPreviewPage(3);  // the landscape page shows wider than high
    EXPECT_GT(shown().width(), shown().height());
}

TEST_F(PreviewWidgetTest, KeysAndClicksChooseThePage) {
    ASSERT_TRUE(widget.setPreviewZoomMode(PreviewWidget::WholePage));
    struct Key {
        int key;
        Qt::KeyboardModifiers modifiers;
        int page;
    } keys[] = {{Qt::Key_PageDown, Qt::NoModifier, 2}, {Qt::Key_PageDown, Qt::NoModifier, 3},
                {Qt::Key_PageUp, Qt::NoModifier, 2},   {Qt::Key_End, Qt::ControlModifier, 5},
                {Qt::Key_PageDown, Qt::NoModifier, 5}, {Qt::Key_Home, Qt::ControlModifier, 1},
                {Qt::Key_End, Qt::NoModifier, 1}};
    for (const Key& k : keys) {
        QKeyEvent press(QEvent::KeyPress, k.key, k.modifiers);
        QApplication::sendEvent(&widget, &press);
        EXPECT_EQ(widget.previewPage(), k.page) << k.key;
    }

    ASSERT_TRUE(widget.setPreviewZoomMode(PreviewWidget::Thumbnail));
    for (int page : {4, 2, 5}) {
        const QPointF at = shown(page - 1).center();
        QMouseEvent click(QEvent::MouseButtonPress, at, widget.widget()->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget.widget(), &click);
        EXPECT_EQ(widget.previewPage(), page);
    }
    // A click between the pages chooses nothing.
    const QPointF between(shown(0).right() + 6, shown(0).center().y());
    QMouseEvent click(QEvent::MouseButtonPress, between, widget.widget()->mapToGlobal(between),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget.widget(), &click);
    EXPECT_EQ(widget.previewPage(), 5);
}

TEST_F(PreviewWidgetTest, AChosenPageComesIntoView) {
    ASSERT_TRUE(widget.setPreviewZoomMode(PreviewWidget::Percentage));
    widget.setPreviewZoom(400);
    QScrollBar* down = widget.verticalScrollBar();
    ASSERT_GT(down->maximum(), 0);
    down->setValue(down->maximum());
    widget.nextPage();
    EXPECT_EQ(down->value(), 0);  // the new page from its top

    widget.resize(260, 220);
    ASSERT_TRUE(widget.setPreviewZoomMode(PreviewWidget::Thumbnail));
    for (int page : {5, 1, 4}) {
        widget.setPreviewPage(page);
        const QRect visible(widget.horizontalScrollBar()->value(), down->value(), widget.viewport()->width(),
                            widget.viewport()->height());
        EXPECT_TRUE(visible.intersects(shown(page - 1).toAlignedRect())) << page;
    }
}

TEST_F(PreviewWidgetTest, ModesOutsideTheRangeAreRefused) {
    ASSERT_TRUE(widget.setPreviewZoomMode(PreviewWidget::PageWidth));
    for (int bad : {-1, 6, 100}) {
        EXPECT_FALSE(widget.setPreviewZoomMode(bad)) << bad;
        EXPECT_EQ(widget.previewZoomMode(), PreviewWidget::PageWidth) << bad;
    }
}

TEST_F(PreviewWidgetTest, ANewDocumentStartsAtItsFirstPage) {
    widget.setPreviewPage(4);
    auto two = std::make_shared<FinishedDocument>();
    two->pages = {letterPage(1), letterPage(0)};
    widget.setDocument(two);
    EXPECT_EQ(widget.pageCount(), 2);
    EXPECT_EQ(widget.previewPage(), 1);
    widget.setPreviewPage(4);
    EXPECT_EQ(widget.previewPage(), 2);

    widget.setDocument(nullptr);
    EXPECT_EQ(widget.pageCount(), 0);
    EXPECT_EQ(widget.previewPage(), 0);
    EXPECT_TRUE(widget.placedPages().isEmpty());
    widget.nextPage();
    EXPECT_EQ(widget.previewPage(), 0);

    widget.setDocument(std::make_shared<FinishedDocument>());  // no pages at all
    EXPECT_EQ(widget.previewPage(), 0);
    EXPECT_TRUE(widget.placedPages().isEmpty());
}

TEST_F(PreviewWidgetTest, ShowsTheChosenPagesContents) {
    ASSERT_TRUE(widget.setPreviewZoomMode(PreviewWidget::PageWidth));
    widget.setPreviewPage(2);
    const QImage image = widget.widget()->grab().toImage();
    const QRectF page = shown();
    const double s = page.width() / 12240;
    auto band = [&](double inches) {  // the line box of a body text `inches` down the page
        return QRectF(page.left() + 720 * s, page.top() + 1440 * inches * s, 3000 * s, 276 * s)
            .toAlignedRect();
    };
    EXPECT_EQ(image.pixelColor(page.center().toPoint()), QColor(Qt::white));
    EXPECT_GT(testing::darkPixels(image, band(2)), 20);
    EXPECT_EQ(testing::darkPixels(image, band(1)), 0);
    EXPECT_EQ(testing::darkPixels(image, band(3)), 0);
}

}  // namespace
}  // namespace vesk::document::qt
