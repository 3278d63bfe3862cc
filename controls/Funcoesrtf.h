#pragma once

#include <QtGlobal>

class QBuffer;
class QTextEdit;

// Moves formatted text between a rich-edit control and an in-memory stream as RTF.
// The stream is the caller's; after either transfer its position is 0.

// Writes the whole document, or only the selection, as RTF into the stream, which is
// emptied first. Returns the stream's size, or -1 when the stream cannot be written.
qint32 PegaRTFDoRichEdit(QTextEdit& richEdit, QBuffer& stream, bool selecao);

// Puts the RTF held in the stream in place of the control's selection (at the caret when
// nothing is selected) and scrolls the caret into view. Returns -1, leaving control and
// stream as they were, when the stream holds no "{\rtf"; returns -1, leaving the control
// as it was, when the RTF cannot be read (the stream unreadable, its outer group never
// closed, or its groups nested beyond any real document); else the stream's size.
qint32 InsereRTFNoRichEdit(QTextEdit& richEdit, QBuffer& stream);

// Block callbacks of the two transfers: each moves one block between the stream (the
// cookie) and the control and answers 0 to go on.
int GravaBlocoRTF(QBuffer& cookie, const char* bloco, qint64 quantidade, qint64& gravados);
int LeBlocoRTF(QBuffer& cookie, char* bloco, qint64 pedidos, qint64& lidos);
