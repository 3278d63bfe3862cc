#pragma once

#include "platform/ui/Colors.h"

#include <QDialog>

#include <functional>

class QColorDialog;
class QComboBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TColecaoDePontos;

// A horizontal pair of arrows stepping a position between a minimum and a maximum, without
// wrapping; OnClick follows every click of an arrow.
class TSetasDePosicao : public QWidget {
    Q_OBJECT

public:
    explicit TSetasDePosicao(QWidget* parent);

    int Max() const { return max_; }
    // A lower maximum pulls the position down with it.
    void AjustarMax(int value);
    int Position() const { return position_; }
    void AjustarPosition(int value);

    QToolButton* BotaoAnterior() const { return anterior_; }
    QToolButton* BotaoProximo() const { return proximo_; }

    std::function<void()> OnClick;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Passo(int passo);

    int min_ = 0;
    int max_ = 0;
    int position_ = 0;
    QToolButton* anterior_;
    QToolButton* proximo_;
};

// The dialog in which the points of a somatochart are added, changed and deleted one at a
// time, always through the collection's own operations so the chart redraws itself.
class TEditorPropriedadesPontos : public QDialog {
    Q_OBJECT

public:
    static const QString TextoCamposObrigatorios;
    static const QString TextoErroNosValores;
    static const QString TituloAtencao;

    // The points are not owned.
    explicit TEditorPropriedadesPontos(TColecaoDePontos& pontos, QWidget* owner = nullptr);

    void Inicializar();
    // Any index outside the collection changes nothing.
    void MostrarPonto(int index);

    QFrame* Panel1;
    QLabel* pLabelEditor;
    QLabel* Label1;
    QLineEdit* pEditCoordX;
    QLabel* Label2;
    QLineEdit* pEditCoordY;
    QLabel* Label3;
    QFrame* pShapeCor;
    QLabel* Label7;
    QLineEdit* pEditTamanho;
    QLabel* Label6;
    QComboBox* pComboBoxFormato;
    QLabel* Label4;
    QLineEdit* pEditDescricao;
    TSetasDePosicao* pUpDown;
    QLabel* pLabelAtual_Total;
    QFrame* Panel2;
    QPushButton* pBotaoAcrescentar;
    QPushButton* pBotaoEditar;
    QPushButton* pBotaoExcluir;
    QColorDialog* pColorDialog;

    TColor CorDaForma() const { return corDaForma_; }

    void pBotaoAcrescentarClick();
    void pBotaoEditarClick();
    void pBotaoExcluirClick();
    void pUpDownClick();
    void pShapeCorMouseDown();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TValores {
        double X = 0;
        double Y = 0;
        int Tamanho = 0;
    };

    void CriarCampos();
    void CriarBotoes();
    void AjustarCorDaForma(TColor cor);
    bool CamposObrigatoriosPreenchidos() const;
    TValores ValoresInformados() const;
    void MostrarNenhumPonto();
    void MostrarContagem();
    // True when the key was dealt with here and goes no further.
    bool pEditCoordXKeyPress(QLineEdit& edit, const QKeyEvent& key);

    TColecaoDePontos& pontos_;
    TColor corDaForma_ = clWhite;
};

// The dialog while EditarPontos shows it.
extern TEditorPropriedadesPontos* EditorPropriedadesPontos;

// Shows the points editor modally on the collection.
void EditarPontos(TColecaoDePontos& pontos);
