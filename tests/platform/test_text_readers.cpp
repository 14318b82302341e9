/*
 * Pins how texts and QVariants are turned into integers and flags. Four tables of rows feed four
 * parameterized tests: the integer readers and the flag reader each get one table of texts and one
 * of QVariants. The expected results spell out one tolerant way of reading: leading blanks and one
 * sign are accepted, reading stops at the first character that does not fit, numbers beyond a type
 * stop at its limit, and input without a number gives 0 or false. A text inside a QVariant is
 * expected to read like a bare one.
 */
#include "platform/TextReaders.h"

#include "TestNames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace TextReaders;

namespace {
// The limits serve as expected results: a number beyond a type must give the nearest limit, not a
// wrapped value.
constexpr int64_t kMax64 = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin64 = std::numeric_limits<int64_t>::min();
constexpr int kMaxInt = std::numeric_limits<int>::max();
constexpr int kMinInt = std::numeric_limits<int>::min();
} // namespace

namespace {

// Both widths share a row so that they are held to the same parsing. Their results part only once
// the number leaves the range of int: "2147483648" stays whole in 64 bits and becomes kMaxInt in
// the other.
struct LeadingIntegerCase {
    const char* text;
    int64_t as64;
    int asInt;
};

// Adds nothing to its base; GoogleTest ties rows to a suite by its class, so each table needs a
// class of its own.
class TextReadersLeadingInteger : public ::testing::TestWithParam<LeadingIntegerCase> { };

} // namespace

TEST_P(TextReadersLeadingInteger, LeadingInteger)
{
    const LeadingIntegerCase& c = GetParam();
    const QString t = QString::fromUtf8(c.text);
    EXPECT_EQ(leadingInteger64(t), c.as64) << '"' << c.text << '"';
    EXPECT_EQ(leadingInteger(t), c.asInt) << '"' << c.text << '"';
}

// "1e5" stops at the e and gives 1; "0x1F" stops at the x and gives 0. 9223372036854775808 is one
// more than kMax64, so digits cannot be summed up in an int64_t without a check before each step.
// The index is part of the test name because GoogleTest needs unique names, and texts such as ""
// or "+" offer none.
INSTANTIATE_TEST_SUITE_P(, TextReadersLeadingInteger,
                         ::testing::ValuesIn(std::vector<LeadingIntegerCase>{
                             {"42", 42, 42},
                             {"  42abc", 42, 42},
                             {"\t\r\n-7", -7, -7},
                             {"+5", 5, 5},
                             {" +0001", 1, 1},
                             {"12 34", 12, 12},
                             {"007", 7, 7},
                             {"-0", 0, 0},
                             {"", 0, 0},
                             {"abc", 0, 0},
                             {"- 5", 0, 0}, // a blank between sign and digits ends the number
                             {"--5", 0, 0},
                             {"+", 0, 0},
                             {"0x1F", 0, 0},
                             {"1e5", 1, 1},
                             {"3.9", 3, 3},
                             {"2147483647", 2147483647, kMaxInt},
                             {"2147483648", 2147483648LL, kMaxInt},
                             {"-2147483648", -2147483648LL, kMinInt},
                             {"-2147483649", -2147483649LL, kMinInt},
                             {"9223372036854775807", kMax64, kMaxInt},
                             {"9223372036854775808", kMax64, kMaxInt},
                             {"-9223372036854775808", kMin64, kMinInt},
                             {"-9223372036854775809", kMin64, kMinInt},
                             {"99999999999999999999999999999", kMax64, kMaxInt},
                             {"-99999999999999999999999999999x", kMin64, kMinInt},
                             {"\u0663", 0, 0}, // only ASCII digits count
                         }),
                         [](const auto& info) { return zvtest::numberedTestName(info.index, info.param.text); });

namespace {

struct FlagTextCase {
    const char* text;
    bool expected;
};

class TextReadersFlagText : public ::testing::TestWithParam<FlagTextCase> { };

} // namespace

TEST_P(TextReadersFlagText, FlagTexts)
{
    const FlagTextCase& c = GetParam();
    // The explicit QStringView picks the text reader rather than the QVariant one tested further
    // down. The temporary QString lives until the end of the full expression, so the view stays
    // valid during the call.
    EXPECT_EQ(readFlag(QStringView(QString::fromUtf8(c.text))), c.expected) << '"' << c.text << '"';
}

// The rows fit one rule: skip blanks, one sign and any zeros, then let the next character decide;
// y or t in either case or a nonzero digit means true. "-0000009" passes the minus and six zeros
// and reaches 9, so it is true. "0.5" stops at the point and "+-1" at the second sign, so both are
// false. The no-break space in the last row is not skipped as a blank.
INSTANTIATE_TEST_SUITE_P(, TextReadersFlagText,
                         ::testing::ValuesIn(std::vector<FlagTextCase>{
                             {"1", true},      {"Y", true},      {"y", true},    {"T", true},        {"t", true},
                             {"yes", true},    {"true", true},   {"TRUE", true}, {" +0001", true},   {"-5", true},
                             {"9", true},      {"\n\t 1", true}, {"0t", true},   {"00y", true},      {"-0000009", true},
                             {"0", false},     {"000", false},   {"-0", false},  {"no", false},      {"N", false},
                             {"false", false}, {"", false},      {"   ", false}, {"+", false},       {"x1", false},
                             {"+-1", false},   {"0.5", false},   {"0x1", false}, {"\u00a01", false},
                         }),
                         [](const auto& info) { return zvtest::numberedTestName(info.index, info.param.text); });

namespace {

struct FlagValueCase {
    QVariant value;
    bool expected;
};

// "<index>_<type>_<value>", the value as a text.
std::string variantRowName(size_t index, const QVariant& v)
{
    // An invalid QVariant has no type name to build a std::string from, so a fixed word is used.
    // The type belongs in the name because 0, uint 0, 0.0 and the text "0" all print alike.
    return zvtest::numberedTestName(index,
                                    std::string(v.isValid() ? v.typeName() : "invalid") + " "
                                        + v.toString().toStdString());
}

class TextReadersFlagValue : public ::testing::TestWithParam<FlagValueCase> { };

} // namespace

TEST_P(TextReadersFlagValue, FlagValues)
{
    const FlagValueCase& c = GetParam();
    EXPECT_EQ(readFlag(c.value), c.expected) << c.value.typeName() << " " << c.value.toString().toStdString();
}

// Numbers are compared with zero in their own type. 1 << 40 has 32 zero low bits, so narrowing it
// to int first would give false, and so would truncating 0.25. NaN needs its own answer, because
// NaN != 0 holds in C++ and would give true.
INSTANTIATE_TEST_SUITE_P(, TextReadersFlagValue,
                         ::testing::ValuesIn(std::vector<FlagValueCase>{
                             {QVariant(true), true},
                             {QVariant(false), false},
                             {QVariant(0), false},
                             {QVariant(5), true},
                             {QVariant(-1), true},
                             {QVariant(qlonglong(1) << 40), true},
                             {QVariant(uint(0)), false},
                             {QVariant(qulonglong(1) << 63), true},
                             {QVariant(0.0), false},
                             {QVariant(0.25), true},
                             {QVariant(std::nan("")), false},
                             {QVariant(u"Yes"_qs), true},
                             {QVariant(u"0"_qs), false},
                             {QVariant(), false},
                             {QVariant(QByteArray("1")), false}, // only numbers and texts carry flags
                         }),
                         [](const auto& info) { return variantRowName(info.index, info.param.value); });

namespace {

struct IntegerValueCase {
    QVariant value;
    int expected;
};

class TextReadersIntegerValue : public ::testing::TestWithParam<IntegerValueCase> { };

} // namespace

TEST_P(TextReadersIntegerValue, IntegerValues)
{
    const IntegerValueCase& c = GetParam();
    EXPECT_EQ(readInteger(c.value), c.expected) << c.value.typeName() << " " << c.value.toString().toStdString();
}

// Clamping must come before the conversion: casting 4294967295u to int usually gives -1, and
// casting 1e300 is undefined. Doubles are cut toward zero, so -3.9 gives -3, where rounding down
// would give -4. NaN compares false with both limits and would slip past a clamp, hence its own
// row.
INSTANTIATE_TEST_SUITE_P(, TextReadersIntegerValue,
                         ::testing::ValuesIn(std::vector<IntegerValueCase>{
                             {QVariant(true), 1},
                             {QVariant(false), 0},
                             {QVariant(-17), -17},
                             {QVariant(qlonglong(1) << 40), kMaxInt},
                             {QVariant(-(qlonglong(1) << 40)), kMinInt},
                             {QVariant(uint(4294967295u)), kMaxInt},
                             {QVariant(qulonglong(12)), 12},
                             {QVariant(std::numeric_limits<qulonglong>::max()), kMaxInt},
                             {QVariant(3.9), 3},
                             {QVariant(-3.9), -3},
                             {QVariant(1e300), kMaxInt},
                             {QVariant(-1e300), kMinInt},
                             {QVariant(std::nan("")), 0},
                             {QVariant(u"  12x"_qs), 12},
                             {QVariant(u"99999999999"_qs), kMaxInt},
                             {QVariant(u""_qs), 0},
                             {QVariant(), 0},
                         }),
                         [](const auto& info) { return variantRowName(info.index, info.param.value); });
