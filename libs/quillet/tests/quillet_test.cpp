#include "quillet/Quillet.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMessageBox>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <functional>
#include <memory>
#include <vector>

#include "quillet/PropertyBag.h"

using quillet::PropertyBag;
using quillet::Quillet;

namespace {

class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "quillet_test";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { app_.reset(); }

private:
    std::unique_ptr<QApplication> app_;
};

const auto* const qtEnvironment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

// A window with the control and a plain box after it to move the focus to.
class QuilletTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        q = new Quillet(window.get());
        next = new QLineEdit(window.get());
        layout->addWidget(q);
        layout->addWidget(next);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        next->setFocus(Qt::TabFocusReason);
        box = q->txtValue();
        beeps = std::make_unique<QSignalSpy>(q, &Quillet::Beep);
        messages = std::make_unique<QSignalSpy>(q, &Quillet::InvalidEntry);
        notices = std::make_unique<QSignalSpy>(q, &Quillet::PropertyChanged);
    }

    // Decimal entry with a unit and a range, as the screens use it.
    void decimalBox(const char* units = "kg/d", const char* format = "0.00") {
        q->setNatural(false);
        q->setDecFormat(format);
        q->setUnits(units);
    }
    void enter() {
        box->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(box->hasFocus());
    }
    void leave() { next->setFocus(Qt::TabFocusReason); }
    void type(const QString& keys) { QTest::keyClicks(box, keys); }
    QStringList noticeNames() const {
        QStringList names;
        for (const auto& args : *notices) names << args.at(0).toString();
        return names;
    }
    QColor backColour() const { return box->palette().color(QPalette::Base); }

    std::unique_ptr<QWidget> window;
    Quillet* q = nullptr;
    QLineEdit* next = nullptr;
    QLineEdit* box = nullptr;
    std::unique_ptr<QSignalSpy> beeps, messages, notices;
};

std::string str(const QString& s) {
    return s.toStdString();
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Typing

// Keys typed in each mode; on the keypad (`keypad`), whose decimal key types the separator of the
// box's mode, whichever of the two the keyboard's layout puts on it.
TEST_F(QuilletTest, KeyFilterBySeparatorMode) {
    struct Case {
        qint16 europe;
        bool natural;
        const char* keys;
        const char* text;
        int beeps;
        bool keypad = false;
    };
    const Case cases[] = {
        {0, false, "1.5", "1.5", 0},
        {0, false, "1,5", "15", 1},
        {1, false, "1,5", "1,5", 0},
        {1, false, "1.5", "15", 1},
        {1, true, "1,5", "15", 1},
        {0, true, "1.5", "15", 1},
        {0, false, "1.2.3", "1.2.3", 0},
        {0, true, "1a2 b", "12", 3},
        {0, true, "9876543210", "9876543210", 0},
        {0, false, "1.5", "1.5", 0, true},
        {0, false, "1,5", "1.5", 0, true},
        {1, false, "1.5", "1,5", 0, true},
        {1, false, "1,5", "1,5", 0, true},
        {1, true, "1.5", "15", 1, true},
        {0, true, "1,5", "15", 1, true},
    };
    for (const auto& c : cases) {
        leave();
        if (box->hasFocus()) leave();  // a number out of range keeps the keys in the box
        q->setNatural(c.natural);
        q->setEuropeSettings(c.europe);
        q->setText("0");
        enter();
        beeps->clear();
        if (c.keypad) {
            for (const char* k = c.keys; *k; ++k) {
                const Qt::Key key = *k == '.' ? Qt::Key_Period : *k == ',' ? Qt::Key_Comma : Qt::Key(Qt::Key_0 + (*k - '0'));
                QTest::keyClick(window->windowHandle(), key, Qt::KeypadModifier);
            }
        } else {
            type(c.keys);
        }
        EXPECT_EQ(str(box->text()), c.text) << c.keys << " europe " << c.europe << " natural " << c.natural
                                            << (c.keypad ? " on the keypad" : "");
        EXPECT_EQ(beeps->count(), c.beeps) << c.keys;
    }
}

TEST_F(QuilletTest, MinusOnlyWhileTheTextHasNone) {
    q->setMinValue(-10);
    q->setText("-5");
    enter();  // all selected: typing would replace it, yet the "-" is refused
    type("-");
    EXPECT_EQ(str(box->text()), "-5");
    EXPECT_EQ(beeps->count(), 1);
    box->setText("5");
    box->end(false);
    type("-");
    EXPECT_EQ(str(box->text()), "5-");
    EXPECT_EQ(beeps->count(), 1);
}

TEST_F(QuilletTest, ControlCharactersAreRefusedButBackspaceWorks) {
    QApplication::clipboard()->setText("77");
    enter();
    type("12");
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);  // paste types character 22
    EXPECT_EQ(str(box->text()), "12");
    EXPECT_EQ(beeps->count(), 1);
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(str(box->text()), "1");
    QTest::keyClick(box, Qt::Key_Left);  // keys that type nothing are not filtered
    type("3");
    EXPECT_EQ(str(box->text()), "31");
    EXPECT_EQ(beeps->count(), 1);
}

TEST_F(QuilletTest, HostKeyPressHandlerRunsBeforeTheFilter) {
    QObject::connect(q, &Quillet::KeyPress, q, [](qint16& code) {
        if (code == '5')
            code = 0;
        else if (code == 'x')
            code = '7';
    });
    enter();
    type("5x1");
    EXPECT_EQ(str(box->text()), "71");
    EXPECT_EQ(beeps->count(), 1);  // the cancelled 5 still beeps
}

TEST_F(QuilletTest, EnterMovesOnAndTypesNothing) {
    enter();
    type("4");
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(str(box->text()), "4");
    QApplication::processEvents();
    EXPECT_TRUE(next->hasFocus());
    EXPECT_EQ(str(box->text()), "4 ");
    EXPECT_EQ(beeps->count(), 0);
}

TEST_F(QuilletTest, KeyAndChangeEventsArePassedOn) {
    QList<std::pair<int, int>> downs, ups;
    QObject::connect(q, &Quillet::KeyDown, q, [&](qint16& k, qint16& s) { downs.append({k, s}); });
    QObject::connect(q, &Quillet::KeyUp, q, [&](qint16& k, qint16& s) { ups.append({k, s}); });
    QSignalSpy changes(q, &Quillet::Change);
    enter();
    changes.clear();
    QTest::keyClick(box, Qt::Key_7);
    QTest::keyClick(box, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(downs, (QList<std::pair<int, int>>{{55, 0}, {16, 1}, {37, 1}}));
    EXPECT_EQ(ups, (QList<std::pair<int, int>>{{55, 0}, {37, 1}, {16, 0}}));
    EXPECT_EQ(changes.count(), 1);
    q->setText("8");
    EXPECT_EQ(changes.count(), 2);
}

// ---------------------------------------------------------------------------------------
// Entering and leaving

TEST_F(QuilletTest, LeavingFormatsWithUnits) {
    decimalBox();
    enter();
    type("12.5");
    leave();
    EXPECT_EQ(str(box->text()), "12.50 kg/d");
    EXPECT_EQ(messages->count(), 0);
    enter();  // edit form: the number alone, all selected
    EXPECT_EQ(str(box->text()), "12.50");
    EXPECT_EQ(str(box->selectedText()), "12.50");
    EXPECT_FLOAT_EQ(q->keptValue(), 12.5f);
}

TEST_F(QuilletTest, DecimalCommaFromTypingToDisplay) {
    decimalBox();
    q->setEuropeSettings(1);
    enter();
    type("12,5");
    leave();
    EXPECT_EQ(str(box->text()), "12,50 kg/d");
    EXPECT_DOUBLE_EQ(q->Value(), 12.5);
    enter();
    EXPECT_EQ(str(box->text()), "12,50");
    EXPECT_FLOAT_EQ(q->keptValue(), 12.5f);
    type("1,2,3");  // passes the filter, but is no number
    leave();
    EXPECT_EQ(str(box->text()), "12,5 kg/d");
    EXPECT_EQ(messages->count(), 0);
}

TEST_F(QuilletTest, OutOfRangeLeaveReportsAndKeepsTheNumber) {
    decimalBox("");
    q->setText("12.5");
    enter();
    type("150");
    leave();
    ASSERT_EQ(messages->count(), 1);
    EXPECT_EQ(str(messages->at(0).at(0).toString()), "Value must be between 0 and 100.");
    EXPECT_EQ(str(messages->at(0).at(1).toString()), "Invalid Entry");
    EXPECT_TRUE(box->hasFocus());
    EXPECT_EQ(str(box->text()), "12.5");
    EXPECT_EQ(str(box->selectedText()), "12.5");
    EXPECT_FLOAT_EQ(q->keptValue(), 12.5f);
    EXPECT_EQ(q->BackColor(), quillet::kOutOfRangeBack);
    EXPECT_EQ(backColour(), QColor(0xFF, 0x80, 0x80));

    // The light red stays through an unusable entry and goes with a usable one.
    box->clear();
    leave();
    EXPECT_EQ(str(box->text()), "12.5 ");
    EXPECT_EQ(q->BackColor(), quillet::kOutOfRangeBack);
    enter();
    type("50");
    leave();
    EXPECT_EQ(str(box->text()), "50.00 ");
    EXPECT_EQ(q->BackColor(), quillet::kWindowBackground);
    EXPECT_EQ(backColour(), QApplication::palette().color(QPalette::Base));
    EXPECT_EQ(messages->count(), 1);
}

// The focus leaves the box as the Qt base destructor clears it; by then the control is half
// gone, so it must not check the entry, nor report on it.
TEST_F(QuilletTest, DeletedWhileItsBoxHasFocusCallsNothingBack) {
    decimalBox();
    enter();
    type("150");
    QSignalSpy changes(q, &Quillet::Change);
    QSignalSpy keys(q, &Quillet::KeyUp);
    delete q;
    q = nullptr;
    box = nullptr;
    EXPECT_EQ(messages->count(), 0);
    EXPECT_EQ(beeps->count(), 0);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(keys.count(), 0);
}

TEST_F(QuilletTest, ModalMessageFromTheHostThenFocusComesBack) {
    auto* other = new Quillet(window.get());
    window->layout()->addWidget(other);
    other->setText("40");
    QObject::connect(q, &Quillet::InvalidEntry, q, [&](const QString& message, const QString& title) {
        QMessageBox box(QMessageBox::Critical, title, message, QMessageBox::Ok, window.get());
        QTimer::singleShot(0, &box, &QMessageBox::accept);
        box.exec();
    });
    q->setText("12");
    enter();
    type("500");
    other->txtValue()->setFocus(Qt::TabFocusReason);
    // The window manager gives the window back once the message is closed.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_EQ(messages->count(), 1);
    EXPECT_TRUE(box->hasFocus());
    EXPECT_EQ(str(box->text()), "12");
    EXPECT_FLOAT_EQ(q->keptValue(), 12);
    EXPECT_EQ(str(other->Text()), "40");
}

TEST_F(QuilletTest, RangeMessageUsesTheBoundsNumberText) {
    q->setNatural(false);
    q->setMinValue(0.5f);
    q->setMaxValue(1600);
    enter();
    type("0.25");
    leave();
    ASSERT_EQ(messages->count(), 1);
    EXPECT_EQ(str(messages->at(0).at(0).toString()), "Value must be between 0.5 and 1600.");
}

TEST_F(QuilletTest, EmptyOrLoneMinusPutsTheKeptNumberBackSilently) {
    q->setUnits("d");
    q->setText("7");
    for (const char* entry : {"", "-"}) {
        enter();
        box->setText(entry);
        leave();
        EXPECT_EQ(str(box->text()), "7 d") << '"' << entry << '"';
    }
    EXPECT_EQ(messages->count(), 0);
    EXPECT_EQ(beeps->count(), 0);
}

// Writes a text into the control as its box is entered, before the box has the focus, as a host
// gives the box its text to edit.
class WriteOnEntry : public QObject {
public:
    WriteOnEntry(Quillet* q, QString text) : q_(q), text_(std::move(text)) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::FocusIn) q_->setText(text_);
        return false;
    }

private:
    Quillet* q_;
    QString text_;
};

// Entering the box moves no caret: the unit is taken off behind the number, where the caret
// stays, also when the host writes the text to edit as the box is entered. (A screen reader takes a
// caret moved before the focus for the box being entered, and then does not announce it.)
TEST_F(QuilletTest, EnteringMovesNoCaret) {
    decimalBox("kg/yr");
    q->setMaxValue(100000);
    struct Case {
        const char* shown;
        const char* onEntry;  // the host's text to edit, or none
        const char* edited;
    };
    const Case cases[] = {
        {"47.00 kg/yr", nullptr, "47.00"},
        {"9,979 kg/yr", "9979 kg/yr", "9979"},
        {"9,979 kg/yr", "9979", "9979"},
    };
    for (const Case& c : cases) {
        leave();
        q->setText(c.shown);
        WriteOnEntry host(q, c.onEntry ? c.onEntry : "");
        if (c.onEntry) box->installEventFilter(&host);
        // Caret moves while the program writes the box are not told (see below).
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box);
        int told = 0;
        const QMetaObject::Connection moved = QObject::connect(
            box, &QLineEdit::cursorPositionChanged, [&] { told += accessible->isValid() ? 1 : 0; });
        enter();
        EXPECT_EQ(str(box->text()), c.edited) << c.shown;
        EXPECT_EQ(told, 0) << c.shown << (c.onEntry ? " written on entry" : "");
        QObject::disconnect(moved);
        box->removeEventFilter(&host);
    }
}

TEST_F(QuilletTest, ClickSelectsAllAndTakesTheKeptNumber) {
    decimalBox("kg");
    q->setEuropeSettings(1);
    q->setText("1.5 kg");
    enter();
    box->setText("42");
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_FLOAT_EQ(q->keptValue(), 42.0f);
    EXPECT_EQ(str(box->selectedText()), "42");
    box->setText("3.25 kg");
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_EQ(str(box->text()), "3,25");
}

TEST_F(QuilletTest, SwitchingWindowsIsNotLeaving) {
    enter();
    type("150");
    QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(box, &out);
    EXPECT_EQ(str(box->text()), "150");
    EXPECT_EQ(messages->count(), 0);
}

// A box the user passes through without an edit shows again the text it showed: a number with
// more decimals than the box's format is not rounded by a look, nor one in another form rewritten.
TEST_F(QuilletTest, PassingThroughKeepsTheTextShown) {
    decimalBox("kg/d", "0.00");
    q->setText("12.345 kg/d");
    QSignalSpy changes(q, &Quillet::Change);
    struct Case {
        const char* what;
        std::function<void()> pass;
        const char* shown;
    };
    const Case cases[] = {
        {"Tab in and out", [&] { enter(); leave(); }, "12.345 kg/d"},
        {"Return", [&] {
             enter();
             QTest::keyClick(box, Qt::Key_Return);
             ASSERT_TRUE(QTest::qWaitFor([&] { return next->hasFocus(); }));
         }, "12.345 kg/d"},
        {"a click in it", [&] {
             enter();
             QTest::mouseClick(box, Qt::LeftButton);
             leave();
         }, "12.345 kg/d"},
        {"the same number typed again", [&] {
             enter();
             type("12.345");
             leave();
         }, "12.345 kg/d"},
        {"an edit", [&] {
             enter();
             type("7.125");
             leave();
         }, "7.13 kg/d"},
    };
    for (const Case& c : cases) {
        c.pass();
        EXPECT_EQ(str(box->text()), c.shown) << c.what;
    }
    EXPECT_EQ(messages->count(), 0);
    EXPECT_GT(changes.count(), 0);
}

// In comma mode the box reads a text it is given with its comma: "0,40" above a minimum of 0.3
// stays, and a bound taken is written with the comma too.
TEST_F(QuilletTest, CommaModeReadsTheTextsItIsGivenWithTheirComma) {
    decimalBox("");
    q->setEuropeSettings(1);
    q->setMinValue(0.3f);
    q->setMaxValue(0.6f);
    const std::pair<const char*, const char*> cases[] = {
        {"0,40", "0,40"}, {"0,1", "0,3"}, {"0,9", "0,6"}, {"0,45 ", "0,45 "}};
    for (const auto& [assigned, shown] : cases) {
        q->setText(assigned);
        EXPECT_EQ(str(q->Text()), shown) << assigned;
    }
    q->setText("0,40");
    enter();
    leave();
    EXPECT_EQ(str(q->Text()), "0,40");
    EXPECT_DOUBLE_EQ(q->Value(), 0.4);
}

// A reading the host hands the box, as a screen's grids read: "." or "," groups thousands by the
// mode ("1,200"; "1.250" with the decimal comma), a blank groups them under both, and a text
// that mixes a comma and a point in the wrong order is refused with a reason.
namespace {
quillet::NumberReading hostReading(const QString& text, bool decimalComma) {
    quillet::NumberReading r;
    const QString t = text.trimmed();
    qsizetype end = 0;
    while (end < t.size() && (t[end].isDigit() || QStringLiteral(".,- ").contains(t[end]))) ++end;
    r.number = t.left(end).trimmed();
    QString plain = r.number;
    plain.remove(QLatin1Char(' '));
    const QChar group = decimalComma ? QLatin1Char('.') : QLatin1Char(',');
    if (decimalComma && plain.contains(QLatin1Char(',')) && plain.indexOf(QLatin1Char('.')) > plain.indexOf(QLatin1Char(','))) {
        r.refusal = QStringLiteral("\"%1\" is not a number: a point after the comma.").arg(r.number);
        return r;
    }
    plain.remove(group);
    plain.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = plain.toDouble(&ok);
    if (ok) r.value = v;
    return r;
}
}  // namespace

TEST_F(QuilletTest, AHostsReadingReadsWhatTheBoxIsGivenShowsAndIsTyped) {
    decimalBox("kg", "0.00");
    q->setMaxValue(100000);
    q->setNumberReader(hostReading);
    struct Case {
        qint16 europe;
        const char* keys;
        const char* shown;  // the text left, or nullptr: refused, the kept number put back
        double value;
    };
    const Case cases[] = {
        {0, "1 200", "1200.00 kg", 1200},    {0, "1,200.5", "1200.50 kg", 1200.5},
        {1, "1.250", "1250,00 kg", 1250},    {1, "1.250,5", "1250,50 kg", 1250.5},
        {1, "1 200,25", "1200,25 kg", 1200.25}, {1, "1,2.5", nullptr, 0},
        {0, "3.8", "3.80 kg", 3.8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        q->setEuropeSettings(c.europe);
        q->setText(c.europe ? "7,5 kg" : "7.5 kg");
        enter();
        beeps->clear();
        messages->clear();
        type(c.keys);
        EXPECT_EQ(beeps->count(), 0);  // the blank and both separators are let through
        leave();
        if (c.shown) {
            EXPECT_EQ(str(box->text()), c.shown);
            EXPECT_DOUBLE_EQ(q->Value(), c.value);
            EXPECT_EQ(messages->count(), 0);
            continue;
        }
        // Refused with the reading's reason, as out of range: the kept number back, the keys in
        // the box.
        ASSERT_EQ(messages->count(), 1);
        EXPECT_EQ(str(messages->at(0).at(0).toString()), "\"1,2.5\" is not a number: a point after the comma.");
        EXPECT_EQ(str(messages->at(0).at(1).toString()), "Invalid Entry");
        EXPECT_TRUE(box->hasFocus());
        EXPECT_EQ(str(box->text()), "7,5");
        EXPECT_EQ(q->BackColor(), quillet::kOutOfRangeBack);
        leave();
    }
    // Letters are still refused with a beep; an emptied box takes its number back without a word.
    q->setEuropeSettings(0);
    q->setText("7.5 kg");
    enter();
    beeps->clear();
    messages->clear();
    type("x");
    EXPECT_EQ(beeps->count(), 1);
    box->clear();
    leave();
    EXPECT_EQ(str(box->text()), "7.5 kg");
    EXPECT_EQ(messages->count(), 0);

    // What the box is given is read so too: entered, a number grouped by a blank is edited whole.
    q->setText("1 200 kg");
    EXPECT_DOUBLE_EQ(q->Value(), 1200);
    enter();
    EXPECT_EQ(str(box->text()), "1 200");
    EXPECT_FLOAT_EQ(q->keptValue(), 1200);
    leave();
    // A whole-number box tells a decimal point from a mark between thousands.
    q->setNatural(true);
    q->setEuropeSettings(1);
    q->setText("1.250 kg");
    EXPECT_EQ(str(q->Text()), "1.250 kg");
    q->setText("2,5 kg");
    EXPECT_EQ(str(q->Text()), "1.250 kg");
    enter();
    beeps->clear();
    type("3.0,");
    EXPECT_EQ(str(box->text()), "3.0,");
    EXPECT_EQ(beeps->count(), 0);  // both separators: what they make of the number is the reading's
}

// A whole-number box with the host's reading reads a fraction typed as the host keeps a whole
// field, rounded half to even, and shows the number it keeps; it never drops the separator and
// joins the digits ("2.5" is never 25). The range is that of the number kept.
TEST_F(QuilletTest, AWholeNumberBoxRoundsATypedFractionAsItIsKept) {
    q->setNatural(true);
    q->setUnits("days");
    q->setMaxValue(300);
    q->setNumberReader(hostReading);
    struct Case {
        qint16 europe;
        const char* keys;
        bool keypad;
        const char* shown;  // nullptr: refused, the number put back
    };
    const Case cases[] = {
        {0, "2.5", false, "2 days"},     {0, "3.5", false, "4 days"},   {0, "3.8", false, "4 days"},
        {1, "25,5", false, "26 days"},   {1, "2,5", false, "2 days"},   {1, "2.5", true, "2 days"},
        {0, "2.5", true, "2 days"},      {0, "300.4", false, "300 days"}, {0, "300.6", false, nullptr},
        {0, "120", false, "120 days"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.keys) + (c.keypad ? " on the keypad" : "") + (c.europe ? " comma" : " point"));
        q->setEuropeSettings(c.europe);
        q->setText("7 days");
        enter();
        beeps->clear();
        messages->clear();
        if (c.keypad) {
            for (const char* k = c.keys; *k; ++k) {
                const Qt::Key key = *k == '.' ? Qt::Key_Period : Qt::Key(Qt::Key_0 + (*k - '0'));
                QTest::keyClick(window->windowHandle(), key, Qt::KeypadModifier);
            }
        } else {
            type(c.keys);
        }
        EXPECT_EQ(beeps->count(), 0);
        leave();
        if (c.shown == nullptr) {
            ASSERT_EQ(messages->count(), 1);
            EXPECT_EQ(str(messages->at(0).at(0).toString()), "Value must be between 0 and 300.");
            EXPECT_TRUE(box->hasFocus());
            EXPECT_EQ(str(box->text()), "7");
            leave();
            continue;
        }
        EXPECT_EQ(messages->count(), 0);
        EXPECT_EQ(str(box->text()), c.shown);
    }
}

// A box with the host's reading keeps the number typed: shown in its format where that shows it
// (3.4 as "3.40"), with every decimal it has where the format would round it, as a table's cell
// shows a number taken.
TEST_F(QuilletTest, ADecimalBoxKeepsTheNumberTyped) {
    decimalBox("kg", "0.00");
    q->setMaxValue(100000);
    q->setNumberReader(hostReading);
    struct Case {
        qint16 europe;
        const char* keys;
        const char* shown;
        double value;
    };
    const Case cases[] = {
        {0, "3.456", "3.456 kg", 3.456},         {0, "3.4", "3.40 kg", 3.4},
        {1, "3,456", "3,456 kg", 3.456},         {1, "1.234,5678", "1234,5678 kg", 1234.5678},
        {0, "1,234.5678", "1234.5678 kg", 1234.5678}, {0, "12", "12.00 kg", 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        q->setEuropeSettings(c.europe);
        q->setText("7 kg");
        enter();
        type(c.keys);
        leave();
        EXPECT_EQ(str(box->text()), c.shown);
        EXPECT_DOUBLE_EQ(q->Value(), c.value);
    }
}

// Tab, Backtab and Return leave only an entry the box takes: one refused keeps the keyboard in the
// box without any other control ever being focused (nor told to assistive tools as focused), and
// the box shows the number put back.
TEST_F(QuilletTest, MovingOnFromARefusedEntryFocusesNoOtherControl) {
    decimalBox("kg", "0.00");
    q->setMaxValue(100);
    q->setNumberReader(hostReading);
    int nextFocused = 0;
    QObject::connect(qApp, &QApplication::focusChanged, next, [&](QWidget*, QWidget* now) {
        if (now == next) ++nextFocused;
    });
    struct Case {
        const char* keys;
        const char* why;
    };
    const Case cases[] = {{"500", "Value must be between 0 and 100."},
                          {"1,2.5", "\"1,2.5\" is not a number: a point after the comma."}};
    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Return}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.keys) + " left by key " + std::to_string(key));
            q->setEuropeSettings(1);
            q->setText("12,5 kg");
            enter();
            messages->clear();
            nextFocused = 0;
            type(c.keys);
            QTest::keyClick(window->windowHandle(), key);
            // Return moves on once its key has been dealt with.
            QCoreApplication::processEvents();
            ASSERT_EQ(messages->count(), 1);
            EXPECT_EQ(str(messages->at(0).at(0).toString()), c.why);
            EXPECT_TRUE(box->hasFocus());
            EXPECT_EQ(nextFocused, 0);
            EXPECT_EQ(str(box->text()), "12,5");
            EXPECT_EQ(str(box->selectedText()), "12,5");
            // Then a number the box takes moves on.
            type("40");
            QTest::keyClick(window->windowHandle(), key);
            ASSERT_TRUE(QTest::qWaitFor([&] { return next->hasFocus(); }));
            EXPECT_EQ(messages->count(), 1);
            EXPECT_EQ(str(box->text()), "40,00 kg");
        }
    }
}

// Assistive tools are told of each change of the box's text, caret and selection through the box's
// accessible, which Qt asks whether it is there first: a write while it says no is not told. The
// program's writes (a screen's fill) are not told, so that showing a screen sends no flood of text
// events, nor is the box's rewrite as it is left, whose dropped selection a screen reader would say
// as the keyboard moves on; the user's typing and selections and the box's own rewrites on entry
// and click (the number selected) are.
TEST_F(QuilletTest, OnlyTheUsersEditsAndTheBoxsEntryAreToldToAssistiveTools) {
    decimalBox("kg");
    q->setMaxValue(1000);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box);
    ASSERT_NE(accessible, nullptr);
    // Whether the accessible was there at each change of the text or the selection while `write`
    // ran (empty: no change). The caret moves of a write are told or not with its text.
    std::vector<bool> there;
    const auto record = [&] { there.push_back(accessible->isValid()); };
    const QMetaObject::Connection text = QObject::connect(box, &QLineEdit::textChanged, record);
    const QMetaObject::Connection selection = QObject::connect(box, &QLineEdit::selectionChanged, record);
    struct Case {
        const char* what;
        std::function<void()> write;
        bool told;
    };
    const Case cases[] = {
        {"a text out of range", [&] { q->setText("5000 kg"); }, false},
        {"a text set", [&] { q->setText("250.5 kg"); }, false},
        {"a lower bound above the text", [&] { q->setMinValue(300); }, false},
        {"an upper bound below the text",
         [&] {
             q->setMinValue(0);
             q->setMaxValue(200);
         },
         false},
        {"whole numbers only",
         [&] {
             q->setText("12.5");
             q->setNatural(true);
         },
         false},
        {"a selected part replaced",
         [&] {
             q->setSelStart(0);
             q->setSelLength(1);
             q->setSelText("3");
         },
         false},
        {"a stored text read", [&] { q->ReadProperties(PropertyBag::fromText("text=75 kg\nnatural=False\n")); }, false},
        {"entering: the unit taken off, the number selected", [&] { enter(); }, true},
        {"a selection by Shift+Left", [&] { QTest::keyClick(box, Qt::Key_Left, Qt::ShiftModifier); }, true},
        {"typing over the selection", [&] { type("4"); }, true},
        {"leaving: the number formatted", [&] { leave(); }, false},
        {"a click: the unit taken off, the number selected", [&] { QTest::mouseClick(box, Qt::LeftButton); }, true},
        {"leaving with the number selected", [&] { leave(); }, false},
    };
    for (const Case& c : cases) {
        there.clear();
        c.write();
        ASSERT_FALSE(there.empty()) << c.what << ": neither the text nor the selection changed";
        for (bool b : there) EXPECT_EQ(b, c.told) << c.what;
        EXPECT_TRUE(accessible->isValid()) << c.what << ": the box is read again afterwards";
    }
    QObject::disconnect(text);
    QObject::disconnect(selection);
}

// Assistive tools read the box's own selection: the number selected on entry, what Shift and the
// arrows leave selected, none once the box is left. The text is one run without attributes, so a
// screen reader reading the line reads all of it.
TEST_F(QuilletTest, AssistiveToolsReadTheBoxsSelection) {
    decimalBox("kg");
    q->setText("47.25 kg");
    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(box)->textInterface();
    ASSERT_NE(text, nullptr);
    const auto selected = [&] {
        if (text->selectionCount() == 0) return std::string("none");
        int start = -1, end = -1;
        text->selection(0, &start, &end);
        return str(text->text(start, end));
    };
    struct Step {
        const char* what;
        std::function<void()> act;
        const char* selected;
    };
    const Step steps[] = {
        {"entered", [&] { enter(); }, "47.25"},
        {"Shift+Left", [&] { QTest::keyClick(box, Qt::Key_Left, Qt::ShiftModifier); }, "47.2"},
        {"Home", [&] { QTest::keyClick(box, Qt::Key_Home); }, "none"},
        {"Shift+End", [&] { QTest::keyClick(box, Qt::Key_End, Qt::ShiftModifier); }, "47.25"},
        {"left", [&] { leave(); }, "none"},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(selected(), s.selected) << s.what;
    }
    int start = -1, end = -1;
    text->attributes(3, &start, &end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, text->characterCount());
}

// ---------------------------------------------------------------------------------------
// Assignment rules

TEST_F(QuilletTest, TextAssignment) {
    struct Case {
        bool natural;
        float min, max;
        const char* assigned;
        const char* text;
    };
    const Case cases[] = {
        {true, 0, 100, "abc", "abc"},        {true, 1, 100, "abc", "1"},
        {true, 0, 100, "5.5", "9"},          {true, 0, 100, "150 kg", "100"},
        {true, 0, 100, "-5", "0"},           {true, 0, 100, "50 kg", "50 kg"},
        {false, 0, 100, "5.5 lb", "5.5 lb"}, {false, 0.5f, 100, "0.1", "0.5"},
    };
    for (const auto& c : cases) {
        q->setNatural(c.natural);
        q->setMinValue(c.min);
        q->setMaxValue(c.max);
        q->setText("9");
        q->setText(c.assigned);
        EXPECT_EQ(str(q->Text()), c.text) << c.assigned;
    }
    notices->clear();
    q->setNatural(true);
    notices->clear();
    q->setText("2.5");
    EXPECT_TRUE(notices->isEmpty());
}

TEST_F(QuilletTest, BoundsAssignment) {
    q->setText("5");
    notices->clear();
    q->setMinValue(10);
    EXPECT_EQ(str(q->Text()), "10");
    EXPECT_EQ(q->MinValue(), 10);
    EXPECT_EQ(noticeNames(), QStringList{"Text"});

    notices->clear();
    q->setMinValue(200);  // above MaxValue: pinned to it
    EXPECT_EQ(q->MinValue(), 100);
    EXPECT_TRUE(notices->isEmpty());

    q->setMinValue(0);
    q->setText("50");
    q->setMaxValue(30);
    EXPECT_EQ(str(q->Text()), "30");
    EXPECT_EQ(q->MaxValue(), 30);
    q->setMinValue(20);
    q->setMaxValue(10);  // below MinValue
    EXPECT_EQ(q->MaxValue(), 20);

    notices->clear();
    q->setMaxValue(25.5f);  // whole numbers only
    EXPECT_EQ(q->MaxValue(), 20);
    q->setMaxValue(60);
    EXPECT_EQ(noticeNames(), QStringList{"MaxValue"});
}

TEST_F(QuilletTest, NaturalCutsBoundsAndTextToWholeNumbers) {
    PropertyBag bag;
    bag.set("MinValue", "-2.5");
    bag.set("MaxValue", "10.7");
    bag.set("Text", "3.9 kg");
    q->ReadProperties(bag);  // Natural missing: False
    q->setNatural(true);
    q->setNatural(false);
    EXPECT_EQ(q->MinValue(), -3);
    EXPECT_EQ(q->MaxValue(), 10);
    EXPECT_EQ(str(q->Text()), "3");
    EXPECT_FALSE(q->Natural());

    // The text's number is cut as it stands, not narrowed to seven digits first.
    q->setMaxValue(1e8f);
    q->setText("12345678.5");
    q->setNatural(true);
    EXPECT_EQ(str(q->Text()), "12345678");
}

TEST_F(QuilletTest, DecFormatAndEuropeSettingsAssignment) {
    q->setNatural(false);
    const std::pair<const char*, const char*> formats[] = {
        {"0.000", "0.000"}, {"0.00000", "0.00"}, {"#,##0", "0.00"}, {"0", "0"}};
    for (const auto& [assigned, kept] : formats) {
        q->setDecFormat(assigned);
        EXPECT_EQ(str(q->DecFormat()), kept) << assigned;
    }
    q->setNatural(true);
    q->setDecFormat("0.0");
    EXPECT_EQ(str(q->DecFormat()), "0");

    const std::pair<int, int> europe[] = {{-1, 1}, {5, 1}, {0, 0}, {1, 1}};
    for (const auto& [assigned, kept] : europe) {
        q->setEuropeSettings(static_cast<qint16>(assigned));
        EXPECT_EQ(q->EuropeSettings(), kept) << assigned;
    }
    // Hosts set it by name on every box of a screen.
    q->setEuropeSettings(0);
    EXPECT_TRUE(q->setProperty("EuropeSettings", 1));
    EXPECT_EQ(q->EuropeSettings(), 1);
}

TEST_F(QuilletTest, UnitsAndValueAssignmentLeaveTheDisplay) {
    q->setUnits("kg");
    enter();
    type("5");
    leave();
    EXPECT_EQ(str(box->text()), "5 kg");
    q->setUnits("lb");
    EXPECT_EQ(str(box->text()), "5 kg");
    q->setValue(9);
    EXPECT_EQ(str(box->text()), "5 kg");
    EXPECT_DOUBLE_EQ(q->Value(), 5);
    EXPECT_EQ(q->storedValue(), 0);
}

TEST_F(QuilletTest, PassThroughPropertiesAndRefusals) {
    q->setMaxValue(99999);
    notices->clear();
    q->setBackColor(0x0000FF);
    EXPECT_EQ(backColour(), QColor(0xFF, 0, 0));
    q->setForeColor(0x00FF0000);
    EXPECT_EQ(box->palette().color(QPalette::Text), QColor(0, 0, 0xFF));
    q->setAlignment(0);
    EXPECT_EQ(q->Alignment(), 0);
    EXPECT_THROW(q->setAlignment(3), quillet::InvalidPropertyValue);
    EXPECT_THROW(q->setFontSize(0), quillet::InvalidPropertyValue);
    q->setFontSize(14);
    EXPECT_FLOAT_EQ(q->FontSize(), 14);
    q->setEnabled(false);
    EXPECT_FALSE(box->isEnabled());
    q->setText("12345");
    q->setSelStart(1);
    q->setSelLength(2);
    EXPECT_EQ(str(q->SelText()), "23");
    q->setSelText("9");
    EXPECT_EQ(str(q->Text()), "1945");
    EXPECT_EQ(noticeNames(), (QStringList{"BackColor", "ForeColor", "Alignment", "FontSize", "Enabled",
                                          "Text", "SelStart", "SelLength", "SelText"}));
    q->resize(140, 31);
    EXPECT_EQ(box->geometry(), QRect(0, 0, 140, 31));
}

// ---------------------------------------------------------------------------------------
// Conversions

TEST_F(QuilletTest, ConversionMethods) {
    EXPECT_EQ(str(q->ClearUnits("  12.5 kg/d  ")), "12.5");
    EXPECT_EQ(str(q->ClearUnits("12.5")), "12.5");
    QString v = "1.5";
    EXPECT_EQ(str(q->ToSET(v)), "1.5");
    EXPECT_EQ(str(q->MyFormat(2.5, "0.00")), "2.50");
    q->setEuropeSettings(1);
    EXPECT_EQ(str(q->ToSET(v)), "1,5");
    EXPECT_EQ(str(v), "1,5");
    EXPECT_EQ(str(q->ToAm("1,5,6")), "1.5,6");
    EXPECT_EQ(str(q->MyFormat(2.5, "0.00")), "2,50");
    EXPECT_EQ(str(q->MyFormat(QString("1234,5"), "#,##0.00")), "1.234,50");
    EXPECT_EQ(str(q->MyFormat(QString("n/a"), "0.00")), "n/a");
}

TEST_F(QuilletTest, ValueReadsTheDisplayedNumber) {
    q->setNatural(false);
    q->setText("12.50 kg");
    EXPECT_DOUBLE_EQ(q->Value(), 12.5);
    q->setEuropeSettings(1);
    q->setText("3,25 kg");
    EXPECT_DOUBLE_EQ(q->Value(), 3.25);
    box->setText("");
    EXPECT_THROW(q->Value(), quillet::TypeMismatch);
    box->setText("-");
    EXPECT_THROW(q->Value(), quillet::TypeMismatch);
    EXPECT_EQ(str(box->text()), "-");
}

// ---------------------------------------------------------------------------------------
// Persisted property set

TEST_F(QuilletTest, EmptySetGivesTheDefaults) {
    q->setText("55");
    q->setAlignment(0);
    q->ReadProperties(PropertyBag{});
    EXPECT_EQ(q->MinValue(), 0);
    EXPECT_EQ(q->MaxValue(), 100);
    EXPECT_TRUE(q->Natural());
    EXPECT_EQ(str(q->Text()), "0");
    EXPECT_EQ(str(q->DecFormat()), "0");
    EXPECT_EQ(str(q->Units()), "");
    EXPECT_EQ(str(q->TextBoxName()), "");
    EXPECT_EQ(q->EuropeSettings(), 0);
    EXPECT_EQ(q->Alignment(), 2);
    EXPECT_EQ(q->BorderStyle(), 1);
    EXPECT_EQ(q->BackColor(), quillet::kWindowBackground);
    EXPECT_EQ(q->Font(), window->font());
}

TEST_F(QuilletTest, StoredValuesAreTakenWithoutChecks) {
    const auto bag = PropertyBag::fromText(
        "natural=True\n"
        "maxvalue=not a number\n"
        "text=250.5 kg\n"
        "DECFORMAT=#,##0.0\n"
        "EuropeSettings=-1\n"
        "Units=lb\n"
        "Alignment=7\n"
        "Value=3.5\n");
    notices->clear();
    q->ReadProperties(bag);
    EXPECT_EQ(q->MaxValue(), 0);  // a key that fails leaves its target empty
    EXPECT_TRUE(q->Natural());    // and the keys after it are still read
    EXPECT_EQ(str(q->Text()), "250.5 kg");
    EXPECT_EQ(str(q->DecFormat()), "#,##0.0");
    EXPECT_EQ(q->EuropeSettings(), -1);
    EXPECT_EQ(q->Alignment(), 2);  // refused by the box: stays as it was
    EXPECT_EQ(q->storedValue(), 3.5);
    EXPECT_EQ(noticeNames(), QStringList{"Font"});

    // -1: commas are typed and formatted, but not converted for reading.
    EXPECT_EQ(str(q->ToAm("1,5")), "1,5");
    EXPECT_EQ(str(q->MyFormat(1234.5, "0.0")), "1234,5");

    // The stored format is in force when the box is next left.
    PropertyBag range;
    range.set("MaxValue", "100000");
    range.set("Natural", "False");
    range.set("DecFormat", "#,##0.0");
    q->ReadProperties(range);
    enter();
    type("1234.56");
    leave();
    EXPECT_EQ(str(box->text()), "1,234.6 ");
}

TEST_F(QuilletTest, PersistedSetRoundTrips) {
    q->setNatural(false);
    q->setMinValue(-5);
    q->setMaxValue(1600);
    q->setDecFormat("0.000");
    q->setUnits("Mcal/kg");
    q->setTextBoxName("Milk fat");
    q->setEuropeSettings(1);
    q->setText("12.5 Mcal/kg");
    q->setBackColor(0x00C0FFEE);
    q->setForeColor(0x80000012);
    q->setAlignment(1);
    q->setBorderStyle(0);
    q->setFontSize(13.5f);
    q->setEnabled(false);

    PropertyBag written;
    q->WriteProperties(written);
    EXPECT_FALSE(written.find("Appearance").has_value());  // equal to its default: left out
    EXPECT_EQ(str(*written.find("natural")), "False");

    QTemporaryDir dir;
    {
        QSettings ini(dir.filePath("screen.ini"), QSettings::IniFormat);
        ini.beginGroup("txtMilkFat");
        PropertyBag::fromText(written.toText()).saveTo(ini);
    }
    QSettings ini(dir.filePath("screen.ini"), QSettings::IniFormat);
    ini.beginGroup("txtMilkFat");
    Quillet copy(window.get());
    copy.ReadProperties(PropertyBag::loadFrom(ini));

    EXPECT_FALSE(copy.Natural());
    EXPECT_EQ(copy.MinValue(), -5);
    EXPECT_EQ(copy.MaxValue(), 1600);
    EXPECT_EQ(str(copy.DecFormat()), "0.000");
    EXPECT_EQ(str(copy.Units()), "Mcal/kg");
    EXPECT_EQ(str(copy.TextBoxName()), "Milk fat");
    EXPECT_EQ(copy.EuropeSettings(), 1);
    EXPECT_EQ(str(copy.Text()), "12.5 Mcal/kg");
    EXPECT_EQ(copy.BackColor(), 0x00C0FFEEu);
    EXPECT_EQ(copy.ForeColor(), 0x80000012u);
    EXPECT_EQ(copy.Alignment(), 1);
    EXPECT_EQ(copy.BorderStyle(), 0);
    EXPECT_FLOAT_EQ(copy.FontSize(), 13.5f);
    EXPECT_FALSE(copy.Enabled());
}

TEST(QuilletPropertyBag, TextFormKeepsAwkwardValues) {
    PropertyBag bag;
    bag.Write("Text", QString("a=b\\c\nd\r"), QString("0"));
    bag.Write("Units", QString(), QString());
    bag.Write("MaxValue", 100.0f, 100.0f);
    bag.Write("MinValue", 0.5f, 0.0f);
    EXPECT_EQ(bag.entries().size(), 2u);
    const auto back = PropertyBag::fromText(bag.toText());
    EXPECT_EQ(back.Read("text", "0").toString(), QString("a=b\\c\nd\r"));
    EXPECT_EQ(back.Read("MINVALUE", 0).toString(), QString("0.5"));
    EXPECT_EQ(back.Read("MaxValue", 100).toInt(), 100);
    // Writing a default again removes the value kept before.
    bag.Write("MinValue", 0.0f, 0.0f);
    EXPECT_FALSE(bag.find("minvalue").has_value());
}
