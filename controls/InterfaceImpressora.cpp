/*
 * Decides whether a text fits the print box by laying it out at the printer's scale. CaixaImpressa
 * works out box and font again on each call, and TextoCabe measures against them, so a changed
 * size, font or alignment counts from the next test. TextoResultante builds the text an insertion
 * would leave, which lets it be tested before the control changes.
 */
#include "controls/InterfaceImpressora.h"

#include "platform/ui/Printer.h"

#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>

#include <algorithm>
#include <limits>

namespace {

constexpr unsigned DT_CENTER = 0x1;
constexpr unsigned DT_RIGHT = 0x2;
constexpr unsigned DT_WORDBREAK = 0x10;
constexpr unsigned DT_NOCLIP = 0x100;
constexpr unsigned DT_CALCRECT = 0x400;
constexpr unsigned kFormatoBase = DT_WORDBREAK | DT_NOCLIP | DT_CALCRECT;

// An A4 sheet's 210 mm at 300 dots per inch, for a machine without printers.
constexpr double kLarguraA4EmPontos = 2480.3149606;

unsigned FlagDeAlinhamento(TAlignment alinhamento)
{
    switch (alinhamento) {
    case taCenter: return DT_CENTER;
    case taRightJustify: return DT_RIGHT;
    case taLeftJustify: break;
    }
    return 0;
}

int AlinhamentoQt(unsigned formato)
{
    if (formato & DT_RIGHT)
        return Qt::AlignRight;
    if (formato & DT_CENTER)
        return Qt::AlignHCenter;
    return Qt::AlignLeft;
}

// Truncates toward zero within the range of int, so an outlandish box stays a box.
int Truncar(double valor)
{
    return int(std::clamp(valor, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

// Carriage returns and line feeds, alone or paired, each break one line.
QString ComQuebrasDeLinha(QString texto)
{
    // Pairs go first; otherwise each "\r\n" would become two breaks and add a line to the measured
    // height.
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    texto.replace(u'\r', u'\n');
    return texto;
}

}  // namespace

TInterfaceImpressora::TInterfaceImpressora(TTextoServido& controle) : controle_(controle), formato_(kFormatoBase) {}

void TInterfaceImpressora::AjustarAlinhamento(TAlignment alinhamento)
{
    alinhamento_ = alinhamento;
    // Rebuilt from the base so the former alignment's bit does not linger: right to centre gives
    // 0x511, not 0x513.
    formato_ = kFormatoBase | FlagDeAlinhamento(alinhamento);
}

TInterfaceImpressora::TCaixaImpressa TInterfaceImpressora::CaixaImpressa() const
{
    TCaixaImpressa caixa;
    const double larguraDaFolha =
        Printer()->HasPrinters() ? double(Printer()->DeviceCaps(PHYSICALWIDTH)) : kLarguraA4EmPontos;
    // A page of no width on screen would give no scale at all: measure the box as it stands.
    caixa.Escala = LargDaPaginaNaTela > 0 ? larguraDaFolha / LargDaPaginaNaTela : 1.0;
    // A page width reported as 0 would shrink box and font to nothing.
    if (caixa.Escala == 0.0)
        caixa.Escala = 1.0;
    // With no printer and the default sizes the scale is about 4.921, so 400 by 60 becomes 1968 by
    // 295.
    caixa.Largura = Truncar(Largura * caixa.Escala);
    caixa.Altura = Truncar(Altura * caixa.Escala);
    // The added half rounds to the nearest size: 6 scales to 29.53 and gives 30.
    caixa.Pontos = Truncar(fonte_.Size() * caixa.Escala + 0.5);
    return caixa;
}

// Scales a copy of the font, since resizing fonte_ itself would compound with every test.
bool TInterfaceImpressora::TextoCabe(const QString& texto) const
{
    const TCaixaImpressa caixa = CaixaImpressa();
    TFont fonte;
    fonte.Assign(fonte_);
    fonte.SetSize(caixa.Pontos);
    const QFontMetrics medida(fonte.ToQFont(), &controle_.Janela());
    const QRect calculado = medida.boundingRect(QRect(0, 0, caixa.Largura, caixa.Altura),
                                                Qt::TextWordWrap | AlinhamentoQt(formato_), ComQuebrasDeLinha(texto));
    // Width is tested too because wrapping cannot narrow a single word longer than the box.
    return calculado.height() <= caixa.Altura && calculado.width() <= caixa.Largura;
}

// The insertion replaces the selection: "X" over the "bc" of "abcd" gives "aXd".
QString TInterfaceImpressora::TextoResultante(const QString& inserido) const
{
    int inicio = 0;
    int tamanho = 0;
    const QString texto = controle_.TextoComSelecao(inicio, tamanho);
    return texto.left(inicio) + inserido + texto.mid(inicio + tamanho);
}

QString TInterfaceImpressora::TextoDoClipboard() const
{
    return QGuiApplication::clipboard()->text(QClipboard::Clipboard);
}

QString TInterfaceImpressora::TextoAposColar() const { return TextoResultante(TextoDoClipboard()); }
