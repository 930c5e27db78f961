#include "editors/CreateFeedChoice.h"

#include "editors/FeedTemplates.h"

namespace vesk::editors {

void CreateFeedChoice::choose(int index) {
    if (index >= 0 && index < static_cast<int>(kTemplateCategories.size())) selected_ = index;
}

std::optional<std::string> CreateFeedChoice::category() const {
    if (!created_) return std::nullopt;
    return std::string(kTemplateCategories[static_cast<size_t>(selected_)]);
}

}  // namespace vesk::editors
