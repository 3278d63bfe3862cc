/*
 * Edit control that reports its text, selection and text changes to the printer-box base class,
 * which can replace the text through DefinirTexto.
 */
#include "controls/EditImp.h"

#include "controls/Paleta.h"

TEditImp::TEditImp(QWidget* owner) : TControleImpressora<QLineEdit>(owner)
{
    connect(this, &QLineEdit::textChanged, this, [this] { Change(); });
}

QString TEditImp::PegarTexto() const { return text(); }

void TEditImp::DefinirTexto(const QString& texto) { setText(texto); }

QString TEditImp::TextoComSelecao(int& inicio, int& tamanho) const
{
    // Without a selection the caret counts as the start and the length is 0.
    inicio = hasSelectedText() ? selectionStart() : cursorPosition();
    tamanho = selectionLength();
    return text();
}

void EditImp::Register(TPaleta& paleta)
{
    paleta.RegisterComponents<TEditImp>(PaginaCompsKXP, QStringLiteral("controls/EditImp.h"),
                                        QStringLiteral("One-line edit whose text must fit a box on the printed page"));
}
