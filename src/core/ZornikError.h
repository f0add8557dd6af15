#pragma once
// The one exception base of the program: its message is the final Serbian text for the user.
#include <QByteArray>
#include <QString>
#include <exception>

class ZornikError : public std::exception {
public:
    explicit ZornikError(QString message) : message_(std::move(message)), utf8_(message_.toUtf8())
    {
    }
    const QString& message() const { return message_; }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
    QByteArray utf8_;
};
