#pragma once
// Texts stored as 8-bit bytes in a Windows code page, as Excel 5.0/95 workbooks keep them.
#include <QByteArray>
#include <QString>
#include <optional>

namespace WindowsCodepage {

// The bytes as text; nullopt when the code page is unknown here and the bytes are not plain
// ASCII, or a byte has no character in the code page. Code pages 1250 (Central European, Serbian
// Latin), 1251 (Cyrillic) and 1252 (Western) are built in; others are asked of Qt, which knows
// them where it is built with ICU.
std::optional<QString> Decode(const QByteArray& bytes, int codepage);

} // namespace WindowsCodepage
