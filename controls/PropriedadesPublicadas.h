#pragma once

#include "platform/ui/Canvas.h"
#include "platform/ui/Colors.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QMetaObject>
#include <QString>

#include <optional>

// The controls publish their properties as Qt properties, so that a form designer edits them
// and a form file stores them. A property holds its declared default when it equals what the
// constructor sets, and a form leaves such a property out. Colours are published as Qt
// colours, fonts as Qt fonts with their colour beside them, pictures as PNG text, and the
// properties of an owned object under the owner's name, Legenda_Visivel for Visivel of the
// legend.

// clNone is published as a transparent colour; system colours as the colour they show.
QColor CorPublicada(TColor cor);
// A transparent or invalid colour is clNone.
TColor CorDaPublicada(const QColor& cor);

// Name, size in points and style.
QFont FontePublicada(const TFont& fonte);
void AjustarFontePublicada(TFont& fonte, const QFont& publicada);

// The picture as PNG in base64; empty for none.
QString FiguraPublicada(const QImage& figura);
// Empty text is no picture; nothing when the text holds no readable picture.
std::optional<QImage> FiguraDaPublicada(const QString& texto);

// Publishes a value as the Qt property Nome, read through the expression leitura and written
// through the statement gravacao, in which value is the new value. Use it in a private
// part of the class: it declares the two accessors the property system calls.
#define KXP_PUBLICADA(Tipo, Nome, leitura, gravacao)                \
    Q_PROPERTY(Tipo Nome READ Publicada##Nome WRITE Publicar##Nome) \
    Tipo Publicada##Nome() const { return leitura; }                \
    void Publicar##Nome(const Tipo& value) { gravacao; }

// Names the text properties of a class, separated by spaces, that carry data rather than
// words: forms mark them as not to be translated. Use it beside Q_OBJECT.
#define KXP_NAO_TRADUZIDAS(nomes) Q_CLASSINFO("NaoTraduzidas", nomes)

// Whether the class, or a class it derives from, names the property in KXP_NAO_TRADUZIDAS.
bool PropriedadeNaoTraduzida(const QMetaObject& classe, const QString& propriedade);

// A colour property of the control or of an owned object, published as a Qt colour.
#define KXP_COR_PUBLICADA(Nome, leitura, Ajustar) \
    KXP_PUBLICADA(QColor, Nome, CorPublicada(leitura), Ajustar(CorDaPublicada(value)))

// A font object published as its name, size and style (Nome) and its colour (Nome_Color).
#define KXP_FONTE_PUBLICADA(Nome, fonte)                                                   \
    KXP_PUBLICADA(QFont, Nome, FontePublicada(fonte), AjustarFontePublicada(fonte, value)) \
    KXP_COR_PUBLICADA(Nome##_Color, (fonte).Color(), (fonte).SetColor)
