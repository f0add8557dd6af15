#pragma once
// Fitting a report text into its box: the font of a text object and the largest point size, from
// the object's own down to 6, at which every line fits the box's width and all lines its height.
// Measured in report units (1/96 inch) without hinting, so the fit holds on every device.
#include "core/print/ReportTemplate.h"

#include <QFont>
#include <QRectF>
#include <QString>

struct FittedText {
    QString text;
    double size = 0;  // points
    bool cut = false; // even the smallest size did not fit: lines or characters were dropped
};

// The object's font at a point size.
QFont ReportFont(const ReportObject& object, double pointSize);
// The part of the object's box that holds its text.
QRectF TextArea(const ReportObject& object);
// The text at the largest size that fits; below 6 points (or the object's own size when that is
// smaller) it is cut at the end of each line and after the last line that fits.
FittedText FitText(const ReportObject& object, const QString& text, double smallest);
