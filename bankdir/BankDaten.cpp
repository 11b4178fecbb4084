#include "BankDaten.h"

#include "rtl/TextFile.h"

// Static storage, empty at start: constant-initialised, so it costs nothing until touched.
constinit TBankTable BankDaten;
std::int32_t BankAnzahl = 0;

void FillEntry(TBankSatz& entry, std::string_view line)
{
    using namespace BankColumns;
    if (line.size() >= Read) {
        // A full line, the usual case: fixed sizes, so the copies need no length checks.
        entry.BLZ.Assign(line.data() + BlzFrom - 1, BlzCount);
        entry.Bankname.Assign(line.data() + NameFrom - 1, NameCount);
        entry.PLZ.Assign(line.data() + PlzFrom - 1, PlzCount);
        entry.Ort.Assign(line.data() + OrtFrom - 1, OrtCount);
        return;
    }
    entry.BLZ = Copy(line, BlzFrom, BlzCount);
    entry.Bankname = Copy(line, NameFrom, NameCount);
    entry.PLZ = Copy(line, PlzFrom, PlzCount);
    entry.Ort = Copy(line, OrtFrom, OrtCount);
}

void LadeBankdaten(int dataSet)
{
    const char* fileName = nullptr;
    switch (dataSet) {
    case 1: fileName = "blz.asc"; break;
    case 2: fileName = "blz2.asc"; break;
    default: throw EInOutError(IoCode::InvalidName);
    }

    TTextReader file(fileName);  // closed on every way out
    AnsiString line;
    line.reserve(BankColumns::Read);
    std::int32_t i = 1;
    while (!file.Eof()) {
        const std::string_view kept = file.ReadLnView(line, BankColumns::Read);
        FillEntry(BankDaten[i], kept);  // the 25001st line raises before it is stored
        ++i;
    }
    file.Close();
    BankAnzahl = i - 1;
}
