#pragma once
// The bar above a report preview: the page in view ("Page n of N"), first, previous, next and
// last page, fit width, fit page, zoom out and in, and the zoom shown.

#include <QPointer>
#include <QWidget>

class QLabel;
class QToolButton;

namespace vesk::document::qt {

class PreviewWidget;

class PreviewToolBar : public QWidget {
    Q_OBJECT
public:
    // Works on `preview`, which it follows as its page, document and zoom change.
    explicit PreviewToolBar(PreviewWidget* preview, QWidget* parent = nullptr);

    QToolButton* firstButton() const { return first_; }
    QToolButton* previousButton() const { return previous_; }
    QToolButton* nextButton() const { return next_; }
    QToolButton* lastButton() const { return last_; }
    QToolButton* fitWidthButton() const { return fitWidth_; }
    QToolButton* fitPageButton() const { return fitPage_; }
    QToolButton* zoomOutButton() const { return zoomOut_; }
    QToolButton* zoomInButton() const { return zoomIn_; }
    QLabel* pageLabel() const { return page_; }
    QLabel* zoomLabel() const { return zoom_; }

private:
    void showState();

    QPointer<PreviewWidget> preview_;
    QToolButton *first_, *previous_, *next_, *last_, *fitWidth_, *fitPage_, *zoomOut_, *zoomIn_;
    QLabel *page_, *zoom_;
};

}  // namespace vesk::document::qt
