#pragma once
// Counted 8-bit strings (code page 1252) and the string routines of the run-time library.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "rtl/SysUtils.h"

// Reads a short string's whole storage; defined by the bank search's comparison, its one user.
struct TShortStringStorage;

// A counted string of fixed capacity. Assigning a longer text keeps its first Capacity bytes.
template <std::size_t Capacity>
class TShortString {
    static_assert(Capacity > 0 && Capacity < 256, "a short string holds at most 255 bytes");

public:
    constexpr TShortString() = default;

    void Assign(const char* data, std::size_t length) noexcept
    {
        length_ = static_cast<std::uint8_t>(std::min(length, Capacity));
        if (length_ != 0)
            std::memcpy(data_, data, length_);
    }
    void Assign(std::string_view text) noexcept { Assign(text.data(), text.size()); }
    TShortString& operator=(std::string_view text) noexcept
    {
        Assign(text);
        return *this;
    }

    static constexpr std::size_t capacity() noexcept { return Capacity; }
    std::size_t size() const noexcept { return length_; }
    bool empty() const noexcept { return length_ == 0; }
    const char* data() const noexcept { return data_; }
    std::string_view view() const noexcept { return {data_, length_}; }
    AnsiString str() const { return AnsiString(data_, length_); }
    operator std::string_view() const noexcept { return view(); }

    friend bool operator==(const TShortString& a, std::string_view b) noexcept { return a.view() == b; }

private:
    friend struct TShortStringStorage;

    std::uint8_t length_ = 0;
    // All Capacity bytes may be read: they are zero from construction on, and those beyond
    // length_ hold older texts.
    char data_[Capacity] = {};
};

// Upper-cases a to z only: umlauts and the sharp s stay as they are.
constexpr char UpCase(char c) noexcept { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - ('a' - 'A')) : c; }

inline AnsiString UpperCase(std::string_view s)
{
    AnsiString result(s);
    for (char& c : result)
        c = UpCase(c);
    return result;
}

// 1-based position of the first occurrence of sub in s; 0 when there is none or either is empty.
inline std::size_t Pos(std::string_view sub, std::string_view s) noexcept
{
    if (sub.empty() || s.empty())
        return 0;
    const std::size_t at = s.find(sub);
    return at == std::string_view::npos ? 0 : at + 1;
}

// Up to count bytes of s from the 1-based index, clamped to the string.
inline std::string_view Copy(std::string_view s, std::int64_t index, std::int64_t count) noexcept
{
    if (index < 1)
        index = 1;
    if (count <= 0 || index > static_cast<std::int64_t>(s.size()))
        return {};
    const auto start = static_cast<std::size_t>(index - 1);
    return s.substr(
        start, static_cast<std::size_t>(std::min<std::int64_t>(count, static_cast<std::int64_t>(s.size() - start))));
}
