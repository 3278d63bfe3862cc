// Sends window messages from a process of its own:
//   ui_message_sender post|send CLASS CAPTION MSG WPARAM LPARAM
//   ui_message_sender flood COUNT CLASS CAPTION MSG WPARAM LPARAM   (COUNT posts)
//   ui_message_sender idle COUNT MS CLASS CAPTION
// idle opens COUNT connections that send nothing, keeps them MS milliseconds and prints how
// many were open at the end ("open N").
// Exit code 0 when delivered (send: prints the result), 1 when not, 2 on bad arguments.
#include "platform/ui/WindowMessages.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QStringList>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

std::int64_t Number(const QString& text, bool& ok)
{
    bool converted = false;
    const std::int64_t value = text.toLongLong(&converted, 0);
    ok = ok && converted;
    return value;
}

// As many descriptors as the system lets this process have, for the idle connections.
void RaiseDescriptorLimit()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0) {
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
}

// All connect at once; those the window's side neither takes nor queues are refused.
int HoldIdle(int count, int ms, const TWindowHandle& window)
{
    if (!window)
        return 1;
    RaiseDescriptorLimit();
    std::vector<std::unique_ptr<QLocalSocket>> sockets;
    for (int i = 0; i < count; ++i) {
        sockets.push_back(std::make_unique<QLocalSocket>());
        sockets.back()->connectToServer(window.SocketPath());
    }
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    const auto open = std::count_if(sockets.begin(), sockets.end(),
                                    [](const auto& socket) { return socket->state() == QLocalSocket::ConnectedState; });
    std::printf("open %lld\n", static_cast<long long>(open));
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    bool ok = true;
    if (args.size() == 6 && args[1] == QLatin1String("idle")) {
        const auto count = static_cast<int>(Number(args[2], ok));
        const auto ms = static_cast<int>(Number(args[3], ok));
        return ok ? HoldIdle(count, ms, FindWindow(args[4], args[5])) : 2;
    }
    const bool flood = args.size() == 8 && args[1] == QLatin1String("flood");
    if (args.size() != 7 && !flood)
        return 2;
    const int first = flood ? 3 : 2;
    const auto count = flood ? Number(args[2], ok) : 1;
    const auto msg = static_cast<unsigned>(Number(args[first + 2], ok));
    const auto wParam = static_cast<std::uint64_t>(Number(args[first + 3], ok));
    const auto lParam = Number(args[first + 4], ok);
    if (!ok)
        return 2;
    const TWindowHandle window = FindWindow(args[first], args[first + 1]);
    if (args[1] == QLatin1String("send")) {
        if (!window)
            return 1;
        std::printf("%lld\n", static_cast<long long>(SendMessage(window, msg, wParam, lParam)));
        return 0;
    }
    bool delivered = true;
    for (std::int64_t i = 0; i < count; ++i)
        delivered = PostMessage(window, msg, wParam, lParam) && delivered;
    return delivered ? 0 : 1;
}
