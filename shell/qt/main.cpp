#include <QApplication>
#include <QDir>
#include <QSessionManager>
#include <QStringList>

#include "shell/qt/MainWindow.h"
#include "shell/qt/Program.h"
#include "shellapi/ScreenRegistry.h"
#include "shell/qt/SingleInstance.h"
#include "ui/qt/AccessibleRoles.h"
#include "ui/qt/FocusHighlight.h"
#include "ui/qt/QtPrompts.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Vesk");
    QApplication::setOrganizationName("Kelmor");
    QApplication::setQuitOnLastWindowClosed(false);
    vesk::shell::useCNumberFormat();
    vesk::ui::qt::useFocusHighlight();
    vesk::ui::qt::installAccessibleInterfaces();

    // The whole command line is one simulation file path; a relative one is taken from here.
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    QString fileToOpen = arguments.join(' ');
    if (!fileToOpen.isEmpty() && QDir::isRelativePath(fileToOpen))
        fileToOpen = QDir::current().absoluteFilePath(fileToOpen);

    vesk::ui::QtPrompts prompts;
    vesk::shell::SingleInstance instance(vesk::shell::SingleInstance::defaultFolder());
    const vesk::shell::InstanceDecision decision = vesk::shell::checkInstance(instance, prompts);
    if (decision == vesk::shell::InstanceDecision::Refused) return 0;

    vesk::shell::Program program(prompts);
    vesk::shell::ScreenRegistry registry;
    vesk::shell::registerScreens(registry);
    vesk::shell::MainWindow window(program.state, registry);
    prompts.setParent(&window);
    QObject::connect(&instance, &vesk::shell::SingleInstance::activationRequested, &window, [&window] {
        if (window.isMinimized()) window.showNormal();
        window.raise();
        window.activateWindow();
    });
    // Log-off and system shut-down ask the same questions, a window open over the main one first
    // asking about what it holds; Cancel keeps the program running, and the session with it.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &window, [&window](QSessionManager& manager) {
        if (!manager.allowsInteraction()) return;
        if (window.close())
            manager.release();
        else
            manager.cancel();  // interaction ends with the log-off cancelled
    });

    vesk::shell::StartOptions options;
    options.fileToOpen = fileToOpen.toStdString();
    options.secondInstance = decision == vesk::shell::InstanceDecision::SecondAdmitted;
    return vesk::shell::runProgram(window, options);
}
