#pragma once
// The bank formats in one table: per format its number (the position in the menu, the --format
// number), --format name, caption, file type, layout, record builders and the checks it adds to
// the common ones. Every list, dialog, writer and check reads from here. A new format is a value
// of BankFormat and a row here, its record builder (TextFormats or XmlFormats) and its expected
// file in tests/fixtures/export, named after its number.
#include "core/export/TextFormats.h"
#include "core/export/XmlFormats.h"
#include "core/rules/Cents.h"

#include <QStringList>
#include <QStringView>
#include <array>

namespace Export {

class ExportRow;

enum class BankFormat : int {
    Erste = 0,
    Fx = 1,
    Halcom = 2,
    HalcomMulti = 3,
    HalcomNovi = 4,
    OfficeBankingTxt = 5,
    OfficeBankingXml = 6,
    Postanska = 7,
    Raiffeisen = 8,
    SocieteGenerale = 9,
};

enum class BankFileType { Txt, Xml };

enum class BankFileLayout {
    RecordPerOrder,  // one record per order, written as soon as the order passes its check
    HeaderAndTotals, // header records with the file's total and count, then one per order
};

// The record of one order; number counts the orders of the file from 1.
using OrderRecordBuilder = QString (*)(const ExportRow& row, int number);
// The records before the orders, from the first order and the file's total and order count.
using HeaderRecordsBuilder = QStringList (*)(const ExportRow& first, Cents total, int count);
// The validation's trial of every field of a header format's records for one order, with the
// total and count of the orders checked so far; raises the field's fault.
using HeaderFieldsTrial = void (*)(const ExportRow& row, Cents total, int count);

struct BankFormatInfo {
    BankFormat format;
    QStringView name;    // for --format: the caption in lower case, "Š" as "s", other runs as "-"
    QStringView caption; // the menu entry, the list of formats and the proposed file name
    BankFileType fileType;
    BankFileLayout layout;
    OrderRecordBuilder orderRecord;
    HeaderRecordsBuilder headerRecords = nullptr;  // HeaderAndTotals only
    HeaderFieldsTrial headerFieldsTrial = nullptr; // HeaderAndTotals only
    QStringView fileOpening = {}; // the line before everything else, when there is one
    QStringView fileClosing = {}; // the line after everything else, when there is one
    // The checks some formats add to the common ones.
    bool foreignCurrency = false;        // orders in other currencies than RSD
    bool oneCurrencyPerFile = false;     // the header carries the file's currency
    bool onePayerAccountPerFile = false; // the header carries the payer's account
    char16_t fieldSeparator = 0;         // a sign that separates fields, refused in every text

    constexpr int Number() const { return static_cast<int>(format); }
};

namespace detail {
// A builder of one record that needs no order number.
template <QString (*Build)(const ExportRow&)> QString EveryOrder(const ExportRow& row, int)
{
    return Build(row);
}
} // namespace detail

inline constexpr std::array kBankFormats = {
    BankFormatInfo{.format = BankFormat::Erste,
                   .name = u"erste",
                   .caption = u"ERSTE",
                   .fileType = BankFileType::Txt,
                   .layout = BankFileLayout::RecordPerOrder,
                   .orderRecord = &detail::EveryOrder<ErsteHalcomRecord>},
    BankFormatInfo{.format = BankFormat::Fx,
                   .name = u"fx",
                   .caption = u"FX",
                   .fileType = BankFileType::Txt,
                   .layout = BankFileLayout::HeaderAndTotals,
                   .orderRecord = &detail::EveryOrder<FxOrderRecord>,
                   .headerRecords = FxHeaderRecords,
                   .headerFieldsTrial = TryFxFields,
                   .foreignCurrency = true,
                   .oneCurrencyPerFile = true,
                   .onePayerAccountPerFile = true},
    BankFormatInfo{.format = BankFormat::Halcom,
                   .name = u"halcom",
                   .caption = u"HALCOM",
                   .fileType = BankFileType::Txt,
                   .layout = BankFileLayout::RecordPerOrder,
                   .orderRecord = &detail::EveryOrder<ErsteHalcomRecord>},
    BankFormatInfo{.format = BankFormat::HalcomMulti,
                   .name = u"halcom-multi",
                   .caption = u"HALCOM MULTI",
                   .fileType = BankFileType::Txt,
                   .layout = BankFileLayout::HeaderAndTotals,
                   .orderRecord = &detail::EveryOrder<HalcomMultiOrderRecord>,
                   .headerRecords = HalcomMultiHeaderRecords,
                   .headerFieldsTrial = TryHalcomMultiFields,
                   .onePayerAccountPerFile = true},
    BankFormatInfo{.format = BankFormat::HalcomNovi,
                   .name = u"halcom-novi",
                   .caption = u"HALCOM NOVI",
                   .fileType = BankFileType::Txt,
                   .layout = BankFileLayout::RecordPerOrder,
                   .orderRecord = &detail::EveryOrder<HalcomNoviRecord>},
    BankFormatInfo{.format = BankFormat::OfficeBankingTxt,
                   .name = u"office-banking-txt",
                   .caption = u"OFFICE BANKING (TXT)",
                   .fileType = BankFileType::Txt,
                   .layout = BankFileLayout::RecordPerOrder,
                   .orderRecord = &detail::EveryOrder<OfficeBankingTxtRecord>},
    BankFormatInfo{.format = BankFormat::OfficeBankingXml,
                   .name = u"office-banking-xml",
                   .caption = u"OFFICE BANKING (XML)",
                   .fileType = BankFileType::Xml,
                   .layout = BankFileLayout::RecordPerOrder,
                   .orderRecord = &detail::EveryOrder<OfficeBankingXmlRecord>,
                   .fileOpening = u"<pmtorderrq>",
                   .fileClosing = u"</pmtorderrq>",
                   .foreignCurrency = true},
    BankFormatInfo{.format = BankFormat::Postanska,
                   .name = u"postanska",
                   .caption = u"POŠTANSKA",
                   .fileType = BankFileType::Txt,
                   .layout = BankFileLayout::RecordPerOrder,
                   .orderRecord = &detail::EveryOrder<PostanskaRecord>,
                   .fieldSeparator = u';'},
    BankFormatInfo{.format = BankFormat::Raiffeisen,
                   .name = u"raiffeisen-xml",
                   .caption = u"RAIFFEISEN (XML)",
                   .fileType = BankFileType::Xml,
                   .layout = BankFileLayout::RecordPerOrder,
                   .orderRecord = RaiffeisenXmlRecord,
                   .fileOpening = u"<Nalog>",
                   .fileClosing = u"</Nalog>"},
    BankFormatInfo{.format = BankFormat::SocieteGenerale,
                   .name = u"societe-generale",
                   .caption = u"SOCIETE GENERALE",
                   .fileType = BankFileType::Txt,
                   .layout = BankFileLayout::RecordPerOrder,
                   .orderRecord = &detail::EveryOrder<SocieteGeneraleRecord>},
};

// The entry of a format number; nullptr for any number that is no format.
constexpr const BankFormatInfo* FindBankFormat(int number)
{
    for (const BankFormatInfo& info : kBankFormats)
        if (info.Number() == number)
            return &info;
    return nullptr;
}

namespace detail {
// The builders each layout needs are checked by the tests: a sanitizer build cannot compare a
// function's address when compiling.
constexpr bool TableIsConsistent()
{
    for (std::size_t i = 0; i < kBankFormats.size(); ++i) {
        const BankFormatInfo& info = kBankFormats[i];
        // The number is the position in the menu, so the table lists them in order.
        if (info.Number() != static_cast<int>(i) || info.name.isEmpty() || info.caption.isEmpty())
            return false;
    }
    return true;
}
} // namespace detail

static_assert(detail::TableIsConsistent());

} // namespace Export
