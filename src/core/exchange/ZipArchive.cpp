/*
 * Reads a zip archive through libzip, either listing its member files or handing out one part as a
 * sequential device. Open checks the size a part states and passes it to the device, which
 * compares it with the bytes really inflated as the caller reads. Archive failures throw the
 * owner's message, while a failure during reading shows only as -1 from the device, so its reader
 * must check for that.
 */
#include "core/exchange/ZipArchive.h"

#include "core/ZornikError.h"

#include <QIODevice>
#include <limits>
#include <zip.h>

namespace {

// Inflates one part on demand and counts what it gives out against the part's stated size,
// which Open has held to the limit.
class ZipPartDevice : public QIODevice {
public:
    ZipPartDevice(zip_file_t* file, zip_uint64_t declared) : file_(file), declared_(declared)
    {
        // Unbuffered, so that QIODevice does not read ahead into a buffer of its own.
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    ~ZipPartDevice() override { zip_fclose(file_); }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        // A failure is final: later reads give -1 too, and never more data.
        if (failed_)
            return -1;
        // Without this a request for 0 bytes would look like the end of the part below, and fail
        // whenever bytes are still to come.
        if (maxSize <= 0)
            return 0;
        const zip_int64_t read = zip_fread(file_, data, static_cast<zip_uint64_t>(maxSize));
        if (read < 0)
            return Failure();
        total_ += static_cast<zip_uint64_t>(read);
        if (total_ > declared_)
            return Failure();
        // The end came too early: a part stating 10 bytes that ends after 7 fails instead of
        // passing as complete. A part stating 0 bytes ends normally.
        if (read == 0 && total_ != declared_)
            return Failure();
        return read;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    qint64 Failure()
    {
        failed_ = true;
        return -1;
    }

    zip_file_t* file_;
    zip_uint64_t declared_;
    zip_uint64_t total_ = 0;
    bool failed_ = false;
};

} // namespace

ZipArchive::ZipArchive(const QString& fileName, QString unreadable)
    : unreadable_(std::move(unreadable))
{
    int error = 0;
    // libzip takes file names in UTF-8 on every system (on Windows it opens them as wide names).
    archive_ = zip_open(fileName.toUtf8().constData(), ZIP_RDONLY, &error);
    if (!archive_)
        Fail();
}

ZipArchive::~ZipArchive()
{
    // Closes the archive without writing anything back. Devices from Open draw on it, so they must
    // be read while this object lives.
    if (archive_)
        zip_discard(archive_);
}

void ZipArchive::Fail() const
{
    throw ZornikError(unreadable_);
}

std::vector<ZipArchive::Member> ZipArchive::Members() const
{
    const zip_int64_t count = zip_get_num_entries(archive_, 0);
    if (count < 0)
        Fail();
    std::vector<Member> members;
    for (zip_int64_t index = 0; index < count; ++index) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        // One entry without a name or a size fails the whole listing, so callers never get a
        // partial one.
        if (zip_stat_index(archive_, static_cast<zip_uint64_t>(index), 0, &stat) != 0 ||
            !(stat.valid & ZIP_STAT_NAME) || !(stat.valid & ZIP_STAT_SIZE))
            Fail();
        const QString name = QString::fromUtf8(stat.name);
        if (name.endsWith(QLatin1Char('/')))
            continue;
        // A stated size beyond what qint64 holds is beyond every limit of the callers.
        const qint64 size =
            stat.size > static_cast<zip_uint64_t>(std::numeric_limits<qint64>::max())
                ? std::numeric_limits<qint64>::max()
                : static_cast<qint64>(stat.size);
        members.push_back({name, size});
    }
    return members;
}

std::unique_ptr<QIODevice> ZipArchive::Open(const QString& name) const
{
    const QByteArray utf8 = name.toUtf8();
    zip_stat_t stat;
    zip_stat_init(&stat);
    // The name is matched without regard to case. A missing part is no failure here; the caller
    // decides whether it needs the part.
    if (zip_stat(archive_, utf8.constData(), ZIP_FL_NOCASE, &stat) != 0)
        return nullptr;
    // Exactly kMaxPartSize still passes. The check comes before the part is opened, so nothing has
    // been inflated yet.
    if (!(stat.valid & ZIP_STAT_SIZE) || stat.size > static_cast<zip_uint64_t>(kMaxPartSize))
        Fail();
    zip_file_t* file = zip_fopen(archive_, utf8.constData(), ZIP_FL_NOCASE);
    if (!file)
        Fail();
    return std::make_unique<ZipPartDevice>(file, stat.size);
}
