/*
 * Turns the bytes of a compound file into a list of named streams and back. Parse checks the
 * header, loads the allocation table and with its help walks the directory, noting only where each
 * stream starts and how long it is. Stream follows the sector chains when the content is asked
 * for, while data given to SetStream stays in memory. ToBytes lays out the whole container anew
 * and fetches each stream through Stream, so the bytes passed to Parse are kept. Inconsistencies
 * found while reading end in Damaged, which throws an error naming the file.
 */
#include "core/exchange/CompoundFile.h"

#include <QDir>
#include <QtEndian>
#include <algorithm>
#include <functional>
#include <stdexcept>

namespace {

const QByteArray kSignature = QByteArray::fromHex("d0cf11e0a1b11ae1");

// Special sector ids of the allocation tables.
constexpr quint32 kFreeSector = 0xFFFFFFFF;
constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr quint32 kFatSector = 0xFFFFFFFD;
constexpr quint32 kDifatSector = 0xFFFFFFFC;
// Same value as kFreeSector, but used for directory links: no sibling or child.
constexpr quint32 kNoEntry = 0xFFFFFFFF;

constexpr int kHeaderSize = 512;
constexpr int kHeaderDifatEntries = 109;
constexpr int kEntrySize = 128;
constexpr int kMiniSectorShift = 6;
constexpr int kMiniSectorSize = 1 << kMiniSectorShift;
// Streams shorter than this live in the mini stream.
constexpr quint64 kMiniStreamCutoff = 4096;
// The name field of a directory entry has 64 bytes: 31 UTF-16 units and a closing zero.
constexpr int kMaxNameLength = 31;

constexpr quint8 kStorage = 1;
constexpr quint8 kStream = 2;
constexpr quint8 kRoot = 5;
constexpr quint8 kRed = 0;
constexpr quint8 kBlack = 1;

// Writing uses version 3: 512-byte sectors, 128 table entries a sector.
constexpr int kSectorShift = 9;
constexpr int kSectorSize = 1 << kSectorShift;
constexpr int kIdsPerSector = kSectorSize / 4;

// The readers and writers below check no bounds; the caller must know that the whole number lies
// inside the array.
quint16 U16(const QByteArray& bytes, qsizetype at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

quint32 U32(const QByteArray& bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

quint64 U64(const QByteArray& bytes, qsizetype at)
{
    return qFromLittleEndian<quint64>(bytes.constData() + at);
}

void Put16(QByteArray& bytes, qsizetype at, quint16 value)
{
    qToLittleEndian(value, bytes.data() + at);
}

void Put32(QByteArray& bytes, qsizetype at, quint32 value)
{
    qToLittleEndian(value, bytes.data() + at);
}

void Put64(QByteArray& bytes, qsizetype at, quint64 value)
{
    qToLittleEndian(value, bytes.data() + at);
}

// The format orders sibling names by length first, then by their upper-case letters.
bool NameBefore(const QString& a, const QString& b)
{
    // Length decides before any letter does, so "Zoo" comes before "Alpha".
    if (a.size() != b.size())
        return a.size() < b.size();
    return a.toUpper() < b.toUpper();
}

quint32 SectorsFor(quint64 bytes, int sectorSize)
{
    // Rounds up: 513 bytes in sectors of 512 give (513 + 511) / 512 = 2, and 0 bytes give 0.
    // ToBytes also uses it to count table ids per sector.
    return static_cast<quint32>((bytes + sectorSize - 1) / sectorSize);
}

// Appends a chain of count consecutive sectors to the table; its first sector, or the end mark
// for an empty chain.
quint32 AppendChain(std::vector<quint32>& table, quint32 count)
{
    if (count == 0)
        return kEndOfChain;
    // The chain takes the next unused indexes. With 5 entries in the table and a count of 3, the
    // entries 6, 7 and the end mark are added and 5 is returned.
    const auto start = static_cast<quint32>(table.size());
    for (quint32 i = 1; i < count; ++i)
        table.push_back(start + i);
    table.push_back(kEndOfChain);
    return start;
}

// Fills the last unit with zeros, so that unit i of the body begins at i * unit. 100 bytes with a
// unit of 64 get 28 zeros; empty data adds nothing, just as AppendChain adds no entry for it.
void AppendPadded(QByteArray& body, const QByteArray& data, int unit)
{
    body += data;
    const qsizetype rest = data.size() % unit;
    if (rest != 0)
        body.append(QByteArray(unit - rest, '\0'));
}

QByteArray TableBytes(const std::vector<quint32>& table, quint32 sectors)
{
    QByteArray bytes(static_cast<qsizetype>(sectors) * kSectorSize, '\0');
    // Slots past the end of the table are marked free, since a zero there would read as a link to
    // sector 0.
    for (quint32 i = 0; i < sectors * kIdsPerSector; ++i)
        Put32(bytes, qsizetype(i) * 4, i < table.size() ? table[i] : kFreeSector);
    return bytes;
}

QByteArray DirectoryEntry(const QString& name, quint8 type, quint8 color, quint32 left,
                          quint32 right, quint32 child, quint32 start, quint64 size)
{
    QByteArray entry(kEntrySize, '\0');
    for (qsizetype i = 0; i < name.size(); ++i)
        Put16(entry, i * 2, name[i].unicode());
    // The length is in bytes and counts the closing zero: "Root Entry" gives (10 + 1) * 2 = 22. An
    // unused entry has 0.
    Put16(entry, 64, name.isEmpty() ? 0 : static_cast<quint16>((name.size() + 1) * 2));
    entry[66] = static_cast<char>(type);
    entry[67] = static_cast<char>(color);
    Put32(entry, 68, left);
    Put32(entry, 72, right);
    Put32(entry, 76, child);
    Put32(entry, 116, start);
    Put64(entry, 120, size);
    return entry;
}

} // namespace

ZornikError CompoundFile::Unreadable(const QString& fileName)
{
    return ZornikError(
        QStringLiteral("Fajl %1 nije moguće pročitati kao Excel 97-2003 radnu svesku.")
            .arg(QDir::toNativeSeparators(fileName)));
}

// Does not return. The checks in this class rely on that and go on without a return of their own.
void CompoundFile::Damaged() const
{
    throw Unreadable(fileName_);
}

QByteArray CompoundFile::Sector(quint32 sector) const
{
    // A last sector cut short by the writer reads as if padded with zeros.
    const qsizetype sectorSize = qsizetype(1) << sectorShift_;
    // The header takes the place of one sector, hence the + 1: with 512-byte sectors, sector 2
    // begins at byte 1536. An index past the end would give a sector of zeros, so callers check it
    // first.
    QByteArray data = bytes_.mid((qsizetype(sector) + 1) << sectorShift_, sectorSize);
    data.append(QByteArray(sectorSize - data.size(), '\0'));
    return data;
}

// Collects the sectors from start on, until the end mark or until wanted of them are found. The
// result may be shorter than wanted; readers that know the stream's size notice this by the
// missing bytes.
std::vector<quint32> CompoundFile::Chain(const std::vector<quint32>& table, quint32 start,
                                         quint32 sectors, quint64 wanted) const
{
    std::vector<quint32> chain;
    std::vector<bool> seen(sectors);
    quint32 sector = start;
    while (sector != kEndOfChain && chain.size() < wanted) {
        // A sector met twice means the chain loops. The range test also catches the free mark and
        // the other special ids, which lie far above any real index.
        if (sector >= sectors || seen[sector])
            Damaged();
        seen[sector] = true;
        chain.push_back(sector);
        // The link of the last wanted sector is not looked up, so a chain that runs on past the
        // stream's size is accepted.
        if (chain.size() == wanted)
            break;
        // The table can be shorter than the number of sectors in the file, so a sector that exists
        // may still have no entry.
        if (sector >= table.size())
            Damaged();
        sector = table[sector];
    }
    return chain;
}

std::vector<quint32> CompoundFile::ReadTable(quint32 start) const
{
    std::vector<quint32> table;
    // The table's length is not known here, so the limit is the number of sectors in the file,
    // which a chain without repeats cannot exceed.
    for (quint32 sector : Chain(fat_, start, sectorCount_, sectorCount_)) {
        const QByteArray data = Sector(sector);
        for (qsizetype at = 0; at < data.size(); at += 4)
            table.push_back(U32(data, at));
    }
    return table;
}

QByteArray CompoundFile::ReadStream(quint32 start, quint64 size) const
{
    // Comes before reserve, so that a nonsense size in the directory cannot ask for a huge
    // allocation.
    if (size > quint64(bytes_.size()))
        Damaged();
    const int sectorSize = 1 << sectorShift_;
    QByteArray data;
    data.reserve(static_cast<qsizetype>(size));
    for (quint32 sector : Chain(fat_, start, sectorCount_, SectorsFor(size, sectorSize))) {
        const qsizetype at = (qsizetype(sector) + 1) << sectorShift_;
        // The last sector gives only what is left: a stream of 5000 bytes takes nine full sectors
        // of 512 and 392 bytes of the tenth. Only these bytes must exist, so a file cut off after
        // them still reads.
        const qsizetype take = std::min<qsizetype>(sectorSize, qsizetype(size) - data.size());
        if (at + take > bytes_.size())
            Damaged();
        data.append(bytes_.constData() + at, take);
    }
    // A chain that ended too early shows up here.
    if (quint64(data.size()) != size)
        Damaged();
    return data;
}

CompoundFile CompoundFile::Parse(const QByteArray& bytes, const QString& fileName)
{
    CompoundFile file;
    file.fileName_ = fileName;
    file.bytes_ = bytes;
    // The length test must stay first, as the header fields after it are read at fixed offsets.
    // 0xFFFE is the mark for little-endian byte order.
    if (bytes.size() < kHeaderSize || !bytes.startsWith(kSignature) || U16(bytes, 28) != 0xFFFE)
        file.Damaged();
    const quint16 version = U16(bytes, 26);
    const quint16 shift = U16(bytes, 30);
    if ((version != 3 && version != 4) || (shift != 9 && shift != 12) ||
        U16(bytes, 32) != kMiniSectorShift)
        file.Damaged();
    file.sectorShift_ = shift;
    const qsizetype sectorSize = qsizetype(1) << shift;
    // The header's sector is left out and a partial last sector counts: 1300 bytes with 512-byte
    // sectors leave 788, so 2 sectors. The comparison keeps the subtraction from going below zero.
    file.sectorCount_ =
        bytes.size() <= sectorSize ? 0 : SectorsFor(bytes.size() - sectorSize, int(sectorSize));

    // The allocation table's sectors: 109 listed in the header, the rest in a chain of DIFAT
    // sectors whose last entry points to the next.
    const quint32 fatSectors = U32(bytes, 44);
    if (fatSectors > file.sectorCount_)
        file.Damaged();
    std::vector<quint32> fatIds;
    for (quint32 i = 0; i < std::min<quint32>(fatSectors, kHeaderDifatEntries); ++i)
        fatIds.push_back(U32(bytes, 76 + qsizetype(i) * 4));
    std::vector<bool> seenDifat(file.sectorCount_);
    quint32 difat = U32(bytes, 68);
    // Entered only when the header's 109 ids are not enough. A DIFAT sector of 512 bytes gives up
    // to 127 ids, its last four bytes being the link; seenDifat stops a chain that loops.
    while (fatIds.size() < fatSectors) {
        if (difat >= file.sectorCount_ || seenDifat[difat])
            file.Damaged();
        seenDifat[difat] = true;
        const QByteArray data = file.Sector(difat);
        const qsizetype last = data.size() - 4;
        for (qsizetype at = 0; at < last && fatIds.size() < fatSectors; at += 4)
            fatIds.push_back(U32(data, at));
        difat = U32(data, last);
    }
    // The ids must be taken in their listed order: the position of an entry in fat_ is the number
    // of the sector it describes.
    for (quint32 id : fatIds) {
        if (id >= file.sectorCount_)
            file.Damaged();
        const QByteArray data = file.Sector(id);
        for (qsizetype at = 0; at < data.size(); at += 4)
            file.fat_.push_back(U32(data, at));
    }

    std::vector<QByteArray> entries;
    for (quint32 sector :
         file.Chain(file.fat_, U32(bytes, 48), file.sectorCount_, file.sectorCount_)) {
        const QByteArray data = file.Sector(sector);
        for (qsizetype at = 0; at + kEntrySize <= data.size(); at += kEntrySize)
            entries.push_back(data.mid(at, kEntrySize));
    }
    if (entries.empty() || quint8(entries[0][66]) != kRoot)
        file.Damaged();
    // In version 3 only the low half of the size field counts; the high half may hold leftovers.
    const bool wide = version == 4;
    const auto sizeOf = [wide](const QByteArray& entry) {
        return wide ? U64(entry, 120) : quint64(U32(entry, 120));
    };
    // The root entry's start and size describe the mini stream, from which Stream cuts the short
    // streams.
    file.rootStart_ = U32(entries[0], 116);
    file.rootSize_ = sizeOf(entries[0]);
    file.firstMiniFatSector_ = U32(bytes, 60);

    // The root's children form a tree through their left and right links.
    std::vector<bool> seen(entries.size());
    // An own stack instead of recursion, so that a lopsided tree of many entries cannot exhaust
    // the call stack.
    std::vector<quint32> pending{U32(entries[0], 76)};
    std::vector<std::pair<quint32, Entry>> found;
    while (!pending.empty()) {
        const quint32 index = pending.back();
        pending.pop_back();
        if (index == kNoEntry)
            continue;
        // Entry 0 is the root, which cannot be its own descendant; an entry reached twice means
        // the links form a loop.
        if (index >= entries.size() || index == 0 || seen[index])
            file.Damaged();
        seen[index] = true;
        const QByteArray& entry = entries[index];
        const quint8 type = quint8(entry[66]);
        if (type != kStream && type != kStorage)
            continue;
        // The siblings are queued before storages are skipped, so streams linked behind a storage
        // are still found. The storage's own child link is not followed, so streams inside it do
        // not get into streams_.
        pending.push_back(U32(entry, 68));
        pending.push_back(U32(entry, 72));
        if (type != kStream)
            continue;
        // The limit keeps the reading inside the 64-byte name field whatever length the entry
        // claims.
        const int nameBytes = std::min<int>(U16(entry, 64), 64);
        QString name;
        for (int at = 0; at + 1 < nameBytes; at += 2) {
            const quint16 c = U16(entry, at);
            if (c == 0)
                break;
            name += QChar(c);
        }
        found.push_back({index, Entry{name, true, QByteArray(), U32(entry, 116), sizeOf(entry)}});
    }
    // The tree walk yields no useful order; sorting by index brings the streams back into
    // directory order, which StreamNames and ToBytes then follow.
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [index, entry] : found)
        file.streams_.push_back(std::move(entry));
    return file;
}

// Ignores case and gives the first match, or null. The pointer leads into streams_, so it must not
// be kept across a SetStream that adds a stream.
const CompoundFile::Entry* CompoundFile::Find(const QString& name) const
{
    for (const Entry& entry : streams_)
        if (entry.name.compare(name, Qt::CaseInsensitive) == 0)
            return &entry;
    return nullptr;
}

QStringList CompoundFile::StreamNames() const
{
    QStringList names;
    for (const Entry& entry : streams_)
        names << entry.name;
    return names;
}

bool CompoundFile::HasStream(const QString& name) const
{
    return Find(name) != nullptr;
}

QByteArray CompoundFile::Stream(const QString& name) const
{
    const Entry* entry = Find(name);
    if (entry == nullptr)
        Damaged();
    if (!entry->inFile)
        return entry->data;
    // The size alone decides where a stream lives: 4095 bytes are looked up in the mini stream,
    // 4096 in the ordinary sectors.
    if (entry->size >= kMiniStreamCutoff)
        return ReadStream(entry->start, entry->size);

    // A short stream lives in 64-byte sectors of the mini stream, chained by the mini table.
    const QByteArray mini = ReadStream(rootStart_, rootSize_);
    const std::vector<quint32> miniFat = ReadTable(firstMiniFatSector_);
    QByteArray data;
    for (quint32 sector : Chain(miniFat, entry->start, SectorsFor(mini.size(), kMiniSectorSize),
                                SectorsFor(entry->size, kMiniSectorSize))) {
        // No + 1 here, as the mini stream has no header. A stream of 100 bytes takes 64 bytes from
        // its first mini sector and 36 from its second.
        const qsizetype at = qsizetype(sector) << kMiniSectorShift;
        const qsizetype take =
            std::min<qsizetype>(kMiniSectorSize, qsizetype(entry->size) - data.size());
        if (at + take > mini.size())
            Damaged();
        data.append(mini.constData() + at, take);
    }
    if (quint64(data.size()) != entry->size)
        Damaged();
    return data;
}

// A name that differs only in case replaces the existing stream, which keeps its place in the list
// but takes the new spelling. The stored entry no longer refers to the file's bytes.
void CompoundFile::SetStream(const QString& name, const QByteArray& data)
{
    if (name.isEmpty() || name.size() > kMaxNameLength)
        throw std::invalid_argument("compound file stream name of 1 to 31 characters expected");
    Entry entry{name, false, data, 0, quint64(data.size())};
    for (Entry& existing : streams_) {
        if (existing.name.compare(name, Qt::CaseInsensitive) == 0) {
            existing = std::move(entry);
            return;
        }
    }
    streams_.push_back(std::move(entry));
}

QByteArray CompoundFile::ToBytes() const
{
    // The sectors after the header: big streams, the mini stream, the mini table, the
    // directory, then the allocation table and its DIFAT sectors.
    QByteArray body;
    // An index in fat must equal the sector's position in body. Each AppendChain on fat therefore
    // goes with an append of just as many sectors to body, in the same order; miniFat and mini are
    // paired the same way.
    std::vector<quint32> fat;
    QByteArray mini;
    std::vector<quint32> miniFat;
    std::vector<quint32> starts;
    std::vector<quint64> sizes;
    for (const Entry& entry : streams_) {
        // Streams still in the parsed file are read from it here, so a damaged one makes the
        // writing throw. starts and sizes run parallel to streams_.
        const QByteArray data = Stream(entry.name);
        sizes.push_back(quint64(data.size()));
        if (quint64(data.size()) < kMiniStreamCutoff) {
            starts.push_back(AppendChain(miniFat, SectorsFor(data.size(), kMiniSectorSize)));
            AppendPadded(mini, data, kMiniSectorSize);
        } else {
            starts.push_back(AppendChain(fat, SectorsFor(data.size(), kSectorSize)));
            AppendPadded(body, data, kSectorSize);
        }
    }
    const quint32 rootStart = AppendChain(fat, SectorsFor(mini.size(), kSectorSize));
    AppendPadded(body, mini, kSectorSize);
    // Counts ids, not bytes: 130 mini sectors need two table sectors of 128 ids.
    const quint32 miniFatSectors = SectorsFor(miniFat.size(), kIdsPerSector);
    const quint32 miniFatStart = AppendChain(fat, miniFatSectors);
    body += TableBytes(miniFat, miniFatSectors);

    // The directory: the root, then the streams as a balanced tree in the format's name order,
    // coloured so that it is a valid red-black tree (the deepest level of an incomplete tree
    // red, all else black).
    std::vector<quint32> order(streams_.size());
    for (quint32 i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(),
              [&](quint32 a, quint32 b) { return NameBefore(streams_[a].name, streams_[b].name); });
    const auto n = static_cast<quint32>(order.size());
    int depth = 0;
    // Finds the deepest level, counted from 0. Five streams do not fit in the 1 or 3 nodes of
    // levels 0 and 1, so depth is 2; complete is false, as level 2 has room for 7 nodes in all.
    while ((quint64(1) << (depth + 1)) - 1 < n)
        ++depth;
    const bool complete = (quint64(1) << (depth + 1)) - 1 == n;
    std::vector<quint32> left(n, kNoEntry);
    std::vector<quint32> right(n, kNoEntry);
    std::vector<quint8> color(n, kBlack);
    const std::function<quint32(quint32, quint32, int)> build = [&](quint32 from, quint32 to,
                                                                    int level) -> quint32 {
        if (from >= to)
            return kNoEntry;
        // Splitting at the middle keeps the two halves within one node of each other, so only the
        // deepest level can have gaps. Colouring that level red leaves the same number of black
        // nodes on each path.
        const quint32 middle = from + (to - from) / 2;
        const quint32 stream = order[middle];
        left[stream] = build(from, middle, level + 1);
        right[stream] = build(middle + 1, to, level + 1);
        if (!complete && level == depth)
            color[stream] = kRed;
        // Directory entry 0 is the root, so stream i is entry i + 1.
        return stream + 1;
    };
    const quint32 top = build(0, n, 0);
    QByteArray directory = DirectoryEntry(QStringLiteral("Root Entry"), kRoot, kBlack, kNoEntry,
                                          kNoEntry, top, rootStart, quint64(mini.size()));
    // The entries stay in the order of streams_; the name order exists only in the links.
    for (quint32 i = 0; i < n; ++i)
        directory += DirectoryEntry(streams_[i].name, kStream, color[i], left[i], right[i],
                                    kNoEntry, starts[i], sizes[i]);
    const quint32 directorySectors = SectorsFor(directory.size(), kSectorSize);
    // A sector holds four entries. The root and five streams fill six, so two unused ones complete
    // the second sector.
    while (directory.size() < qsizetype(directorySectors) * kSectorSize)
        directory += DirectoryEntry(QString(), 0, kRed, kNoEntry, kNoEntry, kNoEntry, 0, 0);
    const quint32 directoryStart = AppendChain(fat, directorySectors);
    body += directory;

    // The table must also cover its own sectors and the DIFAT sectors that list them.
    const auto used = static_cast<quint32>(fat.size());
    quint32 fatSectors = 0;
    quint32 difatSectors = 0;
    // Adding table sectors can itself call for more, so the counts are repeated until they hold.
    // With 128 sectors used, one table sector is needed at first; it makes 129, which needs two,
    // and 130 still needs two. The counts never shrink, so the loop ends.
    for (;;) {
        const quint32 needFat = SectorsFor(used + fatSectors + difatSectors, kIdsPerSector);
        const quint32 needDifat = needFat > kHeaderDifatEntries
                                      ? SectorsFor(needFat - kHeaderDifatEntries, kIdsPerSector - 1)
                                      : 0;
        if (needFat == fatSectors && needDifat == difatSectors)
            break;
        fatSectors = needFat;
        difatSectors = needDifat;
    }
    const quint32 fatStart = used;
    // The table's own sectors and then the DIFAT sectors carry marks instead of links, in the
    // order in which they are appended to body.
    fat.insert(fat.end(), fatSectors, kFatSector);
    const quint32 difatStart = static_cast<quint32>(fat.size());
    fat.insert(fat.end(), difatSectors, kDifatSector);
    body += TableBytes(fat, fatSectors);
    for (quint32 d = 0; d < difatSectors; ++d) {
        QByteArray sector(kSectorSize, '\0');
        for (int i = 0; i < kIdsPerSector - 1; ++i) {
            // The header lists the first 109 table sectors and each DIFAT sector 127 more, so the
            // second one begins with number 109 + 127 = 236.
            const quint32 listed = kHeaderDifatEntries + d * (kIdsPerSector - 1) + i;
            Put32(sector, qsizetype(i) * 4, listed < fatSectors ? fatStart + listed : kFreeSector);
        }
        Put32(sector, kSectorSize - 4, d + 1 < difatSectors ? difatStart + d + 1 : kEndOfChain);
        body += sector;
    }

    // Comes last, because it points to sectors whose places are known only now. At 512 bytes it is
    // as long as one sector, which puts sector 0 right behind it. Fields not set below stay zero.
    QByteArray header(kHeaderSize, '\0');
    header.replace(0, kSignature.size(), kSignature);
    Put16(header, 24, 0x003E);
    Put16(header, 26, 3);
    Put16(header, 28, 0xFFFE);
    Put16(header, 30, kSectorShift);
    Put16(header, 32, kMiniSectorShift);
    Put32(header, 44, fatSectors);
    Put32(header, 48, directoryStart);
    Put32(header, 56, quint32(kMiniStreamCutoff));
    Put32(header, 60, miniFatSectors == 0 ? kEndOfChain : miniFatStart);
    Put32(header, 64, miniFatSectors);
    Put32(header, 68, difatSectors == 0 ? kEndOfChain : difatStart);
    Put32(header, 72, difatSectors);
    for (quint32 i = 0; i < kHeaderDifatEntries; ++i)
        Put32(header, 76 + qsizetype(i) * 4, i < fatSectors ? fatStart + i : kFreeSector);
    return header + body;
}
