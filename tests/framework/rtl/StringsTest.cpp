/*
 * Checks the string helpers against small tables: a short string cut at its capacity, upper-casing
 * of ASCII letters only, and one-based searching and copying.
 */
#include <gtest/gtest.h>

#include "rtl/Strings.h"

TEST(ShortString, KeepsTheFirstCharactersUpToItsCapacity)
{
    TShortString<5> s;
    EXPECT_TRUE(s.empty());
    s = "12345678";
    EXPECT_EQ(s.view(), "12345");
    s = "ab";
    EXPECT_EQ(s.view(), "ab");
    s = "";
    EXPECT_EQ(s.size(), 0u);
    // Bytes above 127 and NUL are kept as they are.
    s.Assign("\xFC\0\xDF", 3);
    // The length is given because a view made from the bare literal would end at the NUL, after
    // one byte.
    EXPECT_EQ(s.view(), std::string_view("\xFC\0\xDF", 3));
}

TEST(UpperCase, OnlyAsciiLetters)
{
    EXPECT_EQ(UpperCase("sparkasse M\xFCnchen \xDF\xE4\xF6 az{`@["), "SPARKASSE M\xFCNCHEN \xDF\xE4\xF6 AZ{`@[");
    EXPECT_EQ(UpperCase(""), "");
}

TEST(Pos, OneBasedFirstOccurrence)
{
    // 0 means not found; an empty sub counts as not found, even in an empty string.
    const struct {
        const char* sub;
        const char* s;
        std::size_t pos;
    } cases[] = {
        {"a", "abc", 1}, {"c", "abc", 3}, {"bc", "abcbc", 2}, {"x", "abc", 0},
        {"", "abc", 0},  {"a", "", 0},    {"", "", 0},        {"abcd", "abc", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Pos(c.sub, c.s), c.pos) << c.sub << " in " << c.s;
}

TEST(Copy, ClampedToTheString)
{
    // Index 0 acts as 1 without shortening the count, so 0,2 gives ab.
    const struct {
        std::int64_t index, count;
        const char* result;
    } cases[] = {
        {1, 3, "abc"}, {2, 2, "bc"}, {4, 10, "def"}, {6, 5, "f"},        {7, 1, ""},
        {0, 2, "ab"},  {1, 0, ""},   {3, -1, ""},    {1, 100, "abcdef"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Copy("abcdef", c.index, c.count), c.result) << c.index << "," << c.count;
}
