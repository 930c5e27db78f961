#pragma once
// Fonts, text measurement and the finished pages that renderers draw.
//
// All positions and lengths are twips (1440 to the inch), measured from the paper's
// top-left corner; font sizes are points.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vesk::document {

struct FontSpec {
    std::string name = "Arial";
    double size = 10.0;  // points
    bool bold = false;
    bool italic = false;
    bool underline = false;

    bool operator==(const FontSpec&) const = default;
};

// Measures text for layout. Implementations must be deterministic for a given font.
class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    // Advance width of a UTF-8 text (one line, no line breaks) in twips.
    virtual double textWidth(const FontSpec& font, const std::string& text) const = 0;
    // Distance from one line's top to the next line's top, in twips.
    virtual double lineHeight(const FontSpec& font) const = 0;
};

// Metrics for tests, independent of any installed font:
//   width of a text  = (number of characters, counting each UTF-8 code point once)
//                      × size × 20 × widthFactor          (default widthFactor 0.5)
//                      × 1.1 when bold
//   line height      = size × 20 × heightFactor            (default heightFactor 1.2)
// So a 10-point "AB" is 200 twips wide (220 bold) and a 10-point line is 240 twips high.
class FixedMetrics : public TextMetrics {
public:
    explicit FixedMetrics(double widthFactor = 0.5, double heightFactor = 1.2)
        : widthFactor_(widthFactor), heightFactor_(heightFactor) {}
    double textWidth(const FontSpec& font, const std::string& text) const override;
    double lineHeight(const FontSpec& font) const override;

private:
    double widthFactor_;
    double heightFactor_;
};

// Colours are 24-bit RGB with red in the low byte (255 is red, 0 black).
using Colour = uint32_t;

// One run of text on a page; (x, y) is the top-left corner of its line box, so the text's
// top is at y and its line is lineHeight(font) high. The baseline is the renderer's to find.
struct TextItem {
    std::string text;  // UTF-8, one line
    FontSpec font;
    Colour color = 0;
    double x = 0;
    double y = 0;
    double width = 0;  // as measured by the document's TextMetrics
};

// A straight ruling line of a table, from (x1, y1) to (x2, y2).
struct RuleItem {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    double thickness = 15;  // twips
};

struct FinishedPage {
    int number = 1;         // 1-based
    double width = 12240;   // paper width in this page's orientation
    double height = 15840;  // paper height in this page's orientation
    int orientation = 0;    // 0 portrait, 1 landscape
    double marginLeft = 720, marginRight = 720, marginTop = 720, marginBottom = 720;
    double marginHeader = 360, marginFooter = 360;
    // Left, centre and right parts, "%d" already replaced by the page number. The header's
    // top lies marginHeader below the paper's top; the footer's line ends marginFooter above
    // the paper's bottom (its top is height - marginFooter - lineHeight(headerFont)).
    std::string header[3];
    std::string footer[3];
    FontSpec headerFont;
    std::vector<TextItem> texts;
    std::vector<RuleItem> rules;
};

struct FinishedDocument {
    std::string name;  // DocumentName (the print job's name)
    std::vector<FinishedPage> pages;
};

}  // namespace vesk::document
