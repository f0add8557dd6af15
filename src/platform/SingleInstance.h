#pragma once
// Keeps the program to one running instance per user under an identifier. A later start finds
// the running one, hands over its command line and ends; the running one is told by a signal.
// Only a lock file and a local socket in the system's temporary folder are used.
#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QStringList>
#include <memory>

class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString& identifier, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this is the first instance; it then listens for later starts.
    // False when another instance runs; the arguments have then been handed to it.
    [[nodiscard]] bool Claim(const QStringList& arguments);

Q_SIGNALS:
    void OtherInstance(const QStringList& arguments);

private:
    void ReadConnection();

    QString serverName_;
    QLockFile lock_;
    std::unique_ptr<QLocalServer> server_;
};
