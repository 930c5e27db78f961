#include "lumet/data.h"

#include <bit>
#include <cstring>

namespace lumet {

namespace {

template <typename T>
std::string raw(const T& v) {
    std::string s(sizeof(T), '\0');
    std::memcpy(s.data(), &v, sizeof(T));
    return s;
}

template <typename T>
T cooked(const std::string& bytes) {
    unsigned char buf[sizeof(T)] = {};
    std::memcpy(buf, bytes.data(), bytes.size() < sizeof(T) ? bytes.size() : sizeof(T));
    T v;
    std::memcpy(&v, buf, sizeof(T));
    return v;
}

}  // namespace

std::string toWire(const Value& value) {
    struct Visitor {
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(uint8_t v) const { return raw(v); }
        std::string operator()(int16_t v) const { return raw(v); }
        std::string operator()(bool v) const { return raw(static_cast<int16_t>(v ? -1 : 0)); }
        std::string operator()(int32_t v) const { return raw(v); }
        std::string operator()(float v) const { return raw(v); }
        std::string operator()(double v) const { return raw(v); }
        std::string operator()(Currency v) const { return raw(v.tenThousandths); }
        std::string operator()(Date v) const { return raw(v.days); }
        std::string operator()(const std::string& v) const { return v; }
        std::string operator()(const Bytes& v) const { return std::string(v.begin(), v.end()); }
    };
    static_assert(std::endian::native == std::endian::little, "numbers travel little-endian");
    return std::visit(Visitor{}, value);
}

bool fromWire(const std::string& bytes, std::optional<int> dataType, Value& out) {
    if (!dataType) {
        out = bytes;
        return true;
    }
    switch (*dataType) {
        case DataType::ByteArray:
            out = Bytes(bytes.begin(), bytes.end());
            return true;
        case DataType::String:
            out = bytes;
            return true;
        case DataType::Boolean:
            out = cooked<int16_t>(bytes) != 0;
            return true;
        case DataType::Byte:
            out = cooked<uint8_t>(bytes);
            return true;
        case DataType::Currency:
            out = Currency{cooked<int64_t>(bytes)};
            return true;
        case DataType::Date:
            out = Date{cooked<double>(bytes)};
            return true;
        case DataType::Double:
            out = cooked<double>(bytes);
            return true;
        case DataType::Integer:
            out = cooked<int16_t>(bytes);
            return true;
        case DataType::Long:
            out = cooked<int32_t>(bytes);
            return true;
        case DataType::Single:
            out = cooked<float>(bytes);
            return true;
        default:
            return false;
    }
}

}  // namespace lumet
