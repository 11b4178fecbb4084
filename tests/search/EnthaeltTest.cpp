// EnthaeltGross and TSuchmuster give the answer of Pos(upperText, UpperCase(field)) != 0 for
// every field and text, on every instruction set this machine has; a short string's bytes
// beyond its length, which hold older texts, never count.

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

// Calls f with each instruction set of this machine, as a TStufe.
template <class F>
void JedeStufe(F f)
{
    f(TStufe<TSuchStufe::Skalar>{});
#if defined(__SSE2__)
    f(TStufe<TSuchStufe::Sse2>{});
#endif
#if defined(ZANDREL_SUCHE_AVX2)
    if (SucheIntern::BesteStufe == TSuchStufe::Avx2)
        f(TStufe<TSuchStufe::Avx2>{});
#endif
}

// The field in an allocation of exactly its size, so that a sanitizer sees any read beyond it;
// the answer if every instruction set and EnthaeltGross agree on it, else a failure.
::testing::AssertionResult Exact(const std::string& field, const std::string& upperText, bool& found)
{
    const std::unique_ptr<char[]> bytes(new char[field.size()]);
    std::memcpy(bytes.get(), field.data(), field.size());
    const std::string_view view(bytes.get(), field.size());
    found = EnthaeltGross(view, upperText);
    const TSuchmuster muster(upperText);
    ::testing::AssertionResult result = ::testing::AssertionSuccess();
    JedeStufe([&](auto stufe) {
        if (muster.In(view, stufe) != found)
            result = ::testing::AssertionFailure() << "instruction set " << static_cast<int>(stufe()) << " differs";
    });
    return result;
}

bool Exact(const std::string& field, const std::string& upperText)
{
    bool found = false;
    EXPECT_TRUE(Exact(field, upperText, found)) << field << " / " << upperText;
    return found;
}

// A short string holding `field` after `older`, in an allocation of exactly its size.
template <std::size_t N>
std::unique_ptr<TShortString<N>> Kurz(std::string_view older, std::string_view field)
{
    auto s = std::make_unique<TShortString<N>>();
    s->Assign(older);
    s->Assign(field);
    return s;
}

// Whether every instruction set and the default of TSuchmuster give the reference's answer.
template <std::size_t N>
::testing::AssertionResult AlleStufen(const TShortString<N>& field, const std::string& upperText)
{
    const bool expected = Reference(field.view(), upperText);
    const TSuchmuster muster(upperText);
    ::testing::AssertionResult result = ::testing::AssertionSuccess();
    if (muster.In(field) != expected)
        result = ::testing::AssertionFailure() << "the best instruction set differs";
    JedeStufe([&](auto stufe) {
        if (muster.In(field, stufe) != expected)
            result = ::testing::AssertionFailure() << "instruction set " << static_cast<int>(stufe()) << " differs";
    });
    return result << " on [" << field.view() << "] of " << N << " for " << upperText;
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
        bool found = false;
        ASSERT_TRUE(Exact(field, text, found)) << "field of " << n << " bytes, text of " << text.size();
        ASSERT_EQ(found, expected) << "field of " << n << " bytes, text of " << text.size();
        hits += expected;
        ++total;
    }
    // Both answers must be common for the comparison to mean something.
    EXPECT_GT(hits, total / 5);
    EXPECT_GT(total - hits, total / 5);
}

struct KurzCase {
    std::string older, field, text;
    bool found;
};

TEST(TSuchmuster, OlderTextBeyondTheLengthNeverCounts)
{
    const std::string x40(40, 'x');
    const KurzCase cases[] = {
        {"Berlin", "Bonn", "BERLIN", false},
        {"Berlin", "Bonn", "N", true},
        {"xxBerlin", "xxBer", "BERLIN", false},  // begins within the field, ends beyond it
        {"xxBerlin", "xxBerli", "BERLIN", false},
        {"xxBerlin", "xxBerlin", "BERLIN", true},
        {"abc", "", "A", false},
        {"M\xFC" "nchen", "M", "M\xDC", false},
        {x40 + "Sparkasse", x40 + "Spark", "SPARKASSE", false},  // in a later block
        {x40 + "Sparkasse", x40 + "Sparkasse", "SPARKASSE", true},
        {std::string(50, 'q'), std::string(50, 'q'), std::string(20, 'Q'), true},  // a text too long for 32 starts
        {std::string(50, 'q'), std::string(49, 'q'), std::string(40, 'Q'), true},   // one too long for 16
        {std::string(50, 'q'), std::string(39, 'q'), std::string(40, 'Q'), false},
        {std::string(50, 'q'), std::string(50, 'q'), std::string(50, 'Q'), true},
    };
    for (const KurzCase& c : cases) {
        EXPECT_EQ(Reference(c.field, c.text), c.found) << c.field << " / " << c.text;
        EXPECT_TRUE(AlleStufen(*Kurz<50>(c.older, c.field), c.text));
        EXPECT_TRUE(AlleStufen(*Kurz<29>(c.older, c.field.substr(0, 29)), c.text));
    }
}

// Short strings of several capacities, of every length, whose bytes beyond the length hold an
// older text with the searched one, often across the end of the field.
template <std::size_t N>
void RandomShortStrings(std::mt19937& rng, int rounds, int& hits, int& total)
{
    const std::string alphabet = std::string("aAbBzZ @[`{\xFC\xDC\x7F\x80\xFF") + std::string(1, '\0');
    auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
    auto zufall = [&](std::size_t n) {
        std::string s;
        for (std::size_t k = 0; k < n; ++k)
            s += alphabet[pick(alphabet.size())];
        return s;
    };
    for (int round = 0; round < rounds; ++round) {
        const std::size_t n = pick(N + 1);
        const std::string field = zufall(n);
        std::string text = (n > 0 && pick(3) != 0) ? field.substr(pick(n)) : zufall(1 + pick(std::min<std::size_t>(N, 40)));
        text = text.substr(0, 1 + pick(text.size()));
        if (pick(8) != 0)
            text = UpperCase(text);
        std::string older = zufall(N);
        const std::size_t m = text.size();
        if (m <= N) {
            // Mostly where it begins within the field and ends beyond it.
            const std::size_t from = n >= m ? n - m + 1 : 0, to = std::min(n, N - m);
            const std::size_t at = (from <= to && pick(4) != 0) ? from + pick(to - from + 1) : pick(N - m + 1);
            std::string klein = text;
            for (char& c : klein)
                if (c >= 'A' && c <= 'Z' && pick(2) == 0)
                    c = static_cast<char>(c + ('a' - 'A'));
            older.replace(at, m, klein);
        }
        const auto s = Kurz<N>(older, field);
        ASSERT_TRUE(AlleStufen(*s, text)) << " (round " << round << ")";
        hits += Reference(s->view(), text);
        ++total;
    }
}

TEST(TSuchmuster, RandomShortStringsMatchTheReference)
{
    std::mt19937 rng(20240602);
    int hits = 0, total = 0;
    RandomShortStrings<1>(rng, 5000, hits, total);
    RandomShortStrings<5>(rng, 20000, hits, total);
    RandomShortStrings<16>(rng, 25000, hits, total);
    RandomShortStrings<29>(rng, 50000, hits, total);
    RandomShortStrings<50>(rng, 50000, hits, total);
    RandomShortStrings<64>(rng, 25000, hits, total);
    RandomShortStrings<255>(rng, 25000, hits, total);
    EXPECT_GT(hits, total / 5);
    EXPECT_GT(total - hits, total / 5);
}

}  // namespace
