#pragma once

#include "controls/PropriedadesPublicadas.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Colors.h"

#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

// One plotted point of a somatochart.
class TPonto {
public:
    double X = 0;  // -6 to 6 on the chart's axis
    double Y = 0;  // -6 to 12 on the chart's axis
    TColor Cor = 0;
    int Forma = 0;    // 0 filled circle, 1 cross, any other value no marker
    int Tamanho = 0;  // marker half size in chart units
    QString Descricao;
};

// The points of a chart. Only AdicionarPonto, AlterarPonto and ExcluirPonto notify; a point
// changed through Items() notifies nothing.
class TColecaoDePontos {
public:
    using TNotificacao = std::function<void(TColecaoDePontos& Sender)>;

    // AlterarPonto keeps the colour when given this value, Forma and Tamanho when given -1.
    static constexpr TColor CorInalterada = 2147483647;

    int Count() const { return static_cast<int>(pontos_.size()); }
    // Raises EListError outside 0 to Count - 1.
    TPonto& Items(int index);
    const TPonto& Items(int index) const;

    void AdicionarPonto(TColor Cor, int Forma, double X, double Y, int Tamanho, const QString& Descricao);
    // Does nothing, and notifies nothing, for an index outside 0 to Count - 1.
    void AlterarPonto(int index, TColor Cor, double X, double Y, int Forma, int Tamanho, const QString& Descricao);
    void ExcluirPonto(int index);

    // The collection's own operations, which notify nothing.
    void Clear() { pontos_.clear(); }
    TPonto& Add();

    TNotificacao OnPontoAdicionado;
    TNotificacao OnPontoAlterado;
    TNotificacao OnPontoExcluido;

private:
    bool IndiceValido(int index) const { return index >= 0 && index < Count(); }

    std::vector<std::unique_ptr<TPonto>> pontos_;
};

// The legend box, drawn on the chart's canvas at (CoordIniX, CoordIniY) in the control's
// pixels, one line (marker and text) per point. Never scaled, moved or printed by the chart.
class TLegendaSomatocarta {
public:
    using TEvento = std::function<void(TLegendaSomatocarta& Sender)>;

    // Neither the canvas nor the points are owned.
    TLegendaSomatocarta(TCanvas* canvas, TColecaoDePontos* pontos);

    bool Visivel() const { return visivel_; }
    void AjustarFbVisivel(bool value);
    bool MostrarCoord() const { return mostrarCoord_; }
    void AjustarFbMostrarCoord(bool value);
    int CoordIniX() const { return coordIniX_; }
    void AjustarCoordIniX(int value);
    int CoordIniY() const { return coordIniY_; }
    void AjustarCoordIniY(int value);
    int OffsetBorda() const { return offsetBorda_; }
    void AjustarOffsetBorda(int value);
    int LargDaPaginaNaTela() const { return largDaPaginaNaTela_; }
    void AjustarLargDaPaginaNaTela(int value) { largDaPaginaNaTela_ = value; }
    TColor CorDaBorda() const { return corDaBorda_; }
    void AjustarFcCorDaBorda(TColor value);
    TColor CorDeFundo() const { return corDeFundo_; }
    void AjustarFcCorDeFundo(TColor value);
    TColor CorDaFonte() const { return corDaFonte_; }
    void AjustarFcCorDaFonte(TColor value);
    int TamDaFonte() const { return tamDaFonte_; }
    void AjustarTamDaFonte(int value);
    QString NomeDaFonte() const { return nomeDaFonte_; }
    void AjustarNomeDaFonte(const QString& value);

    // Fired when the box shrank or went away, so the chart repaints what it no longer covers.
    TEvento OnFundoPrecisaRepaint;
    // Fired after the legend drew on its canvas, so the control showing that canvas refreshes.
    std::function<void()> OnDesenhou;

    // The size kept by the last measure; (0, 0) while there are no points.
    QSize Tamanho() const { return tamanho_; }
    QSize CalcularTamanhoDaLegenda();
    void ApagarLegenda();
    void PlotarLegenda(bool recalcular);

    // The line text of a point: with MostrarCoord "(X; Y) - Descricao", else Descricao.
    QString TextoDaLinha(const TPonto& ponto) const;
    // The box in the control's pixels, as large as the last measure.
    TRect Retangulo() const;

private:
    static constexpr int EspacoMarcadorTexto = 3;

    void PrepararFonte();
    void PlotarMoldura();
    void PlotarLinha(const TPonto& ponto, int x0, int y, int alturaTexto);
    void Redesenhar();
    void MoverPara(int x, int y);
    void AvisarFundo();
    void Desenhou();

    TCanvas* canvas_;
    TColecaoDePontos* pontos_;
    bool visivel_ = true;
    bool mostrarCoord_ = true;
    int coordIniX_ = 250;
    int coordIniY_ = 5;
    int offsetBorda_ = 5;
    int largDaPaginaNaTela_ = 504;
    TColor corDaBorda_ = clNone;
    TColor corDeFundo_ = clNone;
    TColor corDaFonte_ = clBlack;
    int tamDaFonte_ = 8;
    QString nomeDaFonte_ = QStringLiteral("Times New Roman");
    QSize tamanho_{0, 0};
};

// The three corner pictures of the chart (45 x 45 each), loaded from the program's images
// "ENDO", "MESO" and "ECTO". Setting one copies the given image and fires its notification.
class TFigurasSomatocarta {
public:
    TFigurasSomatocarta();

    const QImage& FiguraEndo() const { return figuraEndo_; }
    void AjustarFiguraEndo(const QImage& value);
    const QImage& FiguraMeso() const { return figuraMeso_; }
    void AjustarFiguraMeso(const QImage& value);
    const QImage& FiguraEcto() const { return figuraEcto_; }
    void AjustarFiguraEcto(const QImage& value);

    std::function<void()> OnFiguraEndoAlterada;
    std::function<void()> OnFiguraMesoAlterada;
    std::function<void()> OnFiguraEctoAlterada;

private:
    QImage figuraEndo_;
    QImage figuraMeso_;
    QImage figuraEcto_;
};

// The chart's derived geometry in chart units; the vertices are the top (mesomorphy), the
// lower left (endomorphy) and the lower right (ectomorphy) corner of the triangle.
struct TGeometriaSomatocarta {
    int A = 0;     // text unit: label font height and label box size
    int B = 0;     // margin around the triangle
    int C = 0;     // room for the Y axis at the left
    int L = 0;     // side of the triangle and radius of its arcs
    double H = 0;  // height of the triangle
    QPoint M;
    QPoint N;
    QPoint E;
};

// A somatochart: the rounded triangle of the three body-type components with its axes,
// pictures, points and legend. Every drawing happens at once on a backing image that the
// control shows, and, through ImprimirSomatocarta, on a page of the open print job.
class TSomatocarta : public QWidget {
    Q_OBJECT
    // Data carried as text, which a form keeps out of translation.
    KXP_NAO_TRADUZIDAS("Pontos Legenda_NomeDaFonte Figuras_FiguraEndo Figuras_FiguraMeso Figuras_FiguraEcto")
    Q_PROPERTY(double OffsetCartaMultiplicador READ OffsetCartaMultiplicador WRITE AjustarFdOffsetCartaMultiplicador)
    Q_PROPERTY(int LargDaPaginaNaTela READ LargDaPaginaNaTela WRITE AjustarLargDaPaginaNaTela)
    Q_PROPERTY(int TamanhoDaCarta READ TamanhoDaCarta WRITE AjustarTamanhoDaCarta)
    // Follows TamanhoDaCarta on the current printer, so a form keeps only that.
    Q_PROPERTY(int TamanhoDaCartaMM READ TamanhoDaCartaMM WRITE AjustarTamanhoDaCartaMM STORED false)
    Q_PROPERTY(bool MostrarEixos READ MostrarEixos WRITE AjustarFbMostrarEixos)
    Q_PROPERTY(bool MostrarCoord READ MostrarCoord WRITE AjustarFbMostrarCoord)
    Q_PROPERTY(QString Pontos READ TextoDosPontos WRITE AjustarTextoDosPontos)
    KXP_COR_PUBLICADA(CorDeFundo, corDeFundo_, AjustarFcCorDeFundo)
    KXP_COR_PUBLICADA(CorDosEixos, corDosEixos_, AjustarFcCorDosEixos)
    KXP_COR_PUBLICADA(CorDaFonte, corDaFonte_, AjustarFcCorDaFonte)
    KXP_COR_PUBLICADA(CorDaCarta, corDaCarta_, AjustarFcCorDaCarta)
    KXP_COR_PUBLICADA(CorDaBorda, corDaBorda_, AjustarFcCorDaBorda)
    Q_PROPERTY(bool MostrarLinhasInternas READ MostrarLinhasInternas WRITE AjustarFbMostrarLinhasInternas)
    KXP_PUBLICADA(bool, Legenda_Visivel, legenda_->Visivel(), legenda_->AjustarFbVisivel(value))
    KXP_PUBLICADA(bool, Legenda_MostrarCoord, legenda_->MostrarCoord(), legenda_->AjustarFbMostrarCoord(value))
    KXP_PUBLICADA(int, Legenda_CoordIniX, legenda_->CoordIniX(), legenda_->AjustarCoordIniX(value))
    KXP_PUBLICADA(int, Legenda_CoordIniY, legenda_->CoordIniY(), legenda_->AjustarCoordIniY(value))
    KXP_PUBLICADA(int, Legenda_OffsetBorda, legenda_->OffsetBorda(), legenda_->AjustarOffsetBorda(value))
    KXP_PUBLICADA(int, Legenda_LargDaPaginaNaTela, legenda_->LargDaPaginaNaTela(),
                  legenda_->AjustarLargDaPaginaNaTela(value))
    KXP_COR_PUBLICADA(Legenda_CorDaBorda, legenda_->CorDaBorda(), legenda_->AjustarFcCorDaBorda)
    KXP_COR_PUBLICADA(Legenda_CorDeFundo, legenda_->CorDeFundo(), legenda_->AjustarFcCorDeFundo)
    KXP_COR_PUBLICADA(Legenda_CorDaFonte, legenda_->CorDaFonte(), legenda_->AjustarFcCorDaFonte)
    KXP_PUBLICADA(int, Legenda_TamDaFonte, legenda_->TamDaFonte(), legenda_->AjustarTamDaFonte(value))
    KXP_PUBLICADA(QString, Legenda_NomeDaFonte, legenda_->NomeDaFonte(), legenda_->AjustarNomeDaFonte(value))
    Q_PROPERTY(bool MostrarFiguras READ MostrarFiguras WRITE AjustarFbMostrarFiguras)
    KXP_PUBLICADA(QString, Figuras_FiguraEndo, FiguraPublicada(figuras_->FiguraEndo()),
                  AjustarFiguraPublicada(QStringLiteral("Figuras_FiguraEndo"), value,
                                         &TFigurasSomatocarta::AjustarFiguraEndo))
    KXP_PUBLICADA(QString, Figuras_FiguraMeso, FiguraPublicada(figuras_->FiguraMeso()),
                  AjustarFiguraPublicada(QStringLiteral("Figuras_FiguraMeso"), value,
                                         &TFigurasSomatocarta::AjustarFiguraMeso))
    KXP_PUBLICADA(QString, Figuras_FiguraEcto, FiguraPublicada(figuras_->FiguraEcto()),
                  AjustarFiguraPublicada(QStringLiteral("Figuras_FiguraEcto"), value,
                                         &TFigurasSomatocarta::AjustarFiguraEcto))

public:
    static constexpr int UnidadeMilimetros = 10;

    explicit TSomatocarta(QWidget* owner = nullptr);
    ~TSomatocarta() override;

    double OffsetCartaMultiplicador() const { return offsetCartaMultiplicador_; }
    // Ignored outside 0 to 5.
    void AjustarFdOffsetCartaMultiplicador(double value);
    int LargDaPaginaNaTela() const { return largDaPaginaNaTela_; }
    // A divisor of the size conversions and of printing: values below 1 are ignored.
    void AjustarLargDaPaginaNaTela(int value);
    int TamanhoDaCarta() const { return tamanhoDaCarta_; }
    void AjustarTamanhoDaCarta(int value);
    int TamanhoDaCartaMM() const { return tamanhoDaCartaMM_; }
    void AjustarTamanhoDaCartaMM(int value);
    bool MostrarEixos() const { return mostrarEixos_; }
    void AjustarFbMostrarEixos(bool value);
    bool MostrarCoord() const { return mostrarCoord_; }
    void AjustarFbMostrarCoord(bool value);
    TColecaoDePontos& Pontos() { return *pontos_; }
    // The points as a form stores them: a JSON array with one object per point that names
    // the point's properties other than 0 and empty; empty for no points.
    QString TextoDosPontos() const;
    // Replaces the points and redraws; a text that is not such an array changes nothing, and
    // a point that is not such an object is left out. Each refusal is reported.
    void AjustarTextoDosPontos(const QString& texto);
    TColor CorDeFundo() const { return corDeFundo_; }
    void AjustarFcCorDeFundo(TColor value);
    TColor CorDosEixos() const { return corDosEixos_; }
    void AjustarFcCorDosEixos(TColor value);
    TColor CorDaFonte() const { return corDaFonte_; }
    void AjustarFcCorDaFonte(TColor value);
    TColor CorDaCarta() const { return corDaCarta_; }
    void AjustarFcCorDaCarta(TColor value);
    TColor CorDaBorda() const { return corDaBorda_; }
    void AjustarFcCorDaBorda(TColor value);
    bool MostrarLinhasInternas() const { return mostrarLinhasInternas_; }
    void AjustarFbMostrarLinhasInternas(bool value);
    TLegendaSomatocarta& Legenda() { return *legenda_; }
    bool MostrarFiguras() const { return mostrarFiguras_; }
    void AjustarFbMostrarFiguras(bool value);
    TFigurasSomatocarta& Figuras() { return *figuras_; }

    const TGeometriaSomatocarta& Geometria() const { return geometria_; }
    // Where a point lands, in chart units.
    QPoint PosicaoDoPonto(const TPonto& ponto) const;
    // The image the control shows, drawn on through its canvas.
    const QImage& Imagem() const { return imagem_; }

    void Paint();
    void DepoisAjusteTamanhoDaCarta();
    void PlotarSomatocarta();
    void PlotarEixos();
    void PlotarPonto(const TPonto& ponto);
    void PlotarFiguraEndo();
    void PlotarFiguraMeso();
    void PlotarFiguraEcto();
    // Draws the chart, without its legend, on the open print job's page with its top left
    // corner at (left, top) from the sheet's edge: millimetres for unit 10, else chart units.
    void ImprimirSomatocarta(int left, int top, int unidade);

signals:
    // A published property refused a value it was given: a warning on standard error says
    // the same, and a form designer shows it.
    void ValorRecusado(const QString& propriedade, const QString& motivo);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class Impressao;

    // An empty text is no picture; a text that holds no PNG picture is refused.
    void AjustarFiguraPublicada(const QString& propriedade, const QString& texto,
                                void (TFigurasSomatocarta::*ajustar)(const QImage&));
    void Recusar(const QString& propriedade, const QString& motivo);

    void OnPontoAdicionado();
    void OnFPontosAlterado();
    void OnRepaintDevidoLegenda();

    // The chart's millimetres for a size in chart units, and back, on the current printer.
    int MilimetrosDe(int tamanho) const;
    int TamanhoDe(int milimetros) const;
    void CalcularVertices();
    int Dx(double x) const;
    int Dy(double y) const;
    TRect RetanguloDispositivo(double left, double top, double right, double bottom) const;
    TRect RetanguloDoControle() const;
    int TamanhoDaFonteDosRotulos() const;
    void PrepararFonte();

    void PlotarFundo();
    void PlotarContorno();
    void PlotarLinhasInternas();
    void PlotarFiguras();
    void PlotarNomes();
    void PlotarFigura(const QImage& figura, double left, double top);
    void PlotarMoldura();
    void PlotarEixoX(int y0);
    void PlotarEixoY();
    void AjustarImagem();
    void Mostrar();
    bool Imprimindo() const { return canvas_ != &canvasProprio_; }

    double offsetCartaMultiplicador_ = 2.5;
    int largDaPaginaNaTela_ = 504;
    int tamanhoDaCarta_ = 300;
    int tamanhoDaCartaMM_ = 0;
    bool mostrarEixos_ = true;
    bool mostrarCoord_ = true;
    TColor corDeFundo_ = clWhite;
    TColor corDosEixos_ = clBlack;
    TColor corDaFonte_ = RGBColor(0, 0, 255);
    TColor corDaCarta_ = RGBColor(255, 0, 0);
    TColor corDaBorda_ = RGBColor(255, 0, 0);
    bool mostrarLinhasInternas_ = true;
    bool mostrarFiguras_ = true;

    TGeometriaSomatocarta geometria_;
    float escala_ = 1.0F;
    int origemX_ = 0;
    int origemY_ = 0;
    QImage imagem_;
    TCanvas canvasProprio_;
    TCanvas* canvas_ = &canvasProprio_;
    bool pintando_ = false;

    std::unique_ptr<TColecaoDePontos> pontos_;
    std::unique_ptr<TLegendaSomatocarta> legenda_;
    std::unique_ptr<TFigurasSomatocarta> figuras_;
};

class TPaleta;

namespace Somatocarta {
// Puts TSomatocarta on the palette page "CompsKXP".
// The property editor of Pontos is the designer's: the chart's task menu entry "Edit points...".
void Register(TPaleta& paleta);
}  // namespace Somatocarta
