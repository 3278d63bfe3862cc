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

    // Raises EInOutError when the runtime folder is unsafe or a live window already has
    // this class name and caption.
    TMessageWindow(const QString& className, const QString& caption, TDispatch dispatch,
                   QObject* parent = nullptr);
    ~TMessageWindow() override;

private:
    void Accept();
    void Read(QLocalSocket* socket);
    void Handle(bool answer, TMessage message, const QPointer<QLocalSocket>& connection);

    TDispatch dispatch_;
    std::unique_ptr<QLocalServer> server_;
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
