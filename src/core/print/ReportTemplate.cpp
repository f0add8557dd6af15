/*
 * Turns a report template's XML into pages, bands and objects by reading forward through it once.
 * ReadReportTemplate loads the bytes, and ParseReportTemplate checks the root and calls ReadPage,
 * which calls ReadBand, which calls ReadObject. Each reader is entered on its start element and
 * must leave at the matching end element, or the caller's loop would lose its place. Unknown
 * elements are skipped, while a malformed number or broken XML ends in a ZornikError naming the
 * file.
 */
#include "core/print/ReportTemplate.h"

#include "core/ZornikError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

namespace {

ZornikError BadTemplate(const QString& fileName, const QString& reason)
{
    return ZornikError(QStringLiteral("Šablon izveštaja %1 nije ispravan: %2")
                           .arg(QFileInfo(fileName).fileName(), reason));
}

// An absent and an empty attribute both give the default. Other text must be a complete number
// with a decimal point: "12.5" is read, "12,5" and "12pt" throw.
double Number(const QXmlStreamAttributes& attributes, const QString& name, double def,
              const QString& fileName)
{
    const QStringView text = attributes.value(name);
    if (text.isEmpty())
        return def;
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok)
        throw BadTemplate(fileName, QStringLiteral("atribut %1 nije broj.").arg(name));
    return value;
}

bool Flag(const QXmlStreamAttributes& attributes, const QString& name, bool def)
{
    const QStringView text = attributes.value(name);
    // Only "1" and "true" in lower case switch a flag on. Other text, such as "yes" or "True",
    // switches it off even where the default is true.
    return text.isEmpty() ? def : text == u"1" || text == u"true";
}

ReportObject ReadObject(QXmlStreamReader& xml, ReportObjectKind kind, const QString& fileName)
{
    // Copied before the body is read, because reading the body moves the reader on and its current
    // attributes change.
    const QXmlStreamAttributes a = xml.attributes();
    ReportObject object;
    object.kind = kind;
    object.name = a.value(QStringLiteral("name")).toString();
    object.left = Number(a, QStringLiteral("left"), 0, fileName);
    object.top = Number(a, QStringLiteral("top"), 0, fileName);
    object.width = Number(a, QStringLiteral("width"), 0, fileName);
    object.height = Number(a, QStringLiteral("height"), 0, fileName);
    object.visible = Flag(a, QStringLiteral("visible"), true);
    object.color = a.value(QStringLiteral("color")).toString();
    // Checked for presence so that the struct's default font survives a missing attribute; align
    // and valign work the same way.
    if (a.hasAttribute(QStringLiteral("font")))
        object.font = a.value(QStringLiteral("font")).toString();
    object.size = Number(a, QStringLiteral("size"), object.size, fileName);
    object.bold = Flag(a, QStringLiteral("bold"), false);
    if (a.hasAttribute(QStringLiteral("align")))
        object.align = a.value(QStringLiteral("align")).toString();
    if (a.hasAttribute(QStringLiteral("valign")))
        object.valign = a.value(QStringLiteral("valign")).toString();
    object.frame = Flag(a, QStringLiteral("frame"), false);
    object.dashed = Flag(a, QStringLiteral("dashed"), false);
    object.lineWidth = Number(a, QStringLiteral("lineWidth"), 1, fileName);
    // Read for lines too, although their body is dropped, because this call moves the reader to
    // the object's end element.
    const QString body = xml.readElementText(QXmlStreamReader::SkipChildElements);
    if (kind == ReportObjectKind::Text)
        object.text = body;
    else if (kind == ReportObjectKind::Picture)
        object.png = QByteArray::fromBase64(body.trimmed().toLatin1());
    return object;
}

ReportBand ReadBand(QXmlStreamReader& xml, const QString& fileName)
{
    const QXmlStreamAttributes a = xml.attributes();
    ReportBand band;
    band.name = a.value(QStringLiteral("name")).toString();
    band.masterData = a.value(QStringLiteral("type")) == u"masterdata";
    band.height = Number(a, QStringLiteral("height"), 0, fileName);
    // Objects keep their order in the XML. The loop stops at the band's end element, and also on
    // an XML error, which ParseReportTemplate reports later.
    while (xml.readNextStartElement()) {
        if (xml.name() == u"text")
            band.objects.append(ReadObject(xml, ReportObjectKind::Text, fileName));
        else if (xml.name() == u"line")
            band.objects.append(ReadObject(xml, ReportObjectKind::Line, fileName));
        else if (xml.name() == u"picture")
            band.objects.append(ReadObject(xml, ReportObjectKind::Picture, fileName));
        else
            xml.skipCurrentElement();
    }
    return band;
}

ReportPage ReadPage(QXmlStreamReader& xml, const QString& fileName)
{
    const QXmlStreamAttributes a = xml.attributes();
    ReportPage page;
    // A fraction is cut off, so "9.7" gives code 9.
    page.paperCode = static_cast<int>(Number(a, QStringLiteral("paper"), 0, fileName));
    // Portrait unless the attribute is exactly "landscape", so a missing orientation means
    // portrait.
    page.portrait = a.value(QStringLiteral("orientation")) != u"landscape";
    page.marginLeft = Number(a, QStringLiteral("marginLeft"), 0, fileName);
    page.marginTop = Number(a, QStringLiteral("marginTop"), 0, fileName);
    page.marginRight = Number(a, QStringLiteral("marginRight"), 0, fileName);
    page.marginBottom = Number(a, QStringLiteral("marginBottom"), 0, fileName);
    while (xml.readNextStartElement()) {
        if (xml.name() == u"band")
            page.bands.append(ReadBand(xml, fileName));
        else
            xml.skipCurrentElement();
    }
    return page;
}

} // namespace

// Returns a pointer into the page's own list, so changes through it alter the page. It is valid
// only until bands is changed; with equal names the first band wins.
ReportBand* ReportPage::FindBand(const QString& name)
{
    for (ReportBand& band : bands)
        if (band.name == name)
            return &band;
    return nullptr;
}

ReportObject* ReportPage::FindObject(const QString& name)
{
    // Bands are searched in order, so an object in an earlier band hides one of the same name in a
    // later band.
    for (ReportBand& band : bands)
        for (ReportObject& object : band.objects)
            if (object.name == name)
                return &object;
    return nullptr;
}

ReportTemplate ParseReportTemplate(const QByteArray& bytes, const QString& fileName)
{
    QXmlStreamReader xml(bytes);
    ReportTemplate report;
    if (!xml.readNextStartElement() || xml.name() != u"report")
        throw BadTemplate(fileName, QStringLiteral("nedostaje element report."));
    while (xml.readNextStartElement()) {
        if (xml.name() == u"page")
            report.pages.append(ReadPage(xml, fileName));
        else
            xml.skipCurrentElement();
    }
    // The reading loops end quietly on an XML error, so a truncated file would otherwise pass as a
    // shorter template. Checked before the page count, so that broken XML is reported with its
    // line and not as a missing page.
    if (xml.hasError())
        throw BadTemplate(fileName, QStringLiteral("XML greška u redu %1: %2")
                                        .arg(xml.lineNumber())
                                        .arg(xml.errorString()));
    if (report.pages.isEmpty())
        throw BadTemplate(fileName, QStringLiteral("nema nijednu stranu."));
    return report;
}

// Existence is tested first so that a missing file gets its own message, apart from one that
// cannot be opened.
ReportTemplate ReadReportTemplate(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        throw ZornikError(
            QStringLiteral("Šablon izveštaja %1 ne postoji.").arg(QDir::toNativeSeparators(path)));
    if (!file.open(QIODevice::ReadOnly))
        throw ZornikError(QStringLiteral("Šablon izveštaja %1 ne može da se pročita: %2")
                              .arg(QDir::toNativeSeparators(path), file.errorString()));
    return ParseReportTemplate(file.readAll(), path);
}
