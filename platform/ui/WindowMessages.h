#pragma once

#include <QList>
#include <QLocalServer>
#include <QLocalSocket>
#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

// Window messages between programs of one user. A window registers under its class name
// and caption; a message posted to it travels over a local socket in the user's runtime
// folder (XDG_RUNTIME_DIR), which only that user can reach, and is handed to the window's
// Dispatch on its GUI thread. Connections from any other user are refused.
//
// Messages are handled one at a time: one arriving while Dispatch runs (a box or a busy
// window of the handler open) waits and is handled after it, and a message of the same kind
// as one already waiting joins that one. Connections are bounded in number, in what they
// may send unread and in idle time, so no sender can use up the window's resources.

inline constexpr unsigned WM_APP = 0x8000;

struct TMessage {
    unsigned Msg = 0;
    std::uint64_t WParam = 0;
    std::int64_t LParam = 0;
    std::int64_t Result = 0;
};

// The address of a registered window, as FindWindow returns it; empty when none.
class TWindowHandle {
public:
    TWindowHandle() = default;
    explicit TWindowHandle(QString socketPath) : socketPath_(std::move(socketPath)) {}
    bool IsValid() const { return !socketPath_.isEmpty(); }
    explicit operator bool() const { return IsValid(); }
    const QString& SocketPath() const { return socketPath_; }

private:
    QString socketPath_;
};

// A window's end: receives the messages sent to (class name, caption) while it lives.
class TMessageWindow : public QObject {
    Q_OBJECT

public:
    using TDispatch = std::function<void(TMessage& Message)>;
    // Whether a later message asks for nothing that a waiting one does not ask for already.
    using TSameKind = std::function<bool(const TMessage& waiting, const TMessage& later)>;

    // Limits of the connections.
    static constexpr int MaxConnections = 32;
    static constexpr int IdleTimeoutMs = 10000;
    static constexpr int MaxWaiting = 64;

    // Raises EInOutError when the runtime folder is unsafe or a live window already has
    // this class name and caption. Without sameKind, messages of equal Msg, WParam and
    // LParam are of one kind.
    TMessageWindow(const QString& className, const QString& caption, TDispatch dispatch,
                   TSameKind sameKind = SameMessage, QObject* parent = nullptr);
    ~TMessageWindow() override;

    static bool SameMessage(const TMessage& waiting, const TMessage& later);

private:
    struct TWaiting {
        TMessage message;
        QList<QPointer<QLocalSocket>> answerTo;  // the senders that wait for the result
    };

    void Accept();
    void Watch(QLocalSocket* socket);
    void Read(QLocalSocket* socket);
    void Enqueue(const TMessage& message, QLocalSocket* answerTo);
    void HandleWaiting();
    static void Answer(const QList<QPointer<QLocalSocket>>& senders, std::int64_t result);

    TDispatch dispatch_;
    TSameKind sameKind_;
    std::unique_ptr<QLocalServer> server_;
    QList<TWaiting> waiting_;
    bool handling_ = false;
    int connections_ = 0;
};

// The registered window of that class name and caption, or an empty handle.
TWindowHandle FindWindow(const QString& className, const QString& caption);
// Queues the message for the window and returns at once; false when it could not be sent.
bool PostMessage(const TWindowHandle& window, unsigned Msg, std::uint64_t WParam, std::int64_t LParam);
// Waits until the window's Dispatch has run (at most timeoutMs) and returns its Result;
// 0 when it could not be delivered.
std::int64_t SendMessage(const TWindowHandle& window, unsigned Msg, std::uint64_t WParam, std::int64_t LParam,
                         int timeoutMs = 5000);

namespace WindowMessages {
// The folder of the window sockets; created (user only) when missing. Raises EInOutError
// when it or the runtime folder is reachable by other users or owned by another user.
QString SocketFolder();
}  // namespace WindowMessages
