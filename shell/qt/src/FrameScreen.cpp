#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include "shellapi/ScreenRegistry.h"

namespace vesk::shell {

namespace {

const char* frameTitle(ScreenKind kind) {
    switch (kind) {
        case ScreenKind::Parameters: return "Simulation Parameters";
        case ScreenKind::Feeds: return "Feeds";
        case ScreenKind::Groups: return "Animal Groups";
        case ScreenKind::Options: return "Options";
        case ScreenKind::Optimizer: return "Optimizer";
        case ScreenKind::Reports: return "Reports";
        case ScreenKind::MixFeeds: return "Mix Feeds";
        case ScreenKind::Inputs: return "Edit Inputs";
    }
    return "";
}

// A screen with nothing on it yet: its title, and for the all-inputs window a Return button.
class FrameScreen : public Screen {
public:
    FrameScreen(ScreenKind kind, ScreenHost& host) : kind_(kind) {
        widget_ = std::make_unique<QWidget>();
        widget_->setObjectName(QString::fromUtf8(screenTarget(kind).data(), int(screenTarget(kind).size())));
        auto* layout = new QVBoxLayout(widget_.get());
        auto* title = new QLabel(QString::fromUtf8(frameTitle(kind)));
        QFont font = title->font();
        font.setPointSizeF(font.pointSizeF() * 1.6);
        font.setBold(true);
        title->setFont(font);
        layout->addWidget(title, 0, Qt::AlignLeft | Qt::AlignTop);
        layout->addStretch(1);
        if (kind == ScreenKind::Inputs) {
            widget_->setWindowTitle("Edit Inputs");
            auto* back = new QPushButton("Return");
            layout->addWidget(back, 0, Qt::AlignRight);
            QObject::connect(back, &QPushButton::clicked, widget_.get(), [this, &host] {
                widget_->hide();
                host.SetUpCurrentScreen();
            });
        }
    }

    ScreenKind kind() const override { return kind_; }
    QWidget* widget() override { return widget_.get(); }

private:
    ScreenKind kind_;
    std::unique_ptr<QWidget> widget_;
};

}  // namespace

ScreenFactory frameFactory(ScreenKind kind) {
    return [kind](AppState&, ScreenHost& host) -> std::unique_ptr<Screen> {
        return std::make_unique<FrameScreen>(kind, host);
    };
}

}  // namespace vesk::shell
