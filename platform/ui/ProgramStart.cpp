#include "platform/ui/ProgramStart.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QIcon>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct TStartMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};

// What the toolkit says while the application object is made: held back, because when the
// display is missing its fatal message follows and one line of ours replaces all of it.
struct TStartMessages {
    QString programName;
    std::vector<TStartMessage> held;
    QtMessageHandler previous = nullptr;
};

TStartMessages& StartMessages()
{
    static TStartMessages messages;
    return messages;
}

QString DisplayTrouble(const QString& fatalText)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return QStringLiteral("no display to open a window on (DISPLAY is not set)");
    // The platform's own reason, such as "could not connect to display :5", comes first.
    for (const TStartMessage& message : StartMessages().held)
        if (message.type != QtDebugMsg)
            return message.text;
    return fatalText.section(u'\n', 0, 0);
}

void HoldStartMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    TStartMessages& messages = StartMessages();
    if (type != QtFatalMsg) {
        messages.held.push_back({type, QByteArray(context.category), text});
        return;
    }
    const QString line = messages.programName + QStringLiteral(": cannot start: ") + DisplayTrouble(text) + u'\n';
    std::fputs(line.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    std::_Exit(1);
}

void PassOnHeldMessages()
{
    TStartMessages& messages = StartMessages();
    qInstallMessageHandler(messages.previous);
    for (const TStartMessage& message : messages.held) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
        qt_message_output(message.type, context, message.text);
    }
    messages.held.clear();
}

}  // namespace

std::unique_ptr<TApplication> OpenApplication(int& argc, char** argv, const QString& programName,
                                              const QString& desktopEntry)
{
    StartMessages().programName = programName;
    StartMessages().previous = qInstallMessageHandler(HoldStartMessage);
    auto application = std::make_unique<TApplication>(argc, argv);
    PassOnHeldMessages();
    QGuiApplication::setDesktopFileName(desktopEntry);
    // The installed theme's icon; the copy built into the program where none is installed.
    QGuiApplication::setWindowIcon(
        QIcon::fromTheme(programName, QIcon(QStringLiteral(":/icons/%1.png").arg(programName))));
    return application;
}
