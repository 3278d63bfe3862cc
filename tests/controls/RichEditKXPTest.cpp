/*
 * Checks how the rich edit control writes its document or selection as RTF with PegaRTF and
 * inserts RTF at the selection with InsereRTF. Several tests build a formatted document, write it,
 * read it into a second control and compare the two; others feed RTF written by hand. Both methods
 * return a byte count, or -1 when they fail, and a failed insertion leaves the text as it was. The
 * helpers also check that the stream ends up at position 0.
 */
#include "controls/RichEditKXP.h"

#include <QBuffer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <gtest/gtest.h>

namespace {

// One line per run: the block's alignment, then the run's text and effective format.
QStringList Descrever(const QTextDocument& documento)
{
    QStringList linhas;
    for (QTextBlock bloco = documento.begin(); bloco.isValid(); bloco = bloco.next()) {
        // A block whose alignment was never set gives 0 here. It is described as left, so that it
        // matches one where reading RTF has set left explicitly.
        const int alinhamento = int(bloco.blockFormat().alignment() & Qt::AlignHorizontal_Mask);
        linhas << QStringLiteral("paragraph %1").arg(alinhamento == 0 ? int(Qt::AlignLeft) : alinhamento);
        for (auto it = bloco.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat formato = it.fragment().charFormat();
            // Fills in what the run leaves unset from the document's default font, so that two
            // documents compare equal when they look the same, even if one states more of its
            // format.
            const QFont fonte = formato.font().resolve(documento.defaultFont());
            // Keeps a run with no colour of its own apart from one that is explicitly black.
            const QString cor = formato.foreground().style() == Qt::NoBrush ? QStringLiteral("auto")
                                                                            : formato.foreground().color().name();
            linhas << QStringLiteral("[%1] %2 %3pt b%4 i%5 u%6 s%7 %8")
                          .arg(it.fragment().text(), fonte.family())
                          .arg(fonte.pointSizeF())
                          .arg(fonte.bold())
                          .arg(fonte.italic())
                          .arg(fonte.underline())
                          .arg(fonte.strikeOut())
                          .arg(cor);
        }
    }
    return linhas;
}

QTextCharFormat Formato(const QString& familia, qreal pontos)
{
    QTextCharFormat formato;
    formato.setFontFamilies({familia});
    formato.setFontPointSize(pontos);
    return formato;
}

// Three paragraphs: every character property, two alignments, escapes and non-ASCII text.
void PreencherFormatado(TRichEditKXP& edit)
{
    QTextCursor cursor(edit.document());
    QTextCharFormat negrito = Formato("Liberation Sans", 10);
    negrito.setFontWeight(QFont::Bold);
    // Braces and the backslash are RTF syntax and have to be escaped on writing, or they would
    // open groups and start control words when read back.
    cursor.insertText("Bold {braces} \\ back", negrito);
    QTextCharFormat italico = Formato("Liberation Serif", 14);
    italico.setFontItalic(true);
    italico.setForeground(QColor(200, 10, 30));
    cursor.insertText(" italic red", italico);

    QTextBlockFormat centro;
    centro.setAlignment(Qt::AlignHCenter);
    cursor.insertBlock(centro);
    QTextCharFormat sublinhado = Formato("Liberation Sans", 12);
    sublinhado.setFontUnderline(true);
    // Mixes characters of Windows-1252, such as é and €, with Ω, which that code page lacks and
    // which needs a Unicode escape.
    cursor.insertText(QString::fromUtf8("Ação\tcafé € Ω"), sublinhado);
    // RTF counts font sizes in half points, so 8.5 can be kept exactly, as 17.
    QTextCharFormat riscado = Formato("Liberation Mono", 8.5);
    riscado.setFontStrikeOut(true);
    riscado.setForeground(QColor(0, 128, 0));
    // A line separator breaks the line without starting a new paragraph, so it must not come back
    // as one.
    cursor.insertText(QString::fromUtf8(" riscado") + QChar::LineSeparator + "line", riscado);

    QTextBlockFormat direita;
    direita.setAlignment(Qt::AlignRight);
    cursor.insertBlock(direita);
    cursor.insertText("right", Formato("Liberation Sans", 9));
}

QByteArray Escrever(TRichEditKXP& edit, bool selecao)
{
    QBuffer stream;
    // The buffer is passed in without having been opened, so PegaRTF has to open it itself.
    const qint32 tamanho = edit.PegaRTF(stream, selecao);
    EXPECT_EQ(tamanho, stream.size());
    EXPECT_EQ(stream.pos(), 0);
    return stream.data();
}

qint32 Inserir(TRichEditKXP& edit, const QByteArray& rtf)
{
    // QBuffer needs an array it may write to, so the constant input is copied first.
    QByteArray dados = rtf;
    QBuffer stream(&dados);
    stream.open(QIODevice::ReadWrite);
    const qint32 resultado = edit.InsereRTF(stream);
    // The position must be back where it started, whether the RTF was inserted or refused.
    EXPECT_EQ(stream.pos(), 0);
    return resultado;
}

TEST(RichEditKXP, WholeDocumentReadsBackWithItsFormats)
{
    TRichEditKXP origem;
    PreencherFormatado(origem);
    QTextCursor selecao(origem.document());
    // A selection is set on purpose: Escrever is called with false, and the whole document must be
    // written in spite of it.
    selecao.setPosition(2);
    selecao.setPosition(6, QTextCursor::KeepAnchor);
    origem.setTextCursor(selecao);

    const QByteArray rtf = Escrever(origem, false);
    ASSERT_TRUE(rtf.startsWith("{\\rtf1"));

    TRichEditKXP destino;
    EXPECT_EQ(Inserir(destino, rtf), rtf.size());
    EXPECT_EQ(destino.toPlainText(), origem.toPlainText());
    EXPECT_EQ(Descrever(*destino.document()), Descrever(*origem.document()));
}

TEST(RichEditKXP, SelectionAcrossParagraphsReplacesTheSelectionOfAnother)
{
    TRichEditKXP origem;
    PreencherFormatado(origem);
    QTextCursor selecao(origem.document());
    // Runs from the middle of the first paragraph to the middle of the second, so the RTF holds
    // one paragraph break: "italic red", the break, then "Ação" and a tab.
    selecao.setPosition(origem.toPlainText().indexOf("italic"));
    selecao.setPosition(origem.toPlainText().indexOf("café"), QTextCursor::KeepAnchor);
    origem.setTextCursor(selecao);
    const QByteArray rtf = Escrever(origem, true);

    TRichEditKXP destino;
    destino.setPlainText("12xx34");
    QTextCursor alvo(destino.document());
    // Selects the "xx", which the inserted text has to replace, leaving 12 in front and 34 behind.
    alvo.setPosition(2);
    alvo.setPosition(4, QTextCursor::KeepAnchor);
    destino.setTextCursor(alvo);
    EXPECT_EQ(Inserir(destino, rtf), rtf.size());

    EXPECT_EQ(destino.toPlainText(), QString::fromUtf8("12italic red\nAção\t34"));
    const QTextBlock primeiro = destino.document()->begin();
    // The end iterator points past the last run, so one step back gives the inserted text, which
    // follows the "12" that was there before.
    auto ultimo = primeiro.end();
    --ultimo;
    const QTextFragment italico = ultimo.fragment();
    EXPECT_EQ(italico.text(), "italic red");
    EXPECT_TRUE(italico.charFormat().fontItalic());
    EXPECT_EQ(italico.charFormat().foreground().color(), QColor(200, 10, 30));
    EXPECT_EQ(primeiro.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    // The tail of the replaced block keeps its own paragraph format.
    EXPECT_NE(primeiro.next().blockFormat().alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    EXPECT_TRUE(primeiro.next().begin().fragment().charFormat().fontUnderline());
}

TEST(RichEditKXP, FinalParagraphMarkBreaksTheLineExceptAtTheDocumentEnd)
{
    TRichEditKXP meio;
    meio.setPlainText("1234");
    QTextCursor caret(meio.document());
    caret.setPosition(2);
    meio.setTextCursor(caret);
    // With "34" still to follow, the last \par splits the line. In the empty control below there
    // is nothing after it, and the mark is dropped so that no blank line is left at the end.
    EXPECT_GT(Inserir(meio, "{\\rtf1 ab\\par}"), 0);
    EXPECT_EQ(meio.toPlainText(), "12ab\n34");

    TRichEditKXP vazio;
    EXPECT_GT(Inserir(vazio, "{\\rtf1 ab\\par}"), 0);
    EXPECT_EQ(vazio.toPlainText(), "ab");
}

TEST(RichEditKXP, StreamWithoutRtfHeaderIsRefusedAndChangesNothing)
{
    for (const QByteArray& dados :
         {QByteArray(), QByteArray("plain text {\\rt"), QByteArray("\0{\\rtf1 hidden}", 15)}) {
        TRichEditKXP edit;
        edit.setPlainText("keep");
        QByteArray conteudo = dados;
        QBuffer stream(&conteudo);
        stream.open(QIODevice::ReadWrite);
        // Starts from the middle, so that a position merely reset to 0 would be noticed for the
        // streams that hold data.
        stream.seek(dados.size() / 2);
        EXPECT_EQ(edit.InsereRTF(stream), -1) << dados.toStdString();
        EXPECT_EQ(stream.pos(), dados.size() / 2);
        EXPECT_EQ(edit.toPlainText(), "keep");
    }
}

TEST(RichEditKXP, HeaderAfterOtherBytesProceedsAndTruncatedRtfFails)
{
    TRichEditKXP edit;
    // The search for the header passes over the 4 bytes of "junk", and the result counts them too:
    // 4 + 13 = 17.
    EXPECT_EQ(Inserir(edit, "junk{\\rtf1 after}"), 17);
    EXPECT_EQ(edit.toPlainText(), "after");

    TRichEditKXP truncado;
    truncado.setPlainText("keep");
    // The inner group is closed but the outer one is not, so the text read up to then must not
    // reach the control.
    EXPECT_EQ(Inserir(truncado, "{\\rtf1 {\\b never closed}"), -1);
    EXPECT_EQ(truncado.toPlainText(), "keep");
}

TEST(RichEditKXP, WritingEmptiesTheStreamFirst)
{
    TRichEditKXP edit;
    edit.setPlainText("short");
    QByteArray antigo(20000, 'x');
    QBuffer stream(&antigo);
    stream.open(QIODevice::ReadWrite);
    // Writing has to begin at 0 and cut off the old 20000 bytes; leftovers would follow the new
    // RTF. Neither "short" nor the RTF written for it has an x, so any x found is old data.
    stream.seek(500);
    const qint32 tamanho = edit.PegaRTF(stream, false);
    EXPECT_LT(tamanho, 1000);
    EXPECT_EQ(tamanho, stream.size());
    EXPECT_FALSE(stream.data().contains('x'));
    EXPECT_EQ(stream.pos(), 0);

    QByteArray fixo("unchanged");
    QBuffer somenteLeitura(&fixo);
    somenteLeitura.open(QIODevice::ReadOnly);
    // A stream that cannot be written gives -1 and keeps its content.
    EXPECT_EQ(edit.PegaRTF(somenteLeitura, false), -1);
    EXPECT_EQ(fixo, "unchanged");
}

TEST(RichEditKXP, ReadsForeignRtfSkippingWhatItDoesNotKnow)
{
    // \fs28 is 28 half points, or 14 points. One space after a control word belongs to the word,
    // so of the two after \b0 the second is text. Groups that start with \* and the \info group
    // add nothing to the text.
    const QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat{\\fonttbl{\\f0\\fnil\\fcharset0 "
                           "Liberation Sans;}{\\f1\\froman{\\*\\panose 02020603050405020304}Liberation Serif;}}\r\n"
                           "{\\colortbl ;\\red255\\green0\\blue0;}\r\n"
                           "{\\*\\generator Some writer;}{\\info{\\title Hidden title}}"
                           "\\viewkind4\\uc1\\pard\\qc\\f1\\fs28 Caf\\'e9 \\b bold\\b0  \\unknownword12 "
                           "\\cf1 red\\cf0\\par\r\n"
                           "\\pard\\uc2\\u8364 xx\\u-4064 ?? \\'80{\\*\\comment ignored}\\i end\\i0\\par\r\n}";
    TRichEditKXP edit;
    EXPECT_EQ(Inserir(edit, rtf), rtf.size());
    EXPECT_EQ(edit.toPlainText(), QString::fromUtf8("Café bold red\n€") + QChar(0xF020) + QString::fromUtf8(" €end"));

    const QTextBlock primeiro = edit.document()->begin();
    EXPECT_EQ(primeiro.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QStringList trechos;
    for (auto it = primeiro.begin(); !it.atEnd(); ++it) {
        const QTextCharFormat f = it.fragment().charFormat();
        trechos << QStringLiteral("%1|%2|%3|%4|%5")
                       .arg(it.fragment().text(), f.fontFamilies().toStringList().join(','))
                       .arg(f.fontPointSize())
                       .arg(f.fontWeight() == QFont::Bold)
                       .arg(f.foreground().style() == Qt::NoBrush ? "auto" : f.foreground().color().name());
    }
    EXPECT_EQ(trechos,
              QStringList({QString::fromUtf8("Café |Liberation Serif|14|0|auto"), "bold|Liberation Serif|14|1|auto",
                           " |Liberation Serif|14|0|auto", "red|Liberation Serif|14|0|#ff0000"}));
    // \pard puts the alignment back to left; without it the second paragraph would stay centred.
    EXPECT_EQ(primeiro.next().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
}

TEST(RichEditKXP, HostileRtfIsReadWithinBounds)
{
    // Nesting has a limit: 200000 open groups are refused, while the 500 of the next string are
    // still read. A reader that called itself for each group could run out of stack on the first
    // one.
    const QByteArray profundo = "{\\rtf1 " + QByteArray(200000, '{') + "deep" + QByteArray(200000, '}') + "}";
    const QByteArray fundo = "{\\rtf1 " + QByteArray(500, '{') + "deep" + QByteArray(500, '}') + "}";
    const QByteArray fonteEnorme = "{\\rtf1 \\fs2000000000 big}";
    struct Caso {
        QByteArray rtf;
        QString texto;  // null: refused, the control keeps its text
    };
    for (const Caso& caso :
         std::initializer_list<Caso>{{profundo, QString()},
                                     {fundo, "deep"},
                                     {"{\\rtf1 a\\bin4 }}}}b}", "ab"},
                                     {"{\\rtf1 a\\bin99999999999999 }}}}b}", QString()},
                                     {"{\\rtf1 a\\bin-5 b}", "ab"},
                                     {"{\\rtf1 a\\u99999999999?b\\u70000?c}", "a?b?c"},
                                     {"{\\rtf1 a\\u-32768?b}", QString("a") + QChar(0x8000) + "b"},
                                     {"{\\rtf1 {\\uc99999999999\\u8364 never}b}", QString::fromUtf8("€b")},
                                     {"{\\rtf1 {a\\'}b}", "a?b"},
                                     {"{\\rtf1 a\\'4}", "a\x04"},
                                     {"{\\rtf1 a\\", QString()},
                                     {fonteEnorme, "big"}}) {
        TRichEditKXP edit;
        edit.setPlainText("keep");
        // With "keep" fully selected, an accepted text replaces all of it, and after a refusal it
        // must still be there.
        edit.selectAll();
        const qint32 resultado = Inserir(edit, caso.rtf);
        if (caso.texto.isNull()) {
            EXPECT_EQ(resultado, -1) << caso.rtf.left(60).toStdString();
            EXPECT_EQ(edit.toPlainText(), "keep");
        } else {
            EXPECT_EQ(resultado, caso.rtf.size()) << caso.rtf.left(60).toStdString();
            EXPECT_EQ(edit.toPlainText(), caso.texto) << caso.rtf.left(60).toStdString();
        }
    }

    TRichEditKXP edit;
    Inserir(edit, fonteEnorme);
    // 2000000000 half points would be 1000000000 points, so this reads the size that was really
    // stored.
    const qreal pontos = edit.document()->begin().begin().fragment().charFormat().fontPointSize();
    EXPECT_GT(pontos, 0);
    EXPECT_LE(pontos, 1638) << "a size no writer produces is kept within the largest one";
}

TEST(RichEditKXP, FontNamesOutsideLatin1ReadBack)
{
    TRichEditKXP origem;
    QTextCursor cursor(origem.document());
    // Names in the font table need the same Unicode escapes as the text, because Ω cannot be
    // written as a Windows-1252 byte.
    cursor.insertText("text", Formato(QString::fromUtf8("Fonte Ω"), 11));
    const QByteArray rtf = Escrever(origem, false);
    TRichEditKXP destino;
    Inserir(destino, rtf);
    EXPECT_EQ(destino.document()->begin().begin().fragment().charFormat().fontFamilies().toStringList(),
              QStringList{QString::fromUtf8("Fonte Ω")});
}

TEST(RichEditKXP, DocumentItWritesOpensInAnotherReader)
{
    const QString unrtf = QStandardPaths::findExecutable("unrtf");
    ASSERT_FALSE(unrtf.isEmpty()) << "unrtf is not installed";
    TRichEditKXP edit;
    PreencherFormatado(edit);
    QTemporaryDir pasta;
    QFile arquivo(pasta.filePath("document.rtf"));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write(Escrever(edit, false));
    // Closing writes out what is still buffered; the other program would otherwise find an
    // incomplete file.
    arquivo.close();

    QProcess processo;
    // The HTML form keeps every character as an entity, whatever the locale.
    processo.start(unrtf, {"--html", arquivo.fileName()});
    ASSERT_TRUE(processo.waitForFinished(30000));
    ASSERT_EQ(processo.exitCode(), 0) << processo.readAllStandardError().toStdString();
    const QString texto =
        QTextDocumentFragment::fromHtml(QString::fromUtf8(processo.readAllStandardOutput())).toPlainText();
    // Looks for pieces instead of the full text, since the other reader decides for itself how to
    // render tabs, line breaks and paragraphs. "riscado" follows "Ω" directly because the runs
    // differ only in format.
    for (const char* esperado : {"Bold {braces} \\ back italic red", "Ação", "café € Ω riscado", "line", "right"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
}

}  // namespace
