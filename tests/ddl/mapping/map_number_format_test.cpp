// Numbers of the mapping file: written so that they read back exactly, and
// in the six-digit form wherever that form is already exact.

#include <ddl/mapping/map_number_format.h>

#include <tessil/strings/strings.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

using ddl::mapping::formatNumber;

double readBack(const std::string& text)
{
    double value = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(tessil::strings::toDouble(text, value)) << text;
    return value;
}

std::string sixDigits(double value)
{
    char text[64];
    std::snprintf(text, sizeof(text), "%g", value);
    return text;
}

TEST(MapNumberFormatTest, Texts)
{
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {0.0, "0"},
        {-2.5, "-2.5"},
        {0.1, "0.1"},
        {0.1234567, "0.1234567"},
        {0.123457, "0.123457"},
        {1234567.0, "1234567"},
        {1e6, "1e+06"},
        {1e-7, "1e-07"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1.0 / 3.0, "0.3333333333333333"},
        {123456789012.0, "123456789012"},
        {1.5e300, "1.5e+300"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        {std::numeric_limits<double>::denorm_min(), "4.94066e-324"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatNumber(c.value), c.text) << c.text;
    }
}

/// Random doubles of every magnitude, and doubles read from six-digit texts:
/// every text reads back to its value, and a value the six-digit form holds
/// exactly keeps that form.
TEST(MapNumberFormatTest, EveryValueReadsBackAndSixDigitTextsStay)
{
    std::mt19937_64 random(20260105);
    for (int round = 0; round < 20000; ++round) {
        std::uint64_t bits = random();
        double value = 0.0;
        std::memcpy(&value, &bits, sizeof(value));
        if (!std::isfinite(value)) {
            continue;
        }
        const std::string text = formatNumber(value);
        EXPECT_EQ(readBack(text), value) << text;

        const double six = readBack(sixDigits(value));
        EXPECT_EQ(formatNumber(six), sixDigits(six)) << sixDigits(six);
    }
}

} // namespace
