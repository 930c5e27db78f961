#include "quillet/Numbers.h"

#include <locale.h>
#include <QStringList>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace quillet {

namespace {

// strtod under the "C" locale: a Qt program runs under the user's locale, whose decimal
// separator may be ",".
double parseC(const std::string& s) {
    static locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    return strtod_l(s.c_str(), nullptr, c);
}

bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Reads sign, mantissa and exponent from s at i; returns the consumed text in C form
// ("D" exponents as "e") and whether at least one mantissa digit was seen.
bool scanNumber(const QString& s, qsizetype& i, std::string& out) {
    if (i < s.size() && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) out += char(s[i++].unicode());
    bool digits = false, point = false;
    while (i < s.size()) {
        if (isDigit(s[i])) {
            digits = true;
            out += char(s[i++].unicode());
        } else if (s[i] == QLatin1Char('.') && !point) {
            point = true;
            out += '.';
            ++i;
        } else {
            break;
        }
    }
    if (!digits) return false;
    if (i < s.size() && QStringLiteral("eEdD").contains(s[i])) {
        qsizetype j = i + 1;
        std::string exp = "e";
        if (j < s.size() && (s[j] == QLatin1Char('+') || s[j] == QLatin1Char('-')))
            exp += char(s[j++].unicode());
        bool expDigits = false;
        while (j < s.size() && isDigit(s[j])) {
            expDigits = true;
            exp += char(s[j++].unicode());
        }
        if (expDigits) {
            out += exp;
            i = j;
        }
    }
    return true;
}

QString fromGeneral(double v, int precision) {
    if (std::isinf(v)) return v > 0 ? QStringLiteral("Inf") : QStringLiteral("-Inf");
    if (std::isnan(v)) return QStringLiteral("NaN");
    if (v == 0) return QStringLiteral("0");
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, precision);
    QString s = QString::fromLatin1(buf, r.ptr - buf);
    s.replace(QLatin1Char('e'), QLatin1Char('E'));
    return s;
}

// Decimal digits of |v| rounded half away from zero to `decimals` places, as integer and
// fraction digit strings. Works on the shortest text that reads back as v, so 2.675 rounds
// to 2.68 as a user expects.
void roundedDigits(double v, int decimals, std::string& intPart, std::string& fracPart) {
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::fixed);
    std::string s(buf, r.ptr);
    auto dot = s.find('.');
    intPart = s.substr(0, dot);
    fracPart = dot == std::string::npos ? "" : s.substr(dot + 1);
    if (static_cast<int>(fracPart.size()) > decimals) {
        bool up = fracPart[decimals] >= '5';
        fracPart.resize(decimals);
        if (up) {
            std::string all = intPart + fracPart;
            int k = static_cast<int>(all.size()) - 1;
            while (k >= 0 && all[k] == '9') all[k--] = '0';
            if (k >= 0)
                ++all[k];
            else
                all.insert(all.begin(), '1');
            intPart = all.substr(0, all.size() - decimals);
            fracPart = all.substr(all.size() - decimals);
        }
    }
    fracPart.resize(decimals, '0');
    size_t nz = intPart.find_first_not_of('0');
    intPart = nz == std::string::npos ? "" : intPart.substr(nz);
}

struct Piece {
    enum Kind { Zero, Hash, Point, Comma, Percent, Literal } kind;
    QString text;
};

std::vector<Piece> tokenize(const QString& section) {
    std::vector<Piece> out;
    for (qsizetype i = 0; i < section.size(); ++i) {
        QChar c = section[i];
        if (c == QLatin1Char('0'))
            out.push_back({Piece::Zero, {}});
        else if (c == QLatin1Char('#'))
            out.push_back({Piece::Hash, {}});
        else if (c == QLatin1Char('.'))
            out.push_back({Piece::Point, {}});
        else if (c == QLatin1Char(','))
            out.push_back({Piece::Comma, {}});
        else if (c == QLatin1Char('%'))
            out.push_back({Piece::Percent, QStringLiteral("%")});
        else if (c == QLatin1Char('\\') && i + 1 < section.size())
            out.push_back({Piece::Literal, QString(section[++i])});
        else if (c == QLatin1Char('"')) {
            qsizetype close = section.indexOf(QLatin1Char('"'), i + 1);
            if (close < 0) close = section.size();
            out.push_back({Piece::Literal, section.mid(i + 1, close - i - 1)});
            i = close;
        } else {
            out.push_back({Piece::Literal, QString(c)});
        }
    }
    return out;
}

QString formatSection(double v, const QString& section, bool withSign) {
    auto pieces = tokenize(section);
    // Only the first "." is the decimal point; later ones are text.
    int pointAt = -1;
    for (size_t k = 0; k < pieces.size(); ++k) {
        if (pieces[k].kind != Piece::Point) continue;
        if (pointAt < 0)
            pointAt = static_cast<int>(k);
        else
            pieces[k] = {Piece::Literal, QStringLiteral(".")};
    }
    const int intEnd = pointAt < 0 ? static_cast<int>(pieces.size()) : pointAt;

    int decimals = 0, intPlaces = 0, firstZero = -1, lastIntPlace = -1;
    bool percent = false, grouping = false;
    for (int k = 0; k < static_cast<int>(pieces.size()); ++k) {
        auto kind = pieces[k].kind;
        if (kind == Piece::Percent) percent = true;
        bool place = kind == Piece::Zero || kind == Piece::Hash;
        if (!place) continue;
        if (k > intEnd) {
            ++decimals;
        } else {
            ++intPlaces;
            lastIntPlace = k;
            if (kind == Piece::Zero && firstZero < 0) firstZero = intPlaces;
        }
    }
    // Commas between integer places group thousands; commas after the last one scale.
    int scale = 0;
    for (int k = 0; k < intEnd; ++k) {
        if (pieces[k].kind != Piece::Comma) continue;
        if (k < lastIntPlace)
            grouping = true;
        else if (lastIntPlace >= 0)
            ++scale;
        pieces[k].kind = Piece::Literal;
        pieces[k].text.clear();
    }
    if (percent) v *= 100;
    for (int s = 0; s < scale; ++s) v /= 1000;

    std::string intDigits, fracDigits;
    roundedDigits(v, decimals, intDigits, fracDigits);
    const bool negative = withSign && v < 0 &&
                          (intDigits.find_first_not_of('0') != std::string::npos ||
                           fracDigits.find_first_not_of('0') != std::string::npos);

    // Zero places count from the first "0" to the point: "#0" shows at least one digit.
    int minDigits = firstZero < 0 ? 0 : intPlaces - firstZero + 1;
    if (static_cast<int>(intDigits.size()) < minDigits)
        intDigits.insert(0, minDigits - intDigits.size(), '0');
    QString digits = QString::fromLatin1(intDigits.c_str());
    if (grouping)
        for (qsizetype p = digits.size() - 3; p > 0; p -= 3) digits.insert(p, QLatin1Char(','));

    // Integer places take digits from the right; the leftmost place takes what is left.
    // Grouped digits stay together at the last place.
    std::vector<QString> filled(pieces.size());
    if (grouping) {
        if (lastIntPlace >= 0) filled[lastIntPlace] = digits;
    } else {
        qsizetype remaining = digits.size();
        int placesLeft = intPlaces;
        for (int k = intEnd - 1; k >= 0; --k) {
            if (pieces[k].kind != Piece::Zero && pieces[k].kind != Piece::Hash) continue;
            if (--placesLeft == 0) {
                filled[k] = digits.left(remaining);
                remaining = 0;
            } else if (remaining > 0) {
                filled[k] = digits.mid(--remaining, 1);
            }
        }
    }
    // Decimal places from the left; trailing "#" places drop trailing zeros.
    int lastNeeded = -1;
    {
        int d = 0;
        for (int k = intEnd + 1; k < static_cast<int>(pieces.size()); ++k) {
            auto kind = pieces[k].kind;
            if (kind != Piece::Zero && kind != Piece::Hash) continue;
            if (kind == Piece::Zero || fracDigits[d] != '0') lastNeeded = d;
            ++d;
        }
    }
    int d = 0;
    for (int k = intEnd + 1; k < static_cast<int>(pieces.size()); ++k) {
        auto kind = pieces[k].kind;
        if (kind != Piece::Zero && kind != Piece::Hash) continue;
        if (d <= lastNeeded) filled[k] = QString(QLatin1Char(fracDigits[d]));
        ++d;
    }

    QString out;
    if (negative) out += QLatin1Char('-');
    for (size_t k = 0; k < pieces.size(); ++k) {
        switch (pieces[k].kind) {
            case Piece::Zero:
            case Piece::Hash:
                out += filled[k];
                break;
            case Piece::Point:
                if (intPlaces == 0) out += digits;  // ".00" still shows the whole part
                out += QLatin1Char('.');
                break;
            default:
                out += pieces[k].text;
                break;
        }
    }
    return out;
}

}  // namespace

double LeadingNumber(const QString& text) {
    QString s;
    s.reserve(text.size());
    for (QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n')) s += c;
    qsizetype i = 0;
    std::string number;
    if (!scanNumber(s, i, number)) return 0;
    return parseC(number);
}

float ToSingle(double v) {
    if (std::isnan(v)) return static_cast<float>(v);
    if (v > FLT_MAX) return INFINITY;
    if (v < -FLT_MAX) return -INFINITY;
    return static_cast<float>(v);
}

QString NumberText(float v) {
    return fromGeneral(v, 7);
}
QString NumberText(double v) {
    return fromGeneral(v, 15);
}

bool IsNumber(const QString& text) {
    return ToDouble(text).has_value();
}

std::optional<double> ToDouble(const QString& text) {
    QString s = text.trimmed();
    qsizetype i = 0;
    std::string number;
    if (!scanNumber(s, i, number) || i != s.size()) return std::nullopt;
    const double v = parseC(number);
    if (std::isinf(v)) return std::nullopt;  // beyond double range: no usable number
    return v;
}

QString FormatNumber(double v, const QString& pattern) {
    if (pattern.isEmpty() || !std::isfinite(v)) return NumberText(v);
    // Split into sections at ";" outside quotes.
    QStringList sections;
    QString current;
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        QChar c = pattern[i];
        if (c == QLatin1Char('"')) quoted = !quoted;
        if (c == QLatin1Char('\\') && i + 1 < pattern.size()) {
            current += c;
            current += pattern[++i];
            continue;
        }
        if (c == QLatin1Char(';') && !quoted) {
            sections << current;
            current.clear();
        } else {
            current += c;
        }
    }
    sections << current;

    if (v == 0 && sections.size() >= 3 && !sections[2].isEmpty()) return formatSection(0, sections[2], false);
    if (v < 0 && sections.size() >= 2 && !sections[1].isEmpty()) return formatSection(-v, sections[1], false);
    return formatSection(v, sections[0], true);
}

}  // namespace quillet
