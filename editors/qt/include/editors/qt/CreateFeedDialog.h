#pragma once

#include <QDialog>
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "editors/CreateFeedChoice.h"

class QPushButton;
class QRadioButton;

namespace vesk::editors::views {

// The Create Feed dialog: six feed categories, "Grass Forage" chosen when it opens. It only
// shows and forwards the choice its presenter holds; the feeds screen makes the feed from that
// category's template.
class CreateFeedDialog : public QDialog {
public:
    explicit CreateFeedDialog(QWidget* parent = nullptr);

    // The category chosen, or nothing after Cancel, Escape or the close box.
    std::optional<std::string> chosenCategory() const;
    const CreateFeedChoice& choice() const { return choice_; }
    QRadioButton* option(int k) const { return options_[static_cast<size_t>(k)]; }
    QPushButton* createButton() const { return create_; }
    QPushButton* cancelButton() const { return cancel_; }

    // What the feeds screen's Create Feed asks through: shows the dialog modally (through run,
    // which tests replace) and gives the category chosen.
    static std::function<std::optional<std::string>()> chooser(
        QWidget* parent, std::function<int(QDialog&)> run = [](QDialog& d) { return d.exec(); });

private:
    // The presenter's choice onto the option buttons.
    void showState();

    CreateFeedChoice choice_;
    bool showing_ = false;
    std::array<QRadioButton*, 6> options_{};
    QPushButton *create_, *cancel_;
};

}  // namespace vesk::editors::views
