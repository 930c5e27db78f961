#pragma once

#include <QFont>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <optional>
#include <stdexcept>

class QLineEdit;

namespace quillet {

class PropertyBag;
class NumberBox;

// Reading Value of a text that is not a number.
class TypeMismatch : public std::runtime_error {
public:
    TypeMismatch() : std::runtime_error("Type mismatch") {}
};

// A pass-through property refused by the inner box (an unknown alignment, a size <= 0, ...).
class InvalidPropertyValue : public std::invalid_argument {
public:
    explicit InvalidPropertyValue(const char* property)
        : std::invalid_argument(std::string("Invalid property value: ") + property) {}
};

// Colour values: the top bit set names a system colour (0x80000005 window background,
// 0x80000008 window text), anything else is 0x00BBGGRR.
inline constexpr quint32 kWindowBackground = 0x80000005u;
inline constexpr quint32 kWindowText = 0x80000008u;
inline constexpr quint32 kOutOfRangeBack = 0x008080FFu;

// What a box's text holds: its number without the unit, the number that reads as, or why it
// reads as none. With no reason given, the box puts its kept number back without a word.
struct NumberReading {
    QString number;
    std::optional<double> value;
    QString refusal;
};

// Reads a box's text, shown or being typed, in the box's decimal-comma mode.
using NumberReader = std::function<NumberReading(const QString& text, bool decimalComma)>;

// A text box for one number: only numeric keys are typed, the range is checked when the
// box is left, and the number is then shown in its decimal format followed by one blank
// and the unit. Optionally with the decimal comma.
//
// A host may hand the box the reading its other entries use (setNumberReader): the box then
// reads everything it is given, shows and is typed with it (its value, its range and the texts
// assigned to it), lets through the keys that reading takes (digits, both separators, a blank,
// "-"), refuses with the reading's reason a text it cannot read, puts back the number it held as
// it showed it, and shows a number it takes in its format with the separator of its mode. Without
// one it reads "." as the decimal point, or "," in comma mode. Either way, a box passed through
// without an edit keeps the text it showed, and the keypad's decimal key types the decimal
// separator of the box's mode.
//
// Properties carry their published names, so a host can also set them by name
// (setProperty("EuropeSettings", 1)). setEnabled and setFont act on the inner box.
// The control never shows a message itself: the range message goes out through
// InvalidEntry for the host to show.
class Quillet : public QWidget {
    Q_OBJECT
    Q_CLASSINFO("Text", "Returns/sets the text contained in the control.")
    Q_CLASSINFO(
        "Enabled",
        "Returns/sets a value that determines whether an object can respond to user-generated events.")
    Q_CLASSINFO("Font", "Returns a Font object.")
    Q_CLASSINFO("ForeColor",
                "Returns/sets the foreground color used to display text and graphics in an object.")
    Q_CLASSINFO("BackColor",
                "Returns/sets the background color used to display text and graphics in an object.")
    Q_CLASSINFO("DecFormat", "If Natural=False, this property describes how the textbox will be formatted")
    Q_CLASSINFO("FontSize",
                "Specifies the size (in points) of the font that appears in each row for the given level.")
    Q_CLASSINFO("Alignment", "Returns/sets the alignment of a CheckBox or OptionButton, or a control's text.")
    Q_CLASSINFO("Appearance",
                "Returns/sets whether or not an object is painted at run time with 3-D effects.")
    Q_CLASSINFO("BorderStyle", "Returns/sets the border style for an object.")
    Q_CLASSINFO("SelLength", "Returns/sets the number of characters selected.")
    Q_CLASSINFO("SelStart", "Returns/sets the starting point of text selected.")
    Q_CLASSINFO("SelText", "Returns/sets the string containing the currently selected text.")
    Q_CLASSINFO("TextBoxName",
                "Enter the name of the variable this textbox accepts.  Used  for error reporting purposes.")
    Q_CLASSINFO("Change", "Occurs when the contents of a control have changed.")
    Q_CLASSINFO("KeyDown", "Occurs when the user presses a key while an object has the focus.")
    Q_CLASSINFO("KeyPress", "Occurs when the user presses and releases an ANSI key.")
    Q_CLASSINFO("KeyUp", "Occurs when the user releases a key while an object has the focus.")
    Q_PROPERTY(bool Natural READ Natural WRITE setNatural)
    Q_PROPERTY(float MinValue READ MinValue WRITE setMinValue)
    Q_PROPERTY(float MaxValue READ MaxValue WRITE setMaxValue)
    Q_PROPERTY(QString Text READ Text WRITE setText)
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabled)
    Q_PROPERTY(QFont Font READ Font WRITE setFont)
    Q_PROPERTY(quint32 ForeColor READ ForeColor WRITE setForeColor)
    Q_PROPERTY(quint32 BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(QString Units READ Units WRITE setUnits)
    Q_PROPERTY(QString DecFormat READ DecFormat WRITE setDecFormat)
    Q_PROPERTY(float FontSize READ FontSize WRITE setFontSize)
    Q_PROPERTY(qint16 Alignment READ Alignment WRITE setAlignment)
    Q_PROPERTY(qint16 Appearance READ Appearance WRITE setAppearance)
    Q_PROPERTY(qint16 BorderStyle READ BorderStyle WRITE setBorderStyle)
    Q_PROPERTY(qint32 SelLength READ SelLength WRITE setSelLength)
    Q_PROPERTY(qint32 SelStart READ SelStart WRITE setSelStart)
    Q_PROPERTY(QString SelText READ SelText WRITE setSelText)
    Q_PROPERTY(QString TextBoxName READ TextBoxName WRITE setTextBoxName)
    Q_PROPERTY(qint16 EuropeSettings READ EuropeSettings WRITE setEuropeSettings)

public:
    // A new instance, set up as InitProperties does.
    explicit Quillet(QWidget* parent = nullptr);
    ~Quillet() override;

    // Host operations: fresh defaults, or the persisted set in place of them.
    void InitProperties();
    void ReadProperties(const PropertyBag& store);
    void WriteProperties(PropertyBag& store) const;

    bool Natural() const { return natural_; }
    void setNatural(bool n);
    float MinValue() const { return minValue_; }
    void setMinValue(float m);
    float MaxValue() const { return maxValue_; }
    void setMaxValue(float m);
    QString Text() const;
    void setText(const QString& s);
    bool Enabled() const;
    void setEnabled(bool e);
    QFont Font() const;
    void setFont(const QFont& f);
    quint32 ForeColor() const { return foreColor_; }
    void setForeColor(quint32 c);
    quint32 BackColor() const { return backColor_; }
    void setBackColor(quint32 c);
    QString Units() const { return units_; }
    void setUnits(const QString& u);
    QString ClearUnits(QString OText) const;
    QString DecFormat() const { return decFormat_; }
    void setDecFormat(const QString& f);
    float FontSize() const;
    void setFontSize(float points);
    // 0 left, 1 right, 2 centred.
    qint16 Alignment() const;
    void setAlignment(qint16 a);
    // 0 flat, 1 3-D; kept for the persisted set, the look follows the Qt style.
    qint16 Appearance() const { return appearance_; }
    void setAppearance(qint16 a);
    // 0 none, 1 single.
    qint16 BorderStyle() const;
    void setBorderStyle(qint16 b);
    qint32 SelLength() const;
    void setSelLength(qint32 n);
    qint32 SelStart() const;
    void setSelStart(qint32 n);
    QString SelText() const;
    void setSelText(const QString& s);
    QString TextBoxName() const { return textBoxName_; }
    void setTextBoxName(const QString& n);
    qint16 EuropeSettings() const { return europeSettings_; }
    void setEuropeSettings(qint16 e);
    QString ToAm(QString num) const;
    QString ToSET(QString& num) const;
    // num is a number or a text; the result is in the mode's decimal notation.
    QString MyFormat(const QVariant& num, const QString& FormatStr) const;
    // The number in the displayed text; throws TypeMismatch when there is none.
    double Value() const;
    // Assigning Value has never done anything; callers set Text.
    void setValue(double) {}
    // The reading the box uses; empty: its own.
    void setNumberReader(NumberReader reader) { reader_ = std::move(reader); }

    // The number put back after an unusable entry, and the persisted "Value".
    float keptValue() const { return keptValue_; }
    double storedValue() const { return storedValue_; }
    QLineEdit* txtValue() const;

    QSize sizeHint() const override;

signals:
    void Change();
    void KeyDown(qint16& KeyCode, qint16& Shift);
    void KeyPress(qint16& KeyAscii);
    void KeyUp(qint16& KeyCode, qint16& Shift);
    // The property-changed notice: the persisted set has to be written again.
    void PropertyChanged(const QString& name);
    // Leaving the box out of range, or with a text the host's reading refuses: the host shows
    // this as a critical message with OK.
    void InvalidEntry(const QString& message, const QString& title);
    // A typed character was refused.
    void Beep();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    friend class NumberBox;
    void entering();
    void mouseReleased();
    void leaving();
    // The number an entry leaves, as the box keeps it: the reading's, rounded in a whole-number box
    // with the host's reading; none where the text reads as no number.
    std::optional<double> takenNumber(const NumberReading& read, const QString& text) const;
    // Why the box refuses a text as it is left, given its reading and the number it leaves (the
    // reading's reason, or the range); empty where it takes it, or puts its number back without a word.
    QString refusalOf(const NumberReading& read, const std::optional<double>& number) const;
    // Says why (InvalidEntry), puts the kept number back and keeps the keyboard in the box.
    void refuse(const QString& message);
    // Before the keyboard moves on by Tab, Backtab or Return: false, the entry refused and said,
    // where the box does not take it.
    bool entryTaken();
    // Once the box's window is active again, tells assistive tools the box has the keyboard.
    void tellFocusAgain();
    // Returns false when the key is cancelled; code may be changed by the host.
    bool filterKey(qint16& code);
    void beep();
    void applyColours();
    QString toSet(QString num) const { return ToSET(num); }
    // The text read as the box reads it: the host's reading, else the number before the first
    // blank with the mode's comma as the decimal point.
    NumberReading reading(const QString& text) const;
    // The number bounds and the kept number are taken from: the host's reading (none when it
    // reads no number), else the leading number with the mode's comma as the decimal point.
    std::optional<double> numberIn(const QString& text) const;
    // A whole-number box refuses a text assigned with a fraction.
    bool holdsFraction(const QString& text) const;
    // The kept number and the unit, put back after an unusable entry.
    void putBackKept();
    // The mode's decimal separator.
    QChar decimalSeparator() const { return europeSettings_ != 0 ? QLatin1Char(',') : QLatin1Char('.'); }
    void notice(const char* name) {
        if (!reading_) emit PropertyChanged(QString::fromLatin1(name));
    }

    NumberBox* box_;
    float minValue_ = 0;
    float maxValue_ = 100;
    bool natural_ = true;
    float keptValue_ = 0;
    double storedValue_ = 0;
    qint16 europeSettings_ = 0;
    QString textBoxName_;
    QString decFormat_ = QStringLiteral("0");
    QString units_;
    quint32 foreColor_ = kWindowText;
    quint32 backColor_ = kWindowBackground;
    qint16 appearance_ = 1;
    bool reading_ = false;
    NumberReader reader_;
    // The text shown as the box was entered, and the text it was then given to edit: left with
    // that text still in it, the box shows again what it showed.
    QString shownBeforeEntry_;
    QString entryText_;
};

}  // namespace quillet
