#pragma once
// The comparison of the bank search, without copying the field.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define ZANDREL_SUCHE_AVX2 1
#endif

#include "rtl/Strings.h"

// The instruction sets a comparison may use, from the least, each as a type of its own so that
// a search loop can be compiled once per set. Avx2 includes BMI2, as every AVX2 processor has.
enum class TSuchStufe { Skalar, Sse2, Avx2 };
template <TSuchStufe S>
using TStufe = std::integral_constant<TSuchStufe, S>;

namespace SucheIntern {

inline const TSuchStufe BesteStufe = [] {
#if defined(ZANDREL_SUCHE_AVX2)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi2"))
        return TSuchStufe::Avx2;
#endif
#if defined(__SSE2__)
    return TSuchStufe::Sse2;
#else
    return TSuchStufe::Skalar;
#endif
}();

// Bits 0 to k - 1, for k up to 32.
inline unsigned Unterste(unsigned k) noexcept
{
    return static_cast<unsigned>((std::uint64_t{1} << k) - 1);
}

}  // namespace SucheIntern

// An upper-cased search text, prepared once per search: whether it occurs in a field
// upper-cased, the same answer as Pos(text, UpperCase(field)) != 0. The text must outlive it.
//
// The vector paths test 16 or 32 starts at once by the first and the last byte; only starts
// that pass both are compared in full. They may read anywhere within the readable bytes they
// are given, beyond the field's length too: starts that need bytes beyond it are masked, not
// branched on, since whether a field is long enough varies from field to field.
class TSuchmuster {
public:
    explicit TSuchmuster(std::string_view upperText) noexcept : text_(upperText)
    {
        if (!text_.empty()) {
            Faelle(text_.front(), erstesOder_, erstesZiel_);
            Faelle(text_.back(), letztesOder_, letztesZiel_);
        }
    }

    bool empty() const noexcept { return text_.empty(); }

    // On the best instruction set of this machine.
    bool In(std::string_view field) const noexcept { return Suche(field.data(), field.size(), field.size()); }
    template <std::size_t N>
    bool In(const TShortString<N>& field) const noexcept
    {
        return Suche(field.storage(), field.size(), N);
    }

    // On set S, which the machine must have. A short string's whole storage may be read.
    template <TSuchStufe S>
    bool In(std::string_view field, TStufe<S>) const noexcept
    {
        return Suche<S>(field.data(), field.size(), field.size());
    }
    template <std::size_t N, TSuchStufe S>
    bool In(const TShortString<N>& field, TStufe<S>) const noexcept
    {
        return Suche<S>(field.storage(), field.size(), N);
    }

private:
    // A byte c matches x when (c | oder) == ziel: for a capital x, oder = 0x20 takes in its
    // small letter and nothing else; a small letter x gets a ziel without that bit, which
    // nothing reaches, since no upper-cased byte is a small letter; any other x only matches itself.
    static void Faelle(char x, char (&oder)[32], char (&ziel)[32]) noexcept
    {
        const bool gross = x >= 'A' && x <= 'Z', klein = x >= 'a' && x <= 'z';
        std::memset(oder, (gross || klein) ? 0x20 : 0, sizeof oder);
        std::memset(ziel, gross ? (x | 0x20) : klein ? (x & ~0x20) : x, sizeof ziel);
    }

    bool Suche(const char* p, std::size_t n, std::size_t lesbar) const noexcept
    {
        switch (SucheIntern::BesteStufe) {
        case TSuchStufe::Avx2:
            return Suche<TSuchStufe::Avx2>(p, n, lesbar);
        case TSuchStufe::Sse2:
            return Suche<TSuchStufe::Sse2>(p, n, lesbar);
        case TSuchStufe::Skalar:
            break;
        }
        return Suche<TSuchStufe::Skalar>(p, n, lesbar);
    }

    // The n bytes of the field at p, of which the first `lesbar` may be read. A text too long
    // for a block within them goes to the narrower one.
    template <TSuchStufe S>
    bool Suche(const char* p, std::size_t n, std::size_t lesbar) const noexcept
    {
        const std::size_t m = text_.size();
        if (m == 0 || m > lesbar)
            return false;
#if defined(ZANDREL_SUCHE_AVX2)
        if constexpr (S == TSuchStufe::Avx2)
            if (lesbar >= 32 + m - 1)
                return SucheAvx2(p, n, lesbar);
#endif
#if defined(__SSE2__)
        if constexpr (S != TSuchStufe::Skalar)
            if (lesbar >= 16 + m - 1)
                return SucheSse2(p, n, lesbar);
#endif
        return m <= n && SucheSkalar(p, n - m + 1);
    }

    // Whether the bytes between the first and the last of the text match at s, upper-cased.
    bool MitteGleich(const char* s) const noexcept
    {
        for (std::size_t k = 1; k + 1 < text_.size(); ++k)
            if (UpCase(s[k]) != text_[k])
                return false;
        return true;
    }

    // Whether a start in mask, each a candidate by its first and last byte, is a hit. Out of
    // line: candidates are rare, and the loops they interrupt keep their registers.
    [[gnu::noinline]] bool Pruefe(unsigned mask, const char* s) const noexcept
    {
        for (; mask != 0; mask &= mask - 1)
            if (MitteGleich(s + std::countr_zero(mask)))
                return true;
        return false;
    }

    // Whether a candidate in mask is a hit; one of a text of up to two bytes is.
    bool Treffer(unsigned mask, const char* s) const noexcept
    {
        return mask != 0 && (text_.size() <= 2 || Pruefe(mask, s));
    }

    bool SucheSkalar(const char* s, std::size_t starts) const noexcept
    {
        const std::size_t m = text_.size();
        for (std::size_t i = 0; i < starts; ++i)
            if (UpCase(s[i]) == text_.front() && UpCase(s[i + m - 1]) == text_.back() && MitteGleich(s + i))
                return true;
        return false;
    }

#if defined(__SSE2__)
    static __m128i Laden16(const char* q) noexcept { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(q)); }

    // The candidates among the 16 starts from s + b, by the first and the last byte.
    unsigned BlockSse2(const char* s, std::size_t b, std::size_t n) const noexcept
    {
        const char* const letztes = s + b + text_.size() - 1;
        const __m128i erste = _mm_cmpeq_epi8(_mm_or_si128(Laden16(s + b), Laden16(erstesOder_)), Laden16(erstesZiel_));
        const __m128i letzte = _mm_cmpeq_epi8(_mm_or_si128(Laden16(letztes), Laden16(letztesOder_)), Laden16(letztesZiel_));
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(erste, letzte))) & SucheIntern::Unterste(StartsAb(b, n));
    }

    // The first block inline; a field with more starts goes on out of line, in blocks of which
    // the last is moved back so that its loads stay readable.
    bool SucheSse2(const char* s, std::size_t n, std::size_t lesbar) const noexcept
    {
        return Treffer(BlockSse2(s, 0, n), s) || (StartsAb(16, n) != 0 && WeitereSse2(s, n, lesbar));
    }
    [[gnu::noinline]] bool WeitereSse2(const char* s, std::size_t n, std::size_t lesbar) const noexcept
    {
        for (std::size_t b = 16;; b += 16) {
            b = std::min(b, lesbar - 16 - (text_.size() - 1));
            if (Treffer(BlockSse2(s, b, n), s + b))
                return true;
            if (StartsAb(b + 16, n) == 0)
                return false;
        }
    }
#endif

#if defined(ZANDREL_SUCHE_AVX2)
    __attribute__((target("avx2"))) static __m256i Laden32(const char* q) noexcept
    {
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q));
    }

    // As with SSE2, 32 starts a block, so that a whole place field is one.
    __attribute__((target("avx2,bmi2"))) unsigned BlockAvx2(const char* s, std::size_t b, std::size_t n) const noexcept
    {
        const char* const letztes = s + b + text_.size() - 1;
        const __m256i erste = _mm256_cmpeq_epi8(_mm256_or_si256(Laden32(s + b), Laden32(erstesOder_)), Laden32(erstesZiel_));
        const __m256i letzte = _mm256_cmpeq_epi8(_mm256_or_si256(Laden32(letztes), Laden32(letztesOder_)), Laden32(letztesZiel_));
        // bzhi keeps the bits below its index, all of them from 32 on.
        return _bzhi_u32(static_cast<unsigned>(_mm256_movemask_epi8(_mm256_and_si256(erste, letzte))), StartsAb(b, n));
    }
    __attribute__((target("avx2,bmi2"))) bool SucheAvx2(const char* s, std::size_t n, std::size_t lesbar) const noexcept
    {
        return Treffer(BlockAvx2(s, 0, n), s) || (StartsAb(32, n) != 0 && WeitereAvx2(s, n, lesbar));
    }
    [[gnu::noinline]] __attribute__((target("avx2,bmi2"))) bool WeitereAvx2(const char* s, std::size_t n, std::size_t lesbar) const noexcept
    {
        for (std::size_t b = 32;; b += 32) {
            b = std::min(b, lesbar - 32 - (text_.size() - 1));
            if (Treffer(BlockAvx2(s, b, n), s + b))
                return true;
            if (StartsAb(b + 32, n) == 0)
                return false;
        }
    }
#endif

    // How many starts from b on leave the text within the n bytes of the field, counted up to
    // 32: without a branch, since whether a field is long enough varies from field to field.
    unsigned StartsAb(std::size_t b, std::size_t n) const noexcept
    {
        const auto k = static_cast<std::ptrdiff_t>(n + 1 - b) - static_cast<std::ptrdiff_t>(text_.size());
        return static_cast<unsigned>(std::clamp<std::ptrdiff_t>(k, 0, 32));
    }

    std::string_view text_;
    alignas(32) char erstesOder_[32] = {}, erstesZiel_[32] = {}, letztesOder_[32] = {}, letztesZiel_[32] = {};
};

// Runs lauf(stufe), a loop over fields, with the best instruction set of this machine as a
// TStufe, so that its comparisons inline into it: a call per field would cost more than the
// comparison itself.
#if defined(ZANDREL_SUCHE_AVX2)
namespace SucheIntern {
template <class Lauf>
__attribute__((target("avx2,bmi2"), flatten)) void LaufAvx2(Lauf& lauf)
{
    lauf(TStufe<TSuchStufe::Avx2>{});
}
}  // namespace SucheIntern
#endif

template <class Lauf>
void SuchLauf(Lauf&& lauf)
{
#if defined(ZANDREL_SUCHE_AVX2)
    if (SucheIntern::BesteStufe == TSuchStufe::Avx2)
        return SucheIntern::LaufAvx2(lauf);
#endif
#if defined(__SSE2__)
    lauf(TStufe<TSuchStufe::Sse2>{});
#else
    lauf(TStufe<TSuchStufe::Skalar>{});
#endif
}

// Whether upperText, already upper-cased, occurs in field upper-cased: the same answer as
// Pos(upperText, UpperCase(field)) != 0.
inline bool EnthaeltGross(std::string_view field, std::string_view upperText) noexcept
{
    return TSuchmuster(upperText).In(field);
}
