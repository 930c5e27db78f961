#include "quillet/PropertyBag.h"

#include <QFont>
#include <QSettings>
#include <QStringList>

#include "quillet/Numbers.h"

namespace quillet {

QString PropertyBag::textOf(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::Bool:
            return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        case QMetaType::Float:
            return NumberText(value.toFloat());
        case QMetaType::Double:
            return NumberText(value.toDouble());
        case QMetaType::QFont:
            return value.value<QFont>().toString();
        default:
            return value.toString();
    }
}

std::optional<QString> PropertyBag::find(const QString& name) const {
    for (const auto& [k, v] : entries_)
        if (k.compare(name, Qt::CaseInsensitive) == 0) return v;
    return std::nullopt;
}

void PropertyBag::set(const QString& name, const QString& text) {
    for (auto& [k, v] : entries_) {
        if (k.compare(name, Qt::CaseInsensitive) == 0) {
            v = text;
            return;
        }
    }
    entries_.emplace_back(name, text);
}

void PropertyBag::remove(const QString& name) {
    std::erase_if(entries_, [&](const auto& e) { return e.first.compare(name, Qt::CaseInsensitive) == 0; });
}

QVariant PropertyBag::Read(const QString& name, const QVariant& def) const {
    if (auto v = find(name)) return *v;
    return def;
}

void PropertyBag::Write(const QString& name, const QVariant& value, const QVariant& def) {
    QString text = textOf(value);
    if (def.isValid() && text == textOf(def))
        remove(name);
    else
        set(name, text);
}

namespace {

QString escape(const QString& s) {
    QString out;
    for (QChar c : s) {
        if (c == QLatin1Char('\\'))
            out += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else if (c == QLatin1Char('\r'))
            out += QStringLiteral("\\r");
        else
            out += c;
    }
    return out;
}

QString unescape(const QString& s) {
    QString out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == QLatin1Char('\\') && i + 1 < s.size()) {
            QChar n = s[++i];
            out += n == QLatin1Char('n') ? QChar('\n') : n == QLatin1Char('r') ? QChar('\r') : n;
        } else {
            out += s[i];
        }
    }
    return out;
}

}  // namespace

QString PropertyBag::toText() const {
    QString out;
    for (const auto& [k, v] : entries_) out += k + QLatin1Char('=') + escape(v) + QLatin1Char('\n');
    return out;
}

PropertyBag PropertyBag::fromText(const QString& text) {
    PropertyBag bag;
    const auto lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        qsizetype eq = line.indexOf(QLatin1Char('='));
        if (line.trimmed().startsWith(QLatin1Char('#')) || eq <= 0) continue;
        QString key = line.left(eq).trimmed();
        if (!key.isEmpty()) bag.set(key, unescape(line.mid(eq + 1)));
    }
    return bag;
}

void PropertyBag::saveTo(QSettings& settings) const {
    for (const auto& key : settings.childKeys()) settings.remove(key);
    for (const auto& [k, v] : entries_) settings.setValue(k, v);
}

PropertyBag PropertyBag::loadFrom(QSettings& settings) {
    PropertyBag bag;
    for (const auto& key : settings.childKeys()) bag.set(key, settings.value(key).toString());
    return bag;
}

}  // namespace quillet
