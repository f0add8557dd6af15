#pragma once
// The ten bank formats as the order list's menu and save dialog present them. A format's number
// is its position in the submenu and the argument of ExportOrders.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

namespace Export {

inline constexpr int kFormatCount = 10;

// "Izvoz u E-Nalog": the submenu of the order list that holds the ten entries.
QString MenuCaption();
// "ERSTE", "FX", "HALCOM", "HALCOM MULTI", "HALCOM NOVI", "OFFICE BANKING (TXT)",
// "OFFICE BANKING (XML)", "POŠTANSKA", "RAIFFEISEN (XML)", "SOCIETE GENERALE".
const QStringList& FormatCaptions();
// The captions as short names for the command line: lower case, "Š" as "s", every other run of
// signs as one "-" ("erste", "halcom-multi", "office-banking-xml", "postanska").
const QStringList& FormatNames();
// True for the two XML formats (6 and 8).
bool IsXmlFormat(int format);
// The submenu is enabled for transfer orders (kind 1) only.
bool IsExportEnabledForKind(int kindId);

// The save dialog: title "Izvoz naloga", the filter "TXT (*.txt)" or "XML (*.xml)", the default
// suffix "txt" or "xml", and the proposed name caption_yyyymmdd_hhnnss (FX_20250131_142530).
// The dialog asks before replacing a file and wants an existing folder.
QString SaveDialogTitle();
QString SaveDialogFilter(int format);
QString SaveDialogDefaultSuffix(int format);
QString ProposedFileName(int format, const QDateTime& now);

// A format given by its number ("0" to "9", or any other whole number, which the export then
// refuses), by its caption or by its short name, ignoring case; nothing when the text is none.
std::optional<int> FormatFromText(const QString& text);

} // namespace Export
