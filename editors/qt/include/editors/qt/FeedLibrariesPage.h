#pragma once

#include <QWidget>

#include "editors/FeedLibraryListPresenter.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace vesk::editors::views {

// The "Feed Libraries" page of the options screen: the options screen embeds it as its third tab
// and calls setUp() when it is activated. All rules live in the presenter.
class FeedLibrariesPage : public QWidget {
    Q_OBJECT
public:
    FeedLibrariesPage(FeedLibraryListPresenter& presenter, QWidget* parent = nullptr);

    void setUp();

    QListWidget* libraryList() const { return list_; }
    QPushButton* addButton() const { return add_; }
    QPushButton* removeButton() const { return remove_; }
    QPushButton* updateButton() const { return update_; }
    QPushButton* cancelButton() const { return cancel_; }
    QLineEdit* nameEdit() const { return name_; }

private:
    void refresh(bool refillList);

    FeedLibraryListPresenter& presenter_;
    QListWidget* list_;
    QPushButton *add_, *remove_, *update_, *cancel_;
    QLineEdit *name_, *file_, *folder_;
    bool filling_ = false;
};

}  // namespace vesk::editors::views
