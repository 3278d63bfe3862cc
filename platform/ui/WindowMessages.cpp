/*
 * Carries small fixed-size messages between processes over local sockets whose paths derive from a
 * class name and a caption. The sending side connects, writes one frame and, for a Send, waits for
 * an eight-byte result. On the receiving side Accept and Watch take on connections, Read turns
 * their bytes into waiting messages, and HandleWaiting dispatches these from the event loop and
 * answers the senders. Messages of one kind are merged while they wait, so one dispatch may answer
 * several senders.
 */
#include "platform/ui/WindowMessages.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Files.h"
#include "platform/ui/Application.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>

#include <algorithm>

#include <sys/socket.h>
#include <unistd.h>

namespace {

// The values travel in the frame, so both ends must agree on them. Read rejects whatever lies
// above Send.
enum class Kind : quint8 { Post = 0, Send = 1 };
// Kind, Msg, WParam and LParam add up to 21 bytes. The sum must match what Frame writes and Read
// extracts, or later frames are read from the wrong offset.
constexpr qint64 FrameSize = 1 + 4 + 8 + 8;
// Frames a connection may have waiting unread before it is read from again.
constexpr qint64 BufferedFrames = 16;
constexpr int ConnectTimeoutMs = 2000;

// Both ends compute the same path from the same two names. Hashing gives a file name of 32 hex
// digits whatever the caption's length or characters, which matters because socket paths are short
// and a slash would split the name. The newline keeps "ab" with "c" apart from "a" with "bc".
QString SocketPath(const QString& className, const QString& caption)
{
    const QByteArray key = (className + QLatin1Char('\n') + caption).toUtf8();
    const QByteArray digest = QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(32);
    return WindowMessages::SocketFolder() + QLatin1Char('/') + QString::fromLatin1(digest);
}

// Compares the user id that the kernel recorded for the other end with our own; when it cannot be
// read, the peer counts as a stranger.
bool PeerIsThisUser(const QLocalSocket& socket)
{
    struct ucred peer {};
    socklen_t length = sizeof peer;
    if (::getsockopt(static_cast<int>(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0)
        return false;
    return peer.uid == ::getuid();
}

QByteArray Frame(Kind kind, unsigned msg, std::uint64_t wParam, std::int64_t lParam)
{
    QByteArray frame;
    QDataStream out(&frame, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    // The casts pin each field's width, since QDataStream writes as many bytes as the type has.
    out << static_cast<quint8>(kind) << static_cast<quint32>(msg) << static_cast<quint64>(wParam)
        << static_cast<qint64>(lParam);
    return frame;
}

// Connects and drops the connection without sending anything. The window sees a connection that
// ends without a frame; a socket file with no process behind it refuses the connection.
bool IsLive(const QString& path)
{
    QLocalSocket probe;
    probe.connectToServer(path);
    return probe.waitForConnected(ConnectTimeoutMs);
}

// True means that the frame left this process's buffer, not that the window has read it. The
// socket belongs to the caller, so that SendMessage can read the answer from it.
bool Deliver(const TWindowHandle& window, const QByteArray& frame, QLocalSocket& socket)
{
    if (!window.IsValid())
        return false;
    socket.connectToServer(window.SocketPath());
    if (!socket.waitForConnected(ConnectTimeoutMs))
        return false;
    socket.write(frame);
    return socket.waitForBytesWritten(ConnectTimeoutMs);
}

}  // namespace

namespace WindowMessages {

QString SocketFolder()
{
    const QString runtime = UserRuntimeFolder();
    // The outer folder is checked first, since a private folder inside one that others can write
    // to could be swapped for another.
    if (runtime.isEmpty() || !IsPrivateFolder(runtime))
        throw EInOutError(QStringLiteral("The runtime folder \"%1\" is not private to this user").arg(runtime));
    const QString folder = runtime + QStringLiteral("/vymex-windows");
    if (!MakePrivateFolder(folder))
        throw EInOutError(QStringLiteral("The window message folder \"%1\" is not private to this user").arg(folder));
    return folder;
}

}  // namespace WindowMessages

TMessageWindow::TMessageWindow(const QString& className, const QString& caption, TDispatch dispatch, TSameKind sameKind,
                               QObject* parent)
    : QObject(parent), dispatch_(std::move(dispatch)), sameKind_(std::move(sameKind)),
      server_(std::make_unique<QLocalServer>())
{
    const QString path = SocketPath(className, caption);
    // Listening would silently replace the socket of a live window; a dead one is left over
    // from a process that ended without closing it.
    if (IsLive(path))
        throw EInOutError(QStringLiteral("A window \"%1\" of class %2 is already registered").arg(caption, className));
    QLocalServer::removeServer(path);
    // The access option takes effect in listen, so it has to be set before.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    server_->setMaxPendingConnections(1);
    if (!server_->listen(path))
        throw EInOutError(QStringLiteral("Cannot register the window \"%1\": %2").arg(caption, server_->errorString()));
    connect(server_.get(), &QLocalServer::newConnection, this, &TMessageWindow::Accept);
}

// The connections go with the server while every member they report to still exists.
TMessageWindow::~TMessageWindow()
{
    // Accept calls that the closing sockets queue are discarded together with this object.
    server_->close();
    server_.reset();
}

bool TMessageWindow::SameMessage(const TMessage& waiting, const TMessage& later)
{
    return waiting.Msg == later.Msg && waiting.WParam == later.WParam && waiting.LParam == later.LParam;
}

// Beyond the limit connections are left waiting, first in the server and then in the
// system's queue, whose overflow the system refuses; each one that closes lets one more in.
void TMessageWindow::Accept()
{
    while (connections_ < MaxConnections && server_->hasPendingConnections()) {
        QLocalSocket* socket = server_->nextPendingConnection();
        if (!PeerIsThisUser(*socket)) {
            // This socket was not passed to Watch, so connections_ does not count it and it can be
            // deleted on the spot.
            socket->abort();
            delete socket;
            continue;
        }
        Watch(socket);
    }
}

// A connection may hold a few frames unread and stays open while it sends something.
void TMessageWindow::Watch(QLocalSocket* socket)
{
    ++connections_;
    // Counting down on destruction covers every way a connection ends, once each. Accept is queued
    // so that it runs after the socket's destructor has finished.
    connect(socket, &QObject::destroyed, this, [this] {
        --connections_;
        QMetaObject::invokeMethod(this, &TMessageWindow::Accept, Qt::QueuedConnection);
    });
    // That is 21 * 16 = 336 bytes; what a sender writes beyond them stays in the system's buffers
    // until frames are read.
    socket->setReadBufferSize(FrameSize * BufferedFrames);
    auto* idle = new QTimer(socket);
    idle->setSingleShot(true);
    idle->setInterval(IdleTimeoutMs);
    // abort may already schedule the deletion through the disconnected signal; a second
    // deleteLater does no harm.
    connect(idle, &QTimer::timeout, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket, idle] {
        idle->start();
        Read(socket);
    });
    idle->start();
    // Bytes that arrived before readyRead was connected raise no signal of their own, so they are
    // read here.
    if (socket->bytesAvailable() > 0)
        Read(socket);
}

void TMessageWindow::Read(QLocalSocket* socket)
{
    bool received = false;
    // An incomplete frame stays in the socket: of 50 bytes, two frames are taken and 8 bytes wait
    // for the next readyRead.
    while (socket->bytesAvailable() >= FrameSize) {
        QDataStream in(socket->read(FrameSize));
        in.setByteOrder(QDataStream::LittleEndian);
        quint8 kind = 0;
        quint32 msg = 0;
        quint64 wParam = 0;
        qint64 lParam = 0;
        in >> kind >> msg >> wParam >> lParam;
        // An unknown kind ends the connection, yet frames queued from it earlier are still
        // handled.
        if (kind > static_cast<quint8>(Kind::Send)) {
            socket->abort();
            socket->deleteLater();
            break;
        }
        Enqueue(TMessage{msg, wParam, lParam, 0}, kind == static_cast<quint8>(Kind::Send) ? socket : nullptr);
        received = true;
    }
    // Handled from the event loop, as a posted message is: not inside this connection's own
    // signal, which the handler could outlive.
    if (received)
        QMetaObject::invokeMethod(
            this, [this] { HandleWaiting(); }, Qt::QueuedConnection);
}

// Joins the message to a waiting one of the same kind, or appends it. Two equal Sends that both
// wait lead to one dispatch, whose result goes to both. The joined message's own parameters are
// dropped, so sameKind_ must hold only where the earlier message covers the later.
void TMessageWindow::Enqueue(const TMessage& message, QLocalSocket* answerTo)
{
    auto same = std::find_if(waiting_.begin(), waiting_.end(),
                             [&](const TWaiting& waiting) { return sameKind_(waiting.message, message); });
    if (same == waiting_.end()) {
        if (waiting_.size() >= MaxWaiting) {
            // With the queue full a new kind is dropped; a Send gets 0 at once instead of waiting
            // for its timeout.
            if (answerTo)
                Answer({answerTo}, 0);
            return;
        }
        waiting_.append(TWaiting{message, {}});
        same = std::prev(waiting_.end());
    }
    if (answerTo)
        same->answerTo.append(answerTo);
}

// One at a time: a call while a message is being handled (from a loop of its handler's own)
// leaves the waiting ones to the call that handles it, which takes them in order after it.
void TMessageWindow::HandleWaiting()
{
    if (handling_)
        return;
    handling_ = true;
    const auto done = qScopeGuard([this] { handling_ = false; });
    while (!waiting_.isEmpty()) {
        // Taken out before it is dispatched, so an equal message arriving meanwhile is queued
        // afresh and not joined to one already under way.
        TWaiting next = waiting_.takeFirst();
        RunGuarded(this, [&] { dispatch_(next.message); });
        // Answers go out even when the handler raised, with Result as it stood then, 0 unless it
        // was set.
        Answer(next.answerTo, next.message.Result);
    }
}

void TMessageWindow::Answer(const QList<QPointer<QLocalSocket>>& senders, std::int64_t result)
{
    QByteArray frame;
    QDataStream out(&frame, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << static_cast<qint64>(result);
    for (const QPointer<QLocalSocket>& sender : senders) {
        // The pointer turns null when the sender's connection has been deleted while its message
        // waited.
        if (sender.isNull())
            continue;
        sender->write(frame);
        sender->flush();
    }
}

// The handle holds just the path, so the window may end after this; a later delivery then fails.
TWindowHandle FindWindow(const QString& className, const QString& caption)
{
    const QString path = SocketPath(className, caption);
    return IsLive(path) ? TWindowHandle(path) : TWindowHandle();
}

bool PostMessage(const TWindowHandle& window, unsigned Msg, std::uint64_t WParam, std::int64_t LParam)
{
    QLocalSocket socket;
    const bool sent = Deliver(window, Frame(Kind::Post, Msg, WParam, LParam), socket);
    socket.disconnectFromServer();
    return sent;
}

// timeoutMs bounds each wait for the answer's bytes, while connecting and writing each have
// ConnectTimeoutMs. A result of 0 may also be the handler's own.
std::int64_t SendMessage(const TWindowHandle& window, unsigned Msg, std::uint64_t WParam, std::int64_t LParam,
                         int timeoutMs)
{
    QLocalSocket socket;
    if (!Deliver(window, Frame(Kind::Send, Msg, WParam, LParam), socket))
        return 0;
    while (socket.bytesAvailable() < 8)
        if (!socket.waitForReadyRead(timeoutMs))
            return 0;
    QDataStream in(socket.read(8));
    in.setByteOrder(QDataStream::LittleEndian);
    qint64 result = 0;
    in >> result;
    socket.disconnectFromServer();
    return result;
}
