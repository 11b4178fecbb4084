#pragma once
// The window about the program and its maker, with the maker's e-mail and web links.

#include "rtl/SysUtils.h"
#include "ui_About.h"
#include "vcl/Forms.h"

// The maker's addresses: Label31 shows the first one's e-mail address, Label30 the second one
// without its scheme.
inline constexpr char MailLink[] = "mailto:info@korvell.example?subject=";
inline constexpr char InternetLink[] = "http://www.korvell.example";

// The e-mail link for a product: its name goes in as it is, unencoded.
AnsiString MailLinkFor(const AnsiString& productName);

class TAboutF : public TForm, private Ui::TAboutF {
    Q_OBJECT

public:
    TAboutF();

    void FormCreate(TObject* Sender);
    void Label30Click(TObject* Sender);
    void Label31Click(TObject* Sender);
};

extern TAboutF* AboutF;
