/*
 * Gives a QTextEdit its RTF input and output by handing itself and the caller's buffer to two free
 * functions, whose qint32 results it returns unchanged, and registers the control on the palette.
 */
#include "controls/RichEditKXP.h"

#include "controls/Funcoesrtf.h"
#include "controls/Paleta.h"

TRichEditKXP::TRichEditKXP(QWidget* owner) : QTextEdit(owner) {}

qint32 TRichEditKXP::PegaRTF(QBuffer& stream, bool selecao) { return PegaRTFDoRichEdit(*this, stream, selecao); }

qint32 TRichEditKXP::InsereRTF(QBuffer& stream) { return InsereRTFNoRichEdit(*this, stream); }

void RichEditKXP::Register(TPaleta& paleta)
{
    paleta.RegisterComponents<TRichEditKXP>(PaginaCompsKXP, QStringLiteral("controls/RichEditKXP.h"),
                                            QStringLiteral("Rich-text edit that takes and gives its text as RTF"));
}
