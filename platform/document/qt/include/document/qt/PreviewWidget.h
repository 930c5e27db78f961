#pragma once
// On-screen preview of a finished report document.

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

    // 1-based; 0 while there is no document. Setting clamps to the document's pages.
    int previewPage() const { return page_; }
    void setPreviewPage(int page);
    void firstPage() { setPreviewPage(1); }
    void previousPage() { setPreviewPage(page_ - 1); }
    void nextPage() { setPreviewPage(page_ + 1); }
    void lastPage() { setPreviewPage(pageCount()); }

    // Percent of actual size used in Percentage mode, kept within 25-400.
    double previewZoom() const { return zoom_; }
    void setPreviewZoom(double percent);

    int previewZoomMode() const { return mode_; }
    // Returns false and keeps the current mode for a value outside 0-5.
    bool setPreviewZoomMode(int mode);

    // What is shown: page numbers with their rectangles on the scrolled canvas, in pixels.
    struct PlacedPage {
        int page;
        QRectF rect;
    };
    const QList<PlacedPage>& placedPages() const { return placed_; }
    QSize canvasSize() const;

signals:
    void previewPageChanged(int page);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void relayout();

    std::shared_ptr<const FinishedDocument> doc_;
    int page_ = 0;
    double zoom_ = 100.0;
    int mode_ = Percentage;
    QList<PlacedPage> placed_;
    PreviewCanvas* canvas_;
    friend class PreviewCanvas;
};

}  // namespace vesk::document::qt
