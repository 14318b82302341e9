#pragma once
// Names for the rows of parameterised tests, which gtest takes as letters,
// digits and "_" only: every other run of characters becomes one "_".
#include <QString>
#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace zvtest {

inline std::string testName(std::string_view text)
{
    std::string out;
    bool gap = false;
    auto isAlnum = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); };
    for (size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        // A sign before a number is spelt out, so that "-5" and "5" stay apart.
        const bool sign = (ch == '-' || ch == '+') && i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9'
            && (i == 0 || !isAlnum(text[i - 1]));
        if (sign) {
            if (!out.empty())
                out += '_';
            out += ch == '-' ? "minus" : "plus";
            gap = true;
            continue;
        }
        if (!isAlnum(ch)) {
            gap = true;
            continue;
        }
        if (gap && !out.empty())
            out += '_';
        out += ch;
        gap = false;
    }
    return out.empty() ? std::string("empty") : out;
}

inline std::string testName(const char* text)
{
    return testName(std::string_view(text));
}

inline std::string testName(const std::string& text)
{
    return testName(std::string_view(text));
}

inline std::string testName(const QString& text)
{
    return testName(text.toStdString());
}

// The row's position and its text, for rows named by data that may read alike once cleaned.
inline std::string numberedTestName(size_t index, std::string_view text)
{
    return std::to_string(index) + '_' + testName(text);
}

// The name generator for rows with a `name` member.
struct RowName {
    template <class Row> std::string operator()(const ::testing::TestParamInfo<Row>& info) const
    {
        return testName(info.param.name);
    }
};

} // namespace zvtest
