#pragma once
// One running program per user: a later launch hands the paths it was given
// to the running one over a local socket and ends. The socket lives in the
// user's runtime folder; the receiving side takes only a small, complete
// message from a peer of the same user, and hands the paths on as untrusted
// text (the receiver checks each one before acting on it).
#include <QObject>
#include <QStringList>
#include <optional>

class QLocalServer;
class QLocalSocket;

class SingleInstance : public QObject {
    Q_OBJECT
public:
    static constexpr qsizetype MaxMessageBytes = 256 * 1024;
    static constexpr int MaxPaths = 4096;
    static constexpr int ReceiveTimeoutMs = 5000;

    // Per user: $XDG_RUNTIME_DIR/zorvane.socket, or a name with the user id
    // (in the system's temporary folder) when there is no runtime folder.
    static QString serverName();

    // The message of a request: a header with the body's length, then each
    // path in UTF-8 followed by a NUL.
    static QByteArray encode(const QStringList& paths);
    // None while the message is incomplete; *malformed when it can never be one.
    static std::optional<QStringList> decode(const QByteArray& data, bool* malformed);

    // The sending side: true when a running instance took the paths.
    static bool forward(const QStringList& paths, const QString& name = serverName(), int timeoutMs = 3000);

    explicit SingleInstance(QObject* parent = nullptr);
    ~SingleInstance() override;
    // Starts receiving; a socket left behind by an instance that died is replaced.
    bool listen(const QString& name = serverName());

signals:
    // The paths of one request, in the order given (not yet checked).
    void pathsReceived(const QStringList& paths);

private:
    void accept();
    void receive(QLocalSocket* socket);

    QLocalServer* m_server;
};
