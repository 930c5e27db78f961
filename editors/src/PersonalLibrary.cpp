#include "editors/PersonalLibrary.h"

#include <sys/stat.h>

#include "feeddb/BaseLibraries.h"
#include "feeddb/FeedLibrary.h"

namespace vesk::editors {

namespace {

using feeddb::FeedLibrary;
namespace liberr = feeddb::liberr;

constexpr const char* kRestart = "restart the program: it makes a new, empty one";
// How often a library found replaced when it is opened is looked at again.
constexpr int kLooks = 3;

// Why a start cannot make a personal library in folder: it may not write there (cause), or it
// cannot lock the folder (locking); both empty where a restart makes one.
struct Unmakeable {
    std::string cause;
    feeddb::LockProblem locking;
};

Unmakeable whyNotMade(const std::filesystem::path& folder, const std::filesystem::path& lockHome) {
    Unmakeable out{feeddb::cannotMakeCause(folder), {}};
    if (out.cause.empty()) out.locking = feeddb::cannotLockProblem(folder, lockHome);
    return out;
}

void showMissing(const ProgramSettings& settings, const std::filesystem::path& folder, ui::Prompts& prompts,
                 const std::filesystem::path& lockHome) {
    // A start makes a lost library anew only where it may write, and where it can lock the folder:
    // otherwise a restart only says the same as the start did. A start that could not lock made
    // nothing, so there is nothing to move back or rename: its reason alone is given.
    const char* restart = kRestart;
    const auto [cause, locking] = whyNotMade(folder, lockHome);
    if (!locking.empty()) {
        prompts.messageBox("The User-Created Feeds Library ('" + std::string(feeddb::kPersonalLibraryFile) +
                               "') is not in its folder '" + folder.string() +
                               "', and the program cannot make a new one: it could not lock the feed library "
                               "folder against its other starts: " +
                               locking.why + ".  " + locking.advice(restart),
                           "Cannot Find Feed Library", ui::Buttons::OK, ui::Icon::Critical);
        return;
    }
    const std::string lost = !cause.empty() ? "the program cannot make a new one in its folder (" + cause +
                                                  ").  Have that set right, then " + restart + "."
                                            : std::string(restart) + ".";
    prompts.messageBox(
        "The User-Created Feeds Library is not in the 'Feed Libraries' folder.\r\n\r\n"
        "1. If it has been moved, please move it back to :  " +
            settings.CurrentFeedLibrary.LibraryFilePath + "\r\n\r\n2. If the name has been changed, please rename it to :  " +
            feeddb::kPersonalLibraryFile + "\r\n\r\n3.  If the Library has been lost, " + lost,
        "Cannot Find Feed Library", ui::Buttons::OK, ui::Icon::Critical);
}

// Titled with the fault's name: the description names a path and a cause, too long for a title.
void showError(const feeddb::LibraryError& e, ui::Prompts& prompts) {
    prompts.messageBox("Error Number :   " + std::to_string(e.number) + "\rError Description :  " + e.description,
                       liberr::title(e.number), ui::Buttons::OK, ui::Icon::Critical);
}

// Tells of a link in the library's place that is not saved through, set aside as a start sets a
// spoiled library aside, and what a restart then does.
void showLinkSetAside(const feeddb::LinkInPlace& link, const std::filesystem::path& path,
                      ui::Prompts& prompts, const std::filesystem::path& lockHome) {
    std::string text =
        "The feed library '" + path.string() + "' is " + link.what + ", so Vesk does not save through it.  ";
    switch (link.outcome) {
        case feeddb::SetAside::Moved: {
            text += "It was set aside as '" + link.aside.filename().string() +
                    "' in its folder, and the file it leads to stays as it is.  ";
            const auto [cause, locking] = whyNotMade(path.parent_path(), lockHome);
            if (!locking.empty())
                text +=
                    "The program cannot make a new one: it could not lock the feed library folder against "
                    "its other starts: " +
                    locking.why + ".  " + locking.advice(kRestart);
            else if (!cause.empty())
                text += "The program cannot make a new one in its folder (" + cause +
                        ").  Have that set right, then " + kRestart + ".";
            else
                text += "Restart the program: it makes a new, empty one.";
            break;
        }
        case feeddb::SetAside::Changed:
            text += "It was replaced while Vesk looked at it: try again.";
            break;
        case feeddb::SetAside::Failed: {
            const std::string cause = feeddb::diskFaultCause(0, link.ec.value());
            text += "It could not be set aside (" + (cause.empty() ? link.ec.message() : cause) +
                    ").  Move or rename it, then start Vesk again.";
            break;
        }
    }
    prompts.messageBox(text, "Cannot Write Feed Library", ui::Buttons::OK, ui::Icon::Critical);
}

// Whether the folder of the library at path is closed to other accounts, and so is the folder
// of place, where a link of the user's there leads; false after the message.
bool folderClosed(const std::filesystem::path& path, const std::filesystem::path& place, ui::Prompts& prompts,
                  const std::filesystem::path& lockHome) {
    feeddb::LockProblem open = feeddb::personalFolderProblem(path, lockHome);
    if (open.empty() && place != path) open = feeddb::personalFolderProblem(place, lockHome);
    if (open.empty()) return true;
    prompts.messageBox(feeddb::personalFolderText(path, open, "try again"), "Cannot Write Feed Library",
                       ui::Buttons::OK, ui::Icon::Critical);
    return false;
}

// The library opened and the file judged in its place.
struct Opened {
    std::filesystem::path path;
    feeddb::JudgedFile judged;
};

// Opens the personal library for writing; false after the message.
bool openPersonal(FeedLibrary& lib, Opened& opened, const ProgramSettings& settings, ui::Prompts& prompts,
                  const std::filesystem::path& lockHome) {
    const FeedLibraryEntry* row = feeddb::personalLibrary(settings);
    if (!row) {
        showMissing(settings, settings.CurrentFeedLibrary.LibraryFilePath, prompts, lockHome);
        return false;
    }
    const auto path = feeddb::libraryPath(*row);
    // Nothing is read or written where another account could put a file beside the library or
    // in its place: a journal planted there would be rolled into it.
    if (!folderClosed(path, path, prompts, lockHome)) return false;
    // The place is looked at once a turn, and the library opened is the one judged: another file
    // or a link found there at the open is looked at again and told as the look tells it. A look
    // that found no library opens nothing.
    for (int look = 1;; ++look) {
        const feeddb::LinkInPlace link = feeddb::setAsideLinkInPlace(path);
        if (!link.what.empty()) {
            showLinkSetAside(link, path, prompts, lockHome);
            return false;
        }
        if (!link.judged) break;
        // A link of the user's there keeps the library in the folder it leads to.
        if (!folderClosed(path, link.judged->place, prompts, lockHome)) return false;
        // Another account's file in its place may have been put there while the folder was open.
        if (const feeddb::LockProblem theirs = feeddb::notYours(path, *link.judged); !theirs.empty()) {
            prompts.messageBox(feeddb::notYoursText(path, *link.judged, theirs, feeddb::LibraryRole::Personal),
                               "Cannot Write Feed Library",
                               ui::Buttons::OK, ui::Icon::Critical);
            return false;
        }
        if (lib.open(path, FeedLibrary::Access::ReadWrite, FeedLibrary::IfBusy::Wait, &*link.judged)) {
            opened = {path, *link.judged};
            return true;
        }
        if (lib.error().number != liberr::kFileNotFound || look == kLooks) {
            showError(lib.error(), prompts);
            return false;
        }
    }
    // A folder or a link to nothing in its place is left alone by a start, which makes only a
    // missing library: the user is told what the start tells.
    if (const std::string text = feeddb::notAFileText(path); !text.empty())
        prompts.messageBox(text, "Cannot Find Feed Library", ui::Buttons::OK, ui::Icon::Critical);
    else
        showMissing(settings, path.parent_path(), prompts, lockHome);
    return false;
}

// Whether the library opened may still be read and written after a question: the folder may have
// been opened to other accounts while the user read it, and a journal or write-ahead log planted
// beside the library would be rolled into it at its next read. So its folder is judged again,
// and what stands beside it and in its place; false after the message, nothing read or written.
bool stillClosed(const Opened& opened, ui::Prompts& prompts, const std::filesystem::path& lockHome) {
    const std::filesystem::path& place = opened.judged.place;
    if (!folderClosed(opened.path, place, prompts, lockHome)) return false;
    if (const feeddb::LockProblem beside = feeddb::strangersBeside(place); !beside.empty()) {
        prompts.messageBox(feeddb::besideText(place, "is not written", beside, "try again"),
                           "Cannot Write Feed Library", ui::Buttons::OK, ui::Icon::Critical);
        return false;
    }
    struct stat now;
    if (::lstat(place.c_str(), &now) != 0 || now.st_dev != opened.judged.file.st_dev ||
        now.st_ino != opened.judged.file.st_ino) {
        prompts.messageBox("The feed library '" + opened.path.string() +
                               "' was moved or replaced while you were asked, so nothing was written: try again.",
                           "Cannot Write Feed Library", ui::Buttons::OK, ui::Icon::Critical);
        return false;
    }
    return true;
}

// Finds the feed's record: its id (0 when there is none) and whether it is read-only. False after
// the error's message.
bool lookUp(FeedLibrary& lib, const std::string& name, int64_t& id, bool& readOnly, ui::Prompts& prompts) {
    readOnly = false;
    if (lib.findRecord(name, id) && (id == 0 || lib.isReadOnly(id, readOnly))) return true;
    showError(lib.error(), prompts);
    return false;
}

}  // namespace

bool SaveFeedToPersonalLibrary(Simulation& sim, const ProgramSettings& settings, ui::Prompts& prompts,
                               const std::filesystem::path& lockHome) {
    FeedClass* feed = sim.findFeed(sim.CurrentFeedName);
    if (!feed) return false;
    FeedLibrary lib;
    Opened opened;
    if (!openPersonal(lib, opened, settings, prompts, lockHome)) return false;
    int64_t id = 0;
    bool readOnly = false;
    if (!lookUp(lib, feed->FeedName, id, readOnly, prompts)) return false;
    if (id == 0 && prompts.messageBox("You are about to create a new feed.  Continue?", "Create New Feed?",
                                      ui::Buttons::YesNo, ui::Icon::Question) != ui::Answer::Yes)
        return false;
    // Another instance may change the record while the user reads a question: each turn follows
    // such a change with the question it calls for, so nothing is stored or lost unasked.
    for (;;) {
        if (id == 0) {
            if (!stillClosed(opened, prompts, lockHome)) return false;
            if (lib.WriteFeedRecord(*feed)) return false;
            if (lib.error().number != liberr::kDuplicateName) {
                showError(lib.error(), prompts);
                return false;
            }
            // Another instance saved this name after the question: its record is asked about as
            // any record of the name is.
            const feeddb::LibraryError taken = lib.error();
            if (!lookUp(lib, feed->FeedName, id, readOnly, prompts)) return false;
            if (id == 0) {
                showError(taken, prompts);  // gone again: the user tries once more
                return false;
            }
        }
        if (readOnly) {
            prompts.messageBox(
                "A feed with this name already exists and cannot be altered.\rPlease assign it a new name and try again.",
                "Feed Already Exists", ui::Buttons::OK, ui::Icon::Critical);
            return false;
        }
        if (prompts.messageBox("A feed with this name already exists.  Replace it?", "Replace Feed Record?",
                               ui::Buttons::YesNo, ui::Icon::Question) != ui::Answer::Yes)
            return false;
        if (!stillClosed(opened, prompts, lockHome)) return false;
        if (lib.WriteFeedRecord(*feed, id)) return true;
        if (lib.error().number != liberr::kNoCurrentRecord) {
            showError(lib.error(), prompts);
            return false;
        }
        // Another instance deleted the record while the user was asked; No keeps the feed as it
        // is in the simulation, to be saved later.
        if (prompts.messageBox("This feed's record has been removed from the Library by another program.  Save the "
                               "feed as a new record?",
                               "Save As New Feed?", ui::Buttons::YesNo, ui::Icon::Question) != ui::Answer::Yes)
            return false;
        id = 0;
        readOnly = false;
    }
}

std::string RemoveFeedFromPersonalLibrary(Simulation& sim, const ProgramSettings& settings,
                                          ui::Prompts& prompts, const std::filesystem::path& lockHome) {
    FeedClass* feed = sim.findFeed(sim.CurrentFeedName);
    if (!feed) return {};
    const std::string name = feed->FeedName;
    FeedLibrary lib;
    Opened opened;
    if (!openPersonal(lib, opened, settings, prompts, lockHome)) return {};
    feeddb::LibraryTable table;
    if (!lib.readAll(table)) {
        showError(lib.error(), prompts);
        return {};
    }
    if (table.rows.empty()) {
        prompts.messageBox("This feed does not exist in the Feed Library.", "Feed Not Present", ui::Buttons::OK,
                           ui::Icon::Information);
        return {};
    }
    int64_t id = 0;
    bool readOnly = false;
    if (!lookUp(lib, name, id, readOnly, prompts)) return {};
    if (id == 0) {
        prompts.messageBox("This feed is not present in the User-Created Feeds Library.", "Record Not Present");
        return {};
    }
    if (readOnly) {
        prompts.messageBox("This feed is one of the Feed Library default feeds and cannot be deleted.",
                           "Cannot Delete Record");
        return {};
    }
    if (prompts.messageBox("Are you sure you wish to delete this feed?", "Confirm Delete", ui::Buttons::OKCancel) !=
        ui::Answer::OK)
        return {};
    if (!stillClosed(opened, prompts, lockHome)) return {};
    if (!lib.deleteRecord(id, name)) {
        // Another instance deleted the record while the user was asked (perhaps saving another
        // feed under its number): nothing of the library is the user's to delete now.
        if (lib.error().number == liberr::kNoCurrentRecord)
            prompts.messageBox(
                "This feed's record has already been removed from the Library by another program.  "
                "Nothing was deleted.",
                "Record Not Present", ui::Buttons::OK, ui::Icon::Information);
        else
            showError(lib.error(), prompts);
        return {};
    }
    lib.close();
    if (prompts.messageBox("Feed removed from Library.  Remove it from the ration as well?", "Record Removed",
                           ui::Buttons::YesNo, ui::Icon::Question) == ui::Answer::Yes)
        return name;
    return {};
}

}  // namespace vesk::editors
