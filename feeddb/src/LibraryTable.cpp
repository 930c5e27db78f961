#include "feeddb/LibraryTable.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "feeddb/LibraryColumns.h"

namespace vesk::feeddb {

int LibraryTable::columnIndex(std::string_view name) const {
    for (size_t k = 0; k < columns.size(); ++k)
        if (columns[k] == name) return static_cast<int>(k);
    return -1;
}

const LibraryValue* LibraryTable::value(size_t row, std::string_view column) const {
    const int c = columnIndex(column);
    if (c < 0 || row >= rows.size() || static_cast<size_t>(c) >= rows[row].size()) return nullptr;
    return &rows[row][static_cast<size_t>(c)];
}

int LibraryTable::findRecord(std::string_view name) const {
    const int c = columnIndex("Feed Name");
    if (c < 0) return -1;
    for (size_t r = 0; r < rows.size(); ++r) {
        const auto* text = std::get_if<std::string>(&rows[r][static_cast<size_t>(c)]);
        if (text && *text == name) return static_cast<int>(r);
    }
    return -1;
}

std::string LibraryTable::firstMissingRequiredColumn() const {
    // Name, flag, category and number first, then the rest in table order: a file that lacks
    // several columns is named by its most basic one.
    static constexpr std::string_view kFirst[] = {"Feed Name", "Read Only", "Category", "IFN"};
    for (auto name : kFirst)
        if (!hasColumn(name)) return std::string(name);
    for (const auto& col : libraryColumns()) {
        if (!col.required || col.isText() || col.isFlag()) continue;
        if (!hasColumn(col.name)) return std::string(col.name);
    }
    return {};
}

bool isNull(const LibraryValue& v) { return std::holds_alternative<std::monostate>(v); }

std::string valueText(const LibraryValue& v) {
    if (const auto* t = std::get_if<std::string>(&v)) return *t;
    if (const auto* d = std::get_if<double>(&v)) {
        char buf[64];
        auto res = std::to_chars(buf, buf + sizeof buf, *d);
        return std::string(buf, res.ptr);
    }
    return {};
}

namespace {

double numberOf(const LibraryValue& v, bool& ok) {
    ok = true;
    if (const auto* d = std::get_if<double>(&v)) return *d;
    if (const auto* t = std::get_if<std::string>(&v)) {
        double out = 0;
        auto res = std::from_chars(t->data(), t->data() + t->size(), out);
        if (res.ec == std::errc() && res.ptr == t->data() + t->size()) return out;
    }
    ok = false;
    return 0;
}

bool isBioavailability(std::string_view column) {
    return column.size() > 4 && column.substr(column.size() - 4) == "-Bio";
}

}  // namespace

bool recordIsReadOnly(const LibraryTable& table, size_t row) {
    const LibraryValue* v = table.value(row, "Read Only");
    if (!v || isNull(*v)) return true;
    bool ok = false;
    const double d = numberOf(*v, ok);
    return !ok || d != 0;
}

FeedClass feedFromRecord(const LibraryTable& table, size_t row) {
    FeedClass feed;
    for (const auto& col : libraryColumns()) {
        const LibraryValue* v = table.value(row, col.name);
        if (col.isText()) {
            std::string& field = feed.*std::get<std::string FeedClass::*>(col.field);
            if (v && !isNull(*v))
                field = valueText(*v);
            else if (col.name == "IFN")
                field = "None";
        } else if (col.isFlag()) {
            bool ok = false;
            const double d = v ? numberOf(*v, ok) : 0;
            feed.*std::get<bool FeedClass::*>(col.field) = ok && d != 0;
        } else {
            bool ok = false;
            double d = v ? numberOf(*v, ok) : 0;
            if (!ok) d = 0;
            // Infinities, NaN and -0 come back as stored; a finite number beyond single range is
            // the infinity of its sign, as the conversion to single gives it.
            if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max())
                d = std::copysign(std::numeric_limits<double>::infinity(), d);
            float& field = feed.*std::get<float FeedClass::*>(col.field);
            field = static_cast<float>(d);
            if (isBioavailability(col.name) && field == 0) field = 1;
        }
    }
    return feed;
}

std::vector<LibraryValue> recordFromFeed(const FeedClass& feed) {
    std::vector<LibraryValue> out;
    out.reserve(libraryColumns().size());
    for (const auto& col : libraryColumns()) {
        if (col.isText())
            out.emplace_back(feed.*std::get<std::string FeedClass::*>(col.field));
        else if (col.isFlag())
            out.emplace_back(feed.*std::get<bool FeedClass::*>(col.field) ? 1.0 : 0.0);
        else
            out.emplace_back(static_cast<double>(feed.*std::get<float FeedClass::*>(col.field)));
    }
    return out;
}

}  // namespace vesk::feeddb
