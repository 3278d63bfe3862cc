#include "controls/RichEditKXP.h"

#include "controls/Funcoesrtf.h"

TRichEditKXP::TRichEditKXP(QWidget* owner) : QTextEdit(owner) {}

qint32 TRichEditKXP::PegaRTF(QBuffer& stream, bool selecao)
{
    return PegaRTFDoRichEdit(*this, stream, selecao);
}

qint32 TRichEditKXP::InsereRTF(QBuffer& stream)
{
    return InsereRTFNoRichEdit(*this, stream);
}
