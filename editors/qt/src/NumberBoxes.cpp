#include "editors/qt/NumberBoxes.h"

#include <string>

#include "grid/EntryRefusals.h"
#include "ui/Prompts.h"

namespace vesk::editors::views {

quillet::NumberReading readBoxText(const QString& text, bool decimalComma, const QString& what) {
    const std::string whole = text.toStdString();
    const std::string_view number = grid::numberBeforeUnit(whole);
    quillet::NumberReading r;
    r.number = QString::fromStdString(std::string(number));
    // The box keeps what the program keeps, a Single: a number beyond it is refused, not rounded.
    float single = 0;
    const grid::TypedNumber read = grid::readTypedSingle(number, decimalComma, single);
    if (read == grid::TypedNumber::Number) {
        double value = 0;
        grid::readTypedNumber(number, decimalComma, value);
        r.value = value;
    } else if (const QString begun = r.number.trimmed(); !begun.isEmpty() && begun != "-" && begun != "+") {
        // Only a box emptied, or left at its sign, takes its number back without a word.
        r.refusal = QString::fromStdString(grid::notANumberText(what.toStdString(), number, read));
    }
    return r;
}

quillet::Quillet* numberBox(const char* name, const char* what, vesk::ui::Prompts& prompts, QWidget* parent) {
    auto* box = new quillet::Quillet(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setTextBoxName(QString::fromUtf8(what));
    box->setNumberReader([box](const QString& text, bool decimalComma) {
        return readBoxText(text, decimalComma, box->TextBoxName());
    });
    QObject::connect(box, &quillet::Quillet::InvalidEntry, box, [&prompts](const QString& message, const QString& title) {
        prompts.messageBox(message.toStdString(), title.toStdString(), vesk::ui::Buttons::OK,
                           vesk::ui::Icon::Critical);
    });
    return box;
}

}  // namespace vesk::editors::views
