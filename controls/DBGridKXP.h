#pragma once

#include "platform/engine/DataSet.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QTableView>

#include <functional>

class QFrame;

// The rows of a dataset as a table: one column per field, the fields' display texts.
class TModeloDoDataSet : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit TModeloDoDataSet(QObject* owner = nullptr);

    TDataSet* DataSet() const { return dataSet_; }
    void AjustarDataSet(TDataSet* dataSet);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Display text of a field in a row; empty outside the rows and fields.
    QString Texto(int linha, int coluna) const;

private:
    void Recarregar();

    QPointer<TDataSet> dataSet_;
};

// Data grid over a dataset with a mouse-press event, an event after the grid followed the
// dataset's current record, a switch that leaves the current row unmarked, a red marker
// at the drop row while something is dragged over it, and cell access that leaves the
// current record where it was.
class TDBGridKXP : public QTableView {
    Q_OBJECT
    Q_PROPERTY(bool bMarcaLinhaAtiva READ bMarcaLinhaAtiva WRITE AjustarFbMarcaLinhaAtiva)
    Q_PROPERTY(bool SinalizarArrasto READ SinalizarArrasto WRITE AjustarFbSinalizarArrasto)

public:
    explicit TDBGridKXP(QWidget* owner = nullptr);

    TDataSet* DataSet() const { return modelo_->DataSet(); }
    void AjustarDataSet(TDataSet* dataSet);

    // Fired after every mouse press, with the grid, button, keys and grid client point; the
    // signal CliqueDoMouse follows it.
    std::function<void(TDBGridKXP*, Qt::MouseButton, Qt::KeyboardModifiers, int, int)> OnCliqueDoMouse;
    // Fired after the grid followed a move of the dataset's current record; the signal
    // DepoisScroll follows it.
    std::function<void(TDBGridKXP*)> OnDepoisScroll;
    // Asked during a drag over the grid whether a drop there is accepted.
    std::function<void(TDBGridKXP*, QDragMoveEvent*, bool& aceito)> OnDragOver;

    bool bMarcaLinhaAtiva() const { return marcaLinhaAtiva_; }
    void AjustarFbMarcaLinhaAtiva(bool marcar);
    bool SinalizarArrasto() const { return sinalizarArrasto_; }
    void AjustarFbSinalizarArrasto(bool sinalizar) { sinalizarArrasto_ = sinalizar; }

    QString PegarCelula(int coluna, int linha) const;
    QString PegaValorCelula(int coluna) const;
    int PegarLinhasVisiveis() const;
    int PegarLarguraPadraoDaLinha() const;

    // Whether a data cell is drawn highlighted.
    bool HighlightCell(int coluna, int linha) const;

    // Grid row under the drop marker (0 the title row, -1 none) and the marker's line in
    // grid client pixels; the line is shown only over a row.
    int LinhaDoMarcador() const { return linhaDoMarcador_; }
    bool MarcadorVisivel() const;
    QLine LinhaDoMarcadorNaTela() const;

    // The grid row (0 the title row) under a grid client point; -1 off the cells.
    int LinhaDaGrade(QPoint ponto) const;

signals:
    void CliqueDoMouse(TDBGridKXP* grade, Qt::MouseButton botao, Qt::KeyboardModifiers teclas, int x, int y);
    void DepoisScroll(TDBGridKXP* grade);

protected:
    void mousePressEvent(QMouseEvent* evento) override;
    void dragEnterEvent(QDragEnterEvent* evento) override;
    void dragMoveEvent(QDragMoveEvent* evento) override;
    void dragLeaveEvent(QDragLeaveEvent* evento) override;
    void dropEvent(QDropEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Scroll();
    void SeguirRegistroAtual();
    bool MultiSelecao() const;
    void AcompanharGrade(const QModelIndex& atual);
    void ArrastarSobre(QDragMoveEvent& evento, QPoint pontoNaGrade);
    void MoverMarcador(int linha);
    void ApagarMarcador();
    int BordaInferior(int linha) const;

    TModeloDoDataSet* modelo_;
    QFrame* marcador_;
    // The title row's viewport that drags over the titles arrive through.
    QPointer<QWidget> titulos_;
    bool marcaLinhaAtiva_ = true;
    bool sinalizarArrasto_ = false;
    int linhaDoMarcador_ = -1;
    bool seguindoDataSet_ = false;
};

class TPaleta;

namespace DBGridKXP {
// Puts TDBGridKXP on the palette page "CompsKXP".
void Register(TPaleta& paleta);
}  // namespace DBGridKXP
