#pragma once
// A tagged value of one of the argument kinds, or empty.
#include <cstdint>
#include <string>
#include <variant>

namespace calvix {

class Variant {
public:
    enum class Kind { Empty, Boolean, Integer, Long, Double, String };

    Variant() = default;
    Variant(bool v) : v_(v) {}
    Variant(int16_t v) : v_(v) {}
    Variant(int32_t v) : v_(v) {}
    Variant(double v) : v_(v) {}
    Variant(const char* v) : v_(std::string(v)) {}
    Variant(std::string v) : v_(std::move(v)) {}

    Kind kind() const noexcept { return static_cast<Kind>(v_.index()); }
    bool isEmpty() const noexcept { return kind() == Kind::Empty; }

    // Numeric value: empty gives 0, a Boolean -1 or 0, a text its number; a text that is no number
    // raises the type-mismatch fault.
    double toDouble() const;
    // Text form: empty gives "", numbers their shortest round-trip decimal text, Booleans "True"/"False".
    std::string toString() const;

    friend bool operator==(const Variant& a, const Variant& b) { return a.v_ == b.v_; }

private:
    std::variant<std::monostate, bool, int16_t, int32_t, double, std::string> v_;
};

}  // namespace calvix
