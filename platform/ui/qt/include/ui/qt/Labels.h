#pragma once
// Keyboard names of controls: a caption's access key, and a label that names its field.

#include <QChar>
#include <QString>

class QGroupBox;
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

// A caption as it reads: without its access key's mark, over one line.
QString captionText(QString caption);

// Sets a control's name for assistive tools, and that of the box inside it that takes its focus.
void setAccessibleNames(QWidget* field, const QString& name);

// The framed group's access key moves the focus to `target` (the box its caption names) rather
// than to the group's first control or checked option button.
void sendAccessKeyTo(QGroupBox* frame, QWidget* target);

}  // namespace vesk::ui::qt
