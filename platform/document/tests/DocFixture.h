#pragma once
// A document on US Letter with 720-twip margins measured by FixedMetrics: a 10-point line is
// 240 twips high and each character 100 twips wide, so the text width holds 108 characters
// and a page 60 lines (720 to 15120).

#include <memory>

#include "document/ReportDocument.h"

namespace vesk::document::testing {

inline constexpr double kLine = 240.0;
inline constexpr double kTop = 720.0;
inline constexpr double kBottom = 15840.0 - 720.0;

struct Doc {
    std::shared_ptr<FixedMetrics> metrics = std::make_shared<FixedMetrics>();
    ReportDocument vp{metrics};

    explicit Doc(bool start = true) {
        vp.BodyFont().setName("Arial");
        vp.BodyFont().setSize(10);
        vp.setMarginLeft(720);
        vp.setMarginRight(720);
        vp.setMarginTop(720);
        vp.setMarginBottom(720);
        vp.setMarginHeader(360);
        vp.setMarginFooter(360);
        vp.HeaderFont().setName("Arial");
        vp.HeaderFont().setSize(8);
        if (start) vp.StartDocument();
    }
};

}  // namespace vesk::document::testing
