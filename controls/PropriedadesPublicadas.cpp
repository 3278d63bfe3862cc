/*
 * Converts colours, fonts and pictures between the values the controls work with and the Qt values
 * or text a form stores, one function for each direction. It also looks up whether a class marks a
 * text property as data. None of these functions keeps state between calls.
 */
#include "controls/PropriedadesPublicadas.h"

#include <QBuffer>
#include <QByteArray>
#include <QMetaClassInfo>
#include <QStringList>

QColor CorPublicada(TColor cor) { return cor == clNone ? QColor(Qt::transparent) : ColorToQColor(cor); }

TColor CorDaPublicada(const QColor& cor) { return !cor.isValid() || cor.alpha() == 0 ? clNone : QColorToColor(cor); }

QFont FontePublicada(const TFont& fonte)
{
    QFont publicada(fonte.Name(), fonte.Size());
    publicada.setBold((fonte.Style() & fsBold) != 0);
    publicada.setItalic((fonte.Style() & fsItalic) != 0);
    publicada.setUnderline((fonte.Style() & fsUnderline) != 0);
    publicada.setStrikeOut((fonte.Style() & fsStrikeOut) != 0);
    return publicada;
}

void AjustarFontePublicada(TFont& fonte, const QFont& publicada)
{
    TFontStyles estilo = 0;
    if (publicada.bold())
        estilo |= fsBold;
    if (publicada.italic())
        estilo |= fsItalic;
    if (publicada.underline())
        estilo |= fsUnderline;
    if (publicada.strikeOut())
        estilo |= fsStrikeOut;
    fonte.SetName(publicada.family());
    // A QFont sized in pixels reports -1 points; the font then keeps the size it had.
    if (publicada.pointSize() > 0)
        fonte.SetSize(publicada.pointSize());
    fonte.SetStyle(estilo);
}

QString FiguraPublicada(const QImage& figura)
{
    if (figura.isNull())
        return {};
    QByteArray png;
    QBuffer destino(&png);
    destino.open(QIODevice::WriteOnly);
    figura.save(&destino, "PNG");
    return QString::fromLatin1(png.toBase64());
}

std::optional<QImage> FiguraDaPublicada(const QString& texto)
{
    if (texto.isEmpty())
        return QImage();
    // Without this option Qt skips characters outside the base64 alphabet, and damaged text could
    // pass as data.
    const auto dados = QByteArray::fromBase64Encoding(texto.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    QImage figura;
    if (!dados || !figura.loadFromData(*dados, "PNG"))
        return std::nullopt;
    return figura;
}

bool PropriedadeNaoTraduzida(const QMetaObject& classe, const QString& propriedade)
{
    for (int i = 0; i < classe.classInfoCount(); ++i) {
        const QMetaClassInfo info = classe.classInfo(i);
        // classInfoCount counts the base classes' entries too, so the loop reaches inherited
        // lists. Splitting on spaces compares whole names: "Nome" does not match "NomeCurto".
        if (qstrcmp(info.name(), "NaoTraduzidas") == 0
            && QString::fromLatin1(info.value()).split(u' ', Qt::SkipEmptyParts).contains(propriedade))
            return true;
    }
    return false;
}
