#pragma once

#include <QDialog>
#include <array>

#include "editors/AddFeedsPresenter.h"
#include "grid/Grid.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace vesk::grid::qt {
class GridWidget;
}

namespace vesk::editors::views {

// The Add Feeds window: eight category lists, the preview of the selection, the library choice.
// Modeless; it holds no library file open (the presenter reads the library into memory).
class AddFeedsDialog : public QDialog {
    Q_OBJECT
public:
    // metric: the unit setting the preview's cost column follows.
    AddFeedsDialog(AddFeedsPresenter& presenter, bool metric, QWidget* parent = nullptr);

    QListWidget* categoryList(int k) const { return lists_[static_cast<size_t>(k)]; }
    QComboBox* libraryChoice() const { return library_; }
    QPushButton* addButton() const { return add_; }
    QPushButton* cancelButton() const { return cancel_; }
    // The preview: a heading row and one row per selected feed; the name column stays in view.
    grid::Grid& preview() { return previewGrid_; }
    grid::qt::GridWidget* previewView() const { return preview_; }
    QLabel* noFeedsLabel() const { return noFeeds_; }

private:
    void fillLists();
    void fillPreview();
    void refreshButtons();

    AddFeedsPresenter& presenter_;
    bool metric_;
    std::array<QListWidget*, 8> lists_{};
    grid::Grid previewGrid_;
    grid::qt::GridWidget* preview_;
    QLabel* noFeeds_;
    QPushButton *add_, *cancel_;
    QComboBox* library_;
    bool filling_ = false;
};

}  // namespace vesk::editors::views
