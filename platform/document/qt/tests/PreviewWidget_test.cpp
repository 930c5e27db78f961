// The preview on an X display: every page one below the other, the page in view as the
// preview's page, and the wheel, the scroll bar, keys and clicks sent to its window.

#include "document/qt/PreviewWidget.h"

#include <QScrollBar>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "ScreenTestSupport.h"

namespace vesk::document::qt {
namespace {

using testing::ensureApp;
using testing::font;
using testing::letterPage;
using testing::text;

constexpr double Gap = 12;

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
        widget.setDocument(fivePages());
        ASSERT_TRUE(testing::showWindow(widget, {800, 600}));
        widget.setFocus();
    }
    QRectF shown(int page) const { return widget.pageRect(page); }
    QRectF visible() const { return widget.visibleArea(); }
    double pixelsPerTwip() const { return widget.logicalDpiX() / 1440.0; }
    // The room a fitted page has: the viewport less the gaps around the pages, once the scroll
    // bars have come or gone (they follow the pages' size through the event loop).
    QSizeF room() const {
        QCoreApplication::processEvents();
        return QSizeF(widget.viewport()->size()) - QSizeF(2 * Gap, 2 * Gap);
    }
    // The pages one below the other, each on its own line, in order.
    void expectStacked(const char* what) const {
        for (int page = 1; page < widget.pageCount(); ++page)
            EXPECT_NEAR(shown(page + 1).top(), shown(page).bottom() + Gap, 0.01) << what << " page " << page;
        EXPECT_GE(widget.canvasSize().height(), shown(widget.pageCount()).bottom()) << what;
    }
    // Whether the page begins at the top of the view (the gap above it showing).
    bool fromItsTop(int page) const { return std::abs(shown(page).top() - Gap - visible().top()) <= 1; }

    PreviewWidget widget;
};

TEST_F(PreviewWidgetTest, ZoomModesHaveTheirNames) {
    const char* names[] = {"Percentage", "Thumbnail", "Two Pages", "Whole Page", "Page Width", "Stretch"};
    for (int mode = 0; mode <= 5; ++mode) EXPECT_EQ(PreviewWidget::zoomModeName(mode), QString(names[mode]));
    EXPECT_EQ(PreviewWidget::zoomModeName(6), QString());
    EXPECT_EQ(PreviewWidget::zoomModeName(-1), QString());
}

TEST_F(PreviewWidgetTest, PercentageShowsEveryPageAtItsZoom) {
    struct Case {
        double asked;
        double used;
    } cases[] = {{100, 100}, {50, 50}, {200, 200}, {25, 25}, {400, 400}, {10, 25}, {1000, 400}, {0, 25}};
    ASSERT_TRUE(widget.setPreviewZoomMode(PreviewWidget::Percentage));
    for (const Case& c : cases) {
        widget.setPreviewZoom(c.asked);
        EXPECT_EQ(widget.previewZoom(), c.used) << c.asked;
        ASSERT_EQ(widget.placedPages().size(), 5) << c.asked;
        const double s = pixelsPerTwip() * c.used / 100;
        EXPECT_NEAR(shown(1).width(), 12240 * s, 0.01) << c.asked;
        EXPECT_NEAR(shown(1).height(), 15840 * s, 0.01) << c.asked;
        EXPECT_NEAR(shown(3).width(), 15840 * s, 0.01) << c.asked;  // landscape
        EXPECT_NEAR(widget.shownZoom(), c.used, 0.01) << c.asked;
        expectStacked("percentage");
        EXPECT_GE(widget.canvasSize().width(), shown(3).right()) << c.asked;
    }
    widget.setPreviewZoom(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(widget.previewZoom(), 25);
}

TEST_F(PreviewWidgetTest, FittingModesFitEveryPage) {
    const double aspect = 15840.0 / 12240.0;
    widget.setPreviewZoom(400);  // ignored by every mode but Percentage

    ASSERT_TRUE(widget.setPreviewZoomMode(PreviewWidget::WholePage));
    expectStacked("whole page");
    for (int page = 1; page <= 5; ++page) {
        EXPECT_LE(shown(page).width(), room().width() + 0.01) << page;
        EXPECT_LE(shown(page).height(), room().height() + 0.01) << page;
    }
    EXPECT_NEAR(shown(1).height(), room().height(), 0.01);  // a tall page fits by its height
    EXPECT_NEAR(shown(1).height() / shown(1).width(), aspect, 1e-6);

    ASSERT_TRUE(widget.setPreviewZoomMode(PreviewWidget::PageWidth));
    expectStacked("page width");
    for (int page = 1; page <= 5; ++page) EXPECT_NEAR(shown(page).width(), room().width(), 0.01) << page;
    EXPECT_NEAR(shown(1).height() / shown(1).width(), aspect, 1e-6);
    EXPECT_EQ(widget.horizontalScrollBar()->maximum(), 0);  // the width fits beside the scroll bar

    ASSERT_TRUE(widget.setPreviewZoomMode(PreviewWidget::Stretch));
    expectStacked("stretch");
    EXPECT_NEAR(shown(2).width(), room().width(), 0.01);
    EXPECT_NEAR(shown(2).height(), QSizeF(widget.maximumViewportSize()).height() - 2 * Gap, 0.01);

    // Fitting follows the window's size.
    ASSERT_TRUE(widget.setPreviewZoomMode(PreviewWidget::WholePage));
    widget.resize(500, 900);
    EXPECT_NEAR(shown(1).width(), room().width(), 0.01);  // now the width limits
    EXPECT_LE(shown(1).height(), room().height());
}

TEST_F(PreviewWidgetTest, TwoPagesShowsThePagesInPairs) {
    ASSERT_TRUE(widget.setPreviewZoomMode(PreviewWidget::TwoPages));
    ASSERT_EQ(widget.placedPages().size(), 5);
    for (int first : {1, 3}) {
        EXPECT_LT(shown(first).right(), shown(first + 1).left()) << first;
        EXPECT_EQ(shown(first).top(), shown(first + 1).top()) << first;
        EXPECT_LE(shown(first + 1).right() - shown(first).left(), room().width() + 0.01) << first;
        EXPECT_LE(std::max(shown(first).height(), shown(first + 1).height()), room().height() + 0.01) << first;
    }
    EXPECT_EQ(shown(1).size(), shown(2).size());
    EXPECT_GT(shown(3).width(), shown(3).height());  // the landscape page beside a portrait one
    EXPECT_LT(shown(4).width(), shown(4).height());
    EXPECT_GT(shown(3).top(), shown(1).bottom());
    EXPECT_GT(shown(5).top(), shown(4).bottom());  // the last page alone on its line
}

TEST_F(PreviewWidgetTest, ThumbnailsShowEveryPageSmallInRows) {
    ASSERT_TRUE(widget.setPreviewZoomMode(PreviewWidget::Thumbnail));
    ASSERT_EQ(widget.placedPages().size(), 5);
    for (int i = 1; i <= 5; ++i) {
        EXPECT_LT(shown(i).height(), room().height() / 2) << i;
        EXPECT_LE(shown(i).right(), widget.canvasSize().width()) << i;
        for (int j = 1; j < i; ++j) EXPECT_FALSE(shown(i).intersects(shown(j))) << i << " " << j;
    }
    EXPECT_GT(shown(3).width(), shown(3).height());
    // A narrower window needs more rows.
    const double bottom = shown(5).bottom();
    widget.resize(300, 600);
    EXPECT_GT(shown(5).bottom(), bottom);
}

TEST_F(PreviewWidgetTest, AChosenPageIsShownFromItsTop) {
    QSignalSpy signalled(&widget, &PreviewWidget::previewPageChanged);
    widget.setPreviewZoom(100);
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
        EXPECT_TRUE(visible().intersects(shown(s.page))) << s.name;
        // The last page cannot scroll to the top of the view: it ends at the bottom of the canvas.
        if (s.page < 5) {
            EXPECT_TRUE(fromItsTop(s.page)) << s.name << ": page at " << shown(s.page).top() << ", view at "
                                            << visible().top();
        }
    }
    // One signal per real change.
    QList<int> pages;
    for (const auto& args : signalled) pages << args.at(0).toInt();
    EXPECT_EQ(pages, QList<int>({2, 3, 5, 4, 1, 4, 5, 1}));
}

TEST_F(PreviewWidgetTest, WheelAndScrollBarMoveThroughEveryPage) {
    widget.setPreviewZoom(100);
    QScrollBar* bar = widget.verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    struct Way {
        const char* name;
        std::function<void()> step;
    } ways[] = {
        {"wheel", [&] { testing::wheel(widget.viewport(), widget.viewport()->rect().center(), -3); }},
        // A click on the scroll bar's groove below the handle moves a screenful down.
        {"scroll bar", [&] { testing::click(bar, QPoint(bar->width() / 2, bar->height() - bar->width() - 4)); }},
    };
    for (const Way& way : ways) {
        widget.firstPage();
        ASSERT_EQ(bar->value(), 0) << way.name;
        std::vector<int> seen{widget.previewPage()};
        for (int guard = 0; guard < 200 && bar->value() < bar->maximum(); ++guard) {
            const int before = bar->value();
            way.step();
            ASSERT_GT(bar->value(), before) << way.name;
            if (widget.previewPage() != seen.back()) seen.push_back(widget.previewPage());
        }
        EXPECT_EQ(bar->value(), bar->maximum()) << way.name;
        // Every page comes into view in turn and is the page in view while it fills most of it.
        EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5})) << way.name;
    }
    // And back up with the wheel.
    std::set<int> seen;
    for (int guard = 0; guard < 200 && bar->value() > 0; ++guard) {
        testing::wheel(widget.viewport(), widget.viewport()->rect().center(), 3);
        seen.insert(widget.previewPage());
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(widget.previewPage(), 1);
}

TEST_F(PreviewWidgetTest, KeysAndClicksChooseThePage) {
    ASSERT_TRUE(widget.setPreviewZoomMode(PreviewWidget::WholePage));
    struct Key {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int page;
    } keys[] = {{Qt::Key_PageDown, Qt::NoModifier, 2}, {Qt::Key_PageDown, Qt::NoModifier, 3},
                {Qt::Key_PageUp, Qt::NoModifier, 2},   {Qt::Key_End, Qt::ControlModifier, 5},
                {Qt::Key_PageDown, Qt::NoModifier, 5}, {Qt::Key_Home, Qt::ControlModifier, 1}};
    for (const Key& k : keys) {
        testing::key(&widget, k.key, k.modifiers);
        EXPECT_EQ(widget.previewPage(), k.page) << k.key;
        EXPECT_TRUE(visible().intersects(shown(k.page))) << k.key;
    }

    ASSERT_TRUE(widget.setPreviewZoomMode(PreviewWidget::Thumbnail));
    for (int page : {4, 2, 5}) {
        const QPoint at = widget.widget()->mapTo(widget.viewport(), shown(page).center().toPoint());
        testing::click(widget.viewport(), at);
        EXPECT_EQ(widget.previewPage(), page);
    }
    // A click between the pages chooses nothing.
    const QPointF between(shown(1).right() + Gap / 2, shown(1).center().y());
    testing::click(widget.viewport(), widget.widget()->mapTo(widget.viewport(), between.toPoint()));
    EXPECT_EQ(widget.previewPage(), 5);
}

TEST_F(PreviewWidgetTest, ZoomStepsGoFromTheZoomShown) {
    struct Case {
        const char* name;
        int mode;
        double zoom;
        bool in;
        double after;  // 0: no step left, nothing changes
    } cases[] = {
        {"100 in", PreviewWidget::Percentage, 100, true, 125},
        {"100 out", PreviewWidget::Percentage, 100, false, 75},
        {"between steps in", PreviewWidget::Percentage, 110, true, 125},
        {"between steps out", PreviewWidget::Percentage, 110, false, 100},
        {"largest in", PreviewWidget::Percentage, 400, true, 0},
        {"smallest out", PreviewWidget::Percentage, 25, false, 0},
        {"300 in", PreviewWidget::Percentage, 300, true, 400},
    };
    for (const Case& c : cases) {
        widget.setPreviewZoomMode(c.mode);
        widget.setPreviewZoom(c.zoom);
        EXPECT_EQ(c.in ? widget.canZoomIn() : widget.canZoomOut(), c.after != 0) << c.name;
        c.in ? widget.zoomIn() : widget.zoomOut();
        EXPECT_EQ(widget.previewZoomMode(), PreviewWidget::Percentage) << c.name;
        EXPECT_NEAR(widget.shownZoom(), c.after != 0 ? c.after : c.zoom, 0.01) << c.name;
    }
    // From a fitted page the steps start at the size it is shown at.
    ASSERT_TRUE(widget.setPreviewZoomMode(PreviewWidget::WholePage));
    const double fitted = widget.shownZoom();
    ASSERT_LT(fitted, 75);
    ASSERT_GT(fitted, 50);
    widget.zoomIn();
    EXPECT_EQ(widget.previewZoomMode(), PreviewWidget::Percentage);
    EXPECT_EQ(widget.previewZoom(), 75);
    ASSERT_TRUE(widget.setPreviewZoomMode(PreviewWidget::WholePage));
    widget.zoomOut();
    EXPECT_EQ(widget.previewZoom(), 50);
}

TEST_F(PreviewWidgetTest, ZoomAndResizeKeepThePageInView) {
    widget.setPreviewZoom(100);
    widget.setPreviewPage(3);
    // Half way down the page.
    widget.verticalScrollBar()->setValue(static_cast<int>(shown(3).center().y() - visible().height() / 2));
    ASSERT_EQ(widget.previewPage(), 3);
    // How far down the page the view begins, in page heights.
    auto down = [&] { return (visible().top() - shown(3).top()) / shown(3).height(); };
    const double before = down();
    ASSERT_GT(before, 0.1);
    struct Act {
        const char* name;
        std::function<void()> act;
    } acts[] = {{"zoom in", [&] { widget.zoomIn(); }},
                {"zoom in again", [&] { widget.zoomIn(); }},
                {"zoom out", [&] { widget.zoomOut(); }},
                {"fit width", [&] { widget.setPreviewZoomMode(PreviewWidget::PageWidth); }},
                {"smaller window", [&] { widget.resize(640, 480); }}};
    for (const Act& a : acts) {
        a.act();
        EXPECT_EQ(widget.previewPage(), 3) << a.name;
        EXPECT_NEAR(down(), before, 0.02) << a.name;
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
    EXPECT_EQ(widget.verticalScrollBar()->value(), 0);
    widget.setPreviewPage(4);
    EXPECT_EQ(widget.previewPage(), 2);

    widget.setDocument(nullptr);
    EXPECT_EQ(widget.pageCount(), 0);
    EXPECT_EQ(widget.previewPage(), 0);
    EXPECT_TRUE(widget.placedPages().isEmpty());
    widget.nextPage();
    EXPECT_EQ(widget.previewPage(), 0);
    EXPECT_FALSE(widget.canZoomIn());

    widget.setDocument(std::make_shared<FinishedDocument>());  // no pages at all
    EXPECT_EQ(widget.previewPage(), 0);
    EXPECT_TRUE(widget.placedPages().isEmpty());
}

TEST_F(PreviewWidgetTest, APageChosenWhileHiddenIsInViewWhenShown) {
    widget.hide();
    widget.setDocument(fivePages());
    widget.setPreviewPage(4);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    EXPECT_EQ(widget.previewPage(), 4);
    EXPECT_TRUE(fromItsTop(4)) << shown(4).top() << " " << visible().top();
}

TEST_F(PreviewWidgetTest, ShowsThePagesContents) {
    ASSERT_TRUE(widget.setPreviewZoomMode(PreviewWidget::PageWidth));
    widget.setPreviewPage(2);
    const QImage image = widget.viewport()->grab().toImage();
    const QRectF page = shown(2).translated(-visible().topLeft());
    const double s = page.width() / 12240;
    const double dpr = image.devicePixelRatio();
    auto band = [&](double inches) {  // the line box of a body text `inches` down the page
        const QRectF r(page.left() + 720 * s, page.top() + 1440 * inches * s, 3000 * s, 276 * s);
        return QRectF(r.topLeft() * dpr, r.size() * dpr).toAlignedRect();
    };
    EXPECT_EQ(image.pixelColor((QPointF(page.center().x(), page.top() + 10) * dpr).toPoint()), QColor(Qt::white));
    EXPECT_GT(testing::darkPixels(image, band(2)), 20);
    EXPECT_EQ(testing::darkPixels(image, band(1)), 0);
    EXPECT_EQ(testing::darkPixels(image, band(3)), 0);
}

}  // namespace
}  // namespace vesk::document::qt
