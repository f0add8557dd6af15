#pragma once
// One record of an Excel BIFF stream, joined with the CONTINUE records that follow it, read
// field by field. Every read is checked against the record's end: reading past it throws
// BiffRecord::Damaged, which the workbook reader turns into its message.
#include <QByteArray>
#include <QString>
#include <vector>

class BiffRecord {
public:
    struct Damaged {};

    static constexpr quint16 kContinue = 0x003C;

    // The record starting at offset at of the stream, with its CONTINUE records; at moves past
    // them. False at the end of the stream; Damaged when a record runs past it.
    static bool Next(const QByteArray& stream, qsizetype& at, BiffRecord& record);

    quint16 Type() const { return type_; }
    qsizetype Size() const { return data_.size(); }
    qsizetype Position() const { return position_; }
    void Seek(qsizetype position);

    quint8 U8();
    quint16 U16();
    quint32 U32();
    double F64();
    void Skip(qsizetype count);

    // A BIFF8 text: its length (in lengthBytes, 1 or 2), an option byte, then the characters,
    // one or two bytes each as the option byte says. Where a CONTINUE record begins inside the
    // characters, it starts with a new option byte. withExtras: the shared-string form, whose
    // option byte may announce formatting runs and a phonetic block; both are skipped.
    QString Text(int lengthBytes, bool withExtras = false);
    // An Excel 5.0/95 text: its length (in lengthBytes, 1 or 2), then its bytes in the workbook's
    // code page.
    QByteArray ByteText(int lengthBytes);

private:
    const char* Take(qsizetype count);

    quint16 type_ = 0;
    QByteArray data_;
    std::vector<qsizetype> continues_; // where each CONTINUE record's data begins in data_
    qsizetype position_ = 0;
};
