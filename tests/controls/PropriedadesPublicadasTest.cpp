/*
 * Checks the conversions between the values of the controls and the text, colour, font and picture
 * forms in which they are published. The tests mostly convert a value, read it back and compare.
 * The points of a chart travel as a JSON list: one that reads properly replaces all the points,
 * and one that does not leaves them as they were.
 */
#include "controls/PropriedadesPublicadas.h"
#include "controls/Somatocarta.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(PropriedadesPublicadas, PointsTextNamesWhatIsNotZeroAndReadsBackTheSamePoints)
{
    TSomatocarta carta;
    EXPECT_EQ(carta.TextoDosPontos(), "");
    carta.Pontos().AdicionarPonto(clRed, 0, 1.5, -2, 4, "Ana");
    carta.Pontos().AdicionarPonto(clWindow, 1, -0.1, 0, 0, QString());
    // Fields with value 0 and empty descriptions are left out, so the first point has no Forma and
    // the second no Tamanho, Y or Descricao. clWindow is 0x80000005, which as a signed 32-bit
    // number is -2147483643.
    EXPECT_EQ(carta.TextoDosPontos(), "[{\"Cor\":255,\"Descricao\":\"Ana\",\"Tamanho\":4,\"X\":1.5,\"Y\":-2},"
                                      "{\"Cor\":-2147483643,\"Forma\":1,\"X\":-0.1}]");

    int redesenhos = 0;
    TSomatocarta copia;
    copia.Pontos().AdicionarPonto(clBlue, 0, 3, 3, 3, "Será trocado");
    copia.Pontos().OnPontoAlterado = [&](TColecaoDePontos&) { ++redesenhos; };
    copia.AjustarTextoDosPontos(carta.TextoDosPontos());
    ASSERT_EQ(copia.Pontos().Count(), 2);
    EXPECT_EQ(copia.Pontos().Items(1).X, -0.1);
    EXPECT_EQ(copia.Pontos().Items(1).Cor, clWindow);
    EXPECT_EQ(copia.Pontos().Items(0).Descricao, "Ana");
    EXPECT_EQ(copia.TextoDosPontos(), carta.TextoDosPontos());
    EXPECT_EQ(redesenhos, 0) << "the collection's own operations notify nothing";

    // Blank text is a valid way to say "no points" and empties the chart, unlike the malformed
    // texts of the next test.
    copia.AjustarTextoDosPontos(" ");
    EXPECT_EQ(copia.Pontos().Count(), 0);

    // A coordinate JSON cannot hold does not cost the other points.
    carta.Pontos().AdicionarPonto(clBlack, 0, std::nan(""), std::numeric_limits<double>::infinity(), 2, "Caio");
    // JSON has no form for NaN or infinity. The coordinate comes back as 0 and the point keeps its
    // other values.
    copia.AjustarTextoDosPontos(carta.TextoDosPontos());
    ASSERT_EQ(copia.Pontos().Count(), 3);
    EXPECT_EQ(copia.Pontos().Items(2).X, 0);
    EXPECT_EQ(copia.Pontos().Items(2).Descricao, "Caio");
}

TEST(PropriedadesPublicadas, APointsTextThatIsNoListOfPointsChangesNothing)
{
    TSomatocarta carta;
    carta.Pontos().AdicionarPonto(clRed, 0, 1, 2, 3, "Ana");
    const QString antes = carta.TextoDosPontos();
    // Covers broken JSON, wrong types, an unknown name, a fractional colour and a size above the
    // int limit of 2147483647. In the last text the first point is valid, yet it must not be
    // applied, because the list is taken whole or not at all.
    for (const char* texto : {"[", "{\"X\":1}", "[1]", "[{\"X\":\"1\"}]", "[{\"Nome\":\"Ana\"}]", "[{\"Cor\":1.5}]",
                              "[{\"Tamanho\":3000000000}]", "[{\"Descricao\":7}]", "[{\"X\":1},{\"Forma\":null}]"}) {
        carta.AjustarTextoDosPontos(QString::fromUtf8(texto));
        EXPECT_EQ(carta.TextoDosPontos(), antes) << texto;
    }
}

TEST(PropriedadesPublicadas, ColoursFontsAndPicturesReadBackAsTheyWere)
{
    for (const TColor cor : {clNone, clBlack, RGBColor(1, 2, 3), clWhite})
        EXPECT_EQ(CorDaPublicada(CorPublicada(cor)), cor);
    // clNone has no colour to show, so an invalid QColor stands for it in both directions.
    EXPECT_EQ(CorDaPublicada(QColor()), clNone);
    // Compared in one direction only: a system colour is published as the actual colour it has at
    // that moment.
    EXPECT_EQ(CorPublicada(clBtnFace), ColorToQColor(clBtnFace));

    TFont fonte;
    fonte.SetName("Times New Roman");
    fonte.SetSize(13);
    fonte.SetStyle(fsBold | fsUnderline);
    TFont lida;
    AjustarFontePublicada(lida, FontePublicada(fonte));
    EXPECT_EQ(lida.Name(), "Times New Roman");
    EXPECT_EQ(lida.Size(), 13);
    EXPECT_EQ(lida.Style(), fsBold | fsUnderline);

    QImage figura(5, 4, QImage::Format_RGB32);
    figura.fill(qRgb(10, 20, 30));
    EXPECT_EQ(FiguraDaPublicada(FiguraPublicada(figura)), figura);
    EXPECT_EQ(FiguraDaPublicada(""), QImage());
    // nullopt is kept for text that cannot be read, apart from a null QImage, which means that
    // there is no picture.
    EXPECT_EQ(FiguraDaPublicada("não é base64"), std::nullopt);
    EXPECT_EQ(FiguraDaPublicada("aGVsbG8="), std::nullopt) << "base64 of something that is no picture";
}
