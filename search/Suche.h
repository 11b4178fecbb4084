#pragma once
// The comparison of the bank search, without copying the field.

#include <string_view>

#include "rtl/Strings.h"

// Whether upperText, already upper-cased, occurs in field upper-cased: the same answer as
// Pos(upperText, UpperCase(field)) != 0.
inline bool EnthaeltGross(std::string_view field, std::string_view upperText) noexcept
{
    const std::size_t m = upperText.size();
    if (m == 0 || m > field.size())
        return false;
    const char first = upperText[0];
    const char firstLower = (first >= 'A' && first <= 'Z') ? static_cast<char>(first + ('a' - 'A')) : first;
    const char* const last = field.data() + (field.size() - m);
    for (const char* s = field.data(); s <= last; ++s) {
        if (*s != first && *s != firstLower)
            continue;
        std::size_t k = 1;
        while (k < m && UpCase(s[k]) == upperText[k])
            ++k;
        if (k == m)
            return true;
    }
    return false;
}
