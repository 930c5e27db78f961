#pragma once
// Keyboard names of controls: a caption's access key, and a label that names its field.

#include <QChar>
#include <QString>

class QLabel;
class QWidget;

namespace vesk::ui::qt {

// The caption with its access key marked: "&" goes before the first `letter` (exact case first,
// then either case); any "&" the caption holds stays literal. Without that letter, the caption.
QString withMnemonic(const QString& caption, QChar letter);

// The label names the field: its access key moves the focus there, and assistive tools read the
// label's caption as the field's name, also where the focus goes to a box inside the field. Call
// again after the label's caption changes.
void nameByLabel(QLabel* label, QWidget* field);

// Sets a control's name for assistive tools, and that of the box inside it that takes its focus.
void setAccessibleNames(QWidget* field, const QString& name);

}  // namespace vesk::ui::qt
