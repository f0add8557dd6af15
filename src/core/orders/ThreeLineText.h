#pragma once
// The three-line texts of an order (payer, recipient, purpose): stored in one column as every
// line followed by CR LF, the last one included, empty lines kept. This is the one splitter and
// joiner of the program.
#include <QString>
#include <array>

namespace ThreeLineText {

using Lines = std::array<QString, 3>;

// Splits at CR LF, CR or LF, pads with empty lines to three and drops lines after the third.
// A break at the very end does not start another line ("a\r\n" is one line).
Lines Split(const QString& stored);
// Each line followed by CR LF: three empty lines store as three CR LF pairs.
QString Join(const QString& line1, const QString& line2, const QString& line3);
QString Join(const Lines& lines);
// The order list's one-line form: line 1, " - ", line 2, ", ", line 3.
QString Summary(const Lines& lines);
QString Summary(const QString& stored);

} // namespace ThreeLineText
