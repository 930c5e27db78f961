#include "editors/FeedLibraryListPresenter.h"

#include <filesystem>

#include "feeddb/AccessLibrary.h"
#include "feeddb/BaseLibraries.h"
#include "feeddb/FeedLibrary.h"
#include "feeddb/LibraryColumns.h"

namespace vesk::editors {

namespace {

namespace liberr = feeddb::liberr;
namespace fs = std::filesystem;

std::string numberAndDescription(const feeddb::LibraryError& e) {
    return "Error Number :  " + std::to_string(e.number) + "\r\n\r\nError Description :  " + e.description;
}

bool endsWith(const std::string& s, const char* tail) { return s.ends_with(tail); }

// A legacy library joins the list as an SQLite copy of the same name beside the base libraries.
std::string importedFileName(const std::string& mdbFileName) {
    return mdbFileName.substr(0, mdbFileName.size() - 4) + ".sqlite";
}

// Whether leaf is the file name of one of the libraries a start makes.
bool isBaseFileName(const std::string& leaf) {
    for (const auto& row : standardFeedLibraries(std::string()))
        if (row.LibraryFileName == leaf) return true;
    return false;
}

// The name of the copy a library set aside by the command a message gave ("<name>.sqlite.old",
// "<name>.sqlite.old.2", ...) joins the list under, beside the base libraries: "<name> (old).sqlite",
// "<name> (old 2).sqlite"; empty for any other name.
std::string setAsideCopyName(const std::string& leaf) {
    const size_t at = leaf.rfind(".sqlite.old");
    if (at == std::string::npos || at == 0) return {};
    const std::string tail = leaf.substr(at + 11);
    if (tail.empty()) return leaf.substr(0, at) + " (old).sqlite";
    if (tail.size() < 2 || tail[0] != '.' || tail.find_first_not_of("0123456789", 1) != std::string::npos) return {};
    return leaf.substr(0, at) + " (old " + tail.substr(1) + ").sqlite";
}

}  // namespace

FeedLibraryListPresenter::FeedLibraryListPresenter(ProgramSettings& settings, ui::Prompts& prompts)
    : settings_(settings), prompts_(prompts) {}

void FeedLibraryListPresenter::setUp() {
    settings_.NumFeedLibraries = static_cast<int16_t>(settings_.FeedLibraries.size());
    selected_ = 1;
    show(1);
    nameEnabled_ = false;
}

std::vector<std::string> FeedLibraryListPresenter::listEntries() const {
    std::vector<std::string> out;
    for (const auto& row : settings_.FeedLibraries) out.push_back(row.LibraryName);
    return out;
}

void FeedLibraryListPresenter::show(int row) {
    if (row < 1 || row > static_cast<int>(settings_.FeedLibraries.size())) return;
    const auto& r = settings_.FeedLibraries[static_cast<size_t>(row - 1)];
    name_ = r.LibraryName;
    file_ = r.LibraryFileName;
    folder_ = r.LibraryFilePath;
    nameEnabled_ = false;
    nameFocus_ = false;
}

void FeedLibraryListPresenter::clickEntry(int entry) {
    selected_ = entry + 1;
    show(selected_);
}

void FeedLibraryListPresenter::leaveEntryEditing() {
    entryEditing_ = false;
    nameFocus_ = false;
}

void FeedLibraryListPresenter::addLibrary() {
    ui::FileDialogOptions options;
    options.filter = "Feed Libraries (*.sqlite;*.sqlite.old;*.sqlite.old.*)|*.sqlite;*.sqlite.old;*.sqlite.old.*|"
                     "Microsoft Access Feed Libraries (*.mdb)|*.mdb";
    options.initialFolder = settings_.FeedLibraries.empty() ? std::string() : settings_.FeedLibraries[0].LibraryFilePath;
    const std::string chosen = prompts_.openFileDialog(options);
    if (chosen.empty()) return;
    newFullPath_ = chosen;
    newFileName_ = fs::path(chosen).filename().string();
    newFolder_ = chosen.substr(0, chosen.size() - newFileName_.size());

    // A legacy library, a library set aside, and another account's file that the program made (one
    // beside the base libraries, or one of theirs from another folder of libraries: none is ever
    // read as it is) join the list as a copy of the user's own beside the base libraries.
    const bool legacy = endsWith(newFileName_, ".mdb");
    copyName_ = legacy ? importedFileName(newFileName_) : setAsideCopyName(newFileName_);
    if (copyName_.empty() && endsWith(newFileName_, ".sqlite") &&
        (feeddb::inFeedLibrariesFolder(settings_, chosen) || isBaseFileName(newFileName_)) &&
        !feeddb::notYoursAt(chosen, feeddb::LibraryRole::Listed).empty())
        copyName_ = newFileName_.substr(0, newFileName_.size() - 7) + " (copy).sqlite";
    const std::string listedName = copyName_.empty() ? newFileName_ : copyName_;
    for (const auto& row : settings_.FeedLibraries) {
        if (row.LibraryFileName == listedName || (legacy && row.LibraryFileName == newFileName_)) {
            prompts_.messageBox("This feed library is already in your list.", "Feed Library Already Loaded",
                                ui::Buttons::OK, ui::Icon::Information);
            return;
        }
    }
    if (copyName_.empty() && !endsWith(newFileName_, ".sqlite")) {
        prompts_.messageBox("The feed library database must be a Vesk feed library (.sqlite, or one set aside as "
                            ".sqlite.old) or a Microsoft Access feed library (.mdb).",
                            "Invalid File", ui::Buttons::OK, ui::Icon::Information);
        return;
    }
    name_.clear();
    file_ = newFileName_;
    folder_ = newFolder_;
    nameEnabled_ = true;

    feeddb::LibraryTable table;
    feeddb::LibraryError error;
    if (!readChosen(table, error)) {
        prompts_.messageBox(numberAndDescription(error), "Error Adding Library", ui::Buttons::OK, ui::Icon::Critical);
        return;
    }
    // The format shows in the table's columns; an empty library is a library all the same.
    if (!table.hasColumn(feeddb::kFormatProbeColumn)) {
        prompts_.messageBox("This Feed Library is in Pelto v. 4.0 format and cannot be accessed.\r\n\r\n"
                            "Please consult the Online Help for instructions on converting your feeds to v. 5.0 format.",
                            "Invalid Feed Library File", ui::Buttons::OK, ui::Icon::Information);
        return;
    }
    entryEditing_ = true;
    nameFocus_ = true;
}

bool FeedLibraryListPresenter::readChosen(feeddb::LibraryTable& table, feeddb::LibraryError& error) const {
    // A file copied is read as it holds it, whoever's it is: nothing beside it is taken for its own.
    if (!copyName_.empty()) return feeddb::readLibraryAsHeld(newFullPath_, table, error);
    return feeddb::readAnyLibrary(newFullPath_, table, error);
}

bool FeedLibraryListPresenter::validate() {
    feeddb::LibraryTable table;
    feeddb::LibraryError error;
    std::string text, title;
    if (readChosen(table, error)) {
        const std::string missing = table.firstMissingRequiredColumn();
        if (missing.empty()) return true;
        text = "This database does not have the " + missing + " feed component, so does not qualify as a feed library.";
        title = "Invalid Database";
    } else if (error.number == liberr::kUnrecognizedFormat) {
        text = "The feed library you are trying to import is not in Microsoft Access 97 format.\r\n"
               "Therefore it cannot be imported into the program.";
        title = "Unrecognized Database Format";
    } else {
        text = "An unforseen error has occurred.  Please report this information to product support.\r\n\r\n"
               "Error Number :  " +
               std::to_string(error.number) + "\r\n\r\nError Description :  " + error.description;
        title = "Unforseen Error";
    }
    prompts_.messageBox(text, title, ui::Buttons::OK, ui::Icon::Information);
    leaveEntryEditing();
    return false;
}

void FeedLibraryListPresenter::updateLibrary() {
    if (!entryEditing_) return;
    if (!validate()) {
        selected_ = 1;
        show(1);
        return;
    }
    if (name_.empty()) {
        prompts_.messageBox("You must give this library a name.", "No Library Name Given", ui::Buttons::OK,
                            ui::Icon::Information);
        nameFocus_ = true;
        return;
    }
    for (const auto& row : settings_.FeedLibraries) {
        if (row.LibraryName == name_) {
            prompts_.messageBox("The name you give to this library must be unique.", "Library Name Already Assigned",
                                ui::Buttons::OK, ui::Icon::Information);
            nameFocus_ = true;
            return;
        }
    }
    FeedLibraryEntry row{name_, newFileName_, newFolder_, ""};
    if (!copyName_.empty()) {
        // Legacy files are only read, and a file set aside or of another account's is not the
        // user's library: the list gets an SQLite copy of it.
        const std::string folder = settings_.FeedLibraries.empty() ? newFolder_ : settings_.FeedLibraries[0].LibraryFilePath;
        row.LibraryFileName = copyName_;
        row.LibraryFilePath = folder;
        if (!makeImportedCopy(feeddb::libraryPath(row))) return;
    }
    settings_.FeedLibraries.push_back(row);
    settings_.NumFeedLibraries = static_cast<int16_t>(settings_.FeedLibraries.size());
    leaveEntryEditing();
    selected_ = settings_.NumFeedLibraries;
    show(selected_);
}

bool FeedLibraryListPresenter::makeImportedCopy(const fs::path& copy) {
    bool replace = false;
    std::error_code ec;
    // Another account's file in the copy's place is neither used nor replaced.
    if (const std::string theirs = feeddb::notYoursAt(copy, feeddb::LibraryRole::Adding); !theirs.empty()) {
        prompts_.messageBox(theirs, "Error Adding Library", ui::Buttons::OK, ui::Icon::Critical);
        return false;
    }
    if (fs::exists(copy, ec)) {
        // The library was added before and removed from the list: its copy is still there, and
        // may hold what the user wants kept.
        const auto answer = prompts_.messageBox(
            "A copy of this library was made when it was added before: '" + copy.filename().string() + "' in " +
                copy.parent_path().string() + ".\r\n\r\nYes uses that copy as it is.\r\nNo replaces it with a new copy of '" +
                newFileName_ + "'.",
            "Feed Library Copy Exists", ui::Buttons::YesNoCancel, ui::Icon::Question);
        if (answer == ui::Answer::Cancel) return false;
        if (answer == ui::Answer::Yes) {
            feeddb::LibraryTable table;
            feeddb::LibraryError error;
            if (!feeddb::readOwnedLibrary(copy, table, error, feeddb::LibraryRole::Adding)) {
                prompts_.messageBox(numberAndDescription(error), "Error Adding Library", ui::Buttons::OK,
                                    ui::Icon::Critical);
                return false;
            }
            return true;
        }
        replace = true;
    }
    feeddb::LibraryTable table;
    feeddb::LibraryError error;
    if (!readChosen(table, error) || !feeddb::importLibrary(table, copy, error, replace)) {
        prompts_.messageBox(numberAndDescription(error), "Error Adding Library", ui::Buttons::OK, ui::Icon::Critical);
        return false;
    }
    return true;
}

bool FeedLibraryListPresenter::isBaseRow(int row) const {
    // The four base rows stay, whatever their place: the personal library must stay reachable.
    return feeddb::isBaseLibrary(settings_.FeedLibraries[static_cast<size_t>(row - 1)]) || row <= 4;
}

void FeedLibraryListPresenter::removeLibrary() {
    if (entryEditing_) return;
    if (selected_ < 1 || selected_ > static_cast<int>(settings_.FeedLibraries.size())) return;
    if (isBaseRow(selected_)) {
        prompts_.messageBox("You cannot remove a base feed library from the Feed Libraries List.",
                            "Cannot Remove Pelto Feed Library", ui::Buttons::OK, ui::Icon::Information);
        return;
    }
    settings_.FeedLibraries.erase(settings_.FeedLibraries.begin() + (selected_ - 1));
    settings_.NumFeedLibraries = static_cast<int16_t>(settings_.FeedLibraries.size());
    if (selected_ > settings_.NumFeedLibraries) selected_ = settings_.NumFeedLibraries;
    show(selected_);
}

void FeedLibraryListPresenter::cancel() {
    if (!entryEditing_) return;
    leaveEntryEditing();
    selected_ = 1;
    show(1);
}

}  // namespace vesk::editors
