#pragma once
// The bank directory: one bank per entry, loaded from a fixed-column text file.

#include <array>
#include <cstdint>

#include "rtl/Strings.h"

struct TBankSatz {
    TShortString<10> BLZ;
    TShortString<50> Bankname;
    TShortString<5> PLZ;
    TShortString<50> Ort;
};

inline constexpr std::int32_t BankMax = 25000;

// Entries 1 to BankMax; any other index raises ERangeError.
class TBankTable {
public:
    TBankSatz& operator[](std::int32_t i)
    {
        Check(i);
        return entries_[static_cast<std::size_t>(i - 1)];
    }
    const TBankSatz& operator[](std::int32_t i) const
    {
        Check(i);
        return entries_[static_cast<std::size_t>(i - 1)];
    }

private:
    static void Check(std::int32_t i)
    {
        if (i < 1 || i > BankMax)
            throw ERangeError();
    }
    std::array<TBankSatz, BankMax> entries_{};
};

extern TBankTable BankDaten;

// Entries read by the last complete load; 0 before the first one.
extern std::int32_t BankAnzahl;

// Loads data set 1 ("blz.asc", reduced) or 2 ("blz2.asc", complete) from the current directory.
// Raises EInOutError or ERangeError; a failure leaves BankAnzahl as it was.
void LadeBankdaten(int dataSet);

// The columns of a data line.
namespace BankColumns {
inline constexpr int BlzFrom = 1, BlzCount = 8;
inline constexpr int NameFrom = 9, NameCount = 58;
inline constexpr int PlzFrom = 94, PlzCount = 5;
inline constexpr int OrtFrom = 99, OrtCount = 29;
// Nothing from this column on reaches an entry.
inline constexpr std::size_t Read = 127;
}  // namespace BankColumns

// Fills one entry from one data line by the columns above.
void FillEntry(TBankSatz& entry, std::string_view line);
