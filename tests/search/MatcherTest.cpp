// TSearchPattern::In, the comparison of the bank search, gives the answer of ContainsReference,
// Pos(upperText, UpperCase(field)) != 0, for every field and text; a short string's bytes
// beyond its length, which hold older texts, never count. Each field lives in an allocation of
// exactly its size, so that a sanitizer sees any read beyond its storage.

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

#include "Matcher.h"
#include "rtl/Strings.h"

namespace {

// A short string holding `field` after `older`, in an allocation of exactly its size.
template <std::size_t N>
std::unique_ptr<TShortString<N>> ShortStringOf(std::string_view older, std::string_view field)
{
    auto s = std::make_unique<TShortString<N>>();
    s->Assign(older);
    s->Assign(field);
    return s;
}

struct Case {
    std::string older, field, text;
    bool found;
};

TEST(TSearchPattern, Cases)
{
    const std::string x15(15, 'x'), x40(40, 'x'), x49(49, 'x'), q(50, 'q'), Q(50, 'Q');
    const Case cases[] = {
        {"", "Stadtsparkasse M\374nchen", "SPARKASSE", true},
        {"", "Sparkass", "SPARKASSE", false},
        {"", "M\374nchen", "M\xDC", false},  // umlauts keep their case
        {"", "M\334NCHEN", "M\xDC", true},
        {"", "Bank ", " ", true},
        {"", "Bank", "", false},
        {"", "", "A", false},
        {"", "xa", "A", true},
        {"", "a", "a", false},       // a small letter never occurs in an upper-cased field
        {"", "`{@[", "`{@[", true},  // the neighbours of the letters stay as they are
        {"", "`{@[", "@A", false},
        {"", std::string("a\0b", 3), std::string("A\0B", 3), true},
        {"", x15 + "ab" + x15, "AB", true},
        {"", x15 + "ab" + x15, "BA", false},
        {"", x49 + "q", "Q", true},  // the last start of the last block
        {"", x49 + "q", "XQ", true},
        // Bytes beyond the length, which hold an older text.
        {"Berlin", "Bonn", "BERLIN", false},
        {"Berlin", "Bonn", "N", true},
        {"xxBerlin", "xxBer", "BERLIN", false},  // begins within the field, ends beyond it
        {"xxBerlin", "xxBerli", "BERLIN", false},
        {"xxBerlin", "xxBerlin", "BERLIN", true},
        {"abc", "", "A", false},
        {"M\374nchen", "M", "M\xDC", false},
        {x40 + "Sparkasse", x40 + "Spark", "SPARKASSE", false},  // in the second block
        {x40 + "Sparkasse", x40 + "Sparkasse", "SPARKASSE", true},
        // Texts that fit a block of 32 starts in 50 bytes, and longer ones.
        {q, q, Q.substr(0, 19), true},
        {q, q.substr(0, 30), Q.substr(0, 19), true},
        {q, q.substr(0, 18), Q.substr(0, 19), false},
        {q, q.substr(0, 49), Q.substr(0, 20), true},
        {q, q.substr(0, 39), Q.substr(0, 40), false},
        {"Die Volksbank Raiffeisenbank eG", "Die Volksbank Raiffeisenbank e", "VOLKSBANK RAIFFEISENBANK EG", false},
        {"Die Volksbank Raiffeisenbank eG", "Die Volksbank Raiffeisenbank eG", "VOLKSBANK RAIFFEISENBANK EG", true},
        {q, q, Q, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ContainsReference(c.field, c.text), c.found) << c.field << " / " << c.text;
        EXPECT_EQ(TSearchPattern(c.text).In(*ShortStringOf<50>(c.older, c.field)), c.found)
            << c.field << " / " << c.text;
    }
}

// Short strings of one capacity, of every length, whose bytes beyond the length hold an older
// text with the searched one in it, often across the end of the field. The texts are taken
// from the field (so that hits are common) or drawn at random, then often changed in one byte
// (a near miss) and mostly upper-cased.
template <std::size_t N>
void RandomShortStrings(std::mt19937& rng, int rounds, int& hits, int& total)
{
    const std::string alphabet = std::string("aAbBzZ @[`{\xFC\xDC\x7F\x80\xFF") + std::string(1, '\0');
    auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
    auto randomText = [&](std::size_t n) {
        std::string s;
        for (std::size_t k = 0; k < n; ++k)
            s += alphabet[pick(alphabet.size())];
        return s;
    };
    for (int round = 0; round < rounds; ++round) {
        const std::size_t n = pick(N + 1);
        const std::string field = randomText(n);
        std::string text =
            (n > 0 && pick(3) != 0) ? field.substr(pick(n)) : randomText(1 + pick(std::min<std::size_t>(N, 40)));
        text = text.substr(0, 1 + pick(text.size()));
        if (pick(3) == 0)
            text[pick(text.size())] = alphabet[pick(alphabet.size())];
        if (pick(8) != 0)
            text = UpperCase(text);
        std::string older = randomText(N);
        const std::size_t m = text.size();
        if (m <= N) {
            // Mostly where it begins within the field and ends beyond it.
            const std::size_t from = n >= m ? n - m + 1 : 0, to = std::min(n, N - m);
            const std::size_t at = (from <= to && pick(4) != 0) ? from + pick(to - from + 1) : pick(N - m + 1);
            std::string mixedCase = text;
            for (char& c : mixedCase)
                if (c >= 'A' && c <= 'Z' && pick(2) == 0)
                    c = static_cast<char>(c + ('a' - 'A'));
            older.replace(at, m, mixedCase);
        }
        const auto s = ShortStringOf<N>(older, field);
        const bool expected = ContainsReference(s->view(), text);
        ASSERT_EQ(TSearchPattern(text).In(*s), expected)
            << "[" << s->view() << "] of " << N << " for [" << text << "], round " << round;
        hits += expected;
        ++total;
    }
}

// Capacities at and around one block of 32 starts, the fields' 50, and several blocks.
TEST(TSearchPattern, RandomShortStringsMatchTheReference)
{
    std::mt19937 rng(20240602);
    int hits = 0, total = 0;
    RandomShortStrings<5>(rng, 5000, hits, total);
    RandomShortStrings<32>(rng, 20000, hits, total);
    RandomShortStrings<33>(rng, 20000, hits, total);
    RandomShortStrings<50>(rng, 100000, hits, total);
    RandomShortStrings<64>(rng, 30000, hits, total);
    RandomShortStrings<255>(rng, 25000, hits, total);
    // Both answers must be common for the comparison to mean something.
    EXPECT_GT(hits, total / 5);
    EXPECT_GT(total - hits, total / 5);
}

}  // namespace
