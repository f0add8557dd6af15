/*
 * Decides by a lock file which start is the running instance, and uses a local socket to pass
 * command lines to it. Claim either takes the lock and listens, or sends its arguments to the
 * holder and returns false, even if no connection was made. Both ends use QDataStream, so the
 * written and read types must stay alike.
 */
#include "platform/SingleInstance.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QLocalSocket>

namespace {
QString UserTag()
{
    // One instance per user: the server and lock names carry a hash of the user's home.
    return QString::fromLatin1(
        QCryptographicHash::hash(QDir::homePath().toUtf8(), QCryptographicHash::Sha1)
            .toHex()
            .left(12));
}
} // namespace

// lock_ is built from serverName_, so serverName_ must stay declared before it.
SingleInstance::SingleInstance(const QString& identifier, QObject* parent)
    : QObject(parent), serverName_(identifier + QLatin1Char('-') + UserTag()),
      lock_(QDir::temp().filePath(serverName_ + QStringLiteral(".lock")))
{
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::Claim(const QStringList& arguments)
{
    // Zero turns off expiry by age; otherwise a lock held through a long session could be taken as
    // stale.
    lock_.setStaleLockTime(0);
    if (!lock_.tryLock(0)) {
        QLocalSocket socket;
        socket.connectToServer(serverName_);
        if (socket.waitForConnected(2000)) {
            QByteArray data;
            QDataStream stream(&data, QIODevice::WriteOnly);
            stream << arguments;
            socket.write(data);
            socket.waitForBytesWritten(2000);
            socket.disconnectFromServer();
        }
        return false;
    }
    // A crashed instance can leave its socket file behind, which would make listen fail. Removing
    // it is right only while the lock is held, as no other instance is then listening.
    QLocalServer::removeServer(serverName_);
    server_ = std::make_unique<QLocalServer>();
    // Limits the socket to the same user; it takes effect only when set before listen.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    server_->listen(serverName_);
    connect(server_.get(), &QLocalServer::newConnection, this, &SingleInstance::ReadConnection);
    return true;
}

void SingleInstance::ReadConnection()
{
    // One signal may stand for several waiting connections, so the queue is emptied.
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            QStringList arguments;
            const QByteArray data = socket->readAll();
            QDataStream stream(data);
            stream >> arguments;
            Q_EMIT OtherInstance(arguments);
        });
    }
}
