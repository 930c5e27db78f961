// Every number box of the group screen beside its column of the all-inputs table. A text typed by
// keys into a box (a fraction, a whole number, a fraction by the keypad's decimal key), under
// either decimal-comma option and either unit system, is kept as the column keeps the same text,
// and the box shows the number it keeps as the cell does; a whole field's box shows no decimals.
// A number the table or a file gives the group is shown by its box as held: never what the box
// showed before, never 0.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "../../../platform/document/qt/tests/QtTestSupport.h"
#include "../../src/InputsInternal.h"
#include "../../tests/GroupsFixture.h"
#include "WindowInput.h"
#include "basic/LineFile.h"
#include "basic/NumberText.h"
#include "document/qt/QtTextMetrics.h"
#include "editors/InputsPresenter.h"
#include "editors/qt/GroupsView.h"
#include "quillet/Quillet.h"
#include "simulation/GroupFile.h"

namespace vesk::editors::views {
namespace {

namespace input = vesk::ui::qt::testing;

struct ViewWorld : testing::GroupsWorld {
    document::ReportDocument qvp{std::make_shared<document::qt::QtTextMetrics>()};
    GroupsScreen qscreen{GroupsScreenContext{sim, settings, prompts, engine, groupsShell, ctx, qvp}};
};

// A box, its page, its column of the all-inputs table and the field both keep.
struct BoxColumn {
    const char* box;
    int page;
    int column;
    const char* field;
};

constexpr BoxColumn kBoxes[] = {
    {"txtAge", 0, 4, "Age"},
    {"txtBodyWeight", 0, 6, "SBW"},
    {"txtDaysPregnant", 0, 10, "DaysPregnant"},
    {"txtDaysSinceCalving", 0, 11, "DaysSinceCalving"},
    {"txtLactationNumber", 0, 12, "LactationNumber"},
    {"txtCalvingInterval", 0, 13, "CalvingInterval"},
    {"txtExpectedCBW", 0, 14, "CBW"},
    {"txtAgeAtFirstCalving", 0, 15, "AgeAtFirstCalving"},
    {"txtMW", 0, 17, "MW"},
    {"txtRollingHerdAverage", 1, 18, "RollingHerdAverage"},
    {"txtMilkProduction", 1, 19, "MilkProduction"},
    {"txtMilkFat", 1, 20, "MilkFat"},
    {"txtMilkProtein", 1, 21, "MilkProtein"},
    {"txtMilkPrice", 1, 22, "MilkPrice"},
    {"txtCS", 1, 23, "CS5"},
    {"txtPrevTemp", 2, 31, "PrevTemp"},
    {"txtPrevRH", 2, 32, "PrevRH"},
    {"txtTemp", 2, 33, "Temp"},
    {"txtRH", 2, 34, "RH"},
    {"txtHoursOfSunlight", 2, 35, "HoursOfSunlight"},
    {"txtHairDepth", 2, 37, "HairDepth"},
    {"txtMudDepth", 2, 38, "MudDepth"},
    {"txtMinNightTemp", 2, 42, "MinNightTemp"},
    {"txtTimeStanding", 2, 44, "TimeStanding"},
    {"txtBodyPositionChanges", 2, 45, "BodyPositionChanges"},
    {"txtFlatDistance", 2, 46, "FlatDistanceWalked"},
    {"txtSlopedDistance", 2, 47, "SlopedDistanceWalked"},
};

const FieldInfo<AnimalGroupClass>& field(const char* name) {
    const auto* f = findField(animalGroupInputFields(), name);
    if (f == nullptr) throw std::logic_error(name);
    return *f;
}

class BoxesAndColumns : public ::testing::TestWithParam<std::tuple<bool, bool>> {
protected:
    static void SetUpTestSuite() {
        std::filesystem::current_path(VESK_BUILD_DIR);
        document::qt::testing::ensureApp();
    }
    void SetUp() override {
        const auto [metric, comma] = GetParam();
        w.setMetric(metric);
        w.setDecimalComma(comma);
        AnimalGroupClass& g = w.addGroup("Cows");
        testing::holdFractions(g);
        w.sim.CurrentGroupName = "Cows";
        w.settings.CurrentInputsTab = 0;
        w.qscreen.SetUpInputs();
        held = g;
        view = std::make_unique<GroupsView>(w.qscreen, w.qvp);
        view->resize(1100, 760);
        view->showState();
        ASSERT_TRUE(input::showActive(view.get()));
    }
    bool metric() const { return std::get<0>(GetParam()); }
    bool comma() const { return std::get<1>(GetParam()); }
    AnimalGroupClass& group() { return w.group("Cows"); }
    // The group as given, shown afresh on the box's page.
    void show(const AnimalGroupClass& given, int page) {
        group() = given;
        w.settings.CurrentInputsTab = static_cast<int16_t>(page);
        w.qscreen.SetUpInputs();
        view->showState();
        ASSERT_EQ(view->tabs()->currentIndex(), page);
    }
    // What the table keeps of a text typed into the column, from the group as held.
    AnimalGroupClass takenByTheTable(int column, const std::string& text) {
        AnimalGroupClass g = held;
        EXPECT_TRUE(takeGroupCell(column, g, text, metric(), w.settings)) << text;
        return g;
    }

    ViewWorld w;
    AnimalGroupClass held;
    std::unique_ptr<GroupsView> view;
};

// Keys typed into each box, as the user types them: "p" is the keypad's decimal key.
TEST_P(BoxesAndColumns, ATextTypedIsKeptAndShownAsTheColumnKeepsAndShowsIt) {
    const char sep = comma() ? ',' : '.';
    const struct {
        std::string keys;
        std::string text;  // the same number as the table is given it
    } typed[] = {
        {std::string("3") + sep + "46", std::string("3") + sep + "46"},
        {std::string("2") + sep + "5", std::string("2") + sep + "5"},
        {"4", "4"},
        {"3p7", std::string("3") + sep + "7"},
    };
    for (const BoxColumn& b : kBoxes) {
        for (const auto& t : typed) {
            SCOPED_TRACE(std::string(b.box) + " typed " + t.keys);
            show(held, b.page);
            quillet::Quillet* box = view->numericBox(b.box);
            ASSERT_NE(box, nullptr);
            input::click(box->txtValue());
            ASSERT_TRUE(QTest::qWaitFor([&] { return box->txtValue()->hasFocus(); }));
            for (const char k : t.keys) {
                if (k == 'p')
                    input::key(view.get(), Qt::Key_Period, Qt::KeypadModifier);
                else
                    input::type(view.get(), QString(QChar(k)));
            }
            input::key(view.get(), Qt::Key_Tab);
            ASSERT_FALSE(box->txtValue()->hasFocus()) << w.prompts.lastMessage().text;
            w.qscreen.RetrieveInputs(group());
            const AnimalGroupClass table = takenByTheTable(b.column, t.text);
            const auto& f = field(b.field);
            EXPECT_EQ(f.number(group()), f.number(table));
            // The box shows the number it keeps, as the cell shows the number taken.
            const auto cell = groupCellShown(b.column, *readInputsNumber(t.text, w.settings), "", w.settings);
            ASSERT_TRUE(cell.has_value());
            EXPECT_FLOAT_EQ(static_cast<float>(box->Value()), static_cast<float>(*readInputsNumber(*cell, w.settings)))
                << box->Text().toStdString() << " beside the cell's " << *cell;
            if (f.kind() == FieldKind::Integer) {
                EXPECT_FALSE(box->Text().contains(QChar(sep))) << box->Text().toStdString();
            }
        }
    }
}

// A number the table takes, or a file gives, shows in the box as the group holds it: a fraction in
// a box of fractions with its decimals, a whole field whole; the box's number is the held one to
// the decimals the box shows.
TEST_P(BoxesAndColumns, ANumberGivenByTheTableOrAFileIsShownAsHeld) {
    for (const BoxColumn& b : kBoxes) {
        SCOPED_TRACE(b.box);
        const auto& f = field(b.field);
        const std::string sep = comma() ? "," : ".";
        AnimalGroupClass byTable = takenByTheTable(b.column, f.kind() == FieldKind::Integer ? "7" : "3" + sep + "456");
        // A file writes its numbers with the point and is read back so.
        basic::LineWriter out;
        writeGroupSection(out, held);
        basic::LineReader in = basic::LineReader::fromBytes(out.bytes());
        AnimalGroupClass byFile;
        ASSERT_TRUE(readGroupSection(in, byFile).ok());
        byFile.QtyFed = held.QtyFed;  // the ration is the simulation's part of the file
        for (const auto& [how, given] : {std::pair{"the table", &byTable}, std::pair{"a file", &byFile}}) {
            SCOPED_TRACE(how);
            show(*given, b.page);
            quillet::Quillet* box = view->numericBox(b.box);
            const GroupPageControls& controls = w.qscreen.controls();
            const NumericField* shown = const_cast<GroupPageControls&>(controls).numeric(b.box);
            ASSERT_EQ(box->Text().toStdString(), shown->text);
            const auto cellText = groupCellText(b.column, *given, metric(), w.settings);
            ASSERT_TRUE(cellText.has_value());
            const double cell = *readInputsNumber(*cellText, w.settings);
            const double inBox = box->Value();
            // The box and the cell show one number: the one the group holds, in the units shown.
            EXPECT_EQ(static_cast<float>(inBox), static_cast<float>(cell))
                << box->Text().toStdString() << " beside the cell's " << *cellText;
            if (f.kind() == FieldKind::Integer) {
                EXPECT_TRUE(shown->natural);
                EXPECT_EQ(shown->decFormat, "0");
                EXPECT_EQ(inBox, f.number(*given));
            } else {
                EXPECT_FALSE(shown->natural) << "a field of fractions in a whole-number box";
            }
            // Passing through the box and storing the page changes nothing.
            input::click(box->txtValue());
            ASSERT_TRUE(QTest::qWaitFor([&] { return box->txtValue()->hasFocus(); }));
            input::key(view.get(), Qt::Key_Tab);
            AnimalGroupClass stored = group();
            w.qscreen.RetrieveInputs(stored);
            EXPECT_EQ(f.number(stored), f.number(*given));
        }
    }
}

// A text at either end of a field's range, typed by keys into the box and into its column of the
// all-inputs table, has one outcome: taken in both as one number, or refused by both (a whole
// field's number checked as it is kept, rounded half to even: "300.4" days pregnant is 300).
TEST_P(BoxesAndColumns, ATextAtTheEndOfARangeHasOneOutcomeInTheBoxAndTheColumn) {
    InputsPresenter table(w.sim, w.settings, w.prompts, w.engine,
                          std::make_shared<document::qt::QtTextMetrics>());
    for (const BoxColumn& b : kBoxes) {
        const auto& f = field(b.field);
        const bool whole = f.kind() == FieldKind::Integer;
        const InputsRange range = inputsGroupRange(b.column, metric(), held.AnimalType);
        const double low = range.lowest, high = range.highest;
        const std::vector<double> numbers =
            whole ? std::vector<double>{low - 0.6, low - 0.4, high + 0.4, high + 0.5, high + 0.6}
                  : std::vector<double>{low, low - 0.01 - std::abs(low) * 1e-4, high,
                                        high + 0.01 + high * 1e-4};
        for (const double number : numbers) {
            std::string text = basic::textForm(number);
            if (comma()) std::replace(text.begin(), text.end(), '.', ',');
            SCOPED_TRACE(std::string(b.box) + " typed " + text);
            // The column, in a table filled from the group as held.
            group() = held;
            table.open();
            grid::Grid& g = table.groups();
            int row = 1;
            while (row < g.rows() && g.text(row, 0) != "Cows") ++row;
            ASSERT_LT(row, g.rows());
            g.setCurrent(row, b.column);
            ASSERT_TRUE(g.beginEdit());
            g.setEditText(text);
            const bool columnTook = g.commitEdit() == grid::Verdict::Accept;
            if (!columnTook) g.cancelEdit();
            w.prompts.queueAnswer(ui::Answer::OK);
            ASSERT_TRUE(table.cancelPressed());
            // The box, by keys.
            show(held, b.page);
            quillet::Quillet* box = view->numericBox(b.box);
            const size_t messages = w.prompts.messages().size();
            input::click(box->txtValue());
            ASSERT_TRUE(QTest::qWaitFor([&] { return box->txtValue()->hasFocus(); }));
            input::key(view.get(), Qt::Key_A, Qt::ControlModifier);
            input::type(view.get(), QString::fromStdString(text));
            input::key(view.get(), Qt::Key_Tab);
            const bool boxTook = w.prompts.messages().size() == messages;
            EXPECT_EQ(boxTook, columnTook) << w.prompts.lastMessage().text;
            if (!boxTook) continue;
            w.qscreen.RetrieveInputs(group());
            EXPECT_EQ(f.number(group()), f.number(takenByTheTable(b.column, text)));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(UnitsAndSeparator, BoxesAndColumns,
                         ::testing::Combine(::testing::Bool(), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param) ? "Metric" : "English") +
                                    (std::get<1>(info.param) ? "DecimalComma" : "DecimalPoint");
                         });

}  // namespace
}  // namespace vesk::editors::views
