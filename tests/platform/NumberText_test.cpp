// Numbers read from files of the system and from what the user typed: one table of texts and
// what each set of rules makes of them.
#include "platform/NumberText.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

namespace {

constexpr double Max = std::numeric_limits<double>::max();

struct Case {
    std::string text;
    std::optional<double> file;  // from a file of the system
    std::optional<double> comma; // typed, with "," as the program's separator
};

std::optional<double> File(const std::string& t) {
    double v = -7.0;
    return ReadFileNumber(t, v) ? std::optional<double>(v) : std::nullopt;
}

std::optional<double> Typed(const std::string& t, char sep) {
    double v = -7.0;
    return ReadUserNumber(t, sep, v) ? std::optional<double>(v) : std::nullopt;
}

} // namespace

TEST(NumberText, EachSourceByItsRules) {
    const std::optional<double> none;
    const Case cases[] = {
        {"1.5", 1.5, 1.5},       {"1,5", none, 1.5},
        {" 1.5 ", 1.5, 1.5},     {"\t-2,25\r\n", none, -2.25},
        {"+3", 3.0, 3.0},        {"+-3", none, none},
        {"++3", none, none},     {"-0.5e3", -500.0, -500.0},
        {"1e400", none, none},   {"inf", none, none},
        {"nan", none, none},     {"", none, none},
        {"   ", none, none},     {"+", none, none},
        {"1.5x", none, none},    {"1,5.3", none, none},
        {"1 5", none, none},     {"0x10", none, none},
        {"1.000,5", none, none}, {"7", 7.0, 7.0},
        {"1e-400", none, none},  {"INF", none, none},
        {"-INF", none, none},    {"NaN", none, none},
        // The largest double rounded to 16 digits (openpyxl, XlsxWriter, pandas) and to 15
        // (spreadsheet programs) is the largest double; nothing else past it is.
        {"1.797693134862316E+308", Max, Max},
        {"-1.797693134862316e308", -Max, -Max},
        {"1,797693134862316E+308", none, Max},
        {" 17976931348623160E292 ", Max, Max},
        {"1.79769313486232E+308", Max, Max},
        {"1.797693134862316000E+308", Max, Max},
        {"1.797693134862317E+308", none, none},
        {"1.8E+308", none, none},
        {"1.7976931348623159E+308", none, none},
        {"1.7976931348623157E+308", Max, Max},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(File(c.text), c.file) << "file: \"" << c.text << "\"";
        EXPECT_EQ(Typed(c.text, ','), c.comma) << "typed: \"" << c.text << "\"";
        // With "." as the program's separator typed text follows the file's rules.
        EXPECT_EQ(Typed(c.text, '.'), c.file) << "typed with '.': \"" << c.text << "\"";
    }
}

TEST(NumberText, RefusedTextLeavesTheValue) {
    double v = 42.0;
    EXPECT_FALSE(ReadFileNumber("1,5", v));
    EXPECT_FALSE(ReadUserNumber("abc", ',', v));
    EXPECT_EQ(v, 42.0);
    long long n = 9;
    EXPECT_FALSE(ReadInteger("3.0", n));
    EXPECT_EQ(n, 9);
}

TEST(NumberText, WholeNumbers) {
    struct IntCase {
        const char* text;
        std::optional<long long> value;
    } cases[] = {{"12", 12},
                 {" +12 ", 12},
                 {"-5", -5},
                 {"1.0", std::nullopt},
                 {"", std::nullopt},
                 {"+-1", std::nullopt},
                 {"99999999999999999999", std::nullopt},
                 {"2147483648", 2147483648LL}};
    for (const IntCase& c : cases) {
        long long v = 0;
        const bool ok = ReadInteger(c.text, v);
        EXPECT_EQ(ok ? std::optional<long long>(v) : std::nullopt, c.value) << c.text;
    }
    int small = 0;
    EXPECT_FALSE(ReadInteger("2147483648", small)); // does not fit an int
    EXPECT_TRUE(ReadInteger("2147483647", small));
    EXPECT_EQ(small, 2147483647);
}
