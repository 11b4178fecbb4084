#pragma once
// The comparison of the bank search, in one place: whether an upper-cased input occurs in a
// field of an entry upper-cased (TSearchPattern::In), beside the plain rule it must agree with
// (ContainsReference), the hit test of an entry (IsHit) and the pass over the loaded
// entries (ForEachHit).

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define ZANDREL_MATCHER_AVX2 1
#define ZANDREL_AVX2 __attribute__((target("avx2,bmi2")))
#endif

#include "BankDaten.h"
#include "rtl/Strings.h"

// The rule of the comparison, written plainly: whether upperText, already upper-cased, occurs
// in field upper-cased. TSearchPattern::In gives the same answer; the tests hold it to this.
inline bool ContainsReference(std::string_view field, std::string_view upperText)
{
    return Pos(upperText, UpperCase(field)) != 0;
}

// The one reader of a short string's whole storage, the bytes beyond its length included:
// TSearchPattern::In loads a field's storage in blocks of 32 bytes, whatever the field's length.
struct TShortStringStorage {
    template <std::size_t N>
    static const char* Of(const TShortString<N>& s) noexcept
    {
        return s.data_;
    }
};

namespace MatcherInternal {
#if defined(ZANDREL_MATCHER_AVX2)
// The vector code needs AVX2 and BMI2 (for bzhi). Both are asked for: a virtual machine may
// offer one without the other.
inline const bool HasAvx2 = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi2");
}();
#else
inline constexpr bool HasAvx2 = false;
#endif
}  // namespace MatcherInternal

// An upper-cased input, prepared once per search. The text must outlive it.
class TSearchPattern {
public:
    explicit TSearchPattern(std::string_view upperText) noexcept
        : text_(upperText), vectorFrom_(MatcherInternal::HasAvx2 && !text_.empty() ? 32 + text_.size() - 1 : SIZE_MAX)
    {
        if (!text_.empty()) {
            CaseMasks(text_.front(), firstOr_, firstTarget_);
            CaseMasks(text_.back(), lastOr_, lastTarget_);
        }
    }

    bool empty() const noexcept { return text_.empty(); }

    // The comparison of the search: whether the text occurs in the field upper-cased, the
    // answer of ContainsReference(field, text). Where the machine has AVX2 and the field's
    // storage holds a block of 32 starts of the text (see vectorFrom_), by the vector code
    // below; else start by start.
    template <std::size_t N>
    bool In(const TShortString<N>& field) const noexcept
    {
#if defined(ZANDREL_MATCHER_AVX2)
        if (N >= vectorFrom_)
            return InAvx2(TShortStringStorage::Of(field), field.size(), N);
#endif
        return InScalar(field.data(), field.size());
    }

private:
    // A byte c matches x when (c | orBits) == target: for a capital x, orBits = 0x20 takes in its
    // small letter and nothing else; a small letter x gets a target without that bit, which
    // nothing reaches, since no upper-cased byte is a small letter; any other x only matches
    // itself.
    static void CaseMasks(char x, char (&orBits)[32], char (&target)[32]) noexcept
    {
        const bool capital = x >= 'A' && x <= 'Z', small = x >= 'a' && x <= 'z';
        std::memset(orBits, (capital || small) ? 0x20 : 0, sizeof orBits);
        std::memset(target, capital ? (x | 0x20) : small ? (x & ~0x20) : x, sizeof target);
    }

    // Whether the bytes between the first and the last of the text match at s, upper-cased.
    bool MiddleMatches(const char* s) const noexcept
    {
        for (std::size_t k = 1; k + 1 < text_.size(); ++k)
            if (UpCase(s[k]) != text_[k])
                return false;
        return true;
    }

    // Each start of the field's n bytes in turn, tested by the text's first and last byte
    // before the rest. Out of line: with AVX2 it serves only texts too long for a block, and
    // inlined it would crowd the pass's loop.
    [[gnu::noinline]] bool InScalar(const char* s, std::size_t n) const noexcept
    {
        const std::size_t m = text_.size();
        if (m == 0 || m > n)
            return false;
        for (std::size_t i = 0; i + m <= n; ++i)
            if (UpCase(s[i]) == text_.front() && UpCase(s[i + m - 1]) == text_.back() && MiddleMatches(s + i))
                return true;
        return false;
    }

    // Whether a start in mask, each a candidate by its first and last byte, is a hit. Out of
    // line: candidates are rare, and the loop over the entries keeps its registers.
    [[gnu::noinline]] bool CheckCandidates(unsigned mask, const char* s) const noexcept
    {
        for (; mask != 0; mask &= mask - 1)
            if (MiddleMatches(s + std::countr_zero(mask)))
                return true;
        return false;
    }

    // Whether a candidate in mask is a hit; for a text of one or two bytes every candidate is.
    bool AnyHit(unsigned mask, const char* s) const noexcept
    {
        return mask != 0 && (text_.size() <= 2 || CheckCandidates(mask, s));
    }

    // How many of the starts from b on leave the text within the field's n bytes, counted up to
    // 32. Without a branch: whether a field is long enough varies from field to field, and a
    // branch on it would be mispredicted often.
    unsigned StartsFrom(std::size_t b, std::size_t n) const noexcept
    {
        const auto k = static_cast<std::ptrdiff_t>(n + 1 - b) - static_cast<std::ptrdiff_t>(text_.size());
        return static_cast<unsigned>(std::clamp<std::ptrdiff_t>(k, 0, 32));
    }

#if defined(ZANDREL_MATCHER_AVX2)
    // The vector code. It tests 32 starts at once by the text's first and last byte and
    // compares in full only the starts that pass both. Its loads may read all `readable` bytes
    // of the field's storage, beyond the field's n bytes too: the starts that would need bytes
    // beyond n are masked off, not branched on (see StartsFrom). The text is not empty, and
    // readable is at least 32 + its length - 1, so that a block's loads fit.
    ZANDREL_AVX2 bool InAvx2(const char* s, std::size_t n, std::size_t readable) const noexcept
    {
        return AnyHit(Block(s, 0, n), s) || (StartsFrom(32, n) != 0 && LaterBlocks(s, n, readable));
    }

    ZANDREL_AVX2 static __m256i Load(const char* q) noexcept
    {
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q));
    }

    // The candidates among the 32 starts from s + b: bit j is set when the text's first and
    // last byte match at start b + j and the text ends within the field.
    ZANDREL_AVX2 unsigned Block(const char* s, std::size_t b, std::size_t n) const noexcept
    {
        const char* const last = s + b + text_.size() - 1;
        const __m256i firstMatch = _mm256_cmpeq_epi8(_mm256_or_si256(Load(s + b), Load(firstOr_)), Load(firstTarget_));
        const __m256i lastMatch = _mm256_cmpeq_epi8(_mm256_or_si256(Load(last), Load(lastOr_)), Load(lastTarget_));
        // bzhi keeps the bits below its second operand; at 32 it keeps them all.
        return _bzhi_u32(static_cast<unsigned>(_mm256_movemask_epi8(_mm256_and_si256(firstMatch, lastMatch))),
                         StartsFrom(b, n));
    }

    // The blocks after the first, for a field with more than 32 starts; out of line, since
    // few fields have them. The last block is moved back so that its loads stay within the
    // storage; the starts it tests a second time are no hits.
    [[gnu::noinline]] ZANDREL_AVX2 bool LaterBlocks(const char* s, std::size_t n, std::size_t readable) const noexcept
    {
        for (std::size_t b = 32;; b += 32) {
            b = std::min(b, readable - 32 - (text_.size() - 1));
            if (AnyHit(Block(s, b, n), s + b))
                return true;
            if (StartsFrom(b + 32, n) == 0)
                return false;
        }
    }
#endif

    std::string_view text_;
    // The least storage, in bytes, in which the vector code takes the text: room for a block
    // of 32 starts. SIZE_MAX without AVX2, or for an empty text. Worked out once, so that the
    // pass needs no other test per field to choose the code.
    std::size_t vectorFrom_;
    alignas(32) char firstOr_[32] = {}, firstTarget_[32] = {}, lastOr_[32] = {}, lastTarget_[32] = {};
};

// Whether an entry is a hit of the search for the two prepared inputs: by name and place, by
// place only or by name only, as the inputs are filled; never when both are empty.
inline bool IsHit(const TBankSatz& bank, const TSearchPattern& name, const TSearchPattern& ort) noexcept
{
    if (!name.empty() && !ort.empty())
        // Both must match. The place (at most 29 bytes, the name 50) is looked at first: the
        // same hits with fewer name comparisons.
        return ort.In(bank.Ort) && name.In(bank.Bankname);
    if (name.empty() && !ort.empty())
        return ort.In(bank.Ort);
    if (!name.empty() && ort.empty())
        return name.In(bank.Bankname);
    return false;
}

namespace MatcherInternal {
template <class OnHit>
std::int32_t Pass(const TSearchPattern& name, const TSearchPattern& ort, OnHit& onHit)
{
    std::int32_t hits = 0;
    for (std::int32_t i = 1; i <= BankAnzahl; ++i) {
        const TBankSatz& bank = BankDaten[i];
        if (IsHit(bank, name, ort)) {
            onHit(bank);
            ++hits;
        }
    }
    return hits;
}

#if defined(ZANDREL_MATCHER_AVX2)
// The pass compiled for AVX2, with every call in it inlined: the vector code inlines only into
// code compiled for AVX2, and a call per field would take about as long as the comparison.
template <class OnHit>
ZANDREL_AVX2 __attribute__((flatten)) std::int32_t PassAvx2(const TSearchPattern& name, const TSearchPattern& ort,
                                                            OnHit& onHit)
{
    return Pass(name, ort, onHit);
}
#endif
}  // namespace MatcherInternal

// The search's pass: calls onHit(bank) for each entry from 1 to BankAnzahl, in table order,
// that IsHit finds, and returns how many it found.
template <class OnHit>
std::int32_t ForEachHit(const TSearchPattern& name, const TSearchPattern& ort, OnHit&& onHit)
{
#if defined(ZANDREL_MATCHER_AVX2)
    if (MatcherInternal::HasAvx2)
        return MatcherInternal::PassAvx2(name, ort, onHit);
#endif
    return MatcherInternal::Pass(name, ort, onHit);
}
