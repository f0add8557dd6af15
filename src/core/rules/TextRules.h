#pragma once
// Small text rules shared by the field rules: trimming as the stored data and the bank files
// need it, and the plain digit test.
#include <QString>
#include <QStringView>

namespace TextRules {

// Removes characters below code 33 (blanks and control characters) from both ends.
QString TrimControls(QStringView text);
// The same as a view into text.
QStringView TrimmedControls(QStringView text);
// True when every character is an ASCII digit 0–9 (also for an empty text).
bool IsAsciiDigits(QStringView text);
// True for a character that only steers a terminal or the direction of text: C0 and C1 controls,
// DEL, and format characters such as U+202E (right-to-left override).
bool IsControlOrFormat(QChar c);
// Outside text fit to quote in a message: every control or format character shown as "?", at
// most maxLength characters followed by "…" when it was longer.
QString Quotable(QStringView text, qsizetype maxLength);

} // namespace TextRules
