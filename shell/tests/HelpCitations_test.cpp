// The help documents cite only the sources the program itself names: every text shaped like a
// citation ("et al.", a name followed by a year, an author with initials, a journal volume and
// page, a journal or publisher word) must be one of those few, and the manual's list of named
// sources must be the program's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

struct Caption {
    std::string text;
    std::string file;  // the program's source that shows it, from the shell folder
};

// A source the program names: its name as the manual's list spells it and every caption naming it.
struct NamedSource {
    std::string name;
    std::vector<Caption> captions;
};

const std::vector<NamedSource> kNamedSources = {
    {"NRC",
     {{"2001 NRC Ideal", "../reports/src/SummaryReports.cpp"},
      {"2001 NRC Acceptable", "../reports/src/SummaryReports.cpp"},
      {"Use Beef NRC MP Maintenance Requirements", "qt/src/frmOptions.cpp"}}},
    {"\"Marolt\"", {{"Marolt", "../reports/src/SummaryReports.cpp"}}},
    {"\"Ostrel et al. (2008)\"",
     {{"Use Ostrel et al. (2008) equations to compute TDN for Level 1", "qt/src/frmOptions.cpp"}}},
    {"\"Harwin\"", {{"Always Use Harwin Equation for Lactating Dairy Cows", "qt/src/frmOptions.cpp"}}},
};

// The folders of the program whose texts a user sees (the companion libraries name no source).
const char* const kProgramFolders[] = {"../platform", "../simulation", "../feeddb",  "../model", "../shellapi",
                                       "../reports",  "../optimizer",  "../editors", "."};

// Runs of white space as one blank, so a citation broken over two lines is still one text.
std::string oneLine(const std::string& text) {
    return std::regex_replace(text, std::regex(R"(\s+)"), " ");
}

struct Citation {
    std::string text;
    size_t position;
};

// Every citation-shaped text of a text, each where it starts.
std::vector<Citation> citationShapes(const std::string& text) {
    static const std::vector<std::regex> shapes = {
        // "Smith et al.", "Smith et al. (1999)", "Smith et al. 1999"
        std::regex(R"([A-Za-z'\-]+ et al\.?(?: \(?\d{4}[a-z]?\)?)?)"),
        // "Smith (1999)", "Smith 1999", "Smith, 1999", "Smith and Jones (1999)", "Smith & Jones 1999"
        std::regex(R"(\b[A-Z][A-Za-z'\-]+(?:,| (?:and|&) [A-Z][A-Za-z'\-]+,?)? \(?(?:1[89]|20)\d\d[a-z]?\b\)?)"),
        // "Smith, J. B." (an author list)
        std::regex(R"(\b[A-Z][A-Za-z'\-]+, [A-Z]\.(?: ?[A-Z]\.)*)"),
        // "Sci. 85:1234", "*Journal of X* 70:3551", "70:3551-3561"
        std::regex(R"((?:\.|\*) ?\d{1,3}:\d{1,5}|\b\d{1,3}:\d{2,5} ?(?:-|–) ?\d{2,5}\b)"),
        // Journal, publisher and institution words
        std::regex(R"(\b(?:Journal|J\.|Sci\.|Proceedings|Proc\.|Press|Publishers?|University|Council|Academy|Institute)(?=\W|$))"),
    };
    std::vector<Citation> found;
    for (const auto& shape : shapes)
        for (auto it = std::sregex_iterator(text.begin(), text.end(), shape); it != std::sregex_iterator(); ++it)
            found.push_back({it->str(), static_cast<size_t>(it->position())});
    return found;
}

// The citation-shaped texts of the program's own captions: the only ones a document may hold.
const std::set<std::string>& namedCitations() {
    static const std::set<std::string> named = [] {
        std::set<std::string> texts;
        for (const auto& source : kNamedSources)
            for (const auto& caption : source.captions)
                for (const auto& citation : citationShapes(caption.text)) texts.insert(citation.text);
        return texts;
    }();
    return named;
}

// Every citation-shaped text of the document that is not a named source.
std::vector<std::string> foreignCitations(const std::string& document) {
    const std::string text = oneLine(document);
    std::vector<std::string> found;
    for (const auto& citation : citationShapes(text)) {
        if (namedCitations().count(citation.text) != 0) continue;
        const size_t from = citation.position > 40 ? citation.position - 40 : 0;
        found.push_back("\"" + citation.text + "\" in \"..." + text.substr(from, 100) + "...\"");
    }
    return found;
}

std::string fileText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A caption as the screen shows it: one line of a string expression, with where it starts.
struct SourceCaption {
    std::string text;
    int line;  // 1-based line of the source where its first literal stands
    // Joined at its start or its end to something the reader cannot read (a variable, a call's
    // result), so the screen shows more than `text`.
    bool openStart = false, openEnd = false;
};

// A token of a source: string and character literals (their text as written, escapes kept), names
// (qualified ones whole: QString::fromUtf8), numbers and operators. Comments and #include lines
// are left out.
struct Token {
    enum Kind { Literal, Name, Number, Operator } kind;
    std::string text;
    size_t offset;  // in the source
    int line;
    bool character = false;  // a character literal
};

std::vector<Token> tokensOf(const std::string& source) {
    const auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    const auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    const auto at = [&](size_t i) { return i < source.size() ? source[i] : '\0'; };
    const auto lineEnd = [&](size_t i) { return std::min(source.find('\n', i), source.size()); };
    std::vector<Token> tokens;
    int line = 1;
    bool lineStart = true;
    for (size_t i = 0; i < source.size();) {
        const char c = source[i];
        if (c == '\n') {
            ++line;
            ++i;
            lineStart = true;
            continue;
        }
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        if (source.compare(i, 2, "//") == 0) {
            i = lineEnd(i);
            continue;
        }
        if (source.compare(i, 2, "/*") == 0) {
            const size_t close = std::min(source.find("*/", i + 2), source.size() - 2) + 2;
            line += static_cast<int>(std::count(source.begin() + static_cast<long>(i),
                                                source.begin() + static_cast<long>(close), '\n'));
            i = close;
            continue;
        }
        const bool first = std::exchange(lineStart, false);
        if (first && c == '#') {
            const size_t directive = source.find_first_not_of(" \t", i + 1);
            if (directive != std::string::npos && source.compare(directive, 7, "include") == 0) {
                i = lineEnd(i);
                continue;
            }
        }
        const size_t start = i;
        std::string prefix;
        if (word(c) && !digit(c)) {
            size_t end = i;
            while (word(at(end))) ++end;
            while (at(end) == ':' && at(end + 1) == ':' && word(at(end + 2)) && !digit(at(end + 2)))
                for (end += 2; word(at(end));) ++end;
            prefix = source.substr(i, end - i);
            static const std::set<std::string> literalPrefixes = {"u8",  "u",  "U",  "L", "R",
                                                                  "u8R", "uR", "UR", "LR"};
            const bool quoted = at(end) == '"' || (at(end) == '\'' && prefix.back() != 'R');
            if (!quoted || literalPrefixes.count(prefix) == 0) {
                tokens.push_back({Token::Name, prefix, start, line});
                i = end;
                continue;
            }
            i = end;  // the literal's quote
        }
        if (source[i] == '"' && !prefix.empty() && prefix.back() == 'R' &&
            source.find('(', i) != std::string::npos) {
            const size_t open = source.find('(', i);
            const std::string close = ")" + source.substr(i + 1, open - i - 1) + "\"";
            const size_t end =
                std::min(source.find(close, open), source.size() - close.size()) + close.size();
            const std::string raw = source.substr(open + 1, end - close.size() - open - 1);
            tokens.push_back({Token::Literal, raw, start, line});
            line += static_cast<int>(std::count(raw.begin(), raw.end(), '\n'));
            i = end;
        } else if (source[i] == '"' || source[i] == '\'') {
            const char quote = source[i];
            size_t end = i + 1;
            while (end < source.size() && source[end] != quote && source[end] != '\n')
                end += source[end] == '\\' ? 2 : 1;
            tokens.push_back({Token::Literal, source.substr(i + 1, std::min(end, source.size()) - i - 1),
                              start, line, quote == '\''});
            i = end + 1;
        } else if (digit(c) || (c == '.' && digit(at(i + 1)))) {
            size_t end = i + 1;
            while (word(at(end)) || at(end) == '.' || at(end) == '\'' ||
                   ((at(end) == '+' || at(end) == '-') && std::strchr("eEpP", at(end - 1)) != nullptr))
                ++end;
            tokens.push_back({Token::Number, source.substr(i, end - i), start, line});
            i = end;
            continue;
        } else {
            static const char* const pairs[] = {"::", "->", "+=", "-=", "*=", "/=", "%=", "==", "!=",
                                                "<=", ">=", "&&", "||", "<<", ">>", "++", "--"};
            size_t length = 1;
            for (const char* pair : pairs)
                if (source.compare(i, 2, pair) == 0) length = 2;
            tokens.push_back({Token::Operator, source.substr(i, length), start, line});
            i += length;
            continue;
        }
        // A literal's suffix: "a"_s, "a"sv.
        while (word(at(i))) ++i;
    }
    return tokens;
}

// Reads the captions of a source text as the screen shows them: what a string expression makes of
// its string and character literals. Literals next to each other ("a" "b", also over lines and
// across comments) or joined by + or % are one text, also through the wrappers that make a string
// of a literal ( QString("a") + QLatin1Char(' ') + tr("b") ), and so are
//   - what .append(), .prepend() and .insert(position, ...) add to a string,
//   - what .arg(...) puts in place of its string's lowest %n markers, and QStringList{...}.join(),
//   - a string variable and what the later statements of its block do to it ( caption = "a"; ...;
//     caption += "b"; caption = caption + "c"; caption.prepend("d"); ), read where it is used (its
//     text goes into a call or another string), else where its block ends,
//   - .trimmed() and .simplified(), which take the blanks they take; .toStdString() and the like
//     change nothing;
//   - either side of a ? : choice, each a text of its own.
// Each line of a text is a caption ("2001 NRC Ideal\r\nRequired" shows "2001 NRC Ideal" and
// "Required"). Anything else joined to a text (a variable the reader has seen given no text, a
// call's result) cuts it there: the captions on either side are open at that end. The blanks and
// line ends the program's blanks() and lineBreaks() add show nothing more at a line's end.
class CaptionReader {
public:
    explicit CaptionReader(const std::string& source) : t_(tokensOf(source)), partner_(t_.size(), kNone) {
        std::vector<size_t> open;
        for (size_t i = 0; i < t_.size(); ++i) {
            if (is(i, "(") || is(i, "[") || is(i, "{")) open.push_back(i);
            if ((is(i, ")") || is(i, "]") || is(i, "}")) && !open.empty()) {
                partner_[open.back()] = i;
                partner_[i] = open.back();
                open.pop_back();
            }
        }
    }

    std::vector<SourceCaption> captions() {
        scan(0, t_.size());
        endBlock(-1);
        std::stable_sort(found_.begin(), found_.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<SourceCaption> captions;
        for (const auto& [offset, caption] : found_) captions.push_back(caption);
        return captions;
    }

private:
    static constexpr size_t kNone = static_cast<size_t>(-1);
    // Stand in a text for what the reader cannot read, and for the program's blanks().
    static constexpr char kUnread = '\x01', kBlanks = '\x02';

    // The texts an expression may show (one for each side of a choice), and its first literal.
    struct Value {
        std::vector<std::string> texts;
        size_t literal = kNone;  // its first literal's token; none: nothing of the program's to show
    };
    static Value unread() { return {{std::string(1, kUnread)}}; }
    // Each text of `a` with each of `b` by `f`.
    template <class F>
    static Value combined(const Value& a, const Value& b, F f) {
        Value result{{}, a.literal != kNone ? a.literal : b.literal};
        for (const auto& x : a.texts)
            for (const auto& y : b.texts)
                if (result.texts.size() < 64) result.texts.push_back(f(x, y));
        return result;
    }
    static Value joined(const Value& a, const Value& b) {
        return combined(a, b, [](const std::string& x, const std::string& y) { return x + y; });
    }
    static Value either(const Value& a, const Value& b) {
        Value result = a;
        result.texts.insert(result.texts.end(), b.texts.begin(), b.texts.end());
        if (result.literal == kNone) result.literal = b.literal;
        return result;
    }

    // A string expression read from a token on: its value, where it ends, and whether the screen
    // may show it there (a string changed in place, or asked its size, is not shown by that).
    struct Expression {
        Value value;
        size_t end;
        bool shown = true;
    };
    struct Variable {
        Value value;
        int block;
        bool unshown;  // its text has not been used since it last changed
    };

    bool is(size_t i, const char* op) const {
        return i < t_.size() && t_[i].kind == Token::Operator && t_[i].text == op;
    }
    bool isName(size_t i) const { return i < t_.size() && t_[i].kind == Token::Name; }
    bool isCall(size_t i) const { return isName(i) && is(i + 1, "(") && partner_[i + 1] != kNone; }
    size_t skipBrackets(size_t i) const {
        return (is(i, "(") || is(i, "[") || is(i, "{")) && partner_[i] != kNone ? partner_[i] : i;
    }

    // The expressions between the bracket at `open` and its partner, split at their own commas.
    std::vector<std::pair<size_t, size_t>> arguments(size_t open) const {
        std::vector<std::pair<size_t, size_t>> ranges;
        size_t from = open + 1;
        for (size_t i = from; i < partner_[open]; i = skipBrackets(i) + 1)
            if (is(i, ",")) ranges.push_back({std::exchange(from, i + 1), i});
        if (from < partner_[open] || !ranges.empty()) ranges.push_back({from, partner_[open]});
        return ranges;
    }

    // The value of tokens [from, to) read as one expression, a choice (a ? b : c) among them;
    // where they are not one, their own captions are read and their value is unread.
    Value valueOf(size_t from, size_t to, const std::string& self) {
        for (size_t i = from; i < to; i = skipBrackets(i) + 1) {
            if (is(i, "?")) {
                size_t colon = i + 1;
                int inner = 0;  // choices inside the first side
                for (; colon < to; colon = skipBrackets(colon) + 1)
                    if (is(colon, "?"))
                        ++inner;
                    else if (is(colon, ":") && inner-- == 0)
                        break;
                if (colon >= to) break;
                scan(from, i);
                return either(valueOf(i + 1, colon, self), valueOf(colon + 1, to, self));
            }
        }
        auto e = expression(from, to, self);
        if (e && e->end == to) return e->value;
        if (e && e->shown) report(e->value);
        scan(e ? e->end : from, to);
        return unread();
    }

    static std::string trimmed(std::string text, bool inside) {
        const auto blank = [](char c) { return c == ' ' || c == '\t'; };
        if (inside) {
            std::string single;
            for (char c : text)
                if (!blank(c) || single.empty() || !blank(single.back())) single += blank(c) ? ' ' : c;
            text = single;
        }
        while (!text.empty() && blank(text.back())) text.pop_back();
        return text.erase(0, std::min(text.size(), text.find_first_not_of(" \t")));
    }

    // The %n marker at `i` of `text`: its number (0: none) and its length.
    static std::pair<int, size_t> markerAt(const std::string& text, size_t i) {
        const auto digit = [&](size_t at) {
            return at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]));
        };
        if (text[i] != '%' || !digit(i + 1)) return {0, 0};
        const size_t length = digit(i + 2) ? 3 : 2;
        return {std::stoi(text.substr(i + 1, length - 1)), length};
    }

    // QString::arg: each value in turn takes the places of the lowest %n marker left. A value that
    // finds no marker may stand anywhere in a text the reader cannot read whole; in one it can, it
    // is not shown.
    Value substituted(const Value& format, const std::vector<Value>& values) {
        Value result{{}, format.literal};
        for (const std::string& text : format.texts) {
            std::set<int> markers;
            for (size_t i = 0; i < text.size(); ++i)
                if (const int n = markerAt(text, i).first; n > 0) markers.insert(n);
            Value done{{""}};
            std::map<int, Value> place;
            Value rest = {{""}};  // what stands somewhere in an unread text
            for (const Value& v : values) {
                if (!markers.empty()) {
                    place[*markers.begin()] = v;
                    markers.erase(markers.begin());
                } else if (text.find(kUnread) != std::string::npos) {
                    rest = joined(joined(joined(rest, unread()), v), unread());
                }
            }
            for (size_t i = 0; i < text.size();) {
                const auto [n, length] = markerAt(text, i);
                if (n > 0 && place.count(n) != 0) {
                    done = joined(done, place[n]);
                    i += length;
                } else {
                    done = joined(done, Value{{std::string(1, text[i++])}});
                }
            }
            result = either(result, joined(done, rest));
        }
        return result;
    }

    // One operand of a string expression: a literal, a wrapper of one, a variable, a call or a
    // name, a bracketed expression, with the members called on it.
    std::optional<Expression> operand(size_t i, size_t end, const std::string& self) {
        static const std::set<std::string> wrappers = {"QString",
                                                       "QString::fromUtf8",
                                                       "QString::fromLatin1",
                                                       "QString::fromLocal8Bit",
                                                       "QStringLiteral",
                                                       "QStringView",
                                                       "QLatin1String",
                                                       "QLatin1StringView",
                                                       "QLatin1Char",
                                                       "QChar",
                                                       "QUtf8StringView",
                                                       "std::string",
                                                       "std::string_view",
                                                       "tr"};
        const auto wrapper = [&](const std::string& name) {
            return wrappers.count(name) != 0 ||
                   (name.size() > 4 && name.compare(name.size() - 4, 4, "::tr") == 0);
        };
        const auto bracketed = [&](size_t at) {
            return at < end && partner_[at] != kNone && partner_[at] < end;
        };
        if (i >= end) return std::nullopt;
        Value value;
        std::string variable;  // the variable the operand is, while it is that variable
        bool inPlace = false;  // that variable changed in place
        bool query = false;    // a question asked of a string, which shows nothing of it
        size_t next = i + 1;
        const Token& tok = t_[i];
        if (tok.kind == Token::Literal) {
            value = {{tok.text}, i};
            for (; next < end && t_[next].kind == Token::Literal; ++next) value.texts[0] += t_[next].text;
        } else if (tok.kind == Token::Number) {
            value = unread();
        } else if (is(i, "(") && bracketed(i)) {
            value = valueOf(i + 1, partner_[i], self);
            next = partner_[i] + 1;
        } else if (tok.kind != Token::Name) {
            return std::nullopt;
        } else if (wrapper(tok.text) && (is(i + 1, "(") || is(i + 1, "{")) && bracketed(i + 1)) {
            value = valueOf(i + 2, partner_[i + 1], self);
            next = partner_[i + 1] + 1;
        } else if ((tok.text == "blanks" || tok.text == "lineBreaks") && isCall(i) && bracketed(i + 1)) {
            scan(i + 2, partner_[i + 1]);
            value = {{tok.text == "blanks" ? std::string(1, kBlanks) : std::string("\n")}};
            next = partner_[i + 1] + 1;
        } else if (tok.text == "QStringList" && is(i + 1, "{") && bracketed(i + 1) &&
                   is(partner_[i + 1] + 1, ".") && isCall(partner_[i + 1] + 2) &&
                   t_[partner_[i + 1] + 2].text == "join" && bracketed(partner_[i + 1] + 3)) {
            const size_t join = partner_[i + 1] + 3;
            const Value separator = valueOf(join + 1, partner_[join], self);
            value = {{""}};
            bool first = true;
            for (const auto& [from, to] : arguments(i + 1)) {
                if (!std::exchange(first, false)) value = joined(value, separator);
                value = joined(value, valueOf(from, to, self));
            }
            next = partner_[join] + 1;
        } else if (!isCall(i)) {
            // A name or a member path (label, ui->caption): a variable when a text was given to it.
            std::string path = tok.text;
            while ((is(next, ".") || is(next, "->")) && isName(next + 1) && !is(next + 2, "(")) {
                path += t_[next].text + t_[next + 1].text;
                next += 2;
            }
            const auto known = variables_.find(path);
            if (known != variables_.end()) {
                value = known->second.value;
                variable = path;
                selfRead_ = selfRead_ || path == self;
            } else {
                value = unread();
            }
        } else {
            scan(i + 2, partner_[i + 1]);
            value = unread();
            next = partner_[i + 1] + 1;
        }
        // The members called on it.
        while ((is(next, ".") || is(next, "->")) && isName(next + 1) && next + 1 < end) {
            const std::string member = t_[next + 1].text;
            if (!isCall(next + 1) || !bracketed(next + 2)) {
                value = unread();
                variable.clear();
                next += 2;
                continue;
            }
            const size_t open = next + 2;
            next = partner_[open] + 1;
            const auto args = arguments(open);
            if (member == "append" || member == "prepend" || member == "insert") {
                if (args.size() != (member == "insert" ? 2u : 1u)) {
                    for (const auto& [from, to] : args) scan(from, to);
                    value = joined(joined(unread(), value), unread());
                } else if (member != "insert") {
                    const Value added = valueOf(args[0].first, args[0].second, self);
                    value = member == "append" ? joined(value, added) : joined(added, value);
                } else {
                    // At a number of characters the reader can count; elsewhere the text is open
                    // at both ends.
                    const Value added = valueOf(args[1].first, args[1].second, self);
                    const Token& position = t_[args[0].first];
                    const bool number =
                        args[0].second == args[0].first + 1 && position.kind == Token::Number &&
                        std::all_of(position.text.begin(), position.text.end(),
                                    [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
                    const size_t at = number ? std::stoul(position.text) : kNone;
                    value = combined(value, added, [&](const std::string& x, const std::string& y) {
                        if (at <= std::min(x.find(kUnread), x.size()))
                            return x.substr(0, at) + y + x.substr(at);
                        return kUnread + x + kUnread + y + kUnread;
                    });
                }
                if (!variable.empty()) {
                    Variable& v = variables_.at(variable);
                    v.value = value;
                    v.unshown = true;
                    inPlace = true;
                }
                continue;
            }
            // The other members make a new value: the variable's text is used, unless only asked
            // about.
            static const std::set<std::string> same = {"toStdString",  "toUtf8", "toLatin1", "toLocal8Bit",
                                                       "toStdWString", "c_str",  "data",     "constData"};
            static const std::set<std::string> queries = {
                "isEmpty",    "isNull",   "size",    "length",      "count",   "empty", "contains",
                "startsWith", "endsWith", "indexOf", "lastIndexOf", "compare", "find"};
            query = queries.count(member) != 0;
            if (!variable.empty() && variable != self && !query) variables_.at(variable).unshown = false;
            variable.clear();
            inPlace = false;
            if (member == "arg" && !args.empty()) {
                // arg(a, b, ...) of strings fills a marker each; arg(number, width, format, ...) one.
                bool strings = true;
                for (const auto& [from, to] : args)
                    strings = strings &&
                              !(to == from + 1 && (t_[from].kind == Token::Number || t_[from].character));
                std::vector<Value> values;
                for (size_t a = 0; a < (strings ? args.size() : 1); ++a)
                    values.push_back(valueOf(args[a].first, args[a].second, self));
                for (size_t a = values.size(); a < args.size(); ++a) scan(args[a].first, args[a].second);
                value = substituted(value, values);
            } else if (member == "trimmed" || member == "simplified") {
                for (auto& text : value.texts) text = trimmed(text, member == "simplified");
            } else if (same.count(member) == 0) {
                for (const auto& [from, to] : args) scan(from, to);
                value = query ? unread() : joined(value, unread());
            }
        }
        if (!variable.empty() && variable != self && !inPlace) variables_.at(variable).unshown = false;
        return Expression{value, next, !inPlace && !query};
    }

    // A string expression from token `i` on: operands joined by + or %, or a choice between two
    // of them (a ? b : c); nothing when `i` starts none. Reading `self` (the variable it is given
    // to) does not show it.
    std::optional<Expression> expression(size_t i, size_t end, const std::string& self) {
        auto e = operand(i, end, self);
        if (!e) return std::nullopt;
        while (is(e->end, "+") || is(e->end, "%")) {
            auto more = operand(e->end + 1, end, self);
            if (!more) {
                e->value = joined(e->value, unread());
                break;
            }
            e->value = joined(e->value, more->value);
            e->end = more->end;
            e->shown = true;
        }
        if (is(e->end, "?")) {
            if (e->shown) report(e->value);
            auto yes = expression(e->end + 1, end, self);
            if (!yes || !is(yes->end, ":")) return Expression{unread(), e->end};
            auto no = expression(yes->end + 1, end, self);
            if (!no) return Expression{yes->value, yes->end};
            return Expression{either(yes->value, no->value), no->end};
        }
        return e;
    }

    // A variable given a text ( caption = "a"; QString caption("a"); caption += "b" ) from token
    // `i`: where the statement's expression ends, or kNone.
    size_t assignment(size_t i, size_t end) {
        static const std::set<std::string> stringTypes = {"QString",     "QLatin1String",    "QStringView",
                                                          "std::string", "std::string_view", "QByteArray"};
        if (!isName(i)) return kNone;
        if (stringTypes.count(t_[i].text) != 0 && isName(i + 1) && (is(i + 2, "(") || is(i + 2, "{")) &&
            partner_[i + 2] != kNone && partner_[i + 2] < end) {
            const std::string name = t_[i + 1].text;
            if (auto e = expression(i + 3, partner_[i + 2], name); e && e->end == partner_[i + 2]) {
                give(name, e->value, false);
                return partner_[i + 2] + 1;
            }
            return kNone;
        }
        std::string path = t_[i].text;
        size_t next = i + 1;
        while ((is(next, ".") || is(next, "->")) && isName(next + 1)) {
            path += t_[next].text + t_[next + 1].text;
            next += 2;
        }
        if (!is(next, "=") && !is(next, "+=")) return kNone;
        const bool adds = is(next, "+=");
        selfRead_ = false;
        auto e = expression(next + 1, end, path);
        Value value = e ? e->value : unread();
        if (adds) {
            const auto known = variables_.find(path);
            value = joined(known != variables_.end() ? known->second.value : unread(), value);
        }
        give(path, value, adds || selfRead_);
        return e ? e->end : next + 1;
    }

    // `name` takes `value`; a text it held that is not kept in the new one and was never shown is
    // read where it is replaced.
    void give(const std::string& name, const Value& value, bool keeps) {
        const auto known = variables_.find(name);
        if (known == variables_.end()) {
            variables_[name] = {value, block_, true};
            return;
        }
        if (known->second.unshown && !keeps) report(known->second.value);
        known->second.value = value;
        known->second.unshown = true;
    }

    // The captions of tokens [i, end), statement by statement.
    void scan(size_t i, size_t end) {
        while (i < end) {
            if (is(i, "{")) {
                ++block_;
                ++i;
            } else if (is(i, "}")) {
                endBlock(--block_);
                ++i;
            } else if (const size_t next = assignment(i, end); next != kNone) {
                i = next;
            } else if (auto e = expression(i, end, {})) {
                // Joined by + to what stands before it, which the reader could not read.
                if (i > 0 && (is(i - 1, "+") || is(i - 1, "+=") || is(i - 1, "%")))
                    e->value = joined(unread(), e->value);
                if (e->shown) report(e->value);
                i = e->end;
            } else {
                ++i;
            }
        }
    }

    // The variables of blocks deeper than `block` end: a text not shown since it last changed is
    // read where it ends.
    void endBlock(int block) {
        for (auto it = variables_.begin(); it != variables_.end();) {
            if (it->second.block <= block) {
                ++it;
                continue;
            }
            if (it->second.unshown) report(it->second.value);
            it = variables_.erase(it);
        }
    }

    // The lines of a text as written: the escapes \n, \r and \r\n, and line ends, end one.
    static std::vector<std::string> linesOf(const std::string& text) {
        std::vector<std::string> lines(1);
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\n' ||
                (text[i] == '\\' && (text.compare(i, 2, "\\r") == 0 || text.compare(i, 2, "\\n") == 0))) {
                if (text[i] == '\\') i += text.compare(i, 4, "\\r\\n") == 0 ? 3 : 1;
                lines.emplace_back();
                continue;
            }
            if (text[i] == '\\' && i + 1 < text.size()) lines.back() += text[i++];  // an escape stays whole
            lines.back() += text[i];
        }
        return lines;
    }

    void report(const Value& value) {
        if (value.literal == kNone) return;
        const Token& first = t_[value.literal];
        for (const std::string& text : value.texts)
            for (std::string line : linesOf(text)) {
                // blanks() shows nothing more at the line's ends; inside it, a gap of unknown width.
                const size_t from = line.find_first_not_of(kBlanks), to = line.find_last_not_of(kBlanks);
                line = from == std::string::npos ? std::string() : line.substr(from, to + 1 - from);
                std::replace(line.begin(), line.end(), kBlanks, kUnread);
                for (size_t start = 0; start <= line.size();) {
                    const size_t cut = std::min(line.find(kUnread, start), line.size());
                    if (cut > start) {
                        SourceCaption caption{line.substr(start, cut - start), first.line, start > 0,
                                              cut < line.size()};
                        if (seen_.insert({first.offset, caption.text, caption.openStart, caption.openEnd})
                                .second)
                            found_.push_back({first.offset, caption});
                    }
                    start = cut + 1;
                }
            }
    }

    std::vector<Token> t_;
    std::vector<size_t> partner_;  // the bracket that closes or opens each bracket
    std::map<std::string, Variable> variables_;
    int block_ = 0;
    bool selfRead_ = false;  // the expression given to a variable reads that variable
    std::vector<std::pair<size_t, SourceCaption>> found_;
    std::set<std::tuple<size_t, std::string, bool, bool>> seen_;
};

std::vector<SourceCaption> captionsOf(const std::string& source) {
    return CaptionReader(source).captions();
}

std::vector<std::string> captionTexts(const std::string& source) {
    std::vector<std::string> texts;
    for (const auto& caption : captionsOf(source)) texts.push_back(caption.text);
    return texts;
}

// A caption shaped like a citation, or naming one of the listed sources.
bool namesASource(const std::string& caption) {
    static const std::vector<std::regex> names = [] {
        std::vector<std::regex> all;
        for (const auto& source : kNamedSources) {
            std::string name = source.name;
            name.erase(std::remove(name.begin(), name.end(), '"'), name.end());
            all.emplace_back("\\b" + name.substr(0, name.find(' ')) + "\\b");
        }
        return all;
    }();
    return !citationShapes(caption).empty() ||
           std::any_of(names.begin(), names.end(),
                       [&](const std::regex& name) { return std::regex_search(caption, name); });
}

// A caption is listed only as a whole: a listed one with anything appended is another caption.
bool isListedCaption(const std::string& caption) {
    for (const auto& source : kNamedSources)
        for (const auto& listed : source.captions)
            if (caption == listed.text) return true;
    return false;
}

// The captions of a source that name a source and are not listed, or are listed but joined to
// something the reader cannot read; "..." stands for that something.
std::vector<SourceCaption> unlistedCaptions(const std::string& source) {
    std::vector<SourceCaption> unlisted;
    for (auto caption : captionsOf(source))
        if (namesASource(caption.text) && (!isListedCaption(caption.text) || caption.openStart || caption.openEnd)) {
            caption.text = (caption.openStart ? "..." : "") + caption.text + (caption.openEnd ? "..." : "");
            unlisted.push_back(caption);
        }
    return unlisted;
}

TEST(HelpCitations, TheHelpDocumentsCiteOnlyTheSourcesTheProgramNames) {
    for (const char* path : {"help/Pelto_manual.md", "help/Vesk_help.md"}) {
        const std::string text = fileText(path);
        ASSERT_GT(text.size(), 1000u) << path << " not found or empty";
        for (const std::string& citation : foreignCitations(text)) ADD_FAILURE() << path << ": " << citation;
    }
}

// The bullets of the manual's "Named sources" section, each on one line.
std::vector<std::string> namedSourceBullets(const std::string& manual, std::string& opening) {
    std::istringstream lines(manual);
    std::vector<std::string> bullets;
    bool inSection = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("## ", 0) == 0) {
            if (inSection) break;
            inSection = std::regex_match(line, std::regex(R"(## \d+\. Named sources\s*)"));
            continue;
        }
        if (!inSection) continue;
        if (line.rfind("- ", 0) == 0)
            bullets.push_back(line.substr(2));
        else if (line.rfind("  ", 0) == 0 && !bullets.empty())
            bullets.back() += " " + line.substr(2);
        else if (bullets.empty())
            opening += line + " ";
    }
    return bullets;
}

TEST(HelpCitations, TheManualListsEverySourceTheProgramNamesAndNoOther) {
    const std::string manual = fileText("help/Pelto_manual.md");
    ASSERT_GT(manual.size(), 1000u) << "help/Pelto_manual.md not found or empty";
    std::string opening;
    const auto bullets = namedSourceBullets(manual, opening);

    static const char* const kCounts[] = {"no", "one", "two", "three", "four", "five", "six", "seven", "eight"};
    ASSERT_LT(kNamedSources.size(), std::size(kCounts));
    EXPECT_NE(oneLine(opening).find(std::string("names ") + kCounts[kNamedSources.size()] + " sources"),
              std::string::npos)
        << "the section's count: " << opening;

    std::set<std::string> listed;
    for (const std::string& bullet : bullets) listed.insert(bullet.substr(0, bullet.find(": ")));
    for (const auto& source : kNamedSources) {
        EXPECT_EQ(listed.count(source.name), 1u) << source.name << " is named by the program, not by the manual";
        listed.erase(source.name);
        const auto bullet = std::find_if(bullets.begin(), bullets.end(),
                                         [&](const std::string& b) { return b.rfind(source.name + ": ", 0) == 0; });
        if (bullet == bullets.end()) continue;
        for (const auto& caption : source.captions)
            EXPECT_NE(oneLine(*bullet).find("\"" + caption.text + "\""), std::string::npos)
                << source.name << ": the manual does not quote \"" << caption.text << "\"";
    }
    for (const std::string& name : listed) ADD_FAILURE() << name << " is listed but the program does not name it";
}

// Each caption of the list is still, whole, one of the program's texts.
TEST(HelpCitations, EveryNamedSourceIsACaptionOfTheProgram) {
    for (const auto& source : kNamedSources)
        for (const auto& caption : source.captions) {
            const auto captions = captionTexts(fileText(caption.file));
            const bool shown = std::find(captions.begin(), captions.end(), caption.text) != captions.end();
            EXPECT_TRUE(shown) << caption.file << " no longer shows \"" << caption.text << "\"";
        }
}

// Pieces of literal text joined into one string are read as the one caption the screen shows.
TEST(HelpCitations, JoinedPiecesAreReadAsOneCaption) {
    struct Case {
        const char* source;
        std::vector<std::string> captions;
    };
    const std::string nrc = "Use Beef NRC MP Maintenance Requirements";
    const Case cases[] = {
        {R"c(label = QString("Use Beef NRC ").append("MP Maintenance Requirements");)c", {nrc}},
        {R"c(label = QString::fromUtf8("Use Beef NRC ") + QString::fromUtf8("MP Maintenance Requirements");)c", {nrc}},
        {R"c(label = QString("Use Beef NRC") + QLatin1Char(' ') + "MP Maintenance Requirements";)c", {nrc}},
        {R"c(label = std::string{"Use Beef NRC "} + "MP Maintenance Requirements";)c", {nrc}},
        {R"c(label = QLatin1String("Use Beef") + ' ' + tr("NRC") + QChar(' ') + QStringLiteral("MP Maintenance Requirements");)c",
         {nrc}},
        {R"c(label = QLatin1StringView("Use Beef NRC ") % QString(u"MP Maintenance Requirements"_s);)c", {nrc}},
        {"QString label = QStringLiteral(\"Use Beef NRC\");\n"
         "label += QLatin1Char(' ');  // a blank\n"
         "label.append(tr(\"MP Maintenance \")).append(u\"Requirements\");",
         {nrc}},
        {"std::string label(\"Use Beef NRC \");\nlabel += \"MP Maintenance Requirements\";", {nrc}},
        // What a later statement of the block does to a string, also past other statements.
        {"QString label = \"Use Beef NRC \";\nsetTitle(\"Feeds\");\nlabel += \"MP Maintenance Requirements\";",
         {nrc, "Feeds"}},
        {"QString label(\"Use NRC MP Maintenance Requirements\");\nlabel.insert(4, \"Beef \");", {nrc}},
        {"label = \"MP Maintenance Requirements\";\nlabel = QStringLiteral(\"Use Beef NRC \") + label;", {nrc}},
        {R"c(label = QString("MP Maintenance Requirements").prepend("Use Beef NRC ");)c", {nrc}},
        // Markers filled by arg(), a list joined, blanks taken off.
        {R"c(label = QString("%2 %1").arg("MP Maintenance Requirements", "Use Beef NRC");)c", {nrc}},
        {R"c(label = QStringList{"Use Beef NRC", "MP Maintenance Requirements"}.join(" ");)c", {nrc}},
        {R"c(label = QString("  Use Beef NRC   MP Maintenance Requirements ").simplified();)c", {nrc}},
        // Each side of a choice is a text of its own.
        {R"c(label = QString("Use Beef NRC ") + (metric ? "MP Maintenance Requirements" : "MP Requirements");)c",
         {nrc, "Use Beef NRC MP Requirements"}},
        // An escaped backslash before n is no line end.
        {R"c(f("C:\\new\\Reports");)c", {"C:\\\\new\\\\Reports"}},
        // Another string, or a character that is no caption's, stays apart.
        {"label = \"Use Beef NRC\";\nother += \" MP Maintenance Requirements\";",
         {"Use Beef NRC", " MP Maintenance Requirements"}},
        {R"c(f("Use Beef NRC", ' '); n = 1'000 + ',';)c", {"Use Beef NRC", " ", ","}},
    };
    for (const auto& c : cases) EXPECT_EQ(captionTexts(c.source), c.captions) << c.source;
}

TEST(HelpCitations, CaptionsAreComparedWhole) {
    struct Case {
        const char* source;
        std::vector<std::string> unlisted;  // its captions that name a source and are not listed
    };
    const std::string heifers = "Always Use Harwin Equation for Lactating Dairy Cows and Heifers";
    const Case cases[] = {
        {R"c(check("chkUseOstrel", "Use Ostrel et al. (2008) equations to compute TDN for Level 1");)c", {}},
        {R"c(check("chkUseOstrel", "Use Ostrel et al. (2008) equations to compute TDN for Level 1 (after Smith et al. 1999)");)c",
         {"Use Ostrel et al. (2008) equations to compute TDN for Level 1 (after Smith et al. 1999)"}},
        {R"c(check("chkUseHarwin", "Always Use Harwin Equation for Lactating Dairy Cows and Heifers");)c", {heifers}},
        {R"c(cell(1, 4) = "2001 NRC Ideal\r\nRequired";)c", {}},
        {R"c(cell(1, 4) = "2001 NRC Ideal (Smith 1999)\r\nRequired";)c", {"2001 NRC Ideal (Smith 1999)"}},
        {R"c(a = "Marolt", b = "Marolt and Smith (1999)";)c", {"Marolt and Smith (1999)"}},
        // A listed caption continued by another literal is another caption, however it is joined.
        {R"c(chkUseHarwin = check("chkUseHarwin", QString("Always Use Harwin Equation for Lactating Dairy Cows") + " and Heifers");)c",
         {heifers}},
        {"check(\"chkUseHarwin\", \"Always Use Harwin Equation for Lactating Dairy Cows\" // that is all\n"
         "                       \" and Heifers\");",
         {heifers}},
        {R"c(check("chkUseHarwin", tr("Always Use Harwin Equation for Lactating Dairy Cows") + tr(" and Heifers"));)c",
         {heifers}},
        {R"c(check("chkUseHarwin", QString("Always Use Harwin Equation for Lactating Dairy Cows").append(" and Heifers"));)c",
         {heifers}},
        {R"c(check("chkUseHarwin", QString::fromUtf8("Always Use Harwin Equation for Lactating Dairy Cows") + QString::fromUtf8(" and Heifers"));)c",
         {heifers}},
        {R"c(check("chkUseHarwin", QString("Always Use Harwin Equation for Lactating Dairy Cows") + QLatin1Char(' ') + "and Heifers");)c",
         {heifers}},
        {R"c(check("chkUseHarwin", std::string{"Always Use Harwin Equation for Lactating Dairy Cows"} + " and Heifers");)c",
         {heifers}},
        {"QString caption = tr(\"Always Use Harwin Equation for Lactating Dairy Cows\");\n"
         "caption += ' ';\ncaption.append(QStringLiteral(\"and Heifers\"));\ncheck(\"chkUseHarwin\", caption);",
         {heifers}},
        // ... also by what a later statement of its block does to it, an arg() it fills, a list
        // joined or either side of a choice.
        {"QString caption = QStringLiteral(\"Use Beef NRC MP Maintenance Requirements\");\n"
         "caption.insert(0, \"Do Not \");",
         {"Do Not Use Beef NRC MP Maintenance Requirements"}},
        {"QString caption(\"2001 NRC Ideal\");\ncaption.insert(5, \"Beef \");", {"2001 Beef NRC Ideal"}},
        {"QString caption(\"2001 NRC Ideal\");\ncaption.insert(at, \" Beef\");", {"...2001 NRC Ideal..."}},
        {"name = \"Marolt\";\nname.prepend(tr(\"After \"));", {"After Marolt"}},
        {"name = \"Marolt\";\nname = \"After \" + name;", {"After Marolt"}},
        {"QString s = tr(\"Always Use Harwin Equation for Lactating Dairy Cows\");\ns = s + \" and Heifers\";\n"
         "check(\"chkUseHarwin\", s);",
         {heifers}},
        {"QString caption = \"Always Use Harwin Equation for Lactating Dairy Cows\";\nconst bool heifers = true;\n"
         "log(\"checked\");\nif (heifers) caption += \" and Heifers\";\ncheck(\"chkUseHarwin\", caption);",
         {heifers}},
        {"const QString name = QStringLiteral(\"Always Use Harwin Equation for Lactating Dairy Cows\");\n"
         "check(\"chkUseHarwin\", tr(\"%1 and Heifers\").arg(name));",
         {heifers}},
        {R"c(check("chkUseHarwin", QString("Always Use %1 Equation for Lactating Dairy Cows").arg("Harwin (1999)"));)c",
         {"Always Use Harwin (1999) Equation for Lactating Dairy Cows"}},
        {R"c(check("chkUseHarwin", QStringList{"Always Use Harwin Equation for Lactating Dairy Cows", "and Heifers"}.join(' '));)c",
         {heifers}},
        {R"c(label = QString("Always Use Harwin Equation for Lactating Dairy Cows") + (all ? " and Heifers" : "");)c",
         {heifers}},
        {R"c(title = QString(dairy ? "Marolt" : "Harwin") + " (1999)";)c", {"Marolt (1999)", "Harwin (1999)"}},
        // Pieces that make a listed caption whole are that caption.
        {"check(\"chkUseHarwin\", \"Always Use Harwin \"\n    \"Equation for Lactating Dairy Cows\");", {}},
        {R"c(label = QStringLiteral("Use Beef NRC ") + QStringLiteral("MP Maintenance Requirements");)c", {}},
        {R"c(label = u8"Use Beef NRC " R"(MP Maintenance Requirements)";)c", {}},
        {R"c(label = QString("Use Beef NRC") + QLatin1Char(' ') + "MP Maintenance Requirements";)c", {}},
        {R"c(label = QStringList{QStringLiteral("Use Beef NRC"), "MP Maintenance Requirements"}.join(QLatin1Char(' '));)c",
         {}},
        {R"c(check("chkUseOstrel", QString("Use %1 equations to compute TDN for Level 1").arg("Ostrel et al. (2008)"));)c",
         {}},
        // Blanks that trimmed() takes off show nothing.
        {R"c(check("chkUseHarwin", QString(" Always Use Harwin Equation for Lactating Dairy Cows ").trimmed());)c", {}},
        {R"c(name = tr("Marolt").trimmed().toStdString();)c", {}},
        // A listed caption joined to what the reader cannot read shows more than is listed.
        {R"c(check("chkUseHarwin", QString("Always Use Harwin Equation for Lactating Dairy Cows") + heifers);)c",
         {"Always Use Harwin Equation for Lactating Dairy Cows..."}},
        {R"c(check("chkUseHarwin", tr("Always Use Harwin Equation for Lactating Dairy Cows").append(heifers()));)c",
         {"Always Use Harwin Equation for Lactating Dairy Cows..."}},
        {"caption = prefix;\ncaption += QStringLiteral(\"Always Use Harwin Equation for Lactating Dairy Cows\");",
         {"...Always Use Harwin Equation for Lactating Dairy Cows"}},
        {R"c(cell(1, 4) = "Required\r\n2001 NRC Ideal" + level;)c", {"2001 NRC Ideal..."}},
        // Blanks and line ends after a caption show nothing more.
        {R"c(samples = {"2001 NRC Ideal" + blanks(10), "2001 NRC Acceptable" + lineBreaks(2)};)c", {}},
        {R"c(samples = {"2001 NRC Ideal" + blanks(10) + level};)c", {"2001 NRC Ideal..."}},
        // Literals joined only through something else are separate texts.
        {R"c(title = "Harwin" + suffix + " (1999)"; x = f("Ideal", "Marolt (1999)");)c",
         {"Harwin...", "Marolt (1999)"}},
        // Quotes in comments and character literals start no literal; a raw string is one.
        {"c = '\"'; // \"Harwin 1999\"\n/* \"Smith (1999)\" */ s = R\"x(say \"x\" + \"Harwin\")x\";",
         {"say \"x\" + \"Harwin\""}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> unlisted;
        for (const auto& caption : unlistedCaptions(c.source)) unlisted.push_back(caption.text);
        EXPECT_EQ(unlisted, c.unlisted) << c.source;
    }
}

// A text of the program that is shaped like a citation or names a source belongs in the list, and
// one that is listed is joined to nothing the test cannot read.
TEST(HelpCitations, EveryCaptionNamingASourceIsListed) {
    size_t filesRead = 0;
    for (const char* folder : kProgramFolders) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            const auto& path = entry.path();
            if (!entry.is_regular_file() || (path.extension() != ".cpp" && path.extension() != ".h")) continue;
            if (std::find(path.begin(), path.end(), "tests") != path.end()) continue;
            ++filesRead;
            for (const auto& caption : unlistedCaptions(fileText(path.string())))
                ADD_FAILURE() << path.string() << ":" << caption.line << ": \"" << caption.text << "\"";
        }
    }
    EXPECT_GT(filesRead, 100u) << "the program's sources were not found from " << std::filesystem::current_path();
}

TEST(HelpCitations, EveryShapeOfForeignCitationIsFound) {
    const char* texts[] = {
        "as Smith et al. showed",
        "the equation of Smith et al. (1999) is used",
        "as Ostrel et al. (2009) gave",
        "Harwin et al. (2008) and others",
        "the correction of Smith (1999)",
        "after Smith and Jones (1999), the rate",
        "see Smith, 1999",
        "- Smith, J. B., and C. D. Jones. 1992. A model.",
        "*Journal of Herd Studies* 81:3085–3095.",
        "J. Herd Sci. 85:1234",
        "volume 70:3551-3561 of it",
        "Northern Academy Press, Lakeside",
        "a report of the University farm",
    };
    for (const char* text : texts) EXPECT_FALSE(foreignCitations(text).empty()) << text;
}

TEST(HelpCitations, TheNamedSourcesAndEverydayFiguresPass) {
    const char* texts[] = {
        "Use Ostrel et al. (2008) equations to compute TDN for Level 1",
        "the \"Ostrel et al.\n(2008)\" option",
        "\"2001 NRC Ideal\" and \"2001 NRC Acceptable\"",
        "Use Beef NRC MP Maintenance Requirements",
        "Always Use Harwin Equation for Lactating Dairy Cows",
        "Shapiro-Wilk, Kendall, AS 91 and Numerical Recipes",
        "shared between feces and urine (Ca 90:10, P 99:1)",
        "Level 2 (the default) and Level 1 (section 10.2), day 190 (t > 190)",
    };
    for (const char* text : texts) {
        const auto found = foreignCitations(text);
        EXPECT_TRUE(found.empty()) << text << ": " << (found.empty() ? "" : found.front());
    }
}

}  // namespace
