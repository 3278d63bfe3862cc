#include "platform/ui/WindowMessages.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Files.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QPointer>
#include <QScopeGuard>

#include <sys/socket.h>
#include <unistd.h>

namespace {

enum class Kind : quint8 { Post = 0, Send = 1 };
constexpr qint64 FrameSize = 1 + 4 + 8 + 8;
constexpr int ConnectTimeoutMs = 2000;

struct TFrame {
    Kind kind;
    TMessage message;
};

QString SocketPath(const QString& className, const QString& caption)
{
    const QByteArray key = (className + QLatin1Char('\n') + caption).toUtf8();
    const QByteArray digest = QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(32);
    return WindowMessages::SocketFolder() + QLatin1Char('/') + QString::fromLatin1(digest);
}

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
    out << static_cast<quint8>(kind) << static_cast<quint32>(msg) << static_cast<quint64>(wParam)
        << static_cast<qint64>(lParam);
    return frame;
}

bool IsLive(const QString& path)
{
    QLocalSocket probe;
    probe.connectToServer(path);
    return probe.waitForConnected(ConnectTimeoutMs);
}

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
    if (runtime.isEmpty() || !IsPrivateFolder(runtime))
        throw EInOutError(QStringLiteral("The runtime folder \"%1\" is not private to this user").arg(runtime));
    const QString folder = runtime + QStringLiteral("/vymex-windows");
    if (!MakePrivateFolder(folder))
        throw EInOutError(QStringLiteral("The window message folder \"%1\" is not private to this user").arg(folder));
    return folder;
}

}  // namespace WindowMessages

TMessageWindow::TMessageWindow(const QString& className, const QString& caption, TDispatch dispatch, QObject* parent)
    : QObject(parent), dispatch_(std::move(dispatch)), server_(std::make_unique<QLocalServer>())
{
    const QString path = SocketPath(className, caption);
    // Listening would silently replace the socket of a live window; a dead one is left over
    // from a process that ended without closing it.
    if (IsLive(path))
        throw EInOutError(QStringLiteral("A window \"%1\" of class %2 is already registered").arg(caption, className));
    QLocalServer::removeServer(path);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(path))
        throw EInOutError(QStringLiteral("Cannot register the window \"%1\": %2").arg(caption, server_->errorString()));
    connect(server_.get(), &QLocalServer::newConnection, this, &TMessageWindow::Accept);
}

TMessageWindow::~TMessageWindow() { server_->close(); }

void TMessageWindow::Accept()
{
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        if (!PeerIsThisUser(*socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Read(socket); });
        if (socket->bytesAvailable() > 0)
            Read(socket);
    }
}

void TMessageWindow::Read(QLocalSocket* socket)
{
    QList<TFrame> frames;
    while (socket->bytesAvailable() >= FrameSize) {
        QDataStream in(socket->read(FrameSize));
        in.setByteOrder(QDataStream::LittleEndian);
        quint8 kind = 0;
        quint32 msg = 0;
        quint64 wParam = 0;
        qint64 lParam = 0;
        in >> kind >> msg >> wParam >> lParam;
        if (kind > static_cast<quint8>(Kind::Send)) {
            socket->abort();
            break;
        }
        frames.append({static_cast<Kind>(kind), TMessage{msg, wParam, lParam, 0}});
    }
    // Each message is handled from the event loop, in the order it came, as a posted message
    // is: not inside this connection's own signal, which the handler could outlive.
    const QPointer<QLocalSocket> connection(socket);
    for (const TFrame& frame : frames)
        QMetaObject::invokeMethod(
            this, [this, connection, frame] { Handle(frame.kind == Kind::Send, frame.message, connection); },
            Qt::QueuedConnection);
}

void TMessageWindow::Handle(bool answer, TMessage message, const QPointer<QLocalSocket>& connection)
{
    if (!answer) {
        dispatch_(message);
        return;
    }
    // The sender gets its answer also when the handler raises; the error then travels on.
    const auto reply = qScopeGuard([&connection, &message] {
        if (connection.isNull())
            return;
        QByteArray result;
        QDataStream out(&result, QIODevice::WriteOnly);
        out.setByteOrder(QDataStream::LittleEndian);
        out << static_cast<qint64>(message.Result);
        connection->write(result);
        connection->flush();
    });
    dispatch_(message);
}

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
