/*
 * Passes the paths of a later launch to the running instance over a local socket. On the sending
 * side, forward writes one encoded message and waits for the answer. On the receiving side, listen
 * claims the name, accept checks the user of each peer, and receive collects bytes until decode
 * yields a list, which leaves through pathsReceived. A connection carries one request; its
 * unfinished bytes stay with its socket, so several senders do not mix.
 */
#include "app/shell/SingleInstance.h"

#include <QDebug>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const QByteArray kMagic = QByteArrayLiteral("ZVOPEN/1 ");
const QByteArray kAccepted = QByteArrayLiteral("OK\n");

// Whether the peer of a connected local socket runs as this user.
bool isSameUser(const QLocalSocket* socket)
{
    struct ucred cred { };
    socklen_t len = sizeof cred;
    const int fd = int(socket->socketDescriptor());
    // SO_PEERCRED makes the kernel name the peer's user, so nothing the peer sends can change it.
    // A failed query counts as another user.
    if (fd < 0 || ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0)
        return false;
    return cred.uid == ::getuid();
}

} // namespace

QString SingleInstance::serverName()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    // A relative runtime path is ignored, as it would give a different socket for each working
    // directory.
    if (!runtime.isEmpty() && QDir::isAbsolutePath(QString::fromLocal8Bit(runtime)))
        return QDir(QString::fromLocal8Bit(runtime)).filePath(QStringLiteral("zorvane.socket"));
    return QStringLiteral("zorvane-%1").arg(::getuid());
}

// One path "/a" gives "ZVOPEN/1 3", a newline, then the three bytes of "/a" and its NUL. The
// length counts bytes of UTF-8, not characters.
QByteArray SingleInstance::encode(const QStringList& paths)
{
    QByteArray body;
    for (const QString& p : paths) {
        body += p.toUtf8();
        body += '\0';
    }
    return kMagic + QByteArray::number(body.size()) + '\n' + body;
}

std::optional<QStringList> SingleInstance::decode(const QByteArray& data, bool* malformed)
{
    *malformed = false;
    const qsizetype headerEnd = data.indexOf('\n');
    // Without a newline the header may still be arriving: up to 21 bytes (9 of magic and 12 more)
    // are waited for, provided they begin like the magic.
    if (headerEnd < 0) {
        // The header is short; more than that is no header.
        *malformed = data.size() > kMagic.size() + 12 || !kMagic.startsWith(data.left(kMagic.size()));
        return std::nullopt;
    }
    const QByteArray header = data.left(headerEnd);
    bool ok = false;
    // Without the magic ok stays false, so the check below refuses the message.
    const qint64 length = header.startsWith(kMagic) ? header.mid(kMagic.size()).toLongLong(&ok) : -1;
    if (!ok || length < 0 || length > MaxMessageBytes) {
        *malformed = true;
        return std::nullopt;
    }
    const QByteArray body = data.mid(headerEnd + 1);
    if (body.size() < length)
        return std::nullopt;
    // The closing NUL is required because the loop below relies on finding one after each path;
    // without it indexOf would give -1 and the loop would start over from 0.
    if (body.size() > length || (length > 0 && !body.endsWith('\0'))) {
        *malformed = true;
        return std::nullopt;
    }
    QStringList paths;
    qsizetype start = 0;
    while (start < body.size()) {
        const qsizetype end = body.indexOf('\0', start);
        // Checked before adding, so exactly MaxPaths paths pass and one more refuses the whole
        // message. An empty body skips the loop and gives an empty list, which is a complete
        // request.
        if (paths.size() >= MaxPaths) {
            *malformed = true;
            return std::nullopt;
        }
        paths << QString::fromUtf8(body.mid(start, end - start));
        start = end + 1;
    }
    return paths;
}

bool SingleInstance::forward(const QStringList& paths, const QString& name, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    const QByteArray message = encode(paths);
    if (message.size() > MaxMessageBytes + 64) {
        qWarning("Error in forward : too many paths for one request");
        return true; // a running instance is there; starting a second one would not help
    }
    socket.write(message);
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    // The running instance answers once it has taken the request.
    QByteArray reply;
    // The answer may come in pieces. The timeout applies to each wait, not to the sum of them.
    while (reply.size() < kAccepted.size() && socket.waitForReadyRead(timeoutMs))
        reply += socket.readAll();
    return reply.startsWith(kAccepted);
}

SingleInstance::SingleInstance(QObject* parent) : QObject(parent), m_server(new QLocalServer(this))
{
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    m_server->setMaxPendingConnections(8);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::accept);
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::listen(const QString& name)
{
    // With access options Qt binds elsewhere and moves the socket into place,
    // which would replace a live one: someone who answers keeps the name.
    QLocalSocket probe;
    probe.connectToServer(name);
    if (probe.waitForConnected(500))
        return false;
    // Nobody answered the probe, so a socket file still there is a leftover; listening would fail
    // while it holds the name.
    QLocalServer::removeServer(name);
    return m_server->listen(name);
}

void SingleInstance::accept()
{
    // One signal may stand for several waiting connections, so the queue is emptied.
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!isSameUser(socket)) {
            qWarning("Error in SingleInstance : a request from another user was refused");
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // A request that does not complete in time is dropped.
        QTimer::singleShot(ReceiveTimeoutMs, socket, [socket] { socket->abort(); });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { receive(socket); });
        // Bytes that came before readyRead was connected raise no new signal for themselves, so
        // they are read here.
        if (socket->bytesAvailable() > 0)
            receive(socket);
    }
}

void SingleInstance::receive(QLocalSocket* socket)
{
    QByteArray buffer = socket->property("zvBuffer").toByteArray();
    // Reads at most one byte past the limit: enough to notice an oversized message without storing
    // the rest of it.
    buffer += socket->read(MaxMessageBytes + 64 - buffer.size() + 1);
    bool malformed = false;
    const std::optional<QStringList> paths = decode(buffer, &malformed);
    if (malformed || buffer.size() > MaxMessageBytes + 64) {
        qWarning("Error in SingleInstance : a malformed request was refused");
        socket->abort();
        return;
    }
    if (!paths) {
        socket->setProperty("zvBuffer", buffer);
        return;
    }
    socket->setProperty("zvBuffer", QVariant());
    // Later bytes on this connection must not start a second request. The answer is sent before
    // the signal, so the sender does not wait for whatever the receivers of the paths do.
    disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
    socket->write(kAccepted);
    socket->flush();
    socket->disconnectFromServer();
    emit pathsReceived(*paths);
}
