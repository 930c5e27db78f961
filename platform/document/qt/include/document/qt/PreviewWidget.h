#pragma once
// On-screen preview of a finished report document: every page, one below the other with a
// gap between them, so the wheel and the scroll bar move through the whole document; the
// page in view is the preview's page.

#include <QList>
#include <QRectF>
#include <QScrollArea>

#include <memory>

#include <document/Output.h>

namespace vesk::document::qt {

class PreviewCanvas;

class PreviewWidget : public QScrollArea {
    Q_OBJECT
public:
    enum ZoomMode { Percentage = 0, Thumbnail = 1, TwoPages = 2, WholePage = 3, PageWidth = 4, Stretch = 5 };
    static constexpr double MinZoom = 25.0;
    static constexpr double MaxZoom = 400.0;

    // "Percentage", "Thumbnail", "Two Pages", "Whole Page", "Page Width", "Stretch"; "" for others.
    static QString zoomModeName(int mode);

    explicit PreviewWidget(QWidget* parent = nullptr);
    ~PreviewWidget() override;

    // Shows `doc` from its first page; null shows nothing.
    void setDocument(std::shared_ptr<const FinishedDocument> doc);
    const FinishedDocument* document() const { return doc_.get(); }
    int pageCount() const;

    // 1-based; 0 while there is no document. Setting clamps to the document's pages and
    // scrolls the page into view from its top. Scrolling makes the page most in view the
    // preview's page.
    int previewPage() const { return page_; }
    void setPreviewPage(int page);
    void firstPage() { setPreviewPage(1); }
    void previousPage() { setPreviewPage(page_ - 1); }
    void nextPage() { setPreviewPage(page_ + 1); }
    void lastPage() { setPreviewPage(pageCount()); }
    // "Page n of N" for the preview's page, "No pages" without a document: what the bar above
    // shows, and what the pane is described by to assistive tools (told as it changes while the
    // pane has the keyboard; a new document is not told).
    QString pageText() const;

    // Percent of actual size used in Percentage mode, kept within 25-400.
    double previewZoom() const { return zoom_; }
    void setPreviewZoom(double percent);

    int previewZoomMode() const { return mode_; }
    // Returns false and keeps the current mode for a value outside 0-5.
    bool setPreviewZoomMode(int mode);

    // The percent of actual size the preview's page is shown at, whatever the mode.
    double shownZoom() const;
    // Zoom steps: the next step of 25, 50, 75, 100, 125, 150, 200, 300, 400 above or below
    // the zoom shown, in Percentage mode.
    void zoomIn();
    void zoomOut();
    bool canZoomIn() const;
    bool canZoomOut() const;

    // Pages laid out: page numbers with their rectangles on the scrolled canvas, in pixels.
    struct PlacedPage {
        int page;
        QRectF rect;
    };
    const QList<PlacedPage>& placedPages() const { return placed_; }
    // The page's rectangle on the canvas; empty for a page that is not laid out.
    QRectF pageRect(int page) const;
    QSize canvasSize() const;
    // The part of the canvas the viewport shows.
    QRectF visibleArea() const;

signals:
    void previewPageChanged(int page);
    // The document, the zoom or the layout changed.
    void viewChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // The pane takes keys, so it shows when it has them: its frame in the highlight colour.
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void relayout();
    void layoutPages(double areaWidth, double areaHeight);
    void showPage(int page);
    void followScroll();
    void choosePage(int page);

    std::shared_ptr<const FinishedDocument> doc_;
    int page_ = 0;
    double zoom_ = 100.0;
    int mode_ = Percentage;
    QList<PlacedPage> placed_;
    QSizeF canvasSize_;
    // Where the view stands: the top of the viewport, in heights of the preview's page from
    // that page's top (negative above it), kept through zooms, resizes and hidden spells.
    double anchor_ = -1;
    PreviewCanvas* canvas_;
    bool scrolling_ = false;  // the preview itself moves the scroll bars
    friend class PreviewCanvas;
};

}  // namespace vesk::document::qt
