// A grid and its view die in either order. Screens keep their grids as members (or in their
// presenters), so the grid dies before the Qt base destructor deletes the child view; nothing
// the view does afterwards, nor the focus leaving its open editor, may reach the dead grid.

#include <QLineEdit>
#include <QPixmap>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

#include "QtTestSupport.h"
#include "SampleGrid.h"
#include "WindowInput.h"
#include "grid/qt/GridWidget.h"

namespace vesk::grid::qt {
namespace {

namespace input = ui::qt::testing;

// A screen as the program builds one: its grid a member, the view a child widget.
class OwnerScreen : public QWidget {
public:
    explicit OwnerScreen(std::vector<std::string>& log) : log_(log) {
        auto* layout = new QVBoxLayout(this);
        view = new GridWidget(sample.grid, this);
        layout->addWidget(view);
        resize(760, 260);
    }
    ~OwnerScreen() override { log_ = sample.rules.log; }

    grid::testing::SampleGrid sample;
    GridWidget* view;

private:
    std::vector<std::string>& log_;
};

// Opens the editor on a number cell with keys, as a user does, and leaves it open.
void typeIntoCell(GridWidget& view, grid::testing::SampleGrid& sample) {
    sample.grid.setCurrent(1, 3);
    view.setFocus(Qt::OtherFocusReason);
    input::type(&view, "42");
    ASSERT_NE(view.lineEditor(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.lineEditor()->hasFocus(); }));
}

TEST(GridWidgetLifetime, AScreenWhoseGridDiesBeforeItsViewClosesWithTheEditorOpen) {
    document::qt::testing::ensureApp();
    std::vector<std::string> log;
    auto screen = std::make_unique<OwnerScreen>(log);
    ASSERT_TRUE(input::showActive(screen.get()));
    typeIntoCell(*screen->view, screen->sample);
    screen.reset();
    // The open entry is dropped unanswered: nobody is left to validate it.
    for (const std::string& event : log) EXPECT_EQ(event.find("validate"), std::string::npos) << event;
}

TEST(GridWidgetLifetime, AViewThatOutlivesItsGridShowsItEmptyAndTakesInput) {
    document::qt::testing::ensureApp();
    auto sample = std::make_unique<grid::testing::SampleGrid>();
    GridWidget view(sample->grid);
    view.resize(760, 260);
    ASSERT_TRUE(input::showActive(&view));
    typeIntoCell(view, *sample);

    sample.reset();
    EXPECT_EQ(view.editor(), nullptr);
    EXPECT_EQ(view.grid().rows(), 0);
    EXPECT_EQ(view.grid().cols(), 0);
    input::type(&view, "7");
    input::key(&view, Qt::Key_Down);
    input::key(&view, Qt::Key_F2);
    input::click(view.viewport(), QPoint(40, 20));
    EXPECT_EQ(view.editor(), nullptr);
    EXPECT_FALSE(view.grab().isNull());
}

TEST(GridWidgetLifetime, ASecondViewTakesTheGridAndTheFirstLetsGoOfIt) {
    document::qt::testing::ensureApp();
    grid::testing::SampleGrid sample;
    auto first = std::make_unique<GridWidget>(sample.grid);
    GridWidget second(sample.grid);
    EXPECT_EQ(first->grid().rows(), 0) << "the grid speaks to one view";
    EXPECT_EQ(&second.grid(), &sample.grid);
    first.reset();  // must not silence the second

    second.resize(760, 260);
    ASSERT_TRUE(input::showActive(&second));
    typeIntoCell(second, sample);
    input::key(&second, Qt::Key_Return);
    EXPECT_EQ(sample.grid.text(1, 3), "42.00");
}

}  // namespace
}  // namespace vesk::grid::qt
