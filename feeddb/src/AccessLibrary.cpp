#include "feeddb/AccessLibrary.h"

#include <mdbtools.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "feeddb/FeedLibrary.h"
#include "feeddb/LibraryColumns.h"

namespace vesk::feeddb {

namespace {

struct HandleCloser {
    void operator()(MdbHandle* h) const { mdb_close(h); }
};
struct TableFreer {
    void operator()(MdbTableDef* t) const { mdb_free_tabledef(t); }
};

bool isNumericType(int type) {
    switch (type) {
        case MDB_BOOL:
        case MDB_BYTE:
        case MDB_INT:
        case MDB_LONGINT:
        case MDB_MONEY:
        case MDB_FLOAT:
        case MDB_DOUBLE:
        case MDB_NUMERIC:
            return true;
        default:
            return false;
    }
}

// A binary number of the current row, taken from the row's own bytes: the library's text for a
// Single has eight digits (too few to give every value back) and follows the locale.
bool rawNumber(MdbHandle* mdb, const MdbColumn* col, double& out) {
    if (col->cur_value_len <= 0) return false;
    void* page = mdb->pg_buf;
    const int at = col->cur_value_start;
    switch (col->col_type) {
        case MDB_FLOAT:
            out = mdb_get_single(page, at);
            return true;
        case MDB_DOUBLE:
            out = mdb_get_double(page, at);
            return true;
        case MDB_BYTE:
            out = mdb_get_byte(page, at);
            return true;
        case MDB_INT:
            out = static_cast<int16_t>(mdb_get_int16(page, at));
            return true;
        case MDB_LONGINT:
            out = static_cast<int32_t>(mdb_get_int32(page, at));
            return true;
        default:
            return false;
    }
}

}  // namespace

bool readAccessLibrary(const std::filesystem::path& path, LibraryTable& table, LibraryError& error) {
    error.clear();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = {liberr::kFileNotFound, "Could not find file '" + path.string() + "'."};
        return false;
    }
    std::unique_ptr<MdbHandle, HandleCloser> mdb(mdb_open(path.c_str(), MDB_NOFLAGS));
    if (!mdb) {
        error = {liberr::kUnrecognizedFormat, "Unrecognized database format '" + path.string() + "'."};
        return false;
    }
    mdb_set_boolean_fmt_numbers(mdb.get());
    if (!mdb_read_catalog(mdb.get(), MDB_TABLE)) {
        error = {liberr::kUnrecognizedFormat, "Unrecognized database format '" + path.string() + "'."};
        return false;
    }
    std::string name(kFeedLibraryTable);
    std::unique_ptr<MdbTableDef, TableFreer> tdef(mdb_read_table_by_name(mdb.get(), name.data(), MDB_TABLE));
    if (!tdef) {
        error = {liberr::kTableNotFound, "The database '" + path.string() + "' has no table '" + name +
                                             "', so it is not a feed library."};
        return false;
    }
    mdb_read_columns(tdef.get());
    mdb_rewind_table(tdef.get());

    const unsigned n = tdef->num_cols;
    LibraryTable read;
    std::vector<int> types(n);
    std::vector<MdbColumn*> cols(n);
    std::vector<std::vector<char>> buffers(n, std::vector<char>(MDB_BIND_SIZE));
    std::vector<int> lengths(n);
    for (unsigned c = 0; c < n; ++c) {
        auto* col = static_cast<MdbColumn*>(g_ptr_array_index(tdef->columns, c));
        read.columns.emplace_back(col->name);
        types[c] = col->col_type;
        cols[c] = col;
        mdb_bind_column(tdef.get(), static_cast<int>(c + 1), buffers[c].data(), &lengths[c]);
    }
    while (mdb_fetch_row(tdef.get())) {
        std::vector<LibraryValue> row(n);
        for (unsigned c = 0; c < n; ++c) {
            const std::string text(buffers[c].data(), static_cast<size_t>(lengths[c] > 0 ? lengths[c] : 0));
            double number = 0;
            if (types[c] == MDB_BOOL) {
                row[c] = text == "1" ? 1.0 : 0.0;
            } else if (lengths[c] <= 0) {
                row[c] = std::monostate{};
            } else if (rawNumber(mdb.get(), cols[c], number)) {
                row[c] = number;
            } else if (isNumericType(types[c])) {
                char* end = nullptr;
                const double d = std::strtod(text.c_str(), &end);
                row[c] = (end && *end == '\0') ? LibraryValue(d) : LibraryValue(text);
            } else {
                row[c] = text;
            }
        }
        read.rows.push_back(std::move(row));
    }
    table = std::move(read);
    return true;
}

bool readAnyLibrary(const std::filesystem::path& path, LibraryTable& table, LibraryError& error) {
    if (path.extension() == ".mdb") return readAccessLibrary(path, table, error);
    return readLibraryFile(path, table, error);
}

bool importLibrary(const LibraryTable& table, const std::filesystem::path& target, LibraryError& error,
                   bool replace) {
    return buildLibraryFile(
        target, [&](FeedLibrary& library) { return library.importTable(table); }, replace, error);
}

}  // namespace vesk::feeddb
