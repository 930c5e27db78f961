#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "feeddb/LibraryError.h"
#include "feeddb/LibraryTable.h"
#include "simulation/ProgramSettings.h"
#include "ui/Prompts.h"

namespace vesk::editors {

// The options screen's "Feed Libraries" page: the list of libraries, adding a library file under
// a name of the user's, and removing added ones. It works on the settings' list directly. The
// options screen embeds its view and calls setUp() when it is activated.
class FeedLibraryListPresenter {
public:
    FeedLibraryListPresenter(ProgramSettings& settings, ::vesk::ui::Prompts& prompts);

    // Refills the list and shows row 1; the mode stays as it is.
    void setUp();

    std::vector<std::string> listEntries() const;
    int selectedLibrary() const { return selected_; }  // 1-based row

    // The three fields and whether the name may be typed.
    const std::string& nameText() const { return name_; }
    void setNameText(std::string text) { name_ = std::move(text); }
    const std::string& fileText() const { return file_; }
    const std::string& folderText() const { return folder_; }
    bool nameEnabled() const { return nameEnabled_; }
    // Entry editing: Update and Cancel stand where Add and Remove stood.
    bool entryEditing() const { return entryEditing_; }
    bool wantsNameFocus() const { return nameFocus_; }

    // A click on a list entry (0-based).
    void clickEntry(int entry);
    // The four buttons.
    void addLibrary();
    void updateLibrary();
    void removeLibrary();
    void cancel();

private:
    void show(int row);
    void leaveEntryEditing();
    bool validate();
    bool isBaseRow(int row) const;
    // Reads the file last chosen with Add: one to be copied as its file holds it.
    bool readChosen(feeddb::LibraryTable& table, feeddb::LibraryError& error) const;
    // Imports the chosen file into copy, or, where a copy of the user's is left from an earlier
    // adding, asks whether to use or replace it. False after a refusal or a cancel.
    bool makeImportedCopy(const std::filesystem::path& copy);

    ProgramSettings& settings_;
    ::vesk::ui::Prompts& prompts_;
    int selected_ = 1;
    std::string name_, file_, folder_;
    bool nameEnabled_ = false;
    bool entryEditing_ = false;
    bool nameFocus_ = false;
    // The file last chosen with Add, and the name of the copy it joins the list as beside the base
    // libraries (empty: it is read where it stands).
    std::string newFullPath_, newFileName_, newFolder_, copyName_;
};

}  // namespace vesk::editors
