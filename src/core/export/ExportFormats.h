#pragma once
// The bank formats as the order list's menu, the save dialog and the command line present them,
// read from the table in BankFormats.h. A format's number is its position in the submenu and the
// argument of ExportOrders.
#include "core/export/BankFormats.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

namespace Export {

inline constexpr int kFormatCount = static_cast<int>(kBankFormats.size());

// "Izvoz u E-Nalog": the submenu of the order list that holds an entry per format.
QString MenuCaption();
// The formats' captions ("ERSTE", "HALCOM MULTI", "POŠTANSKA") and --format names ("erste",
// "halcom-multi", "postanska"), by format number.
const QStringList& FormatCaptions();
const QStringList& FormatNames();
// True for the XML formats.
bool IsXmlFormat(int format);
// The submenu is enabled for transfer orders only; kindId is the stored kind.
bool IsExportEnabledForKind(qint64 kindId);

// The save dialog: title "Izvoz naloga", the filter "TXT (*.txt)" or "XML (*.xml)", the default
// suffix "txt" or "xml", and the proposed name caption_yyyymmdd_hhnnss (FX_20250131_142530).
// The dialog asks before replacing a file and wants an existing folder.
QString SaveDialogTitle();
QString SaveDialogFilter(int format);
QString SaveDialogDefaultSuffix(int format);
QString ProposedFileName(int format, const QDateTime& now);

// A format given by its number (a format's, or any other whole number, which the export then
// refuses), by its caption or by its short name, ignoring case; nothing when the text is none.
std::optional<int> FormatFromText(const QString& text);

} // namespace Export
