#pragma once
// The RTF form of a written document.

#include <string>
#include <vector>

#include "document/Journal.h"
#include "document/Output.h"

namespace vesk::document::detail {

// `pages` gives each page's paper and margins, `pageTexts` its header and footer texts (one
// entry per page, in order).
std::string buildRtf(const Journal& journal, const std::vector<FinishedPage>& pages,
                     const std::vector<JournalPage>& pageTexts, const FontSpec& headerFont,
                     const std::string& title);

// User text as RTF: "\", "{" and "}" escaped, tabs as \tab, other control characters dropped,
// every non-ASCII character as \uN followed by its Windows-1252 byte as \'hh, or "?" where
// the code page lacks it (surrogate pairs beyond the BMP).
std::string rtfEscape(const std::string& utf8);

}  // namespace vesk::document::detail
