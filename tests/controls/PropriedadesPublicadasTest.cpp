/*
 * Checks that points, colours, fonts and pictures survive being turned into publishable values and
 * back, and that bad values are refused with a reason. A chart writes its points as JSON text,
 * which is then given to the same or another chart. A refusal shows up twice, as the ValorRecusado
 * signal and as a Qt warning, so the tests watch both, the second through a message handler
 * installed for the whole process. The list of caught warnings is static and has to be cleared
 * before each use.
 */
#include "controls/PropriedadesPublicadas.h"
#include "controls/Somatocarta.h"
#include "tests/support/QtPrinters.h"

#include <QSignalSpy>
#include <QStringList>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

// Properties equal to zero or empty are left out of the text, so the first point has no "Forma"
// and the second has neither "Y", "Tamanho" nor "Descricao". Keys come in alphabetical order.
TEST(PropriedadesPublicadas, PointsTextNamesWhatIsNotZeroAndReadsBackTheSamePoints)
{
    TSomatocarta carta;
    EXPECT_EQ(carta.TextoDosPontos(), "");
    carta.Pontos().AdicionarPonto(clRed, 0, 1.5, -2, 4, "Ana");
    carta.Pontos().AdicionarPonto(clWindow, 1, -0.1, 0, 0, QString());
    // Colours are written as signed 32-bit numbers: clRed is 255, and clWindow, 0x80000005,
    // becomes -2147483643.
    EXPECT_EQ(carta.TextoDosPontos(), "[{\"Cor\":255,\"Descricao\":\"Ana\",\"Tamanho\":4,\"X\":1.5,\"Y\":-2},"
                                      "{\"Cor\":-2147483643,\"Forma\":1,\"X\":-0.1}]");

    int redesenhos = 0;
    TSomatocarta copia;
    // This point must disappear: setting the text replaces the collection and does not add to it.
    copia.Pontos().AdicionarPonto(clBlue, 0, 3, 3, 3, "Será trocado");
    // The handler is set after the first point is in place, so it can only count what
    // AjustarTextoDosPontos causes.
    copia.Pontos().OnPontoAlterado = [&](TColecaoDePontos&) { ++redesenhos; };
    copia.AjustarTextoDosPontos(carta.TextoDosPontos());
    ASSERT_EQ(copia.Pontos().Count(), 2);
    EXPECT_EQ(copia.Pontos().Items(1).X, -0.1);
    EXPECT_EQ(copia.Pontos().Items(1).Cor, clWindow);
    EXPECT_EQ(copia.Pontos().Items(0).Descricao, "Ana");
    EXPECT_EQ(copia.TextoDosPontos(), carta.TextoDosPontos());
    EXPECT_EQ(redesenhos, 0) << "the collection's own operations notify nothing";

    // A blank text is a valid way to empty the list, unlike text that is not JSON, which leaves
    // the points as they were.
    copia.AjustarTextoDosPontos(" ");
    EXPECT_EQ(copia.Pontos().Count(), 0);

    // A coordinate JSON cannot hold does not cost the other points.
    carta.Pontos().AdicionarPonto(clBlack, 0, std::nan(""), std::numeric_limits<double>::infinity(), 2, "Caio");
    copia.AjustarTextoDosPontos(carta.TextoDosPontos());
    ASSERT_EQ(copia.Pontos().Count(), 3);
    // The NaN reads back as 0, the value a point has for a property its text does not name.
    EXPECT_EQ(copia.Pontos().Items(2).X, 0);
    EXPECT_EQ(copia.Pontos().Items(2).Descricao, "Caio");
}

namespace {

// The warnings written to standard error while it lives.
class WarningsCaught {
public:
    // The handler belongs to the whole process, so objects of this class must end in the reverse
    // order of their creation for the right handler to come back. Copying is barred because each
    // copy would restore it again.
    WarningsCaught() { previous_ = qInstallMessageHandler(&Catch); }
    ~WarningsCaught() { qInstallMessageHandler(previous_); }
    WarningsCaught(const WarningsCaught&) = delete;
    WarningsCaught& operator=(const WarningsCaught&) = delete;

    // Static because Qt takes a plain function as handler, with no object to pass along. The list
    // therefore outlives the object and is not emptied by the constructor.
    static QStringList& Caught()
    {
        static QStringList caught;
        return caught;
    }

private:
    // Messages of other types are dropped while this handler is installed; they are not passed on
    // to the previous one.
    static void Catch(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        if (type == QtWarningMsg)
            Caught() << message;
    }

    QtMessageHandler previous_;
};

}  // namespace

TEST(PropriedadesPublicadas, ARefusedPointsTextOrPointSaysWhyAndABadPointIsLeftOutAlone)
{
    // Text that is not a list is refused as a whole, with one reason and the old points kept. In a
    // list each bad point gives its own reason and the good ones replace the old. Points are
    // numbered from 1 by their place in the text, so the last case reports points 1 and 3 around
    // the one it keeps. A size of 3000000000 is above the int maximum of 2147483647 and counts as
    // not whole.
    struct Caso {
        const char* texto;
        const char* ficam;  // nullptr: the points as they were
        std::vector<const char*> motivos;
    };
    // clang-format off
    const std::vector<Caso> casos = {
        {"[",                            nullptr,       {"the text is not a JSON list of points ("}},
        {"X=1",                          nullptr,       {"the text is not a JSON list of points (illegal value at character 1)"}},
        {"{\"X\":1}",                    nullptr,       {"the text is not a JSON list of points"}},
        {"[1]",                          "",            {"point 1 is not an object, left out"}},
        {"[{\"X\":\"1\"},{\"X\":2}]",      "[{\"X\":2}]", {"point 1 has \"X\" that is not a number, left out"}},
        {"[{\"X\":1},{\"Nome\":\"Ana\"}]", "[{\"X\":1}]", {"point 2 has the unknown property \"Nome\", left out"}},
        {"[{\"Cor\":1.5},{\"Y\":3}]",      "[{\"Y\":3}]", {"point 1 has \"Cor\" that is not a whole number, left out"}},
        {"[{\"Tamanho\":3000000000}]",    "",            {"point 1 has \"Tamanho\" that is not a whole number, left out"}},
        {"[{\"Descricao\":7},{\"X\":1},{\"Forma\":null}]", "[{\"X\":1}]",
                                                        {"point 1 has \"Descricao\" that is not a text, left out",
                                                         "point 3 has \"Forma\" that is not a whole number, left out"}},
    };
    // clang-format on
    for (const Caso& caso : casos) {
        TSomatocarta carta;
        carta.setObjectName("carta");
        carta.Pontos().AdicionarPonto(clRed, 0, 1, 2, 3, "Ana");
        const QString antes = carta.TextoDosPontos();
        QSignalSpy recusas(&carta, &TSomatocarta::ValorRecusado);
        const WarningsCaught avisos;
        // Clears what the previous case left in the static list, just before the call under test.
        WarningsCaught::Caught().clear();
        carta.AjustarTextoDosPontos(QString::fromUtf8(caso.texto));
        EXPECT_EQ(carta.TextoDosPontos(), caso.ficam == nullptr ? antes : QString::fromUtf8(caso.ficam)) << caso.texto;
        // An assertion that stops the test, because the loop below indexes both lists by the
        // number of expected reasons.
        ASSERT_EQ(recusas.size(), qsizetype(caso.motivos.size())) << caso.texto;
        ASSERT_EQ(WarningsCaught::Caught().size(), qsizetype(caso.motivos.size())) << caso.texto;
        for (size_t i = 0; i < caso.motivos.size(); ++i) {
            EXPECT_EQ(recusas.at(qsizetype(i)).at(0).toString(), "Pontos");
            // Only the start is compared, since the wording in brackets after a JSON error may
            // come from the parser.
            EXPECT_TRUE(recusas.at(qsizetype(i)).at(1).toString().startsWith(QString::fromUtf8(caso.motivos[i])))
                << caso.texto << ": " << recusas.at(qsizetype(i)).at(1).toString().toStdString();
            EXPECT_TRUE(
                WarningsCaught::Caught()
                    .at(qsizetype(i))
                    .startsWith("TSomatocarta \"carta\": Pontos refused: " + QString::fromUtf8(caso.motivos[i])))
                << WarningsCaught::Caught().at(qsizetype(i)).toStdString();
        }
    }
}

TEST(PropriedadesPublicadas, APictureTextThatHoldsNoPngIsRefusedWithItsReason)
{
    TSomatocarta carta;
    const QString antes = carta.property("Figuras_FiguraMeso").toString();
    QSignalSpy recusas(&carta, &TSomatocarta::ValorRecusado);
    const WarningsCaught avisos;
    WarningsCaught::Caught().clear();
    // The text is valid base64 but holds no picture, so it passes the first decoding step and
    // fails at the second. The picture already set has to stay.
    carta.setProperty("Figuras_FiguraMeso", "aGVsbG8=");
    EXPECT_EQ(carta.property("Figuras_FiguraMeso").toString(), antes);
    ASSERT_EQ(recusas.size(), 1);
    EXPECT_EQ(recusas.front().at(0).toString(), "Figuras_FiguraMeso");
    EXPECT_EQ(recusas.front().at(1).toString(), "the text is not a PNG picture in base64");
    ASSERT_EQ(WarningsCaught::Caught().size(), 1);
    // The chart has no object name in this test, so only the end of the warning is compared.
    EXPECT_TRUE(WarningsCaught::Caught().front().endsWith(
        "Figuras_FiguraMeso refused: the text is not a PNG picture in base64"));
}

TEST(PropriedadesPublicadas, ColoursFontsAndPicturesReadBackAsTheyWere)
{
    for (const TColor cor : {clNone, clBlack, RGBColor(1, 2, 3), clWhite})
        EXPECT_EQ(CorDaPublicada(CorPublicada(cor)), cor);
    // clNone has no colour to show, so it travels as an invalid QColor and is recognised by that
    // on the way back.
    EXPECT_EQ(CorDaPublicada(QColor()), clNone);
    // A system colour is published as the colour it stands for at that moment. A QColor cannot say
    // which system colour it was, which is why clBtnFace is not among the round trips above.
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

    // QImage's comparison covers the format as well as the pixels, so the picture read back must
    // be RGB32 too.
    QImage figura(5, 4, QImage::Format_RGB32);
    figura.fill(qRgb(10, 20, 30));
    EXPECT_EQ(FiguraDaPublicada(FiguraPublicada(figura)), figura);
    // An empty picture is a value that can be set, while std::nullopt means the text could not be
    // read. Callers need the two kept apart.
    EXPECT_EQ(FiguraDaPublicada(""), QImage());
    EXPECT_EQ(FiguraDaPublicada("não é base64"), std::nullopt);
    EXPECT_EQ(FiguraDaPublicada("aGVsbG8="), std::nullopt) << "base64 of something that is no picture";
}
