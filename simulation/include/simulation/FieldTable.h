#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "basic/TextCase.h"

namespace vesk {

// The scalar field kinds of the records: Single, Integer, Long, Boolean, String.
enum class FieldKind { Single, Integer, Long, Boolean, String };

// A pointer to one scalar field of a record; the alternative's index is its FieldKind.
template <class Record>
using FieldPointer = std::variant<float Record::*, int16_t Record::*, int32_t Record::*, bool Record::*,
                                  std::string Record::*>;

// One row of a record's field table: the field's name as files, grids and reports know it.
template <class Record>
struct FieldInfo {
    std::string_view name;
    FieldPointer<Record> member;

    FieldKind kind() const { return static_cast<FieldKind>(member.index()); }

    float& single(Record& r) const { return r.*std::get<float Record::*>(member); }
    float single(const Record& r) const { return r.*std::get<float Record::*>(member); }
    int16_t& integer(Record& r) const { return r.*std::get<int16_t Record::*>(member); }
    int16_t integer(const Record& r) const { return r.*std::get<int16_t Record::*>(member); }
    int32_t& longValue(Record& r) const { return r.*std::get<int32_t Record::*>(member); }
    int32_t longValue(const Record& r) const { return r.*std::get<int32_t Record::*>(member); }
    bool& boolean(Record& r) const { return r.*std::get<bool Record::*>(member); }
    bool boolean(const Record& r) const { return r.*std::get<bool Record::*>(member); }
    std::string& text(Record& r) const { return r.*std::get<std::string Record::*>(member); }
    const std::string& text(const Record& r) const { return r.*std::get<std::string Record::*>(member); }

    // A numeric field as a double (Boolean as -1/0); 0 for a String field.
    double number(const Record& r) const {
        switch (kind()) {
            case FieldKind::Single:
                return single(r);
            case FieldKind::Integer:
                return integer(r);
            case FieldKind::Long:
                return longValue(r);
            case FieldKind::Boolean:
                return boolean(r) ? -1.0 : 0.0;
            case FieldKind::String:
                break;
        }
        return 0.0;
    }
};

// The row of a field table named name (without regard to letter case), or nullptr.
template <class Record>
const FieldInfo<Record>* findField(std::span<const FieldInfo<Record>> table, std::string_view name) {
    for (const auto& f : table)
        if (basic::equalsNoCase(f.name, name)) return &f;
    return nullptr;
}

// Copies every field of a table from one record to another.
template <class Record>
void copyFields(std::span<const FieldInfo<Record>> table, const Record& from, Record& to) {
    for (const auto& f : table) std::visit([&](auto m) { to.*m = from.*m; }, f.member);
}

}  // namespace vesk
