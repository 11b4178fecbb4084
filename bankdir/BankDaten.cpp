#include "BankDaten.h"

#include "rtl/TextFile.h"

// Static storage, empty at start: constant-initialised, so it costs nothing until touched.
constinit TBankTabelle BankDaten;
std::int32_t BankAnzahl = 0;

void SetzeBankSatz(TBankSatz& satz, std::string_view line)
{
    using namespace BankSpalten;
    satz.BLZ = Copy(line, BlzFrom, BlzCount);
    satz.Bankname = Copy(line, NameFrom, NameCount);
    satz.PLZ = Copy(line, PlzFrom, PlzCount);
    satz.Ort = Copy(line, OrtFrom, OrtCount);
}

void LadeBankdaten(int datenbestand)
{
    const char* fileName = nullptr;
    switch (datenbestand) {
    case 1: fileName = "blz.asc"; break;
    case 2: fileName = "blz2.asc"; break;
    default: throw EInOutError(IoCode::InvalidName);
    }

    TTextReader file(fileName);  // closed on every way out
    AnsiString line;
    line.reserve(BankSpalten::Read);
    std::int32_t i = 1;
    while (!file.Eof()) {
        file.ReadLn(line, BankSpalten::Read);
        SetzeBankSatz(BankDaten[i], line);  // the 25001st line raises before it is stored
        ++i;
    }
    file.Close();
    BankAnzahl = i - 1;
}
