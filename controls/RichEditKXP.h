#pragma once

#include <QTextEdit>

class QBuffer;

// Rich-text edit that moves its content in and out of a memory stream as RTF.
class TRichEditKXP : public QTextEdit {
    Q_OBJECT

public:
    explicit TRichEditKXP(QWidget* owner = nullptr);

    // The whole document, or only the selection, as RTF; see PegaRTFDoRichEdit.
    qint32 PegaRTF(QBuffer& stream, bool selecao);
    // The stream's RTF in place of the selection; see InsereRTFNoRichEdit.
    qint32 InsereRTF(QBuffer& stream);
};

class TPaleta;

namespace RichEditKXP {
// Puts TRichEditKXP on the palette page "CompsKXP".
void Register(TPaleta& paleta);
}  // namespace RichEditKXP
