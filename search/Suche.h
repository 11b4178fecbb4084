#pragma once
// The comparison of the bank search, without copying the field.

#include <bit>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "rtl/Strings.h"

namespace SucheIntern {

// Whether the bytes between the first and the last of upperText match at s, upper-cased.
inline bool MitteGleich(const char* s, std::string_view upperText) noexcept
{
    for (std::size_t k = 1; k + 1 < upperText.size(); ++k)
        if (UpCase(s[k]) != upperText[k])
            return false;
    return true;
}

#if defined(__SSE2__)
// A byte c matches x when (c | oder) == ziel: for a capital x, oder = 0x20 takes in its small
// letter and nothing else; a small letter x gets a ziel without that bit, which nothing
// reaches, since no upper-cased byte is a small letter; any other x only matches itself.
struct alignas(16) Reihe {
    char b[16];
};
struct Muster {
    Reihe oder[256], ziel[256];
};
inline constexpr Muster MusterTabelle = [] {
    Muster t{};
    for (int x = 0; x < 256; ++x) {
        const bool gross = x >= 'A' && x <= 'Z', klein = x >= 'a' && x <= 'z';
        const char oder = (gross || klein) ? 0x20 : 0;
        const char ziel = static_cast<char>(gross ? (x | 0x20) : klein ? (x & ~0x20) : x);
        for (int j = 0; j < 16; ++j) {
            t.oder[x].b[j] = oder;
            t.ziel[x].b[j] = ziel;
        }
    }
    return t;
}();

// The bytes c with UpCase(c) == x.
struct Faelle {
    explicit Faelle(char x) noexcept
        : oder(_mm_load_si128(reinterpret_cast<const __m128i*>(MusterTabelle.oder[static_cast<unsigned char>(x)].b))),
          ziel(_mm_load_si128(reinterpret_cast<const __m128i*>(MusterTabelle.ziel[static_cast<unsigned char>(x)].b)))
    {
    }
    __m128i Treffer(const char* p) const noexcept
    {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        return _mm_cmpeq_epi8(_mm_or_si128(v, oder), ziel);
    }
    __m128i oder, ziel;
};

// Bit j set where the first and the last byte of upperText fit at s + j, for 16 starts.
inline unsigned Kandidaten(const char* s, std::size_t m, const Faelle& erstes, const Faelle& letztes) noexcept
{
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(erstes.Treffer(s), letztes.Treffer(s + m - 1))));
}

inline bool Pruefe(unsigned mask, const char* s, std::string_view upperText) noexcept
{
    for (; mask != 0; mask &= mask - 1)
        if (MitteGleich(s + std::countr_zero(mask), upperText))
            return true;
    return false;
}
#endif

}  // namespace SucheIntern

// Whether upperText, already upper-cased, occurs in field upper-cased: the same answer as
// Pos(upperText, UpperCase(field)) != 0.
inline bool EnthaeltGross(std::string_view field, std::string_view upperText) noexcept
{
    using namespace SucheIntern;
    const std::size_t m = upperText.size();
    const std::size_t n = field.size();
    if (m == 0 || m > n)
        return false;
    const char first = upperText[0];
    const char last = upperText[m - 1];
    const std::size_t starts = n - m + 1;
    const char* const s = field.data();
#if defined(__SSE2__)
    // Sixteen starts at a time, filtered by the first and the last byte; all loads stay within
    // the field, the last block overlapping the one before it.
    const Faelle erstes(first), letztes(last);
    if (starts >= 16) {
        for (std::size_t i = 0;; i += 16) {
            if (i + 16 > starts)
                i = starts - 16;
            if (Pruefe(Kandidaten(s + i, m, erstes, letztes), s + i, upperText))
                return true;
            if (i + 16 == starts)
                return false;
        }
    }
    if (n <= 48) {
        // A short field goes through one block of a zero-padded copy.
        alignas(16) char copy[64] = {};
        std::memcpy(copy, s, n);
        const unsigned mask = Kandidaten(copy, m, erstes, letztes) & ((1u << starts) - 1);
        return Pruefe(mask, copy, upperText);
    }
#endif
    for (std::size_t i = 0; i < starts; ++i)
        if (UpCase(s[i]) == first && UpCase(s[i + m - 1]) == last && MitteGleich(s + i, upperText))
            return true;
    return false;
}
