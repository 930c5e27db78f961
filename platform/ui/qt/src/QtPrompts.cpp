#include "ui/qt/QtPrompts.h"
#include "ui/qt/QtText.h"

#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSocketNotifier>
#include <QStringList>
#include <QTimer>
#include <QWindow>

#include "ui/qt/Focus.h"
#include "ui/qt/Labels.h"

namespace vesk::ui {

namespace {

using qt::q;

// Room for a window manager's frame around a dialog: its title bar and borders.
constexpr QSize kFrameAllowance(16, 48);

struct ButtonSet {
    QMessageBox::StandardButton buttons[3];
    int count;
};

ButtonSet buttonsOf(Buttons buttons) {
    using B = QMessageBox;
    switch (buttons) {
        case Buttons::OK: return {{B::Ok}, 1};
        case Buttons::OKCancel: return {{B::Ok, B::Cancel}, 2};
        case Buttons::AbortRetryIgnore: return {{B::Abort, B::Retry, B::Ignore}, 3};
        case Buttons::YesNoCancel: return {{B::Yes, B::No, B::Cancel}, 3};
        case Buttons::YesNo: return {{B::Yes, B::No}, 2};
        case Buttons::RetryCancel: return {{B::Retry, B::Cancel}, 2};
    }
    return {{B::Ok}, 1};
}

Answer answerOf(int button, Buttons set) {
    switch (button) {
        case QMessageBox::Ok: return Answer::OK;
        case QMessageBox::Cancel: return Answer::Cancel;
        case QMessageBox::Abort: return Answer::Abort;
        case QMessageBox::Retry: return Answer::Retry;
        case QMessageBox::Ignore: return Answer::Ignore;
        case QMessageBox::Yes: return Answer::Yes;
        case QMessageBox::No: return Answer::No;
        default: break;
    }
    return closingAnswer(set);
}

}  // namespace

void QtPrompts::setUpMessageBox(QMessageBox& box, const std::string& text, const std::string& title,
                                Buttons buttons, Icon icon, DefaultButton defaultButton) {
    // The program's texts break lines with CR LF or a lone CR.
    QString body = q(text);
    body.replace("\r\n", "\n").replace('\r', '\n');
    box.setText(body);
    box.setWindowTitle(q(title));
    switch (icon) {
        case Icon::None: box.setIcon(QMessageBox::NoIcon); break;
        case Icon::Critical: box.setIcon(QMessageBox::Critical); break;
        case Icon::Question: box.setIcon(QMessageBox::Question); break;
        case Icon::Exclamation: box.setIcon(QMessageBox::Warning); break;
        case Icon::Information: box.setIcon(QMessageBox::Information); break;
    }
    const ButtonSet set = buttonsOf(buttons);
    QMessageBox::StandardButtons all;
    for (int i = 0; i < set.count; ++i) all |= set.buttons[i];
    box.setStandardButtons(all);
    const int index = static_cast<int>(defaultButton);
    box.setDefaultButton(set.buttons[index < set.count ? index : 0]);
    if (all & QMessageBox::Cancel) box.setEscapeButton(QMessageBox::Cancel);
}

Answer QtPrompts::showMessage(const std::string& text, const std::string& title, Buttons buttons, Icon icon,
                              DefaultButton defaultButton) {
    qt::FocusReturn back(owner_);
    QMessageBox box(over(back));
    setUpMessageBox(box, text, title, buttons, icon, defaultButton);
    const int pressed = box.exec();
    back.restore();
    return answerOf(pressed, buttons);
}

bool QtPrompts::waitNotice(const std::string& text, const std::string& title, int descriptor,
                           const std::function<bool()>& over) {
    qt::FocusReturn back(owner_);
    QMessageBox box(this->over(back));
    setUpMessageBox(box, text, title, Buttons::OK, Icon::Information, DefaultButton::First);
    box.setStandardButtons(QMessageBox::NoButton);
    QPushButton* stop = box.addButton(QStringLiteral("Stop Waiting"), QMessageBox::RejectRole);
    box.setDefaultButton(stop);
    box.setEscapeButton(stop);
    bool ended = false;
    QSocketNotifier notifier(descriptor, QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, &box, [&] {
        if (ended || !over()) return;
        ended = true;
        notifier.setEnabled(false);
        box.done(QDialog::Accepted);
    });
    box.exec();
    back.restore();
    return ended;
}

std::optional<std::string> QtPrompts::showInput(const std::string& prompt, const std::string& title,
                                                const std::string& defaultText) {
    bool ok = false;
    qt::FocusReturn back(owner_);
    const QString text =
        QInputDialog::getText(over(back), q(title), q(prompt), QLineEdit::Normal, q(defaultText), &ok);
    back.restore();
    if (!ok) return std::nullopt;
    return text.toStdString();
}

QStringList QtPrompts::qtFilters(const std::string& filter) {
    const QStringList parts = q(filter).split('|');
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        const int paren = description.indexOf('(');
        if (paren >= 0) description = description.left(paren).trimmed();
        QStringList patterns = parts[i + 1].split(';', Qt::SkipEmptyParts);
        for (QString& p : patterns) {
            p = p.trimmed();
            if (p == "*.*") p = "*";
        }
        out << description + " (" + patterns.join(' ') + ")";
    }
    return out;
}

void QtPrompts::setUpFileDialog(QFileDialog& dialog, const FileDialogOptions& options, bool save) {
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!options.title.empty()) dialog.setWindowTitle(q(options.title));
    const QStringList filters = qtFilters(options.filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        const int index = options.filterIndex - 1;
        if (index >= 0 && index < filters.size()) dialog.selectNameFilter(filters[index]);
    }
    if (!options.initialFolder.empty()) dialog.setDirectory(q(options.initialFolder));
    if (!options.defaultExtension.empty()) dialog.setDefaultSuffix(q(options.defaultExtension));
    if (!options.fileName.empty()) dialog.selectFile(q(options.fileName));
    // Qt's own dialog leaves its folder and file type boxes unnamed for assistive tools.
    for (const auto& [label, box] :
         {std::pair{"lookInLabel", "lookInCombo"}, std::pair{"fileTypeLabel", "fileTypeCombo"}}) {
        auto* caption = dialog.findChild<QLabel*>(label);
        auto* field = dialog.findChild<QComboBox*>(box);
        if (caption == nullptr || field == nullptr) continue;
        QString name = qt::captionText(caption->text());
        if (name.endsWith(':')) name.chop(1);
        qt::setAccessibleNames(field, name);
    }
    // No larger than the free area of its screen, frame included, so its buttons are in view.
    const QScreen* screen = dialog.parentWidget() ? dialog.parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (screen != nullptr) {
        const QSize room = screen->availableGeometry().size() - QSize(kFrameAllowance.width(), kFrameAllowance.height());
        dialog.resize(dialog.sizeHint().boundedTo(room).expandedTo(dialog.minimumSizeHint().boundedTo(room)));
    }
}

std::string QtPrompts::runFileDialog(const FileDialogOptions& options, bool save) {
    qt::FocusReturn back(owner_);
    QFileDialog dialog(over(back));
    setUpFileDialog(dialog, options, save);
    const int result = dialog.exec();
    back.restore();
    if (result != QDialog::Accepted) return {};
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? std::string() : files.front().toStdString();
}

namespace {

// How long a dialog waits for its window to come onto the screen before it opens all the same:
// a guard for a window the window manager never shows.
constexpr int kPlacementGuardMs = 5000;

// A window that shows but is not on the screen yet is still being placed by the window manager,
// and a dialog centred on it would open where the window was before it was placed (the screen's
// corner, often). Waits, on an event loop of its own, until the window is on the screen, hidden or
// gone.
void untilPlaced(QWidget* widget) {
    QWidget* window = widget != nullptr ? widget->window() : nullptr;
    QWindow* handle = window != nullptr ? window->windowHandle() : nullptr;
    if (handle == nullptr || !window->isVisible() || handle->isExposed() || window->isMinimized()) return;
    QEventLoop loop;
    struct Watch : QObject {
        explicit Watch(QEventLoop& l) : loop(l) {}
        bool eventFilter(QObject* watched, QEvent* event) override {
            const auto* w = static_cast<QWindow*>(watched);
            if ((event->type() == QEvent::Expose && w->isExposed()) || event->type() == QEvent::Hide) loop.quit();
            return false;
        }
        QEventLoop& loop;
    } watch(loop);
    const QPointer<QWindow> alive = handle;
    handle->installEventFilter(&watch);
    QObject::connect(handle, &QObject::destroyed, &loop, &QEventLoop::quit);
    QTimer::singleShot(kPlacementGuardMs, &loop, &QEventLoop::quit);
    loop.exec();
    if (alive) alive->removeEventFilter(&watch);
}

}  // namespace

QWidget* QtPrompts::over(const qt::FocusReturn& back) const {
    QWidget* window = back.window() ? back.window() : parent_;
    const QPointer<QWidget> kept = window;
    untilPlaced(window);
    return kept;
}

std::string QtPrompts::openFileDialog(const FileDialogOptions& options) { return runFileDialog(options, false); }
std::string QtPrompts::saveFileDialog(const FileDialogOptions& options) { return runFileDialog(options, true); }

void QtPrompts::setStatusPanel(StatusPanel panel, const std::string& text) {
    (panel == StatusPanel::Location ? location_ : status_) = text;
    if (sink_) sink_(panel, text);
}

std::string QtPrompts::statusPanel(StatusPanel panel) const {
    return panel == StatusPanel::Location ? location_ : status_;
}

void QtPrompts::setBusy(bool busy) {
    if (busy) {
        if (busyDepth_++ == 0) QApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (busyDepth_ > 0 && --busyDepth_ == 0) {
        QApplication::restoreOverrideCursor();
    }
}

void QtPrompts::pumpEvents() {
    // The windows paint, but what the user types or clicks (the close box too), and what another
    // program asks (the desktop's session), wait in their queues until the step has ended: the step
    // owns the simulation until then.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
}

}  // namespace vesk::ui
