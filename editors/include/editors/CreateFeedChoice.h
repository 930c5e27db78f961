#pragma once

// The Create Feed dialog without its widgets: which of the six template categories is chosen,
// and whether the dialog ended with Create Feed.

#include <optional>
#include <string>

namespace vesk::editors {

class CreateFeedChoice {
public:
    // 0..5 into kTemplateCategories; Grass Forage when the dialog opens.
    int selected() const { return selected_; }
    // The user's choice of an option; an index outside the six changes nothing.
    void choose(int index);
    // Create Feed: the dialog ends with the chosen category.
    void create() { created_ = true; }
    // The category to make a feed of; nothing unless the dialog ended with Create Feed (Cancel,
    // Escape and the close box make none).
    std::optional<std::string> category() const;

private:
    int selected_ = 0;
    bool created_ = false;
};

}  // namespace vesk::editors
