#pragma once
// Data lines in the program's own columns, for small test data files, and the entries the loader
// makes of them.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "BankDaten.h"

// A bank's four fields: those a data line is written with, and those an entry of the table holds.
struct BankFields {
    std::string blz, name, plz, ort;
    bool operator==(const BankFields&) const = default;
};
using Entry = BankFields;

// Entry i (from 1) of the loaded table, its fields as they are held.
inline Entry At(std::int32_t i)
{
    const TBankSatz& s = BankDaten[i];
    return {s.BLZ.str(), s.Bankname.str(), s.PLZ.str(), s.Ort.str()};
}

// Padded with blanks to the width; a longer text stays whole and moves what follows.
inline std::string Pad(std::string_view s, std::size_t width)
{
    std::string padded(s);
    padded.resize(std::max(width, s.size()), ' ');
    return padded;
}

// BLZ in columns 1-8, name 9-66, postcode 94-98, place from 99 on.
inline std::string LineOf(const BankFields& b) { return Pad(b.blz, 8) + Pad(b.name, 85) + Pad(b.plz, 5) + b.ort; }

// Each line followed by the line end.
inline std::string Lines(const std::vector<std::string>& lines, std::string_view end = "\r\n")
{
    std::string bytes;
    for (const auto& line : lines)
        bytes += line + std::string(end);
    return bytes;
}

inline std::string FileOf(const std::vector<BankFields>& banks, std::string_view lineEnd = "\r\n")
{
    std::vector<std::string> lines;
    for (const auto& b : banks)
        lines.push_back(LineOf(b));
    return Lines(lines, lineEnd);
}
