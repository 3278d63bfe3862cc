#pragma once

#include <QLabel>

// A label showing the running program's version as four numbers joined by dots, or
// "?.?.?.?" when the program carries none. The caption is computed once, at construction.
class TCustomVersao : public QLabel {
    Q_OBJECT
    // The caption is the running program's: read only, so a form neither stores nor restores it.
    Q_PROPERTY(QString text READ text)

public:
    explicit TCustomVersao(QWidget* owner = nullptr);

    // The version the program declares (QCoreApplication::applicationVersion, which each
    // program sets from its build): one to four whole numbers of 0 to 65535 joined by dots,
    // the missing ones 0; any other text reads as no version.
    static QString VersaoDoPrograma();
};

class TPaleta;

namespace CustomVersao {
// Puts TCustomVersao on the palette page "TALVORAN".
void Register(TPaleta& paleta);
}  // namespace CustomVersao
