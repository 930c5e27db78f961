#include "quillet/Quillet.h"

#include <QAccessible>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPalette>
#include <QScopedValueRollback>
#include <cfloat>
#include <cmath>
#include <functional>
#include <optional>

#include "quillet/Numbers.h"
#include "quillet/PropertyBag.h"
#include "QuilletAccessible.h"

namespace quillet {

// The inner box: a line edit that hands its focus, mouse and key events to the control. A class of
// its own to assistive tools, which read it through the control's interface (QuilletAccessible.h)
// whatever interfaces the program gives other line edits.
class NumberBox : public QLineEdit {
    Q_OBJECT

public:
    explicit NumberBox(Quillet* owner) : QLineEdit(owner), owner_(owner) {}

    // The owner's destruction has begun: what reaches the box from now on (the focus leaving
    // it as the owner's base destructor clears it) stays with the box.
    void orphan() { owner_ = nullptr; }

    // Runs the program's own write of the text (a screen's fill, a property set), which assistive
    // tools are not told of: a screen shown would otherwise send a flood of text and caret events
    // that a screen reader works through instead of saying where the keyboard is. So does the box's
    // rewrite as it is left, whose dropped selection a screen reader would say ("Text unselected")
    // as the keyboard moves on. What the user types and selects, and the box's rewrite on entry
    // (the number selected), are told.
    template <class Write>
    void quietly(Write write) {
        const QScopedValueRollback<bool> quiet(filling_, true);
        write();
    }
    void fill(const QString& text) {
        quietly([&] { setText(text); });
    }
    bool filling() const { return filling_; }

    // Return moves on as Tab does.
    void moveOn() { focusNextPrevChild(true); }

protected:
    // Tab and Backtab (and Return) move on only from an entry the box takes: one it refuses keeps
    // the keyboard in the box, so no other control is ever focused, nor told to assistive tools as
    // focused, before the refusal.
    bool focusNextPrevChild(bool next) override {
        if (inside_ && owner_ && !owner_->entryTaken()) return true;
        return QLineEdit::focusNextPrevChild(next);
    }
    // The box is entered once and left once: switching to another window or opening a
    // context menu neither leaves it nor, on coming back, enters it again.
    // The box is rewritten (its unit taken off, its number selected) before Qt hands it the
    // focus, so that assistive tools hear of the focus after the rewrite and none of it moves the
    // caret (see the caret's place kept while the box is left).
    void focusInEvent(QFocusEvent* e) override {
        if (!inside_ && owner_) {
            inside_ = true;
            renewNumberBoxAccessible(this);
            owner_->entering();
        }
        QLineEdit::focusInEvent(e);
    }
    void focusOutEvent(QFocusEvent* e) override {
        quietly([&] { QLineEdit::focusOutEvent(e); });
        if (!inside_ || !owner_ || e->reason() == Qt::ActiveWindowFocusReason ||
            e->reason() == Qt::PopupFocusReason)
            return;
        inside_ = false;
        owner_->leaving();
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        QLineEdit::mouseReleaseEvent(e);
        if (owner_) owner_->mouseReleased();
    }
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;

private:
    Quillet* owner_;
    bool inside_ = false;
    bool filling_ = false;
};

bool beingFilled(const QLineEdit* box) {
    // Only a Quillet's own box gets the control's accessible.
    return static_cast<const NumberBox*>(box)->filling();
}

namespace {

// The control's own key codes, which its hosts' key handlers compare against.
qint16 keyCodeOf(const QKeyEvent* e) {
    const int k = e->key();
    const bool keypad = e->modifiers() & Qt::KeypadModifier;
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return static_cast<qint16>(keypad ? 96 + (k - Qt::Key_0) : k);
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return static_cast<qint16>(k);
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return static_cast<qint16>(112 + (k - Qt::Key_F1));
    switch (k) {
        case Qt::Key_Backspace:
            return 8;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return 9;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return 13;
        case Qt::Key_Shift:
            return 16;
        case Qt::Key_Control:
            return 17;
        case Qt::Key_Alt:
            return 18;
        case Qt::Key_Escape:
            return 27;
        case Qt::Key_Space:
            return 32;
        case Qt::Key_PageUp:
            return 33;
        case Qt::Key_PageDown:
            return 34;
        case Qt::Key_End:
            return 35;
        case Qt::Key_Home:
            return 36;
        case Qt::Key_Left:
            return 37;
        case Qt::Key_Up:
            return 38;
        case Qt::Key_Right:
            return 39;
        case Qt::Key_Down:
            return 40;
        case Qt::Key_Insert:
            return 45;
        case Qt::Key_Delete:
            return 46;
        case Qt::Key_Minus:
            return keypad ? 109 : 189;
        case Qt::Key_Plus:
            return keypad ? 107 : 187;
        case Qt::Key_Period:
            return keypad ? 110 : 190;
        case Qt::Key_Comma:
            return 188;
        case Qt::Key_Asterisk:
            return 106;
        case Qt::Key_Slash:
            return keypad ? 111 : 191;
        default:
            return 0;
    }
}

bool keypadDecimal(const QKeyEvent* e) {
    return (e->modifiers() & Qt::KeypadModifier) && (e->key() == Qt::Key_Period || e->key() == Qt::Key_Comma);
}

qint16 shiftOf(Qt::KeyboardModifiers m) {
    return static_cast<qint16>(((m & Qt::ShiftModifier) ? 1 : 0) | ((m & Qt::ControlModifier) ? 2 : 0) |
                               ((m & Qt::AltModifier) ? 4 : 0));
}

// The character code a key types, or nothing for keys that type none (arrows, Delete,
// Tab, Alt combinations). Control with a letter types the control character.
std::optional<qint16> typedCode(const QKeyEvent* e) {
    const auto m = e->modifiers();
    const int k = e->key();
    if ((m & Qt::AltModifier) && !(m & Qt::ControlModifier)) return std::nullopt;
    if (m & Qt::ControlModifier) {
        if (k >= Qt::Key_A && k <= Qt::Key_Z) return static_cast<qint16>(k - Qt::Key_A + 1);
        return std::nullopt;
    }
    switch (k) {
        case Qt::Key_Backspace:
            return 8;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return 13;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Delete:
            return std::nullopt;
        default:
            break;
    }
    const QString t = e->text();
    if (t.isEmpty()) return std::nullopt;
    return static_cast<qint16>(t[0].unicode());
}

QColor colourOf(quint32 c, QPalette::ColorRole fallback) {
    if (c & 0x80000000u) {
        QPalette::ColorRole role = fallback;
        switch (c & 0xFFu) {
            case 1:
            case 4:
                role = QPalette::Window;
                break;
            case 5:
                role = QPalette::Base;
                break;
            case 7:
                role = QPalette::WindowText;
                break;
            case 8:
                role = QPalette::Text;
                break;
            case 2:
            case 13:
                role = QPalette::Highlight;
                break;
            case 9:
            case 14:
                role = QPalette::HighlightedText;
                break;
            case 15:
                role = QPalette::Button;
                break;
            case 16:
                role = QPalette::Dark;
                break;
            case 17:
                role = QPalette::PlaceholderText;
                break;
            case 18:
                role = QPalette::ButtonText;
                break;
            case 20:
                role = QPalette::Light;
                break;
            case 23:
                role = QPalette::ToolTipText;
                break;
            case 24:
                role = QPalette::ToolTipBase;
                break;
            default:
                break;
        }
        return QApplication::palette().color(role);
    }
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// Conversions of persisted values; nothing when the text does not fit the target.
std::optional<double> numberOf(const QVariant& v) {
    if (v.typeId() != QMetaType::QString) {
        bool ok = false;
        double d = v.toDouble(&ok);
        return ok ? std::optional<double>(d) : std::nullopt;
    }
    QString s = v.toString().trimmed();
    if (!s.contains(QLatin1Char('.'))) s.replace(QLatin1Char(','), QLatin1Char('.'));
    return ToDouble(s);
}

std::optional<float> singleOf(const QVariant& v) {
    auto d = numberOf(v);
    if (!d || std::fabs(*d) > FLT_MAX) return std::nullopt;
    return static_cast<float>(*d);
}

std::optional<qint64> integerOf(const QVariant& v, qint64 lo, qint64 hi) {
    auto d = numberOf(v);
    if (!d) return std::nullopt;
    double r = std::nearbyint(*d);  // half to even, so 2.5 and 3.5 do not both round up
    if (r < lo || r > hi) return std::nullopt;
    return static_cast<qint64>(r);
}

std::optional<bool> boolOf(const QVariant& v) {
    if (v.typeId() == QMetaType::Bool) return v.toBool();
    const QString s = v.toString().trimmed();
    if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
    if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
    auto d = numberOf(v);
    if (!d) return std::nullopt;
    return *d != 0;
}

std::optional<quint32> colourValueOf(const QVariant& v) {
    QString s = v.toString().trimmed();
    if (v.typeId() == QMetaType::QString && (s.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ||
                                             s.startsWith(QLatin1String("&H"), Qt::CaseInsensitive))) {
        if (s.endsWith(QLatin1Char('&'))) s.chop(1);
        bool ok = false;
        quint32 c = s.mid(2).toUInt(&ok, 16);
        return ok ? std::optional<quint32>(c) : std::nullopt;
    }
    auto n = integerOf(v, INT32_MIN, UINT32_MAX);
    if (!n) return std::nullopt;
    return static_cast<quint32>(*n);  // a negative long is the same bit pattern
}

}  // namespace

void NumberBox::keyPressEvent(QKeyEvent* e) {
    if (!owner_) return QLineEdit::keyPressEvent(e);
    qint16 keyCode = keyCodeOf(e), shift = shiftOf(e->modifiers());
    emit owner_->KeyDown(keyCode, shift);
    auto typed = typedCode(e);
    if (!typed) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    // The keypad's decimal key types the box's decimal separator, whichever of the two the
    // keyboard's layout puts on it.
    const qint16 keyTypes = *typed;
    if (keypadDecimal(e)) typed = static_cast<qint16>(owner_->decimalSeparator().unicode());
    qint16 code = *typed;
    e->accept();
    if (!owner_->filterKey(code)) return;
    if (code == keyTypes)
        QLineEdit::keyPressEvent(e);
    else if (code == 8)
        backspace();
    else
        insert(QString(QChar(static_cast<char16_t>(code))));
}

void NumberBox::keyReleaseEvent(QKeyEvent* e) {
    QLineEdit::keyReleaseEvent(e);
    if (!owner_) return;
    qint16 keyCode = keyCodeOf(e), shift = shiftOf(e->modifiers());
    emit owner_->KeyUp(keyCode, shift);
}

Quillet::Quillet(QWidget* parent) : QWidget(parent), box_(nullptr) {
    installNumberBoxAccessible();
    box_ = new NumberBox(this);
    box_->fill(QStringLiteral("0"));
    box_->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    box_->setGeometry(0, 0, width(), height());
    setFocusProxy(box_);
    connect(box_, &QLineEdit::textChanged, this, [this] {
        // Out of the box, the caret stays at the end of the number: entering the box takes the unit
        // off without moving it, and a screen reader, which follows the caret, hears of the box
        // being entered rather than of a caret moving in it. So it does after the program's writes,
        // which a host may make as the box is entered (its text to edit).
        if (!box_->hasFocus() || box_->filling()) box_->setCursorPosition(int(ClearUnits(box_->text()).size()));
        emit Change();
    });
    applyColours();
    InitProperties();
}

Quillet::~Quillet() {
    box_->orphan();
    box_->disconnect(this);
}

QLineEdit* Quillet::txtValue() const {
    return box_;
}

QSize Quillet::sizeHint() const {
    return box_->sizeHint();
}

void Quillet::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    box_->setGeometry(0, 0, width(), height());
}

void Quillet::InitProperties() {
    minValue_ = 0;
    maxValue_ = 100;
    natural_ = true;
    units_.clear();
    decFormat_ = QStringLiteral("0");
    textBoxName_.clear();
    storedValue_ = 0;
    europeSettings_ = 0;
}

void Quillet::ReadProperties(const PropertyBag& store) {
    // A persisted instance never ran InitProperties: a key that fails leaves its target
    // at zero, False or empty.
    minValue_ = 0;
    maxValue_ = 0;
    natural_ = false;
    units_.clear();
    decFormat_.clear();
    textBoxName_.clear();
    storedValue_ = 0;
    europeSettings_ = 0;

    const QFont ambient = parentWidget() ? parentWidget()->font() : QApplication::font();
    // Keys go straight into the stored values and the inner box, without notices; only
    // "Font" is assigned as a property and gives its notice.
    reading_ = true;
    // Each key by itself: one that cannot be converted or is refused is skipped.
    auto key = [&](const char* name, const QVariant& def, const std::function<void(const QVariant&)>& apply) {
        try {
            apply(store.Read(QString::fromLatin1(name), def));
        } catch (const std::exception&) {
        }
    };
    auto set = [](auto& target, auto value) {
        if (value) target = *value;
    };
    key("MinValue", 0.0f, [&](const QVariant& v) { set(minValue_, singleOf(v)); });
    key("MaxValue", 100.0f, [&](const QVariant& v) { set(maxValue_, singleOf(v)); });
    key("Natural", true, [&](const QVariant& v) { set(natural_, boolOf(v)); });
    key("Text", QStringLiteral("0"), [&](const QVariant& v) { box_->fill(v.toString()); });
    key("Enabled", true, [&](const QVariant& v) {
        auto b = boolOf(v);
        if (b) box_->setEnabled(*b);
    });
    key("Font", ambient, [&](const QVariant& v) {
        QFont f;
        if (v.typeId() == QMetaType::QFont)
            f = v.value<QFont>();
        else if (!f.fromString(v.toString()))
            return;
        box_->setFont(f);
        emit PropertyChanged(QStringLiteral("Font"));
    });
    key("ForeColor", kWindowText, [&](const QVariant& v) {
        auto c = colourValueOf(v);
        if (c) foreColor_ = *c;
        applyColours();
    });
    key("BackColor", kWindowBackground, [&](const QVariant& v) {
        auto c = colourValueOf(v);
        if (c) backColor_ = *c;
        applyColours();
    });
    key("Units", QString(), [&](const QVariant& v) { units_ = v.toString(); });
    key("DecFormat", QStringLiteral("0"), [&](const QVariant& v) { decFormat_ = v.toString(); });
    key("FontSize", 0.0f, [&](const QVariant& v) {
        auto s = singleOf(v);
        if (!s) return;
        QFont f = box_->font();
        if (*s <= 0) throw InvalidPropertyValue("FontSize");
        f.setPointSizeF(*s);
        box_->setFont(f);
    });
    auto int16Key = [&](const char* name, qint16 def, void (Quillet::*setter)(qint16)) {
        key(name, def, [&, setter](const QVariant& v) {
            auto n = integerOf(v, INT16_MIN, INT16_MAX);
            if (n) (this->*setter)(static_cast<qint16>(*n));
        });
    };
    int16Key("Alignment", 2, &Quillet::setAlignment);
    int16Key("Appearance", 1, &Quillet::setAppearance);
    int16Key("BorderStyle", 1, &Quillet::setBorderStyle);
    key("SelLength", 0, [&](const QVariant& v) {
        auto n = integerOf(v, INT32_MIN, INT32_MAX);
        if (n) setSelLength(static_cast<qint32>(*n));
    });
    key("SelStart", 0, [&](const QVariant& v) {
        auto n = integerOf(v, INT32_MIN, INT32_MAX);
        if (n) setSelStart(static_cast<qint32>(*n));
    });
    key("SelText", QString(), [&](const QVariant& v) { box_->quietly([&] { box_->insert(v.toString()); }); });
    key("TextBoxName", QString(), [&](const QVariant& v) { textBoxName_ = v.toString(); });
    key("EuropeSettings", qint16(0), [&](const QVariant& v) {
        auto n = integerOf(v, INT16_MIN, INT16_MAX);
        if (n) europeSettings_ = static_cast<qint16>(*n);  // kept as stored, not reduced to 0/1
    });
    key("Value", 0.0, [&](const QVariant& v) { set(storedValue_, numberOf(v)); });
    reading_ = false;
}

void Quillet::WriteProperties(PropertyBag& store) const {
    const QFont ambient = parentWidget() ? parentWidget()->font() : QApplication::font();
    auto colour = [](quint32 c) {
        return QStringLiteral("0x") + QString::number(c, 16).toUpper().rightJustified(8, QLatin1Char('0'));
    };
    store.Write(QStringLiteral("MinValue"), minValue_, 0.0f);
    store.Write(QStringLiteral("MaxValue"), maxValue_, 100.0f);
    store.Write(QStringLiteral("Natural"), natural_, true);
    store.Write(QStringLiteral("Text"), box_->text(), QStringLiteral("0"));
    store.Write(QStringLiteral("Enabled"), box_->isEnabled(), true);
    store.Write(QStringLiteral("Font"), box_->font(), ambient);
    store.Write(QStringLiteral("ForeColor"), colour(foreColor_), colour(kWindowText));
    store.Write(QStringLiteral("BackColor"), colour(backColor_), colour(kWindowBackground));
    store.Write(QStringLiteral("Units"), units_, QString());
    store.Write(QStringLiteral("DecFormat"), decFormat_, QStringLiteral("0"));
    store.Write(QStringLiteral("FontSize"), FontSize(), 0.0f);
    store.Write(QStringLiteral("Alignment"), static_cast<int>(Alignment()), 2);
    store.Write(QStringLiteral("Appearance"), static_cast<int>(appearance_), 1);
    store.Write(QStringLiteral("BorderStyle"), static_cast<int>(BorderStyle()), 1);
    store.Write(QStringLiteral("SelLength"), SelLength(), 0);
    store.Write(QStringLiteral("SelStart"), SelStart(), 0);
    store.Write(QStringLiteral("SelText"), SelText(), QString());
    store.Write(QStringLiteral("TextBoxName"), textBoxName_, QString());
    store.Write(QStringLiteral("EuropeSettings"), static_cast<int>(europeSettings_), 0);
    store.Write(QStringLiteral("Value"), storedValue_, 0.0);
}

// ---------------------------------------------------------------------------------------
// Assignment rules

void Quillet::setText(const QString& s) {
    if (natural_ && holdsFraction(s)) return;
    const float v = ToSingle(numberIn(s).value_or(0));
    QString taken = s;
    // Out of range, the bound itself is taken; set directly, since seven digits need not
    // read back as exactly the bound and checking again could go round for ever.
    if (v < minValue_)
        taken = toSet(NumberText(minValue_));
    else if (v > maxValue_)
        taken = toSet(NumberText(maxValue_));
    if (taken != s && natural_ && holdsFraction(taken)) return;
    box_->fill(taken);
    notice("Text");
}

QString Quillet::Text() const {
    return box_->text();
}

void Quillet::setMinValue(float m) {
    if (natural_ && NumberText(m).contains(QLatin1Char('.'))) return;
    if (m > maxValue_) {
        minValue_ = maxValue_;
    } else if (ToSingle(numberIn(box_->text()).value_or(0)) < m) {
        setText(toSet(NumberText(m)));  // still checked against the old bounds
        minValue_ = m;
    } else {
        minValue_ = m;
        notice("MinValue");
    }
}

void Quillet::setMaxValue(float m) {
    if (natural_ && NumberText(m).contains(QLatin1Char('.'))) return;
    if (m < minValue_) {
        maxValue_ = minValue_;
    } else if (ToSingle(numberIn(box_->text()).value_or(0)) > m) {
        setText(toSet(NumberText(m)));
        maxValue_ = m;
    } else {
        maxValue_ = m;
        notice("MaxValue");
    }
}

void Quillet::setNatural(bool n) {
    const QChar point(QLatin1Char('.'));
    if (NumberText(minValue_).contains(point) || NumberText(maxValue_).contains(point) ||
        holdsFraction(box_->text())) {
        setMaxValue(std::floor(maxValue_));
        setMinValue(std::floor(minValue_));
        setText(NumberText(std::floor(numberIn(box_->text()).value_or(0))));
    }
    natural_ = n;
    notice("Natural");
}

void Quillet::setDecFormat(const QString& f) {
    static const QStringList accepted = {QStringLiteral("0"), QStringLiteral("0.0"), QStringLiteral("0.00"),
                                         QStringLiteral("0.000"), QStringLiteral("0.0000")};
    QString format = accepted.contains(f) ? f : QStringLiteral("0.00");
    if (format != QLatin1String("0") && natural_) format = QStringLiteral("0");
    decFormat_ = format;
    notice("DecFormat");
}

void Quillet::setUnits(const QString& u) {
    units_ = u;
    notice("Units");
}

void Quillet::setTextBoxName(const QString& n) {
    textBoxName_ = n;
    notice("TextBoxName");
}

void Quillet::setEuropeSettings(qint16 e) {
    europeSettings_ = e != 0 ? 1 : 0;
    notice("EuropeSettings");
}

// Pass-through properties of the inner box.

bool Quillet::Enabled() const {
    return box_->isEnabled();
}
void Quillet::setEnabled(bool e) {
    box_->setEnabled(e);
    notice("Enabled");
}

QFont Quillet::Font() const {
    return box_->font();
}
void Quillet::setFont(const QFont& f) {
    box_->setFont(f);
    notice("Font");
}

void Quillet::setForeColor(quint32 c) {
    foreColor_ = c;
    applyColours();
    notice("ForeColor");
}

void Quillet::setBackColor(quint32 c) {
    backColor_ = c;
    applyColours();
    notice("BackColor");
}

void Quillet::applyColours() {
    QPalette p = box_->palette();
    p.setColor(QPalette::Text, colourOf(foreColor_, QPalette::Text));
    p.setColor(QPalette::Base, colourOf(backColor_, QPalette::Base));
    box_->setPalette(p);
}

float Quillet::FontSize() const {
    return static_cast<float>(box_->font().pointSizeF());
}
void Quillet::setFontSize(float points) {
    if (!(points > 0)) throw InvalidPropertyValue("FontSize");
    QFont f = box_->font();
    f.setPointSizeF(points);
    box_->setFont(f);
    notice("FontSize");
}

qint16 Quillet::Alignment() const {
    const auto h = box_->alignment() & Qt::AlignHorizontal_Mask;
    if (h & Qt::AlignRight) return 1;
    if (h & Qt::AlignHCenter) return 2;
    return 0;
}
void Quillet::setAlignment(qint16 a) {
    static const Qt::Alignment map[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};
    if (a < 0 || a > 2) throw InvalidPropertyValue("Alignment");
    box_->setAlignment(map[a] | Qt::AlignVCenter);
    notice("Alignment");
}

void Quillet::setAppearance(qint16 a) {
    if (a != 0 && a != 1) throw InvalidPropertyValue("Appearance");
    appearance_ = a;
    notice("Appearance");
}

qint16 Quillet::BorderStyle() const {
    return box_->hasFrame() ? 1 : 0;
}
void Quillet::setBorderStyle(qint16 b) {
    if (b != 0 && b != 1) throw InvalidPropertyValue("BorderStyle");
    box_->setFrame(b == 1);
    notice("BorderStyle");
}

qint32 Quillet::SelStart() const {
    return box_->hasSelectedText() ? static_cast<qint32>(box_->selectionStart())
                                   : static_cast<qint32>(box_->cursorPosition());
}
void Quillet::setSelStart(qint32 n) {
    if (n < 0) throw InvalidPropertyValue("SelStart");
    box_->quietly([&] { box_->setCursorPosition(std::min<qint32>(n, static_cast<qint32>(box_->text().size()))); });
    notice("SelStart");
}

qint32 Quillet::SelLength() const {
    return static_cast<qint32>(box_->selectedText().size());
}
void Quillet::setSelLength(qint32 n) {
    if (n < 0) throw InvalidPropertyValue("SelLength");
    const qint32 start = SelStart();
    const qint32 room = static_cast<qint32>(box_->text().size()) - start;
    box_->quietly([&] { box_->setSelection(start, std::min(n, room)); });
    notice("SelLength");
}

QString Quillet::SelText() const {
    return box_->selectedText();
}
void Quillet::setSelText(const QString& s) {
    box_->quietly([&] { box_->insert(s); });
    notice("SelText");
}

// ---------------------------------------------------------------------------------------
// Conversions

QString Quillet::ClearUnits(QString OText) const {
    // Only blanks are trimmed, as the display form only ever holds blanks.
    qsizetype b = 0, e = OText.size();
    while (b < e && OText[b] == QLatin1Char(' ')) ++b;
    while (e > b && OText[e - 1] == QLatin1Char(' ')) --e;
    QString t = OText.mid(b, e - b);
    qsizetype blank = t.indexOf(QLatin1Char(' '));
    return blank < 0 ? t : t.left(blank);
}

QString Quillet::ToAm(QString num) const {
    if (europeSettings_ == 1) {
        qsizetype i = num.indexOf(QLatin1Char(','));
        if (i >= 0) num[i] = QLatin1Char('.');
    }
    return num;
}

QString Quillet::ToSET(QString& num) const {
    if (europeSettings_ == 1) {
        qsizetype i = num.indexOf(QLatin1Char('.'));
        if (i >= 0) num[i] = QLatin1Char(',');
    }
    return num;
}

QString Quillet::MyFormat(const QVariant& num, const QString& FormatStr) const {
    QString text;
    switch (num.typeId()) {
        case QMetaType::Float:
            text = NumberText(num.toFloat());
            break;
        case QMetaType::Double:
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UInt:
            text = NumberText(num.toDouble());
            break;
        default:
            text = num.toString();
            break;
    }
    text = ToAm(text);
    // A text that is no number comes back as it is.
    if (auto v = ToDouble(text)) text = FormatNumber(*v, FormatStr);
    if (europeSettings_ != 0) {
        const qsizetype point = text.indexOf(QLatin1Char('.'));
        text.replace(QLatin1Char(','), QLatin1Char('.'));
        if (point >= 0) text[point] = QLatin1Char(',');
    }
    return text;
}

double Quillet::Value() const {
    auto v = reading(box_->text()).value;
    if (!v) throw TypeMismatch();
    return *v;
}

NumberReading Quillet::reading(const QString& text) const {
    if (reader_) return reader_(text, europeSettings_ != 0);
    NumberReading r;
    r.number = ClearUnits(text);
    r.value = ToDouble(ToAm(r.number));
    return r;
}

std::optional<double> Quillet::numberIn(const QString& text) const {
    if (reader_) return reader_(text, europeSettings_ != 0).value;
    return LeadingNumber(ToAm(text));
}

bool Quillet::holdsFraction(const QString& text) const {
    // The host's reading tells a decimal point from a mark between thousands ("1.250" with the
    // decimal comma); the box's own has only the point.
    if (!reader_) return text.contains(QLatin1Char('.'));
    const auto v = numberIn(text);
    return v && std::isfinite(*v) && std::floor(*v) != *v;
}

// ---------------------------------------------------------------------------------------
// Entry handling

void Quillet::beep() {
    QApplication::beep();
    emit Beep();
}

bool Quillet::filterKey(qint16& code) {
    emit KeyPress(code);
    if (code == 8) return true;
    if (code == 13) {
        // Enter moves on like Tab, once this key has been dealt with.
        QMetaObject::invokeMethod(
            this, [this] { box_->moveOn(); }, Qt::QueuedConnection);
        return false;
    }
    if (code == static_cast<qint16>(decimalSeparator().unicode())) {
        // With the host's reading a whole-number box reads a fraction as the host reads it for
        // a whole field (rounded as it is kept), never joining the digits around the separator.
        if (!natural_ || reader_) return true;
        beep();
        return false;
    }
    if (code == '-') {
        if (!box_->text().contains(QLatin1Char('-'))) return true;
        beep();
        return false;
    }
    if (code >= '0' && code <= '9') return true;
    // The host's reading also takes the marks that group thousands: the other separator and a
    // blank. What they make of a number is for the reading to say as the box is left.
    if (reader_ && (code == ',' || code == '.' || code == ' ')) return true;
    beep();
    return false;
}

void Quillet::entering() {
    shownBeforeEntry_ = box_->text();
    keptValue_ = ToSingle(numberIn(shownBeforeEntry_).value_or(0));
    box_->setText(reading(shownBeforeEntry_).number);
    box_->selectAll();
    entryText_ = box_->text();
}

void Quillet::mouseReleased() {
    const QString t = box_->text();
    const bool untouched = t == entryText_;
    if (reader_) {
        // An entry half typed that reads as no number keeps the number kept before it.
        if (const auto v = numberIn(t)) keptValue_ = ToSingle(*v);
        box_->setText(reading(t).number);
    } else {
        keptValue_ = ToSingle(LeadingNumber(ToAm(t)));
        box_->setText(toSet(ClearUnits(t)));
    }
    box_->selectAll();
    if (untouched) entryText_ = box_->text();
}

void Quillet::putBackKept() {
    // With the host's reading, the kept number goes back as the box showed it before the entry
    // (in its format, with its decimals), so an entry refused leaves the number as it was.
    const auto shownNumber = numberIn(shownBeforeEntry_);
    const bool asShown = reader_ && shownNumber && ToSingle(*shownNumber) == keptValue_;
    box_->quietly([&] {
        box_->setText(asShown ? shownBeforeEntry_ : toSet(NumberText(keptValue_)) + QLatin1Char(' ') + units_);
        box_->selectAll();
    });
}

std::optional<double> Quillet::takenNumber(const NumberReading& read, const QString& text) const {
    std::optional<double> number = read.value;
    if (!number) return number;
    if (!reader_) return LeadingNumber(ToAm(text));  // a unit left in the text ends the number
    // A whole-number box keeps a fraction read rounded half to even, as whole fields are kept.
    if (natural_ && std::isfinite(*number)) number = std::nearbyint(*number);
    return number;
}

QString Quillet::refusalOf(const NumberReading& read, const std::optional<double>& number) const {
    if (!number) return read.refusal;
    const float lead = ToSingle(*number);
    if (lead < minValue_ || lead > maxValue_)
        return QStringLiteral("Value must be between ") + NumberText(minValue_) + QStringLiteral(" and ") +
               NumberText(maxValue_) + QStringLiteral(".");
    return {};
}

void Quillet::refuse(const QString& message) {
    emit InvalidEntry(message, QStringLiteral("Invalid Entry"));
    putBackKept();
    backColor_ = kOutOfRangeBack;
    applyColours();
    // Back into the box last, so that entering it again keeps the number put back.
    box_->setFocus(Qt::OtherFocusReason);
}

namespace {

// Tells assistive tools once more that the box has the keyboard, as soon as its window is active.
class FocusTeller : public QObject {
public:
    explicit FocusTeller(QLineEdit* box) : QObject(box), box_(box) {
        box->window()->installEventFilter(this);
        QMetaObject::invokeMethod(this, [this] { tellIfActive(); }, Qt::QueuedConnection);
    }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::WindowActivate)
            QMetaObject::invokeMethod(this, [this] { tellIfActive(); }, Qt::QueuedConnection);
        return false;
    }

private:
    void tellIfActive() {
        if (!box_->window()->isActiveWindow()) return;
        if (box_->hasFocus()) {
            QAccessibleEvent focused(box_, QAccessible::Focus);
            QAccessible::updateAccessibility(&focused);
        }
        deleteLater();
    }
    QLineEdit* box_;
};

}  // namespace

void Quillet::tellFocusAgain() {
    new FocusTeller(box_);
}

bool Quillet::entryTaken() {
    const QString t = box_->text();
    const NumberReading read = reading(t);
    const QString why = refusalOf(read, takenNumber(read, t));
    if (why.isEmpty()) return true;
    refuse(why);
    // Still in the box: the number put back is shown as on entering it, selected, to type over.
    entering();
    return false;
}

void Quillet::leaving() {
    const QString t = box_->text();
    // Passed through without an edit, the box shows again the text it showed (the host's, which
    // may hold more decimals than the box's format): looking changes no number.
    const bool untouched = t == entryText_;
    const NumberReading read = reading(t);
    const std::optional<double> number = takenNumber(read, t);
    if (const QString why = refusalOf(read, number); !why.isEmpty()) {
        refuse(why);
        // The control the keyboard was leaving for (a click, an access key) is told to assistive
        // tools as focused once this returns, and the window, given back by the window manager
        // once the message is closed, tells its focus as it comes back: the box is told after both,
        // so it is the one they name.
        tellFocusAgain();
        return;
    }
    if (!number) {
        putBackKept();
        return;
    }
    QString shown;
    if (untouched) {
        shown = shownBeforeEntry_;
    } else if (reader_) {
        // In the box's format, unless that rounds the number taken: then with every decimal it
        // has, so the box keeps the number typed.
        shown = MyFormat(*number, decFormat_);
        const auto back = reading(shown).value;
        if (!back || ToSingle(*back) != ToSingle(*number)) shown = toSet(NumberText(*number));
        shown += QLatin1Char(' ') + units_;
    } else {
        shown = MyFormat(ToAm(read.number), decFormat_) + QLatin1Char(' ') + units_;
    }
    box_->quietly([&] { box_->setText(shown); });
    backColor_ = kWindowBackground;
    applyColours();
}

}  // namespace quillet

#include "Quillet.moc"
