#pragma once

#include <string>

namespace vesk::editors {

// What the feed-library and feeds screens ask of the program around them: the program tree,
// the mix editor's state and the refills of the two screens that show feeds. The shell
// implements it; tests record the calls.
class FeedScreensHost {
public:
    virtual ~FeedScreensHost() = default;
    // The tree's "Feeds" node: a new last child, a renamed node, a full rebuild.
    virtual void AddFeedToTree(const std::string& name) = 0;
    virtual void RenameFeedInTree(const std::string& oldName, const std::string& newName) = 0;
    virtual void SetUpTree() = 0;
    // The tree highlights the feed now shown.
    virtual void SelectCurrentTreeNode() = 0;
    // True while the mix editor is open.
    virtual bool MixEditorOpen() const = 0;
    // Ends an entry still open on the screen the Add Feeds dialog adds to (the mix editor while it
    // is open, else the feeds screen) as Return would; false when that screen refuses it.
    virtual bool endEntriesBeforeAdding() = 0;
    // Refills the feeds screen for a feed; refills the mix editor's component list for a mix.
    virtual void SetUpFeeds(const std::string& feedName) = 0;
    virtual void SetUpMixFeedsList(const std::string& mixName) = 0;
    // Opens the mix editor (modeless) and marks it open.
    virtual void OpenMixEditor() = 0;
};

}  // namespace vesk::editors
