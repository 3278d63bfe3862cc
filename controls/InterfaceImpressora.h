#pragma once

#include "controls/PropriedadesPublicadas.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Colors.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QObject>
#include <QPalette>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

// In a namespace of its own only so that a form designer lists the alignments by name.
namespace TiposImpressora {
Q_NAMESPACE
enum TAlignment { taLeftJustify = 0, taRightJustify = 1, taCenter = 2 };
Q_ENUM_NS(TAlignment)
}  // namespace TiposImpressora
using TiposImpressora::TAlignment;
using enum TiposImpressora::TAlignment;

// What the print box reads of the control it serves.
class TTextoServido {
public:
    virtual QWidget& Janela() = 0;
    // The control's text with its selection in character positions of that text.
    virtual QString TextoComSelecao(int& inicio, int& tamanho) const = 0;

protected:
    ~TTextoServido() = default;
};

// The box on the page that a control's text will be printed into, and the test whether a
// text fits it. Sizes are in units of a page drawn LargDaPaginaNaTela units wide on screen;
// the test measures at the printer's scale, so small screen fonts do not skew it.
class TInterfaceImpressora {
public:
    // The box and font at print scale, as one test measures them.
    struct TCaixaImpressa {
        double Escala = 1.0;  // printer dots per page unit
        int Largura = 0;      // dots
        int Altura = 0;       // dots
        int Pontos = 0;       // font size
    };

    explicit TInterfaceImpressora(TTextoServido& controle);

    TAlignment Alinhamento() const { return alinhamento_; }
    void AjustarAlinhamento(TAlignment alinhamento);
    TFont& Fonte() { return fonte_; }
    const TFont& Fonte() const { return fonte_; }
    // Copies the given font's attributes.
    void AjustarFonte(const TFont& fonte) { fonte_.Assign(fonte); }

    int Largura = 400;
    int Altura = 60;
    int LargDaPaginaNaTela = 504;

    // Text-drawing flags of the measure: word break, no clip, compute only, alignment.
    unsigned FormatoDeMedida() const { return formato_; }

    TCaixaImpressa CaixaImpressa() const;
    bool TextoCabe(const QString& texto) const;
    QString TextoResultante(const QString& inserido) const;
    QString TextoDoClipboard() const;
    QString TextoAposColar() const;

private:
    TTextoServido& controle_;
    TAlignment alinhamento_ = taLeftJustify;
    TFont fonte_;
    unsigned formato_;
};

// The edit and memo that keep their text within a print box: while the check is on, a
// typed character or a paste that would overflow the box is refused and reported through
// OnLimiteTexto; a text over the limit shows the CorLimite background.
template <class TBase>
class TControleImpressora : public TBase, protected TTextoServido {
public:
    explicit TControleImpressora(QWidget* owner)
        : TBase(owner), interface_(std::make_unique<TInterfaceImpressora>(static_cast<TTextoServido&>(*this)))
    {
        // A drop would bypass the paste check; the platform's edits take none.
        this->setAcceptDrops(false);
        AplicarFundo(cor_);
    }

    TColor Color() const { return cor_; }
    void AjustarFcColor(TColor cor)
    {
        cor_ = cor;
        if (estadoLimite_)
            AplicarFundo(cor_);
    }
    TColor CorLimite() const { return corLimite_; }
    void AjustarFcCorLimite(TColor cor)
    {
        corLimite_ = cor;
        if (!estadoLimite_)
            AplicarFundo(corLimite_);
    }
    bool InterfaceImpressoraAtiva() const { return ativa_; }
    void AjustarFbInterfaceImpressoraAtiva(bool ativa)
    {
        ativa_ = ativa;
        MarcarLimite(!ativa_ || interface_->TextoCabe(PegarTexto()));
    }
    TInterfaceImpressora& InterfaceImpressora() { return *interface_; }
    const TInterfaceImpressora& InterfaceImpressora() const { return *interface_; }

    // Input was refused because the text would not fit; receives the control. The signal
    // LimiteTextoAtingido follows it.
    std::function<void(QObject*)> OnLimiteTexto;

    virtual QString PegarTexto() const = 0;
    virtual void AjustarTexto(const QString& texto)
    {
        if (!ativa_ || interface_->TextoCabe(texto))
            DefinirTexto(texto);
        else
            LimiteTexto(this);
    }
    virtual void LimiteTexto(QObject* sender)
    {
        if (OnLimiteTexto)
            OnLimiteTexto(sender);
        EmitirLimiteTexto(sender);
    }

    void AplicarCor()
    {
        if (!ativa_)
            AplicarFundo(cor_);
        else
            MarcarLimite(interface_->TextoCabe(PegarTexto()));
    }

    // The background now shown.
    TColor CorDoFundo() const { return fundo_; }

protected:
    virtual void DefinirTexto(const QString& texto) = 0;
    // Sends the control's signal LimiteTextoAtingido; the template itself can have none.
    virtual void EmitirLimiteTexto(QObject* sender) = 0;

    // Runs before any other handler of the control's text-changed signal.
    void Change()
    {
        if (ativa_ && !estadoLimite_ && interface_->TextoCabe(PegarTexto()))
            MarcarLimite(true);
    }

    void keyPressEvent(QKeyEvent* evento) override
    {
        if (!ativa_ || TeclaCabe(*evento)) {
            TBase::keyPressEvent(evento);
            return;
        }
        evento->accept();
        LimiteTexto(this);
    }

    // Composed characters arrive here rather than as key presses.
    void inputMethodEvent(QInputMethodEvent* evento) override
    {
        const QString texto = evento->commitString();
        if (!ativa_ || texto.isEmpty() || interface_->TextoCabe(interface_->TextoResultante(texto))) {
            TBase::inputMethodEvent(evento);
            return;
        }
        QInputMethodEvent semTexto(evento->preeditString(), evento->attributes());
        TBase::inputMethodEvent(&semTexto);
        LimiteTexto(this);
    }

    void focusInEvent(QFocusEvent* evento) override
    {
        if (ativa_)
            MarcarLimite(interface_->TextoCabe(PegarTexto()));
        TBase::focusInEvent(evento);
    }

    void contextMenuEvent(QContextMenuEvent* evento) override
    {
        std::unique_ptr<QMenu> menu(this->createStandardContextMenu());
        if (QAction* colar = AcaoDeColar(*menu)) {
            QObject::disconnect(colar, &QAction::triggered, nullptr, nullptr);
            QObject::connect(colar, &QAction::triggered, this, [this] { Colar(); });
        }
        menu->exec(evento->globalPos());
    }

private:
    QWidget& Janela() override { return *this; }

    // The standard menus name their paste action or show its shortcut after a tab.
    static QAction* AcaoDeColar(const QMenu& menu)
    {
        const QString atalho = u'\t' + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
        for (QAction* acao : menu.actions())
            if (acao->objectName() == QStringLiteral("edit-paste") || acao->text().endsWith(atalho))
                return acao;
        return nullptr;
    }

    // The paste request: goes on only when its result fits.
    void Colar()
    {
        if (!ativa_ || interface_->TextoCabe(interface_->TextoAposColar()))
            this->paste();
        else
            LimiteTexto(this);
    }

    bool TeclaCabe(const QKeyEvent& evento)
    {
        if (evento.matches(QKeySequence::Paste))
            return interface_->TextoCabe(interface_->TextoAposColar());
        const QString texto = evento.text();
        const bool quebra = evento.key() == Qt::Key_Return || evento.key() == Qt::Key_Enter;
        if (!quebra && (texto.isEmpty() || texto.at(0) < u' ' || texto.at(0) == QChar(0x7F)))
            return true;  // control keys add no text
        return interface_->TextoCabe(interface_->TextoResultante(quebra ? QStringLiteral("\r") : texto));
    }

    void MarcarLimite(bool cabe)
    {
        estadoLimite_ = cabe;
        AplicarFundo(cabe ? cor_ : corLimite_);
    }

    void AplicarFundo(TColor cor)
    {
        fundo_ = cor;
        QPalette paleta = this->palette();
        paleta.setColor(QPalette::Base, ColorToQColor(cor));
        this->setPalette(paleta);
    }

    TColor cor_ = clWindow;
    TColor corLimite_ = clInfoBk;
    bool ativa_ = false;
    bool estadoLimite_ = true;
    TColor fundo_ = clWindow;
    std::unique_ptr<TInterfaceImpressora> interface_;
};

// The published properties of the edit and the memo, the box's own ones under its name, and
// their event as a signal.
#define KXP_PROPRIEDADES_DA_CAIXA_IMPRESSA                                                                             \
    KXP_COR_PUBLICADA(Color, Color(), AjustarFcColor)                                                                  \
    KXP_COR_PUBLICADA(CorLimite, CorLimite(), AjustarFcCorLimite)                                                      \
    Q_PROPERTY(bool InterfaceImpressoraAtiva READ InterfaceImpressoraAtiva WRITE AjustarFbInterfaceImpressoraAtiva)    \
    KXP_PUBLICADA(TiposImpressora::TAlignment, InterfaceImpressora_Alinhamento, InterfaceImpressora().Alinhamento(),   \
                  InterfaceImpressora().AjustarAlinhamento(value))                                                     \
    KXP_FONTE_PUBLICADA(InterfaceImpressora_Fonte, InterfaceImpressora().Fonte())                                      \
    KXP_PUBLICADA(int, InterfaceImpressora_Largura, InterfaceImpressora().Largura,                                     \
                  InterfaceImpressora().Largura = value)                                                               \
    KXP_PUBLICADA(int, InterfaceImpressora_Altura, InterfaceImpressora().Altura, InterfaceImpressora().Altura = value) \
    KXP_PUBLICADA(int, InterfaceImpressora_LargDaPaginaNaTela, InterfaceImpressora().LargDaPaginaNaTela,               \
                  InterfaceImpressora().LargDaPaginaNaTela = value)                                                    \
                                                                                                                       \
Q_SIGNALS:                                                                                                             \
    void LimiteTextoAtingido(QObject* sender);                                                                         \
                                                                                                                       \
private:                                                                                                               \
    void EmitirLimiteTexto(QObject* sender) override { emit LimiteTextoAtingido(sender); }
