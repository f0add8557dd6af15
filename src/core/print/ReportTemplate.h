#pragma once
// A laser report template: pages of bands holding text, line and picture objects, read from the
// program's own XML format ("nalog_prenos.lrf", "nalog_uplata.lrf"). Positions and sizes are in
// report units of 1/96 inch; an object's top is measured from the top of its band.
#include <QByteArray>
#include <QList>
#include <QString>

enum class ReportObjectKind { Text, Line, Picture };

struct ReportObject {
    ReportObjectKind kind = ReportObjectKind::Text;
    QString name;
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    bool visible = true;
    QString color; // a colour name such as "#808080"; black when empty
    // Text: the text with [Upit."column"] fields, its font and placing, and an optional frame.
    QString text;
    QString font = QStringLiteral("Arial");
    double size = 10; // points
    bool bold = false;
    QString align = QStringLiteral("left"); // left, center, right
    QString valign = QStringLiteral("top"); // top, center, bottom
    bool frame = false;
    // Line: from (left, top) to (left + width, top + height).
    bool dashed = false;
    double lineWidth = 1;
    // Picture: PNG bytes (empty for a picture filled while the report is prepared).
    QByteArray png;
};

struct ReportBand {
    QString name;
    bool masterData = false;
    double height = 0;
    QList<ReportObject> objects;
};

struct ReportPage {
    int paperCode = 0; // Windows paper code; 0 the printer's default
    bool portrait = true;
    double marginLeft = 0;
    double marginTop = 0;
    double marginRight = 0;
    double marginBottom = 0;
    QList<ReportBand> bands;

    ReportBand* FindBand(const QString& name);
    // The first object of any band with that name; nullptr when there is none.
    ReportObject* FindObject(const QString& name);
};

struct ReportTemplate {
    QList<ReportPage> pages;
};

// Reads a template file; throws ZornikError naming the file when it is missing, unreadable or
// not a template.
ReportTemplate ReadReportTemplate(const QString& path);
// The same from the file's bytes; fileName only names the file in messages.
ReportTemplate ParseReportTemplate(const QByteArray& xml, const QString& fileName);
