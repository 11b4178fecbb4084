#include "BankDaten.h"

#include "rtl/TextFile.h"

// Static storage, empty at start: constant-initialised, so it costs nothing until touched.
constinit TBankTabelle BankDaten;
std::int32_t BankAnzahl = 0;

void SetzeBankSatz(TBankSatz& satz, std::string_view line)
{
    using namespace BankSpalten;
    if (line.size() >= Read) {
        // A full line, the usual case: fixed sizes, so the copies need no length checks.
        satz.BLZ.Assign(line.data() + BlzFrom - 1, BlzCount);
        satz.Bankname.Assign(line.data() + NameFrom - 1, NameCount);
        satz.PLZ.Assign(line.data() + PlzFrom - 1, PlzCount);
        satz.Ort.Assign(line.data() + OrtFrom - 1, OrtCount);
        return;
    }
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
        const std::string_view kept = file.ReadLnView(line, BankSpalten::Read);
        SetzeBankSatz(BankDaten[i], kept);  // the 25001st line raises before it is stored
        ++i;
    }
    file.Close();
    BankAnzahl = i - 1;
}
