#pragma once

#include "controls/InterfaceImpressora.h"

#include <QLineEdit>

// One-line edit whose text is kept within a print box.
class TEditImp : public TControleImpressora<QLineEdit> {
    Q_OBJECT
    KXP_PROPRIEDADES_DA_CAIXA_IMPRESSA

public:
    explicit TEditImp(QWidget* owner = nullptr);

    QString PegarTexto() const override;

protected:
    void DefinirTexto(const QString& texto) override;

private:
    QString TextoComSelecao(int& inicio, int& tamanho) const override;
};

class TPaleta;

namespace EditImp {
// Puts TEditImp on the palette page "CompsKXP".
void Register(TPaleta& paleta);
}  // namespace EditImp
