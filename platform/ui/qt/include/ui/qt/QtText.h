#pragma once
// The program's texts (UTF-8 std::string) as Qt strings.

#include <QString>

#include <string>

namespace vesk::ui::qt {

inline QString q(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace vesk::ui::qt
