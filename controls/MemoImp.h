#pragma once

#include "controls/InterfaceImpressora.h"

#include <QPlainTextEdit>

// Memo whose text is kept within a print box.
class TMemoImp : public TControleImpressora<QPlainTextEdit> {
    Q_OBJECT
    KXP_PROPRIEDADES_DA_CAIXA_IMPRESSA

public:
    explicit TMemoImp(QWidget* owner = nullptr);

    // The lines joined by carriage return and line feed.
    QString PegarTexto() const override;

protected:
    void DefinirTexto(const QString& texto) override;

private:
    QString TextoComSelecao(int& inicio, int& tamanho) const override;
};

class TPaleta;

namespace MemoImp {
// Puts TMemoImp on the palette page "CompsKXP".
void Register(TPaleta& paleta);
}  // namespace MemoImp
