#pragma once
// Data lines in the program's own columns, for small test data files.

#include <string>
#include <string_view>
#include <vector>

struct BankZeile {
    std::string blz, name, plz, ort;
};

// BLZ in columns 1-8, name 9-66, postcode 94-98, place from 99 on.
inline std::string Zeile(const BankZeile& b)
{
    std::string line = b.blz;
    line.resize(8, ' ');
    line += b.name;
    line.resize(93, ' ');
    line += b.plz;
    line.resize(98, ' ');
    line += b.ort;
    return line;
}

inline std::string Datei(const std::vector<BankZeile>& banks, std::string_view lineEnd = "\r\n")
{
    std::string bytes;
    for (const auto& b : banks)
        bytes += Zeile(b) + std::string(lineEnd);
    return bytes;
}
