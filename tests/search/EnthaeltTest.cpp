// EnthaeltGross gives the answer of Pos(upperText, UpperCase(field)) != 0 for every field and text.

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

#include "Suche.h"
#include "rtl/Strings.h"

namespace {

bool Reference(std::string_view field, std::string_view upperText)
{
    return Pos(upperText, UpperCase(field)) != 0;
}

// The field in an allocation of exactly its size, so that a sanitizer sees any read beyond it.
bool Exact(const std::string& field, const std::string& upperText)
{
    const std::unique_ptr<char[]> bytes(new char[field.size()]);
    std::memcpy(bytes.get(), field.data(), field.size());
    return EnthaeltGross(std::string_view(bytes.get(), field.size()), upperText);
}

struct Case {
    std::string field, text;
    bool found;
};

TEST(EnthaeltGross, Cases)
{
    const std::string x15(15, 'x'), x49(49, 'x');
    const Case cases[] = {
        {"Stadtsparkasse M\xFC" "nchen", "SPARKASSE", true},
        {"Sparkass", "SPARKASSE", false},
        {"M\xFC" "nchen", "M\xDC", false},  // umlauts keep their case
        {"M\xDC" "NCHEN", "M\xDC", true},
        {"Bank ", " ", true},
        {"Bank", "", false},
        {"", "A", false},
        {"xa", "A", true},
        {"a", "a", false},  // a small letter never occurs in an upper-cased field
        {"`{@[", "`{@[", true},  // the neighbours of the letters stay as they are
        {"`{@[", "@A", false},
        {x49 + "q", "Q", true},  // in the last, overlapping block
        {x49 + "q", "XQ", true},
        {x15 + "ab" + x15, "AB", true},  // across the first block's end
        {x15 + "ab" + x15, "BA", false},
        {std::string("a\0b", 3), std::string("A\0B", 3), true},
        {std::string("ab\0", 3), std::string("B\0\0", 3), false},  // not in the padding
        {std::string(60, 'y') + "Ende", std::string(30, 'Y') + "ENDE", true},
        {std::string(60, 'y') + "End", std::string(30, 'Y') + "ENDE", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Exact(c.field, c.text), c.found) << c.field << " / " << c.text;
        EXPECT_EQ(Reference(c.field, c.text), c.found) << c.field << " / " << c.text;
    }
}

// Fields of every length up to 80 over bytes near the letters' edges; texts taken from the
// field (so that hits are common), changed in one byte, or upper-cased at random.
TEST(EnthaeltGross, RandomFieldsMatchTheReference)
{
    const std::string alphabet = std::string("aAbBzZ @[`{\xFC\xDC\xE4\xC4\x7F\x80\xFF") + std::string(1, '\0');
    std::mt19937 rng(20240601);
    auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
    int hits = 0, total = 0;
    for (int round = 0; round < 200000; ++round) {
        const std::size_t n = pick(81);
        std::string field;
        for (std::size_t k = 0; k < n; ++k)
            field += alphabet[pick(alphabet.size())];
        std::string text;
        if (n > 0 && pick(4) != 0) {
            const std::size_t at = pick(n);
            text = field.substr(at, 1 + pick(n - at));
        } else {
            for (std::size_t k = 0, len = 1 + pick(8); k < len; ++k)
                text += alphabet[pick(alphabet.size())];
        }
        if (!text.empty() && pick(3) == 0)
            text[pick(text.size())] = alphabet[pick(alphabet.size())];
        if (pick(8) != 0)
            text = UpperCase(text);
        const bool expected = Reference(field, text);
        ASSERT_EQ(Exact(field, text), expected) << "field of " << n << " bytes, text of " << text.size();
        hits += expected;
        ++total;
    }
    // Both answers must be common for the comparison to mean something.
    EXPECT_GT(hits, total / 5);
    EXPECT_GT(total - hits, total / 5);
}

}  // namespace
