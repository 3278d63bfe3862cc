#include "controls/EditImp.h"

TEditImp::TEditImp(QWidget* owner) : TControleImpressora<QLineEdit>(owner)
{
    connect(this, &QLineEdit::textChanged, this, [this] { Change(); });
}

QString TEditImp::PegarTexto() const
{
    return text();
}

void TEditImp::DefinirTexto(const QString& texto)
{
    setText(texto);
}

QString TEditImp::TextoComSelecao(int& inicio, int& tamanho) const
{
    inicio = hasSelectedText() ? selectionStart() : cursorPosition();
    tamanho = selectionLength();
    return text();
}
