/*
 * Keeps the file as a list of lines, with an index from section and key to the first value and its
 * line number. A read goes through Find to Load, which parses the file again only when its size or
 * times differ from the remembered stamp. A write loads first, changes or inserts one line, and
 * then Save puts the whole text back, so comments, blank lines and unknown keys survive. An open
 * Batch raises batchDepth_, which holds back both the reloading and the saving until Commit.
 */
#include "core/data/IniFile.h"

#include "core/exchange/WindowsCodepage.h"
#include "core/export/SaveLinesAtomically.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <optional>

namespace {
// The file's text: UTF-16 when it starts with that byte-order mark, UTF-8 when the bytes are
// valid UTF-8, otherwise Windows-1250, which settings files of older versions hold.
QString DecodeSettings(const QByteArray& bytes)
{
    if (bytes.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringDecoder::Utf16LE)(bytes.sliced(2));
    if (bytes.startsWith("\xFE\xFF"))
        return QStringDecoder(QStringDecoder::Utf16BE)(bytes.sliced(2));
    // Stateless makes a sequence cut off at the end of the bytes count as an error instead of
    // being held for a next call, so such a file also falls through to Windows-1250.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = WindowsCodepage::Decode(bytes, 1250).value_or(text);
    // A byte-order mark left in front would keep the first line from starting with "[", and its
    // section would not be recognised.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

// Lines end in CR LF, LF or CR alone.
QStringList SplitLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines.append(text.sliced(start, i - start));
        // CR LF is one break: in "a\r\nb" the CR at 1 ends "a", the LF is skipped and the next
        // line starts at 3. Otherwise each pair would add an empty line.
        if (c == QLatin1Char('\r') && i + 1 < size && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    // Text that ends in a break gives no empty last line. Save adds one final CR LF itself, so
    // repeated saves do not lengthen the file.
    if (start < size)
        lines.append(text.sliced(start));
    return lines;
}

// Spaces around and inside the brackets are ignored: " [ Program ] " gives "Program". The name is
// left untouched when the line is not a section.
bool IsSectionLine(const QString& line, QString* name = nullptr)
{
    const QString t = line.trimmed();
    if (t.size() < 2 || !t.startsWith(QLatin1Char('[')) || !t.endsWith(QLatin1Char(']')))
        return false;
    if (name)
        *name = t.mid(1, t.size() - 2).trimmed();
    return true;
}

bool KeyOf(const QString& line, QString* key, QString* value)
{
    // Only the first "=" divides the line, so "a=b=c" has the key "a" and the value "b=c". A line
    // without "=" or beginning with it is no key.
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq <= 0)
        return false;
    const QString t = line.trimmed();
    if (t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#')))
        return false;
    *key = line.left(eq).trimmed();
    if (value)
        *value = line.mid(eq + 1).trimmed();
    return true;
}

// Names match without regard to case.
QString IndexKey(const QString& section, const QString& key)
{
    // The zero character keeps the two parts apart; without it "ab" with "c" and "a" with "bc"
    // would share one entry.
    return section.toCaseFolded() + QChar(0) + key.toCaseFolded();
}
} // namespace

IniFile::Stamp IniFile::CurrentStamp() const
{
    const QFileInfo info(path_);
    // A missing file has the size -1 of an empty Stamp, so it differs from an existing file of 0
    // bytes.
    if (!info.exists())
        return {};
    return {info.size(), info.lastModified(), info.metadataChangeTime()};
}

void IniFile::Load() const
{
    // Pending writes of a batch are not overwritten by the file.
    if (loaded_ && (batchDepth_ > 0 || CurrentStamp() == stamp_))
        return;
    // The stamp is taken before the reading. A change made by another program in between then
    // shows as a difference at the next Load, and the file is read again.
    stamp_ = CurrentStamp();
    lines_.clear();
    QFile file(path_);
    if (file.open(QIODevice::ReadOnly))
        lines_ = SplitLines(DecodeSettings(file.readAll()));
    loaded_ = true;
    IndexLines();
}

void IniFile::IndexLines() const
{
    values_.clear();
    // Keys above the first section line belong to no section and are not indexed.
    bool inSection = false;
    QString section, name, k, v;
    for (qsizetype index = 0; index < lines_.size(); ++index) {
        const QString& line = lines_.at(index);
        if (IsSectionLine(line, &name)) {
            inSection = true;
            section = name;
            continue;
        }
        if (inSection && KeyOf(line, &k, &v)) {
            const QString indexKey = IndexKey(section, k);
            // Of duplicate keys the first one counts, also when a section appears twice.
            // WriteString changes that same line, so a written value is the one read back.
            if (!values_.contains(indexKey))
                values_.insert(indexKey, {v, index});
        }
    }
}

std::optional<QString> IniFile::Find(const QString& section, const QString& key) const
{
    // An absent key gives nullopt, but "key=" gives an empty text. ReadString therefore returns
    // its default only for an absent key.
    Load();
    const auto found = values_.constFind(IndexKey(section, key));
    if (found == values_.constEnd())
        return std::nullopt;
    return found->value;
}

QString IniFile::ReadString(const QString& section, const QString& key, const QString& def) const
{
    return Find(section, key).value_or(def);
}

int IniFile::ReadInteger(const QString& section, const QString& key, int def) const
{
    const auto text = Find(section, key);
    if (!text)
        return def;
    bool ok = false;
    const int value = text->toInt(&ok, 10);
    return ok ? value : def;
}

bool IniFile::ReadBool(const QString& section, const QString& key, bool def) const
{
    const auto text = Find(section, key);
    if (!text || text->isEmpty())
        return def;
    return text->at(0) == QLatin1Char('1');
}

QDateTime IniFile::ReadDateTime(const QString& section, const QString& key) const
{
    const auto text = Find(section, key);
    if (!text)
        return {};
    return QDateTime::fromString(*text, Qt::ISODate);
}

QString IniFile::DateTimeText(const QDateTime& value)
{
    return value.isValid() ? value.toString(Qt::ISODate) : QString();
}

void IniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    Load();
    const QString entry = key + QLatin1Char('=') + value;
    const auto found = values_.find(IndexKey(section, key));
    if (found != values_.end()) {
        // The line is replaced where it stands, so no other line number in the index moves.
        lines_[found->line] = entry;
        // The index holds the trimmed text, as KeyOf would give after a reload.
        found->value = value.trimmed();
        Save();
        return;
    }
    // A new key goes after the last line of the section's first occurrence that is not blank.
    qsizetype sectionAt = -1, insertAt = -1;
    QString name;
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        if (IsSectionLine(lines_[i], &name)) {
            if (sectionAt >= 0)
                break; // past the section's end
            if (name.compare(section, Qt::CaseInsensitive) == 0) {
                sectionAt = i;
                insertAt = i + 1;
            }
            continue;
        }
        if (sectionAt >= 0 && !lines_[i].trimmed().isEmpty())
            insertAt = i + 1;
    }
    // A missing section is added at the end, set off by a blank line unless there is one already
    // or the file is empty.
    if (sectionAt < 0) {
        if (!lines_.isEmpty() && !lines_.last().trimmed().isEmpty())
            lines_.append(QString());
        lines_.append(QLatin1Char('[') + section + QLatin1Char(']'));
        lines_.append(entry);
    } else {
        lines_.insert(insertAt, entry);
    }
    // An insertion shifts the lines below it, so the stored line numbers must be built anew before
    // the next write uses them.
    IndexLines();
    Save();
}

void IniFile::Save()
{
    // Inside a batch the change stays in lines_ and values_, where reads already see it.
    if (batchDepth_ > 0)
        return;
    const QByteArray bytes = (lines_.join(QLatin1String("\r\n")) + QLatin1String("\r\n")).toUtf8();
    try {
        Export::SaveBytesAtomically(bytes, path_);
    } catch (const ZornikError& error) {
        // What was not written is forgotten: the next read sees the file as it is.
        loaded_ = false;
        throw SettingsNotSavedError(QStringLiteral("Podešavanja nisu sačuvana. %1 Prethodna "
                                                   "podešavanja su zadržana.")
                                        .arg(error.message()));
    }
    // Taking the stamp of the file just written spares the next Load from reading it back.
    stamp_ = CurrentStamp();
}

IniFile::Batch::Batch(IniFile& ini) : ini_(ini)
{
    // Loading comes before the depth is raised, so the batch starts from the current file; from
    // then on Load keeps what is in memory.
    ini_.Load();
    ++ini_.batchDepth_;
}

IniFile::Batch::~Batch()
{
    if (done_)
        return;
    --ini_.batchDepth_;
    // Clearing loaded_ makes the next access read the file again, which drops the uncommitted
    // lines.
    ini_.loaded_ = false;
}

void IniFile::Batch::Commit()
{
    // Set before Save, which may throw: the destructor would otherwise lower batchDepth_ a second
    // time. In nested batches an inner Commit leaves the depth above 0, and the outermost one
    // writes.
    done_ = true;
    --ini_.batchDepth_;
    ini_.Save();
}

void IniFile::WriteInteger(const QString& section, const QString& key, int value)
{
    WriteString(section, key, QString::number(value));
}

void IniFile::WriteBool(const QString& section, const QString& key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::WriteDateTime(const QString& section, const QString& key, const QDateTime& value)
{
    WriteString(section, key, DateTimeText(value));
}
