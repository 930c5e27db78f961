#include <QApplication>
#include <QDir>
#include <QStringList>

#include <string>

#include "shell/qt/DesktopSession.h"
#include "shell/qt/MainWindow.h"
#include "shell/qt/Program.h"
#include "shellapi/ScreenRegistry.h"
#include "shell/qt/SingleInstance.h"
#include "ui/qt/AccessibleRoles.h"
#include "ui/qt/FocusHighlight.h"
#include "ui/qt/QtPrompts.h"

int main(int argc, char** argv) {
    // The program answers the desktop's session itself, once it knows the answer.
    const std::string sessionAddress = vesk::shell::DesktopSession::takeAddress();
    QApplication app(argc, argv);
    vesk::shell::DesktopSession::putBack(sessionAddress);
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
    // Log-off and shut-down ask what File > Exit asks, once any question already up is answered;
    // Cancel keeps the program running, and the session with it. Where the desktop lets nobody be
    // asked, everything is kept without a word.
    vesk::shell::DesktopSession session(sessionAddress);
    using vesk::shell::DesktopSession;
    QObject::connect(&session, &DesktopSession::endAsked, &window,
                     [&] { window.endFromOutside([&session](bool ends) { session.answerEnd(ends); }); });
    QObject::connect(&session, &DesktopSession::keepAsked, &window, [&] {
        window.keepUnasked();
        session.kept();
    });
    QObject::connect(&session, &DesktopSession::dieAsked, &window, [&window] { window.endUnasked(); });
    QObject::connect(&session, &DesktopSession::endCancelled, &window, [&window] { window.endFromOutsideDropped(); });

    vesk::shell::StartOptions options;
    options.fileToOpen = fileToOpen.toStdString();
    options.secondInstance = decision == vesk::shell::InstanceDecision::SecondAdmitted;
    return vesk::shell::runProgram(window, options);
}
