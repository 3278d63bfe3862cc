#pragma once

#include <QLabel>

// A label showing the running program's version as four numbers joined by dots, or
// "?.?.?.?" when the program carries none. The caption is computed once, at construction.
class TCustomVersao : public QLabel {
    Q_OBJECT

public:
    explicit TCustomVersao(QWidget* owner = nullptr);

    // The version the program declares (QCoreApplication::applicationVersion, which each
    // program sets from its build): four whole numbers of 0 to 65535 joined by dots; any
    // other text reads as no version.
    static QString VersaoDoPrograma();
};
