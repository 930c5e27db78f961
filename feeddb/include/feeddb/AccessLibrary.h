#pragma once

#include <filesystem>

#include "feeddb/LibraryError.h"
#include "feeddb/LibraryTable.h"

namespace vesk::feeddb {

// Reads the table "Feed Library" of a legacy Access 97 library (".mdb") into memory, read-only;
// the file is never written. A database password is not needed to read the table.
bool readAccessLibrary(const std::filesystem::path& path, LibraryTable& table, LibraryError& error);

// Reads a library file of either kind by its extension: ".mdb" through the legacy reader,
// anything else as an SQLite library.
bool readAnyLibrary(const std::filesystem::path& path, LibraryTable& table, LibraryError& error);

// Makes a new SQLite library at target holding every record of a table read elsewhere. An
// existing target is refused (3204), or replaced when replace is set; either way it stays as it
// was until the new library is complete.
bool importLibrary(const LibraryTable& table, const std::filesystem::path& target, LibraryError& error,
                   bool replace = false);

}  // namespace vesk::feeddb
