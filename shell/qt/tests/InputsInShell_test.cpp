// The all-inputs window opened by the main window's "Inputs" request: modal, and the request
// returns once Return has written the edits back.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTimer>

#include "ShellTestSupport.h"
#include "editors/qt/InputsWindow.h"
#include "grid/qt/GridWidget.h"
#include "shell/qt/MainWindow.h"

namespace vesk::shell {
namespace {

TEST(InputsInTheShell, TheInputsRequestOpensTheWindowUntilReturn) {
    testing::ShellWorld world;
    world.registry.add(ScreenKind::Inputs, editors::views::makeInputsScreen);
    MainWindow& w = world.start();
    AnimalGroupClass* group = world.sim().currentGroup();
    ASSERT_NE(group, nullptr);

    bool wasModal = false;
    QTimer::singleShot(0, [&] {
        auto* window = w.findChild<editors::views::InputsWindow*>();
        if (!window) {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* found = qobject_cast<editors::views::InputsWindow*>(top)) window = found;
        }
        ASSERT_NE(window, nullptr);
        wasModal = window->isVisible() && window->windowModality() == Qt::ApplicationModal;
        grid::Grid& grid = window->groupGrid()->grid();
        grid.setCurrent(1, 4);
        ASSERT_TRUE(grid.beginEdit());
        grid.setEditText("37");
        EXPECT_EQ(grid.commitEdit(), grid::Verdict::Accept);
        window->returnButton()->click();
    });
    w.MoveTo("Inputs");
    EXPECT_TRUE(wasModal);
    EXPECT_EQ(group->Age, 37.0f);
}

}  // namespace
}  // namespace vesk::shell
