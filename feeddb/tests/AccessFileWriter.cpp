#include "AccessFileWriter.h"

#include <array>
#include <bit>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "basic/Encoding.h"
#include "feeddb/LibraryColumns.h"

namespace vesk::feeddb::testing {

namespace {

constexpr size_t kPageSize = 2048;  // Jet 3
using Page = std::array<uint8_t, kPageSize>;

// Page types (first byte of a page).
constexpr uint8_t kDataPage = 0x01;
constexpr uint8_t kTableDefinitionPage = 0x02;

// The header of a data page: type, 1, free space, owning table definition, row count, then the
// offsets of the rows, which fill the page from its end.
constexpr size_t kDataHeader = 10;

// Table kinds in a table definition.
constexpr uint8_t kUserTable = 0x4E;
constexpr uint8_t kSystemTable = 0x53;

// Column flags.
constexpr uint8_t kFixedLength = 0x01;
constexpr uint8_t kNullable = 0x02;

// Windows-1252 and the "General" sort order, as a text column declares them.
constexpr uint16_t kCodePage1252 = 1252;
constexpr uint16_t kGeneralSortOrder = 0x0409;

// The catalogue table always has its definition on page 2.
constexpr uint32_t kCatalogDefinitionPage = 2;
constexpr int32_t kSystemObjectFlags = static_cast<int32_t>(0x80000002u);

// A usage map: type 0 (the bitmap inside), first page, then one bit a page.
constexpr size_t kMapBytes = 128;

void put16(uint8_t* at, uint32_t v) {
    at[0] = static_cast<uint8_t>(v);
    at[1] = static_cast<uint8_t>(v >> 8);
}
void put32(uint8_t* at, uint32_t v) {
    put16(at, v & 0xFFFF);
    put16(at + 2, v >> 16);
}

void append16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void append32(std::vector<uint8_t>& out, uint32_t v) {
    append16(out, v & 0xFFFF);
    append16(out, v >> 16);
}

// RC4, with which the database page hides part of itself.
void rc4(std::span<const uint8_t> key, std::span<uint8_t> data) {
    std::array<uint8_t, 256> s;
    for (int i = 0; i < 256; ++i) s[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
    for (size_t i = 0, j = 0; i < 256; ++i) {
        j = (j + s[i] + key[i % key.size()]) & 0xFF;
        std::swap(s[i], s[j]);
    }
    size_t i = 0, j = 0;
    for (auto& byte : data) {
        i = (i + 1) & 0xFF;
        j = (j + s[i]) & 0xFF;
        std::swap(s[i], s[j]);
        byte ^= s[(s[i] + s[j]) & 0xFF];
    }
}

bool isFixed(uint8_t type) { return type != jet::kText && type != jet::kOle; }

size_t fixedSize(uint8_t type) {
    switch (type) {
        case jet::kBool:
            return 0;  // the value lives in the null mask
        case jet::kInt:
            return 2;
        case jet::kLong:
        case jet::kSingle:
            return 4;
        default:
            return 0;
    }
}

// Where each column of a table lies in a row.
struct Layout {
    std::vector<uint16_t> fixedOffset;  // after the column count
    std::vector<uint16_t> varIndex;     // place in the offset table
    size_t fixedBytes = 0;
    size_t varColumns = 0;
};

Layout layoutOf(const std::vector<JetColumn>& columns) {
    Layout l;
    for (const auto& c : columns) {
        l.fixedOffset.push_back(static_cast<uint16_t>(isFixed(c.type) ? l.fixedBytes : 0));
        l.varIndex.push_back(static_cast<uint16_t>(isFixed(c.type) ? 0 : l.varColumns));
        if (isFixed(c.type))
            l.fixedBytes += fixedSize(c.type);
        else
            ++l.varColumns;
    }
    return l;
}

std::string textBytes(const JetColumn& c, const std::string& utf8) {
    const std::string bytes = basic::utf8ToWindows1252(utf8);
    if (bytes.size() > c.length) throw std::runtime_error("text too long for column '" + c.name + "'");
    return bytes;
}

// One row: column count, fixed columns, variable columns, then from the end backwards the null
// mask, the number of variable columns, the jump table and the offsets of the variable columns
// with the end of their data. Offsets are single bytes; the jump table tells, for each further
// 256 bytes, the first entry of the offset table that lies beyond them.
std::vector<uint8_t> encodeRow(const JetTable& table, const Layout& layout, const std::vector<JetValue>& values) {
    const size_t n = table.columns.size();
    if (values.size() != n) throw std::runtime_error("row of table '" + table.name + "' has the wrong length");
    std::vector<uint8_t> row(1 + layout.fixedBytes, 0);
    row[0] = static_cast<uint8_t>(n);
    std::vector<uint8_t> nullMask((n + 7) / 8, 0);
    auto present = [&](size_t col) { nullMask[col / 8] |= static_cast<uint8_t>(1u << (col % 8)); };

    for (size_t c = 0; c < n; ++c) {
        const auto& col = table.columns[c];
        const JetValue& v = values[c];
        if (!isFixed(col.type) || std::holds_alternative<std::monostate>(v)) continue;
        uint8_t* at = row.data() + 1 + layout.fixedOffset[c];
        switch (col.type) {
            case jet::kBool:
                if (std::get<bool>(v)) present(c);
                continue;
            case jet::kSingle:
                put32(at, std::bit_cast<uint32_t>(std::get<float>(v)));
                break;
            case jet::kLong:
                put32(at, static_cast<uint32_t>(std::get<int32_t>(v)));
                break;
            case jet::kInt:
                put16(at, static_cast<uint32_t>(std::get<int32_t>(v)) & 0xFFFF);
                break;
        }
        present(c);
    }

    std::vector<size_t> offsets(layout.varColumns + 1);
    for (size_t c = 0; c < n; ++c) {
        const auto& col = table.columns[c];
        if (isFixed(col.type)) continue;
        offsets[layout.varIndex[c]] = row.size();
        const JetValue& v = values[c];
        if (std::holds_alternative<std::monostate>(v)) continue;
        if (col.type != jet::kText) throw std::runtime_error("only null values for column '" + col.name + "'");
        const std::string bytes = textBytes(col, std::get<std::string>(v));
        row.insert(row.end(), bytes.begin(), bytes.end());
        present(c);
    }
    const size_t end = row.size();
    offsets[layout.varColumns] = end;

    // The jump count follows from the length of the whole row, which includes the jump table.
    size_t jumps = 0;
    for (;;) {
        const size_t length = end + (layout.varColumns + 1) + jumps + 1 + nullMask.size();
        const size_t needed = (length - 1) / 256;
        if (needed == jumps) break;
        jumps = needed;
    }
    if (end / 256 + 1 < jumps) throw std::runtime_error("row trailer crosses two jump boundaries");

    row.push_back(static_cast<uint8_t>(end));
    for (size_t i = layout.varColumns; i-- > 0;) row.push_back(static_cast<uint8_t>(offsets[i]));
    std::vector<uint8_t> jumpTable(jumps, 0xFF);  // an entry with nothing beyond it stays 0xFF
    for (size_t k = 0; k < jumps; ++k)
        for (size_t i = 0; i <= layout.varColumns; ++i)
            if (offsets[i] >= (k + 1) * 256) {
                jumpTable[k] = static_cast<uint8_t>(i);
                break;
            }
    for (size_t k = jumps; k-- > 0;) row.push_back(jumpTable[k]);
    row.push_back(static_cast<uint8_t>(layout.varColumns));
    row.insert(row.end(), nullMask.begin(), nullMask.end());
    if (row.size() > kPageSize - kDataHeader - 2) throw std::runtime_error("row larger than a page");
    return row;
}

// Rows packed into data pages in order.
std::vector<Page> dataPages(const std::vector<std::vector<uint8_t>>& rows, uint32_t definitionPage) {
    std::vector<Page> pages;
    size_t next = 0;
    while (next < rows.size() || pages.empty()) {
        Page p{};
        p[0] = kDataPage;
        p[1] = 0x01;
        put32(&p[4], definitionPage);
        size_t count = 0, top = kPageSize;
        while (next < rows.size() && kDataHeader + 2 * (count + 1) + rows[next].size() <= top) {
            top -= rows[next].size();
            std::memcpy(&p[top], rows[next].data(), rows[next].size());
            put16(&p[kDataHeader + 2 * count], static_cast<uint32_t>(top));
            ++count;
            ++next;
        }
        if (count == 0 && next < rows.size()) throw std::runtime_error("row does not fit a page");
        put16(&p[2], static_cast<uint32_t>(top - kDataHeader - 2 * count));
        put16(&p[8], static_cast<uint32_t>(count));
        pages.push_back(p);
        if (rows.empty()) break;
    }
    return pages;
}

// The definition of a table as one stream of bytes; it starts with the page header and goes on
// over further pages, each with a header of its own, when it is longer than one.
std::vector<uint8_t> definitionStream(const JetTable& table, const Layout& layout, uint8_t kind, uint32_t usedMap,
                                      uint32_t freeMap) {
    std::vector<uint8_t> s = {kTableDefinitionPage, 0x01, 'V', 'C', 0, 0, 0, 0};
    append32(s, 0);  // length, filled in below
    append32(s, static_cast<uint32_t>(table.rows.size()));
    append32(s, 0);  // next autonumber
    s.push_back(kind);
    const auto n = static_cast<uint32_t>(table.columns.size());
    append16(s, n);  // most columns a row has had
    append16(s, static_cast<uint32_t>(layout.varColumns));
    append16(s, n);
    append32(s, 0);  // logical indexes
    append32(s, 0);  // index entries
    append32(s, usedMap);
    append32(s, freeMap);
    for (uint32_t c = 0; c < n; ++c) {
        const auto& col = table.columns[c];
        const bool text = col.type == jet::kText;
        s.push_back(col.type);
        append16(s, c);  // number, deleted columns included
        append16(s, layout.varIndex[c]);
        append16(s, c);  // number in the row
        append16(s, text ? kGeneralSortOrder : 0);
        append16(s, text ? kCodePage1252 : 0);
        append16(s, 0);
        s.push_back(isFixed(col.type) ? (col.type == jet::kBool ? kFixedLength : kFixedLength | kNullable) : kNullable);
        append16(s, layout.fixedOffset[c]);
        append16(s, text ? col.length : col.type == jet::kBool ? 1 : static_cast<uint32_t>(fixedSize(col.type)));
    }
    for (const auto& col : table.columns) {
        const std::string name = basic::utf8ToWindows1252(col.name);
        if (name.size() > 64) throw std::runtime_error("column name too long: " + col.name);
        s.push_back(static_cast<uint8_t>(name.size()));
        s.insert(s.end(), name.begin(), name.end());
    }
    append16(s, 0xFFFF);  // no usage maps of memo columns
    put32(&s[8], static_cast<uint32_t>(s.size() - 8));
    return s;
}

size_t definitionPageCount(size_t streamSize) {
    return streamSize <= kPageSize ? 1 : 1 + (streamSize - kPageSize + (kPageSize - 8) - 1) / (kPageSize - 8);
}

void placeDefinition(const std::vector<uint8_t>& stream, uint32_t firstPage, std::vector<Page>& pages) {
    const size_t count = definitionPageCount(stream.size());
    size_t from = 0;
    for (size_t k = 0; k < count; ++k) {
        Page& p = pages[firstPage + k];
        p.fill(0);
        std::memcpy(p.data(), stream.data(), 8);
        const size_t at = k == 0 ? 0 : 8;
        const size_t take = std::min(kPageSize - at, stream.size() - from);
        std::memcpy(p.data() + at, stream.data() + from, take);
        from += take;
        put32(&p[4], k + 1 < count ? static_cast<uint32_t>(firstPage + k + 1) : 0);
    }
}

std::vector<uint8_t> usageMap(const std::vector<uint32_t>& pages) {
    std::vector<uint8_t> map(5 + kMapBytes, 0);  // type 0, starting at page 0
    for (uint32_t p : pages) {
        if (p / 8 >= kMapBytes) throw std::runtime_error("file too large for a simple usage map");
        map[5 + p / 8] |= static_cast<uint8_t>(1u << (p % 8));
    }
    return map;
}

// The catalogue, as far as readers need it: each object's definition page, name, type and flags,
// and its properties (none here).
JetTable catalogTable() {
    return {"MSysObjects",
            {{"Id", jet::kLong}, {"Name", jet::kText, 255}, {"Type", jet::kInt}, {"Flags", jet::kLong},
             {"LvProp", jet::kOle}},
            {}};
}
constexpr int32_t kTableObject = 1;

Page databasePage() {
    Page p{};
    p[1] = 0x01;
    const char signature[] = "Standard Jet DB";
    std::memcpy(&p[4], signature, sizeof signature);
    p[0x14] = 0x00;  // Jet 3
    // Bytes 0x18.. are stored RC4-masked with a fixed key: language, code page, no database key
    // (so the pages are not masked) and no password.
    std::array<uint8_t, 126> hidden{};
    put16(&hidden[0x3A - 0x18], kGeneralSortOrder);
    put16(&hidden[0x3C - 0x18], kCodePage1252);
    const uint8_t key[] = {0xC7, 0xDA, 0x39, 0x6B};
    rc4(key, hidden);
    std::memcpy(&p[0x18], hidden.data(), hidden.size());
    return p;
}

}  // namespace

void writeJet3File(const std::filesystem::path& file, const std::vector<JetTable>& tables) {
    // Page 0 the database page, 1 the usage maps, 2 the catalogue's definition, 3 its rows; then
    // each table's definition pages followed by its data pages.
    struct Placed {
        const JetTable* table;
        Layout layout;
        std::vector<std::vector<uint8_t>> rows;
        uint32_t definitionPage = 0;
        size_t definitionPages = 0;
        std::vector<Page> data;
        uint32_t firstDataPage = 0;
    };
    std::vector<Placed> placed;
    uint32_t nextPage = 4;
    for (const auto& t : tables) {
        Placed p{&t, layoutOf(t.columns), {}, 0, 0, {}, 0};
        for (const auto& r : t.rows) p.rows.push_back(encodeRow(t, p.layout, r));
        p.definitionPage = nextPage;
        p.definitionPages = definitionPageCount(definitionStream(t, p.layout, kUserTable, 0, 0).size());
        p.firstDataPage = nextPage + static_cast<uint32_t>(p.definitionPages);
        p.data = dataPages(p.rows, p.definitionPage);
        nextPage = p.firstDataPage + static_cast<uint32_t>(p.data.size());
        placed.push_back(std::move(p));
    }

    JetTable catalog = catalogTable();
    catalog.rows.push_back(
        {static_cast<int32_t>(kCatalogDefinitionPage), std::string("MSysObjects"), kTableObject, kSystemObjectFlags, {}});
    for (const auto& p : placed)
        catalog.rows.push_back({static_cast<int32_t>(p.definitionPage), p.table->name, kTableObject, int32_t{0}, {}});
    const Layout catalogLayout = layoutOf(catalog.columns);
    std::vector<std::vector<uint8_t>> catalogRows;
    for (const auto& r : catalog.rows) catalogRows.push_back(encodeRow(catalog, catalogLayout, r));
    const std::vector<Page> catalogData = dataPages(catalogRows, kCatalogDefinitionPage);
    if (catalogData.size() != 1) throw std::runtime_error("too many tables for one catalogue page");

    // Usage maps are rows of page 1: all pages first, then a used and a free map a table. A
    // row is addressed as page << 8 | row.
    std::vector<uint32_t> all;
    for (uint32_t p = 0; p < nextPage; ++p) all.push_back(p);
    std::vector<std::vector<uint8_t>> mapRows = {usageMap(all), usageMap({3}), usageMap({3})};
    for (const auto& p : placed) {
        std::vector<uint32_t> own;
        for (size_t k = 0; k < p.data.size(); ++k) own.push_back(p.firstDataPage + static_cast<uint32_t>(k));
        mapRows.push_back(usageMap(own));
        mapRows.push_back(usageMap({own.back()}));
    }
    const std::vector<Page> mapPage = dataPages(mapRows, 0);
    if (mapPage.size() != 1) throw std::runtime_error("too many usage maps for one page");
    auto mapRow = [](size_t row) { return static_cast<uint32_t>(1u << 8 | row); };

    std::vector<Page> pages(nextPage, Page{});
    pages[0] = databasePage();
    pages[1] = mapPage[0];
    placeDefinition(definitionStream(catalog, catalogLayout, kSystemTable, mapRow(1), mapRow(2)), kCatalogDefinitionPage,
                    pages);
    pages[3] = catalogData[0];
    for (size_t t = 0; t < placed.size(); ++t) {
        const auto& p = placed[t];
        placeDefinition(definitionStream(*p.table, p.layout, kUserTable, mapRow(3 + 2 * t), mapRow(4 + 2 * t)),
                        p.definitionPage, pages);
        for (size_t k = 0; k < p.data.size(); ++k) pages[p.firstDataPage + k] = p.data[k];
    }

    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    for (const auto& p : pages) out.write(reinterpret_cast<const char*>(p.data()), static_cast<std::streamsize>(p.size()));
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

JetTable feedLibraryTable(std::span<const FeedClass> feeds) {
    JetTable t{"Feed Library", {}, {}};
    for (const auto& col : libraryColumns()) {
        if (col.isText())
            t.columns.push_back({std::string(col.name), jet::kText, static_cast<uint16_t>(col.name == "Feed Name" ? 255 : 50)});
        else
            t.columns.push_back({std::string(col.name), col.isFlag() ? jet::kBool : jet::kSingle});
    }
    for (const auto& feed : feeds) {
        std::vector<JetValue> row;
        for (const auto& col : libraryColumns()) {
            if (col.isText())
                row.emplace_back(feed.*std::get<std::string FeedClass::*>(col.field));
            else if (col.isFlag())
                row.emplace_back(feed.*std::get<bool FeedClass::*>(col.field));
            else
                row.emplace_back(feed.*std::get<float FeedClass::*>(col.field));
        }
        t.rows.push_back(std::move(row));
    }
    return t;
}

}  // namespace vesk::feeddb::testing
