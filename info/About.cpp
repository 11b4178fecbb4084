#include "About.h"

#include <QStyle>
#include <QStyleFactory>

#include "INI.h"
#include "vcl/Cp1252.h"
#include "vcl/LinkLabel.h"
#include "vcl/Shell.h"

TAboutF* AboutF = nullptr;

AnsiString MailLinkFor(const AnsiString& productName) { return MailLink + productName; }

TAboutF::TAboutF()
{
    setupUi(this);
    InitLayout();
    // Fusion, the style of the whole program, tints a group box's inside; the "Windows" style
    // draws only the etched frame, so that the box shows the window's colour.
    QStyle* classic = QStyleFactory::create("Windows");
    classic->setParent(this);
    GroupBox1->setStyle(classic);
    OnCreate = [this] { FormCreate(this); };
    BindClick(Label30, this, &TAboutF::Label30Click);
    BindClick(Label31, this, &TAboutF::Label31Click);
}

void TAboutF::FormCreate(TObject*)
{
    Label4->setText(AnsiToQt(AnsiString("Korvell Software - ") + ProduktName));
    Label4->resize(Label4->sizeHint());  // grows to the right, as the stored layout's labels do
    SetColor(FensterFarbe);
    SetBorderStyle(FensterRahmen);
    SetControlColor(Panel4, FensterFarbe);
}

namespace {
QWidget* MainWindow() { return Application != nullptr ? Application->MainForm() : nullptr; }
}  // namespace

void TAboutF::Label30Click(TObject*)
{
    ShellExecute(MainWindow(), nullptr, InternetLink, nullptr, nullptr, SW_SHOWNORMAL);
}

void TAboutF::Label31Click(TObject*)
{
    ShellExecute(MainWindow(), nullptr, MailLinkFor(ProduktName), nullptr, nullptr, SW_SHOWNORMAL);
}
