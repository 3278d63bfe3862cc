/*
 * Answers modal requests with no one at the keyboard: the request is written to the file first,
 * then held if asked, then answered. Because the line goes out before the hold, a watching process
 * can read it while the box still counts as open.
 */
#include "platform/ui/BoxRecorder.h"

#include <QDialog>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

int TBoxRecorder::ShowBox(const TBoxRequest& box)
{
    Write(QStringLiteral("%1\t%2\t%3").arg(box.Caption, QString::number(box.Flags, 16), box.Text));
    Hold();
    // Bits 8 to 11 hold the default button's zero-based index: MB_YESNO with 0x100 gives 1, so the
    // answer is IDNO.
    const int defaultIndex = (box.Flags & 0xF00) >> 8;
    switch (box.Flags & MB_BUTTONMASK) {
    case MB_OKCANCEL: return defaultIndex == 0 ? IDOK : IDCANCEL;
    // Relies on the abort, retry and ignore IDs being consecutive; an index above 2 counts as
    // ignore.
    case MB_ABORTRETRYIGNORE: return IDABORT + std::min(defaultIndex, 2);
    case MB_YESNOCANCEL: return defaultIndex == 0 ? IDYES : defaultIndex == 1 ? IDNO : IDCANCEL;
    case MB_YESNO: return defaultIndex == 0 ? IDYES : IDNO;
    case MB_RETRYCANCEL: return defaultIndex == 0 ? IDRETRY : IDCANCEL;
    default: return IDOK;
    }
}

int TBoxRecorder::ExecDialog(QDialog& dialog)
{
    Write(QStringLiteral("form\t%1").arg(dialog.objectName()));
    Hold();
    return mrCancel;
}

std::optional<QString> TBoxRecorder::AskText(const QString& caption, const QString& prompt, const QString&, int)
{
    Write(QStringLiteral("input\t%1\t%2").arg(caption, prompt));
    return std::nullopt;
}

void TBoxRecorder::Write(const QString& line) const
{
    QFile file(path_);
    // A file that cannot be opened loses the line, but the caller still gets its answer.
    if (!file.open(QIODevice::Append | QIODevice::Text))
        return;
    QString escaped = line;
    escaped.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    file.write(escaped.toUtf8() + '\n');
}

void TBoxRecorder::Hold() const
{
    if (holdMs_ <= 0)
        return;
    QEventLoop loop;
    QTimer::singleShot(holdMs_, &loop, &QEventLoop::quit);
    loop.exec();
}

bool TBoxRecorder::InstallFromEnvironment()
{
    const QString path = qEnvironmentVariable(Variable);
    if (path.isEmpty())
        return false;
    // Static because the host is installed by pointer and must outlive this call; a later call
    // keeps the first path and hold.
    static TBoxRecorder recorder(path, qEnvironmentVariableIntValue(HoldVariable));
    InstallModalHost(&recorder);
    return true;
}
