#include <gtest/gtest.h>

#include <netdb.h>

#include <cerrno>
#include <cmath>

#include "lumet/data.h"
#include "lumet/errors.h"

namespace {

TEST(ErrorTexts, KnownAndUnknownNumbers) {
    const struct {
        int32_t code;
        const char* text;
    } cases[] = {
        {10004, "Interrupted function call."},
        {10035, "Resource temporarily unavailable."},
        {10038, "Socket operation on nonsocket."},
        {10049, "Cannot assign requested address."},
        {10054, "Connection reset by peer."},
        {10061, "Connection refused."},
        {11001, "Host not found."},
        {11004, "Valid name, no data record of requested type."},
        {10059, "Unknown error."},
        {0, "Unknown error."},
        {40006, "Unknown error."},
    };
    for (const auto& c : cases) EXPECT_EQ(lumet::GetErrorDescription(c.code), c.text) << c.code;
}

TEST(ErrorTexts, LinuxErrorsMapToNetworkNumbers) {
    const struct {
        int err;
        int32_t code;
    } cases[] = {
        {ECONNREFUSED, 10061}, {ECONNRESET, 10054},   {EADDRINUSE, 10048},  {EADDRNOTAVAIL, 10049},
        {EAGAIN, 10035},       {EWOULDBLOCK, 10035},  {EINPROGRESS, 10036}, {ENOTSOCK, 10038},
        {ENETUNREACH, 10051},  {EHOSTUNREACH, 10065}, {ETIMEDOUT, 10060},   {ENOTCONN, 10057},
        {EPIPE, 10058},        {EMFILE, 10024},       {ENOENT, 10107},
    };
    for (const auto& c : cases) EXPECT_EQ(lumet::errorFromErrno(c.err), c.code) << c.err;
}

TEST(ErrorTexts, LookupFailuresMapToHostErrors) {
    EXPECT_EQ(lumet::errorFromLookup(0, 0), 0);
    EXPECT_EQ(lumet::errorFromLookup(EAI_NONAME, 0), 11001);
    EXPECT_EQ(lumet::errorFromLookup(EAI_AGAIN, 0), 11002);
    EXPECT_EQ(lumet::errorFromLookup(EAI_FAIL, 0), 11003);
    EXPECT_EQ(lumet::errorFromLookup(EAI_SYSTEM, ECONNREFUSED), 10061);
}

TEST(WireFormat, ValuesTravelLittleEndianAndComeBackByTypeCode) {
    using lumet::Value;
    namespace T = lumet::DataType;
    const struct {
        Value value;
        int type;
        std::string bytes;
    } cases[] = {
        {Value(uint8_t{0xAB}), T::Byte, std::string("\xAB", 1)},
        {Value(int16_t{-2}), T::Integer, std::string("\xFE\xFF", 2)},
        {Value(true), T::Boolean, std::string("\xFF\xFF", 2)},
        {Value(false), T::Boolean, std::string("\0\0", 2)},
        {Value(int32_t{0x01020304}), T::Long, std::string("\x04\x03\x02\x01", 4)},
        {Value(1.5f), T::Single, std::string("\0\0\xC0\x3F", 4)},
        {Value(-2.0), T::Double, std::string("\0\0\0\0\0\0\0\xC0", 8)},
        {Value(lumet::Currency{12345}), T::Currency, std::string("\x39\x30\0\0\0\0\0\0", 8)},
        {Value(lumet::Date{1.0}), T::Date, std::string("\0\0\0\0\0\0\xF0\x3F", 8)},
        {Value(std::string("GET /\r\n")), T::String, "GET /\r\n"},
        {Value(lumet::Bytes{0, 255, 7}), T::ByteArray, std::string("\0\xFF\x07", 3)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lumet::toWire(c.value), c.bytes) << c.type;
        Value back;
        ASSERT_TRUE(lumet::fromWire(c.bytes, c.type, back)) << c.type;
        EXPECT_EQ(back, c.value) << c.type;
    }
    EXPECT_EQ(lumet::toWire(Value{}), "");
}

TEST(WireFormat, MissingTypeGivesTextShortBytesAreZeroFilledUnknownTypeRefused) {
    lumet::Value v;
    ASSERT_TRUE(lumet::fromWire("abc", std::nullopt, v));
    EXPECT_EQ(std::get<std::string>(v), "abc");
    ASSERT_TRUE(lumet::fromWire(std::string("\x01\x02", 2), lumet::DataType::Long, v));
    EXPECT_EQ(std::get<int32_t>(v), 0x0201);
    v = int32_t{7};
    EXPECT_FALSE(lumet::fromWire("abcd", 99, v));
    EXPECT_EQ(std::get<int32_t>(v), 7);
}

}  // namespace
