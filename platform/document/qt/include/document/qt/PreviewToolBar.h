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

    QToolButton* firstButton() const;
    QToolButton* previousButton() const;
    QToolButton* nextButton() const;
    QToolButton* lastButton() const;
    QToolButton* fitWidthButton() const { return fitWidth_; }
    QToolButton* fitPageButton() const { return fitPage_; }
    QToolButton* zoomOutButton() const;
    QToolButton* zoomInButton() const;
    QLabel* pageLabel() const { return page_; }
    QLabel* zoomLabel() const { return zoom_; }

private:
    class TurnButton;
    void showState();

    QPointer<PreviewWidget> preview_;
    TurnButton *first_, *previous_, *next_, *last_, *zoomOut_, *zoomIn_;
    QToolButton *fitWidth_, *fitPage_;
    QLabel *page_, *zoom_;
};

}  // namespace vesk::document::qt
