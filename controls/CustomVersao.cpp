/*
 * Shows a version as a label of four dot-separated numbers, set once at construction; the running
 * program's and the designer's version both pass through the same normalising step.
 */
#include "controls/CustomVersao.h"

#include "controls/Paleta.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QStringList>

namespace {
const QString SemVersao = QStringLiteral("?.?.?.?");
}

TCustomVersao::TCustomVersao(QWidget* owner, bool projetando) : QLabel(owner)
{
    setText(projetando ? VersaoDoProjetista() : VersaoDoPrograma());
}

// With no version declared, the split yields one empty part, which fails the number check, so the
// label reads "?.?.?.?".
QString TCustomVersao::VersaoDoPrograma() { return VersaoEmQuatroPartes(QCoreApplication::applicationVersion()); }

QString TCustomVersao::VersaoDoProjetista()
{
    const QString declarada = QCoreApplication::applicationVersion();
    // An application that declares no version shows Qt's runtime version instead of the question
    // marks.
    return VersaoEmQuatroPartes(declarada.isEmpty() ? QLibraryInfo::version().toString() : declarada);
}

QString TCustomVersao::VersaoEmQuatroPartes(const QString& declarada)
{
    // A version of fewer parts, such as Qt Designer's own "6.4.2", has its missing parts 0.
    QStringList partes = declarada.split(QLatin1Char('.'));
    if (partes.size() > 4)
        return SemVersao;
    while (partes.size() < 4)
        partes << QStringLiteral("0");
    QStringList numeros;
    for (const QString& parte : partes) {
        bool ok = false;
        const uint numero = parte.toUInt(&ok);
        // One bad part rejects the whole version: 65535 passes, 65536 or "2b" does not.
        if (!ok || numero > 0xFFFF)
            return SemVersao;
        numeros << QString::number(numero);
    }
    return numeros.join(QLatin1Char('.'));
}

void CustomVersao::Register(TPaleta& paleta)
{
    paleta.RegisterComponents<TCustomVersao>(PaginaTalvoran, QStringLiteral("controls/CustomVersao.h"),
                                             QStringLiteral("Label showing the running program's version"));
}
