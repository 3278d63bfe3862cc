/*
 * Checks that a text the chart refuses is told in a message box once the changes pause, and that a
 * text accepted in the end is not. The tests set properties of the chart, wait past the pause, and
 * ask DialogScript through Pending() whether the expected box is still to come.
 */
#include "designer/common/RefusalNotice.h"

#include "controls/Somatocarta.h"
#include "platform/ui/DialogScript.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// A chart on a form being designed, as the plugin makes it.
struct RefusalNoticeTest : ::testing::Test {
    RefusalNoticeTest()
    {
        carta.setObjectName("carta");
        new TRefusalNotice(carta);
    }

    // Sets the points as the property editor does, one key after the other.
    void Type(const QString& texto)
    {
        for (qsizetype length = 1; length <= texto.size(); ++length)
            carta.setProperty("Pontos", texto.left(length));
    }

    // qWait() keeps the event loop running, which timers need and a plain sleep would not give.
    static void WaitForThePause() { QTest::qWait(TRefusalNotice::PauseMs + 300); }

    TSomatocarta carta;
};

}  // namespace

TEST_F(RefusalNoticeTest, ARefusedTextIsToldOnceTheTypingIsOver)
{
    DialogScript script;
    script.ExpectBox("Pontos of carta refused: the text is not a JSON list of points (invalid termination by number "
                     "at character 8).",
                     "Somatochart", MB_OK | MB_ICONWARNING, IDOK);
    // Eight settings, each an unfinished list, against a single expected box.
    Type(R"([{"X": 1)");
    WaitForThePause();
    EXPECT_EQ(script.Pending(), 0);
    EXPECT_EQ(carta.TextoDosPontos(), "");
}

TEST_F(RefusalNoticeTest, APointLeftOutIsToldThoughTheOthersWereTaken)
{
    DialogScript script;
    script.ExpectBox("Pontos of carta refused: point 2 has \"Forma\" that is not a whole number, left out.",
                     "Somatochart", MB_OK | MB_ICONWARNING, IDOK);
    // Points are counted from 1 in the message: the second item is point 2.
    Type(R"([{"X": 1.5}, {"Forma": "cruz"}])");
    WaitForThePause();
    EXPECT_EQ(script.Pending(), 0);
    EXPECT_EQ(carta.TextoDosPontos(), R"([{"X":1.5}])");
}

TEST_F(RefusalNoticeTest, NothingIsToldWhenTheTypingEndsOnATextTaken)
{
    const DialogScript script;
    // The texts before the closing bracket are unfinished lists, so the last setting has to cancel
    // what they raised.
    Type(R"([{"X": 1}])");
    WaitForThePause();
    EXPECT_EQ(carta.TextoDosPontos(), R"([{"X":1}])");
}

TEST_F(RefusalNoticeTest, APictureThatIsNoPngIsTold)
{
    DialogScript script;
    script.ExpectBox("Figuras_FiguraEcto of carta refused: the text is not a PNG picture in base64.", "Somatochart",
                     MB_OK | MB_ICONWARNING, IDOK);
    carta.setProperty("Figuras_FiguraEcto", "aGVsbG8=");
    WaitForThePause();
    EXPECT_EQ(script.Pending(), 0);
}
