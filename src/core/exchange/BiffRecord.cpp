/*
 * Joins a record with its continuation records into one buffer and decodes that buffer through a
 * moving position. Next fills the record and rewinds it, so it comes before the field readers.
 * Those readers go through Take, which checks the bounds and advances the position, so calls must
 * follow the order of the fields. The joins are remembered because Text has to handle them, while
 * the other readers run across them as plain bytes.
 */
#include "core/exchange/BiffRecord.h"

#include <QtEndian>
#include <algorithm>
#include <cstring>

bool BiffRecord::Next(const QByteArray& stream, qsizetype& at, BiffRecord& record)
{
    // Returns false when fewer than four bytes remain, so a short tail ends the stream quietly,
    // whereas a full header with its data cut off throws.
    const auto header = [&](qsizetype offset, quint16& type, qsizetype& size) {
        if (offset + 4 > stream.size())
            return false;
        type = qFromLittleEndian<quint16>(stream.constData() + offset);
        size = qFromLittleEndian<quint16>(stream.constData() + offset + 2);
        if (offset + 4 + size > stream.size())
            throw Damaged();
        return true;
    };
    quint16 type = 0;
    qsizetype size = 0;
    if (!header(at, type, size))
        return false;
    // The loop below reuses type and size for the headers that follow, so the record's own values
    // are stored first.
    record.type_ = type;
    record.data_ = stream.mid(at + 4, size);
    record.continues_.clear();
    record.position_ = 0;
    at += 4 + size;
    while (header(at, type, size) && type == kContinue) {
        record.continues_.push_back(record.data_.size());
        record.data_.append(stream.constData() + at + 4, size);
        at += 4 + size;
    }
    return true;
}

void BiffRecord::Seek(qsizetype position)
{
    if (position < 0 || position > data_.size())
        throw Damaged();
    position_ = position;
}

const char* BiffRecord::Take(qsizetype count)
{
    // position_ never exceeds the data size, so the subtraction cannot go negative, and a failed
    // read leaves the position where it was.
    if (count < 0 || count > data_.size() - position_)
        throw Damaged();
    const char* at = data_.constData() + position_;
    position_ += count;
    return at;
}

quint8 BiffRecord::U8()
{
    return static_cast<quint8>(*Take(1));
}

quint16 BiffRecord::U16()
{
    return qFromLittleEndian<quint16>(Take(2));
}

quint32 BiffRecord::U32()
{
    return qFromLittleEndian<quint32>(Take(4));
}

double BiffRecord::F64()
{
    const quint64 bits = qFromLittleEndian<quint64>(Take(8));
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void BiffRecord::Skip(qsizetype count)
{
    Take(count);
}

QString BiffRecord::Text(int lengthBytes, bool withExtras)
{
    qsizetype length = lengthBytes == 1 ? U8() : U16();
    const quint8 options = U8();
    bool wide = (options & 0x01) != 0;
    const quint16 runs = withExtras && (options & 0x08) != 0 ? U16() : 0;
    const quint32 phonetic = withExtras && (options & 0x04) != 0 ? U32() : 0;

    QString text;
    text.reserve(std::min(length, data_.size() - position_));
    while (length > 0) {
        const auto next = std::lower_bound(continues_.begin(), continues_.end(), position_);
        if (next != continues_.end() && *next == position_) {
            wide = (U8() & 0x01) != 0;
            continue;
        }
        const qsizetype end = next == continues_.end() ? data_.size() : *next;
        const qsizetype count = std::min(length, (end - position_) / (wide ? 2 : 1));
        // Characters are still due but no whole one fits before the join, such as one byte left
        // for a two-byte character.
        if (count == 0)
            throw Damaged();
        const char* chars = Take(count * (wide ? 2 : 1));
        for (qsizetype i = 0; i < count; ++i)
            text += wide ? QChar(qFromLittleEndian<quint16>(chars + 2 * i))
                         : QChar(char16_t(static_cast<uchar>(chars[i])));
        length -= count;
    }
    Skip(qsizetype(runs) * 4);
    Skip(qsizetype(phonetic));
    return text;
}

QByteArray BiffRecord::ByteText(int lengthBytes)
{
    const qsizetype length = lengthBytes == 1 ? U8() : U16();
    return QByteArray(Take(length), length);
}
