#pragma once
// A zip archive (an .xlsx workbook's container, an archive of e-invoices), read through libzip.
// A part is read in chunks, never allocated by the size the zip states for it, and refused when
// it states more than kMaxPartSize or inflates past what it states: a small hostile file cannot
// exhaust memory.
// Failures throw ZornikError with the message the owner gives.
#include <QIODevice>
#include <QString>
#include <memory>
#include <vector>

struct zip;

class ZipArchive {
public:
    static constexpr qint64 kMaxPartSize = 200 * 1024 * 1024;

    // unreadable: the message of every failure (the file is no zip, a part cannot be read).
    ZipArchive(const QString& fileName, QString unreadable);
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    // A member file of the archive (folders are not listed) and the inflated size it states.
    struct Member {
        QString name; // the path inside the archive, "/" between folders
        qint64 size = 0;
    };
    // Every member file in the archive's own order.
    std::vector<Member> Members() const;

    // A sequential device over the part's inflated bytes; none when the archive has no such
    // part. A part stating more than kMaxPartSize fails here; one that inflates past what it
    // states makes the device's read fail (-1).
    std::unique_ptr<QIODevice> Open(const QString& name) const;
    // Throws the failure message.
    [[noreturn]] void Fail() const;

private:
    zip* archive_ = nullptr;
    QString unreadable_;
};
