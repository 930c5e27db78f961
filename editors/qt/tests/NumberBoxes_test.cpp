// A number box of the program's reads as a grid reads a cell: every text of the grids' table,
// typed by keys into the box under each decimal-comma option, is taken as the grid takes it,
// refused in the grid's words, or (a text that is no number at all) put back without a word; the
// keypad's decimal key types the option's separator.

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../../../platform/document/qt/tests/QtTestSupport.h"
#include "../../../platform/grid/tests/TypedNumberTable.h"
#include "WindowInput.h"
#include "editors/qt/NumberBoxes.h"
#include "grid/EntryRefusals.h"
#include "ui/ScriptedPrompts.h"

namespace vesk::editors::views {
namespace {

namespace input = vesk::ui::qt::testing;
using grid::TypedNumber;

class NumberBoxesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { document::qt::testing::ensureApp(); }
    void SetUp() override {
        auto* layout = new QVBoxLayout(&form);
        box = numberBox("txtCost", "Cost", prompts, &form);
        next = new QLineEdit(&form);
        layout->addWidget(box);
        layout->addWidget(next);
        box->setNatural(false);
        box->setDecFormat("0.0000");
        box->setMinValue(-3e38f);
        box->setMaxValue(3e38f);
        ASSERT_TRUE(input::showActive(&form));
        next->setFocus(Qt::TabFocusReason);
    }
    void enter() {
        box->txtValue()->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(box->txtValue()->hasFocus());
    }
    void leave() { next->setFocus(Qt::TabFocusReason); }

    QWidget form;
    ui::ScriptedPrompts prompts;
    quillet::Quillet* box = nullptr;
    QLineEdit* next = nullptr;
};

// Only digits, the separators, a blank and "-" can be typed into a box; the table's other texts
// ("abc", "1.5E3", "+1,234,567") reach it as a text put into it.
bool typeable(const std::string& text) {
    return text.find_first_not_of("0123456789.,- ") == std::string::npos;
}

TEST_F(NumberBoxesTest, EveryTypedTextMeansInABoxWhatItMeansInAGrid) {
    for (const grid::testing::TypedNumberCase& c : grid::testing::kTypedNumbers) {
        for (const bool decimalComma : {false, true}) {
            SCOPED_TRACE(std::string("\"") + c.typed + "\" option " + (decimalComma ? "on" : "off"));
            TypedNumber read = decimalComma ? c.on : c.off;
            double value = decimalComma ? c.onValue : c.offValue;
            // A box's text may end in its unit: the number before it is read, as in a cell that
            // shows a unit.
            for (const auto& [withUnit, number] : {std::pair{"12 kg", 12.0}, std::pair{"1 200 kg", 1200.0}})
                if (std::string(c.typed) == withUnit) {
                    read = TypedNumber::Number;
                    value = number;
                }
            box->setEuropeSettings(decimalComma ? 1 : 0);
            box->setText(decimalComma ? "7,5" : "7.5");
            const size_t messages = prompts.messages().size();
            enter();
            if (typeable(c.typed)) {
                input::key(box, Qt::Key_Backspace);
                input::type(box, QString::fromLatin1(c.typed));
                ASSERT_EQ(box->txtValue()->text().toStdString(), c.typed) << "a key was refused";
            } else {
                box->txtValue()->setText(QString::fromLatin1(c.typed));
            }
            leave();
            const std::string shown = box->txtValue()->text().toStdString();
            if (read == TypedNumber::Number) {
                EXPECT_EQ(prompts.messages().size(), messages) << prompts.lastMessage().text;
                EXPECT_DOUBLE_EQ(box->Value(), value);
                EXPECT_EQ(shown, box->MyFormat(value, "0.0000").toStdString() + " ");
                continue;
            }
            // Emptied, or left at its sign: the number the box held is back as it showed it.
            const std::string begun = QString::fromStdString(std::string(grid::numberBeforeUnit(c.typed))).trimmed().toStdString();
            if (begun.empty() || begun == "-" || begun == "+") {
                EXPECT_EQ(prompts.messages().size(), messages) << prompts.lastMessage().text;
                EXPECT_EQ(shown, decimalComma ? "7,5" : "7.5");
                continue;
            }
            // Refused in the grid's words, the keys left in the box.
            ASSERT_EQ(prompts.messages().size(), messages + 1);
            EXPECT_EQ(prompts.lastMessage().text, grid::notANumberText("Cost", c.typed, read));
            EXPECT_EQ(prompts.lastMessage().title, "Invalid Entry");
            EXPECT_EQ(prompts.lastMessage().icon, ui::Icon::Critical);
            EXPECT_TRUE(box->txtValue()->hasFocus());
            EXPECT_EQ(shown, decimalComma ? "7,5" : "7.5");
            leave();
        }
    }
}

// What the program gives a box is read so too: a bound it is given in the option's form is kept,
// and a grouped number shown with the option's marks passes through unchanged.
TEST_F(NumberBoxesTest, ATextGivenIsReadAsTheOptionWritesIt) {
    struct Case {
        bool decimalComma;
        float min, max;
        const char* given;
        double value;
    };
    const Case cases[] = {
        {true, 0.3f, 0.6f, "0,40", 0.4},           {false, 0.3f, 0.6f, "0.40", 0.4},
        {true, 0, 250000, "10.000 kg/yr", 10000},  {false, 0, 250000, "10,000 kg/yr", 10000},
        {true, 0, 5000, "1 200", 1200},            {true, 0, 100, "2.5 kg", 2.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        box->setEuropeSettings(c.decimalComma ? 1 : 0);
        box->setMinValue(c.min);
        box->setMaxValue(c.max);
        box->setText(QString::fromLatin1(c.given));
        EXPECT_EQ(box->Text().toStdString(), c.given);
        EXPECT_DOUBLE_EQ(box->Value(), c.value);
        enter();
        leave();
        EXPECT_EQ(box->Text().toStdString(), c.given);
        box->setMinValue(-3e38f);
        box->setMaxValue(3e38f);
    }
    // A number too large to keep names the box's value.
    box->setEuropeSettings(0);
    enter();
    input::key(box, Qt::Key_Backspace);
    input::type(box, QString(40, QLatin1Char('9')));
    leave();
    EXPECT_EQ(prompts.lastMessage().text, "Cost " + std::string(40, '9') + " is too large a number to keep.");
    EXPECT_EQ(prompts.messages().size(), 1u);
}

// The keypad's decimal key types the separator the option names, in the box's own mode.
TEST_F(NumberBoxesTest, TheKeypadsDecimalKeyTypesTheOptionsSeparator) {
    for (const bool decimalComma : {false, true}) {
        for (const Qt::Key key : {Qt::Key_Period, Qt::Key_Comma}) {
            box->setEuropeSettings(decimalComma ? 1 : 0);
            enter();
            input::key(box, Qt::Key_3, Qt::KeypadModifier);
            input::key(box, key, Qt::KeypadModifier);
            input::key(box, Qt::Key_8, Qt::KeypadModifier);
            EXPECT_EQ(box->txtValue()->text().toStdString(), decimalComma ? "3,8" : "3.8");
            leave();
            EXPECT_DOUBLE_EQ(box->Value(), 3.8);
        }
    }
    EXPECT_TRUE(prompts.messages().empty());
}

}  // namespace
}  // namespace vesk::editors::views
