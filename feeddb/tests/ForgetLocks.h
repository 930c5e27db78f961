#pragma once
// The program keeps the lock file of every folder it has locked (one cannot be removed safely
// while another start may be opening it), and the tests make and remove folders by the thousand:
// each test folder's own lock files go with it.

#include <filesystem>
#include <system_error>

#include "feeddb/FolderLock.h"

namespace vesk::feeddb::testing {

// Removes the user's lock files of root and of every folder below it. Call it while the folders
// are still there and nothing of the test works in them any more.
inline void forgetLocksBelow(const std::filesystem::path& root) {
    namespace fs = std::filesystem;
    const fs::path home = FolderLock::userHome();
    std::error_code ec;
    if (home.empty() || !fs::is_directory(root, ec)) return;
    const auto forget = [&home](const fs::path& folder) {
        std::error_code gone;
        if (const fs::path file = FolderLock::lockFile(home, folder); !file.empty()) fs::remove(file, gone);
    };
    forget(root);
    for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        std::error_code kind;
        if (it->is_directory(kind) && !it->is_symlink(kind)) forget(it->path());
    }
}

}  // namespace vesk::feeddb::testing
