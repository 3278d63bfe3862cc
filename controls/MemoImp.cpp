/*
 * Joins QPlainTextEdit, which works with bare line feeds, to callers that use carriage return and
 * line feed: PegarTexto adds the carriage returns, DefinirTexto takes them off.
 */
#include "controls/MemoImp.h"

#include "controls/Paleta.h"

#include <QTextCursor>

TMemoImp::TMemoImp(QWidget* owner) : TControleImpressora<QPlainTextEdit>(owner)
{
    connect(this, &QPlainTextEdit::textChanged, this, [this] { Change(); });
}

QString TMemoImp::PegarTexto() const { return toPlainText().replace(u'\n', QStringLiteral("\r\n")); }

void TMemoImp::DefinirTexto(const QString& texto)
{
    QString linhas = texto;
    // Pairs go first: were lone carriage returns turned into line feeds before them, one "\r\n"
    // would become two line breaks.
    linhas.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    setPlainText(linhas);
}

QString TMemoImp::TextoComSelecao(int& inicio, int& tamanho) const
{
    const QTextCursor cursor = textCursor();
    inicio = cursor.selectionStart();
    tamanho = cursor.selectionEnd() - cursor.selectionStart();
    return toPlainText();
}

void MemoImp::Register(TPaleta& paleta)
{
    paleta.RegisterComponents<TMemoImp>(PaginaCompsKXP, QStringLiteral("controls/MemoImp.h"),
                                        QStringLiteral("Memo whose text must fit a box on the printed page"));
}
