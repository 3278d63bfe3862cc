#pragma once

#include <QLabel>

// A label showing the running program's version as four numbers joined by dots, or
// "?.?.?.?" when the program carries none. The caption is computed once, at construction.
class TCustomVersao : public QLabel {
    Q_OBJECT
    // The caption is the running program's: read only, so a form neither stores nor restores it.
    Q_PROPERTY(QString text READ text)

public:
    // projetando: made for a form being designed, where the running program is the form
    // designer.
    explicit TCustomVersao(QWidget* owner = nullptr, bool projetando = false);

    // The version the program declares (QCoreApplication::applicationVersion, which each
    // program sets from its build), as VersaoEmQuatroPartes shows it.
    static QString VersaoDoPrograma();
    // The form designer's version: the one it declares, else that of the Qt it runs on,
    // which is Qt Designer's own.
    static QString VersaoDoProjetista();
    // One to four whole numbers of 0 to 65535 joined by dots, the missing ones 0; any other
    // text reads as no version.
    static QString VersaoEmQuatroPartes(const QString& declarada);
};

class TPaleta;

namespace CustomVersao {
// Puts TCustomVersao on the palette page "TALVORAN".
void Register(TPaleta& paleta);
}  // namespace CustomVersao
