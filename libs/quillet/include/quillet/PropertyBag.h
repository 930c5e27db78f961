#pragma once

#include <QString>
#include <QVariant>
#include <optional>
#include <utility>
#include <vector>

class QSettings;

namespace quillet {

// The persisted property set of one control: names compare without regard to case, values
// are kept as text, in the order they were first written. A value equal to its default is
// not kept, so reading it back yields the default.
class PropertyBag {
public:
    // The stored value, or def when the name is absent.
    QVariant Read(const QString& name, const QVariant& def) const;
    // Stores value under name, or removes the name when value equals def.
    void Write(const QString& name, const QVariant& value, const QVariant& def);

    std::optional<QString> find(const QString& name) const;
    void set(const QString& name, const QString& text);
    void remove(const QString& name);
    bool empty() const { return entries_.empty(); }
    const std::vector<std::pair<QString, QString>>& entries() const { return entries_; }

    // "Name=value" lines; "\", line feeds and carriage returns in values are escaped.
    QString toText() const;
    static PropertyBag fromText(const QString& text);

    // The keys of the settings' current group.
    void saveTo(QSettings& settings) const;
    static PropertyBag loadFrom(QSettings& settings);

    // The text a value is kept as: numbers with ".", booleans "True"/"False", fonts by
    // QFont::toString.
    static QString textOf(const QVariant& value);

private:
    std::vector<std::pair<QString, QString>> entries_;
};

}  // namespace quillet
