#pragma once
// The text rules shared by all bank formats: the line readings of three-line texts and the field
// rules that give every fixed-width field its exact width. A field that cannot be written raises
// ZornikError with the final message (the validation puts the order's label in front).
#include <QDate>
#include <QString>

namespace Export {

class RecordText;

// Line n (0 = first, up to 2) of a three-line text, trimmed; empty when there is no such line.
QString TextLine(const QString& text, int n);
// Every CR and LF replaced by a blank, then trimmed: a three-line text as one line.
QString OneLine(const QString& text);
// The digits "0"-"9" of a text, in order.
QString DigitsOf(const QString& text);

// č ć → c, š → s, đ → dj, ž → z (and the capitals); nothing else changes.
QString Transliterate(const QString& text);
// Trimmed, transliterated and filled with blanks on the right to exactly width characters.
// Refuses control characters, anything outside printable ASCII and a text longer than width.
QString FitText(const QString& text, int width);
// FitText appended to out; on a refusal out keeps what the field had written so far.
void AppendFitText(RecordText& out, const QString& text, int width);
// Trimmed and filled with "0" on the left to exactly width characters; refuses a longer text.
QString ZeroPad(const QString& text, int width);
// ZeroPad of the text's digits when they make a number other than 0; otherwise width blanks.
QString NumberOrBlank(const QString& text, int width);
// The date in a pattern of dd, MM, yy and yyyy, any other character as it is: QDate::toString's
// result for these, without reading the pattern anew for every date. Years 1 to 9999.
QString DateText(QDate date, QStringView pattern);
// OneLine of text, transliterated, with & < > " ' written as XML entities, appended to out.
void AppendXmlText(RecordText& out, const QString& text);

} // namespace Export
