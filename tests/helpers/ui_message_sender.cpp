// Posts or sends one window message from a process of its own:
//   ui_message_sender post|send CLASS CAPTION MSG WPARAM LPARAM
// Exit code 0 when delivered (send: prints the result), 1 when not, 2 on bad arguments.
#include "platform/ui/WindowMessages.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 7)
        return 2;
    bool ok = true;
    const auto number = [&ok](const QString& text) { return text.toLongLong(&ok, 0); };
    const auto msg = static_cast<unsigned>(number(args[4]));
    const auto wParam = static_cast<std::uint64_t>(number(args[5]));
    const auto lParam = static_cast<std::int64_t>(number(args[6]));
    if (!ok)
        return 2;
    const TWindowHandle window = FindWindow(args[2], args[3]);
    if (args[1] == QLatin1String("send")) {
        if (!window)
            return 1;
        std::printf("%lld\n", static_cast<long long>(SendMessage(window, msg, wParam, lParam)));
        return 0;
    }
    return PostMessage(window, msg, wParam, lParam) ? 0 : 1;
}
