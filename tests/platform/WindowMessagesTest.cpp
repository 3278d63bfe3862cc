#include "platform/ui/WindowMessages.h"

#include "platform/core/Exceptions.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

const QString WindowClass = "TpMainFormPeriodization";
const QString Caption = "Vymex Training Rorurododozor";

QString Helper() { return QCoreApplication::applicationDirPath() + "/ui_message_sender"; }

int RunSender(const QStringList& arguments, QByteArray* output = nullptr)
{
    QProcess sender;
    sender.start(Helper(), arguments);
    // The receiver answers on this thread, so keep its events running while the other waits.
    // The end may be seen by either call, so the state decides.
    while (sender.state() != QProcess::NotRunning) {
        sender.waitForFinished(10);
        QCoreApplication::processEvents();
    }
    if (output)
        *output = sender.readAllStandardOutput().trimmed();
    return sender.exitCode();
}

TEST(WindowMessagesTest, AMessagePostedByAnotherProcessReachesDispatch)
{
    QList<TMessage> received;
    TMessageWindow window(WindowClass, Caption, [&](TMessage& message) { received << message; });
    ASSERT_TRUE(FindWindow(WindowClass, Caption));
    EXPECT_FALSE(FindWindow(WindowClass, "Another caption"));

    EXPECT_EQ(RunSender({"post", WindowClass, Caption, "0x8014", "1", "0"}), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !received.isEmpty(); }, 5000));
    EXPECT_EQ(received[0].Msg, WM_APP + 0x14);
    EXPECT_EQ(received[0].WParam, 1u);
    EXPECT_EQ(received[0].LParam, 0);
}

TEST(WindowMessagesTest, SendWaitsForTheResultOfDispatch)
{
    TMessageWindow window(WindowClass, Caption, [](TMessage& message) {
        message.Result = static_cast<std::int64_t>(message.WParam) + message.LParam;
    });
    QByteArray output;
    EXPECT_EQ(RunSender({"send", WindowClass, Caption, "0x8015", "40", "2"}, &output), 0);
    EXPECT_EQ(output, "42");
}

TEST(WindowMessagesTest, NoWindowNoDelivery)
{
    EXPECT_FALSE(FindWindow(WindowClass, Caption));
    EXPECT_FALSE(PostMessage(TWindowHandle(), 0x8014, 1, 0));
    EXPECT_EQ(RunSender({"post", WindowClass, Caption, "0x8014", "1", "0"}), 1);
}

TEST(WindowMessagesTest, ASecondWindowOfTheSameNameIsRefusedAndTheSocketIsPrivate)
{
    TMessageWindow window(WindowClass, Caption, [](TMessage&) {});
    EXPECT_THROW(TMessageWindow(WindowClass, Caption, [](TMessage&) {}), EInOutError);

    struct stat folder {};
    ASSERT_EQ(::stat(QFile::encodeName(WindowMessages::SocketFolder()).constData(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 077, 0u);
}

TEST(WindowMessagesTest, ARuntimeFolderOthersCanEnterIsRefused)
{
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    const QString open =
        QDir::tempPath() + "/vymex-open-runtime-" + QString::number(QCoreApplication::applicationPid());
    QDir().mkpath(open);
    ::chmod(QFile::encodeName(open).constData(), 0777);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(open));
    EXPECT_THROW(WindowMessages::SocketFolder(), EInOutError);
    EXPECT_THROW(TMessageWindow(WindowClass, Caption, [](TMessage&) {}), EInOutError);
    qputenv("XDG_RUNTIME_DIR", saved);
    QDir(open).removeRecursively();
}

// Two posts in one connection, then the sender hangs up at once.
void PostTwiceAndHangUp(std::uint64_t first, std::uint64_t second)
{
    QByteArray frames;
    QDataStream out(&frames, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    for (const std::uint64_t wParam : {first, second})
        out << quint8(0) << quint32(0x8014) << quint64(wParam) << qint64(0);
    QLocalSocket socket;
    socket.connectToServer(FindWindow(WindowClass, Caption).SocketPath());
    ASSERT_TRUE(socket.waitForConnected(2000));
    socket.write(frames);
    ASSERT_TRUE(socket.waitForBytesWritten(2000));
    socket.disconnectFromServer();
}

// A handler that waits in a loop of its own (a modal box) while the sender hangs up must
// neither lose the message queued behind its own nor touch the closed connection.
TEST(WindowMessagesTest, AMessageQueuedBehindAHandlerThatWaitsInALoopOfItsOwnStillArrives)
{
    QList<std::uint64_t> received;
    TMessageWindow window(WindowClass, Caption, [&](TMessage& message) {
        received << message.WParam;
        if (message.WParam == 1)
            QTest::qWait(300);
    });
    PostTwiceAndHangUp(1, 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.size() >= 2; }, 5000)) << received.size();
    EXPECT_EQ(received, (QList<std::uint64_t>{1, 2}));
}

// A message arriving while another one's handler waits in a loop of its own (a box) is
// handled after it, never inside it, and those of one kind waiting together are handled once.
TEST(WindowMessagesTest, MessagesArrivingDuringAHandlerWaitAndThoseOfOneKindJoin)
{
    QList<std::uint64_t> received;
    int depth = 0;
    int deepest = 0;
    TMessageWindow window(WindowClass, Caption, [&](TMessage& message) {
        deepest = std::max(deepest, ++depth);
        received << message.WParam;
        if (message.WParam == 1) {
            QProcess later;
            later.start(Helper(), {"flood", "3", WindowClass, Caption, "0x8014", "2", "0"});
            later.waitForFinished(10000);
            later.start(Helper(), {"post", WindowClass, Caption, "0x8014", "3", "0"});
            later.waitForFinished(10000);
            QTest::qWait(500);
        }
        --depth;
    });
    EXPECT_EQ(RunSender({"post", WindowClass, Caption, "0x8014", "1", "0"}), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.size() >= 3; }, 5000)) << received.size();
    QTest::qWait(300);
    EXPECT_EQ(received, (QList<std::uint64_t>{1, 2, 3}));
    EXPECT_EQ(deepest, 1);
}

// Idle connections beyond the limit wait in the system's queue or are refused there; the
// window keeps its descriptors and takes messages again once they are gone.
TEST(WindowMessagesTest, ConnectionsBeyondTheLimitAreRefusedAndTheWindowStaysReachable)
{
    QList<std::uint64_t> received;
    TMessageWindow window(WindowClass, Caption, [&](TMessage& message) { received << message.WParam; });
    const auto descriptors = [] { return QDir("/proc/self/fd").entryList(QDir::Files | QDir::System).size(); };
    const qsizetype before = descriptors();
    QProcess idle;
    idle.start(Helper(), {"idle", "1100", "1500", WindowClass, Caption});
    qsizetype most = before;
    while (idle.state() != QProcess::NotRunning) {
        idle.waitForFinished(10);
        QCoreApplication::processEvents();
        most = std::max(most, descriptors());
    }
    const QString report = QString::fromUtf8(idle.readAllStandardOutput()).trimmed();
    EXPECT_LT(report.section(' ', 1, 1).toInt(), 1100 / 4) << report.toStdString();
    EXPECT_LE(most - before, TMessageWindow::MaxConnections + 10) << report.toStdString();
    EXPECT_EQ(RunSender({"post", WindowClass, Caption, "0x8014", "7", "0"}), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !received.isEmpty(); }, 5000));
    EXPECT_EQ(received, QList<std::uint64_t>{7});
}

// A connection that stops in the middle of a frame, or never sends one, is closed once it
// has been idle for the idle time; the window stays reachable.
TEST(WindowMessagesTest, AConnectionIdleForTheIdleTimeIsClosed)
{
    QList<std::uint64_t> received;
    TMessageWindow window(WindowClass, Caption, [&](TMessage& message) { received << message.WParam; });
    QLocalSocket halfFrame;
    halfFrame.connectToServer(FindWindow(WindowClass, Caption).SocketPath());
    ASSERT_TRUE(halfFrame.waitForConnected(2000));
    halfFrame.write(QByteArray("\0\x14\x80", 3));
    ASSERT_TRUE(halfFrame.waitForBytesWritten(2000));
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return halfFrame.state() == QLocalSocket::UnconnectedState; },
                                TMessageWindow::IdleTimeoutMs + 3000));
    EXPECT_GE(clock.elapsed(), TMessageWindow::IdleTimeoutMs - 500) << "not before the idle time";
    EXPECT_TRUE(received.isEmpty());
    EXPECT_EQ(RunSender({"post", WindowClass, Caption, "0x8014", "5", "0"}), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !received.isEmpty(); }, 5000));
    EXPECT_EQ(received, QList<std::uint64_t>{5});
}

}  // namespace
