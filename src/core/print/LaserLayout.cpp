/*
 * Fits a laser template to the user's options and fills its texts from an order. LaserSettingsOf
 * reduces the options to LaserSettings, LaserTemplateName gives the file to load, and
 * ApplyLaserSettings changes the loaded report in place, calling AddIpsQrObjects last.
 * ExpandReportText works on one object text at a time, and ChoosePages wraps ParsePageRange to
 * turn a bad range into a message for the user. Offsets are added to what the template holds, so
 * the settings must be applied just once to each loaded report.
 */
#include "core/print/LaserLayout.h"

#include "core/ZornikError.h"
#include "core/data/Options.h"
#include "core/domain/OrderKindStatus.h"
#include "core/orders/ThreeLineText.h"
#include "core/print/PaperSizes.h"
#include "core/rules/Money.h"

#include <QRegularExpression>
#include <cmath>
#include <set>

namespace {

// The error text in ApplyLaserSettings spells this name out again, so a renamed band means
// changing both.
const QString kMasterBand = QStringLiteral("MasterData1");

// Zero and NULL both give an empty text. Text that does not convert to a number is shown as
// stored, while numeric text goes through the number and loses leading zeros: "097" becomes "97".
QString NumberOrEmpty(const QVariant& value)
{
    bool ok = false;
    const qlonglong number = value.toLongLong(&ok);
    if (ok)
        return number == 0 ? QString() : QString::number(number);
    return value.isNull() ? QString() : value.toString();
}

QString DateText(const std::optional<QDateTime>& date)
{
    return date ? date->toString(QStringLiteral("dd.MM.yyyy.")) : QString();
}

// Only trailing empty lines are dropped. An empty line between two filled ones stays, so the third
// line is not pulled up into the second's place.
QString Lines(const QString& stored)
{
    const ThreeLineText::Lines lines = ThreeLineText::Split(stored);
    QStringList kept(lines.begin(), lines.end());
    while (!kept.isEmpty() && kept.last().isEmpty())
        kept.removeLast();
    return kept.join(u'\n');
}

// NULL, text that is not a number, NaN and infinity give an empty text, as does an amount that
// Money refuses with a ZornikError, so one bad amount does not stop the page. A stored zero is
// still formatted, unlike on the matrix slip.
QString AmountText(const QVariant& iznos)
{
    bool ok = false;
    const double units = iznos.toDouble(&ok);
    if (iznos.isNull() || !ok || !std::isfinite(units))
        return QString();
    try {
        return FormatAmount(RoundAmount(Money::FromDouble(units)));
    } catch (const ZornikError&) {
        return QString();
    }
}

// No value means the column is unknown, which ExpandReportText treats differently from an empty
// text: an unknown field stays visible as written, a known but empty one disappears. Names are
// compared in lower case, so a new column must be added here in lower case.
std::optional<QString> FieldValue(const OrderRow& row, const QString& column)
{
    const QString name = column.toLower();
    if (name == u"id")
        return QString::number(row.id);
    if (name == u"platilac")
        return Lines(row.platilac);
    if (name == u"primalac")
        return Lines(row.primalac);
    if (name == u"opis")
        return Lines(row.opis);
    if (name == u"sif_pl")
        return NumberOrEmpty(row.sif_pl);
    if (name == u"valuta")
        return row.valuta;
    if (name == u"iznos")
        return AmountText(row.iznos);
    if (name == u"mod_1")
        return NumberOrEmpty(row.mod_1);
    if (name == u"poz_1")
        return row.poz_1;
    if (name == u"rn_pl")
        return row.rn_pl;
    if (name == u"mod_2")
        return NumberOrEmpty(row.mod_2);
    if (name == u"poz_2")
        return row.poz_2;
    if (name == u"rn_pr")
        return row.rn_pr;
    if (name == u"mesto")
        return row.mesto;
    if (name == u"datum")
        return DateText(row.datum);
    if (name == u"d_valute")
        return DateText(row.d_valute);
    if (name == u"hitno")
        return row.hitno ? QStringLiteral("H") : QString();
    return std::nullopt;
}

} // namespace

LaserSettings LaserSettingsOf(const Options& options)
{
    LaserSettings settings;
    settings.paperCode = PaperSizes::WindowsCode(options.PapirVel);
    // Any nonzero PapirOrent gives portrait, while only the value 1 of PapirTip gives several
    // orders per page.
    settings.portrait = options.PapirOrent != 0;
    settings.severalPerPage = options.PapirTip == 1;
    settings.marginTop = options.MariginaTop;
    settings.marginLeft = options.MariginaLeft;
    settings.cutLine = options.PrikazLinije;
    settings.ipsQr = options.StampajIpsQr;
    return settings;
}

// Every kind except the transfer order falls back to the payment slip template.
QString LaserTemplateName(int kind)
{
    return kind == StoredValue(OrderKind::Transfer) ? QStringLiteral("nalog_prenos.lrf")
                                                    : QStringLiteral("nalog_uplata.lrf");
}

void ApplyLaserSettings(ReportTemplate& report, const LaserSettings& settings, int kind,
                        double pageHeight)
{
    ReportPage& page = report.pages.first();
    ReportBand* master = page.FindBand(kMasterBand);
    ReportObject* line = page.FindObject(QStringLiteral("Line1"));
    // Checked before anything is changed, so a refused template is left as it was loaded. The
    // report must already have a page, since first() has no guard for an empty list.
    if (!master || !master->masterData || !line || line->kind != ReportObjectKind::Line)
        throw ZornikError(QStringLiteral("Šablon izveštaja %1 nema traku \"MasterData1\" ili "
                                         "liniju \"Line1\"; štampa nije moguća.")
                              .arg(LaserTemplateName(kind)));
    page.paperCode = settings.paperCode;
    page.portrait = settings.portrait;
    // At 344 the band ends just below the cut line at 343, so slips follow one another down the
    // page. A band only 10 short of the page height leaves no room for a second order.
    master->height = settings.severalPerPage ? 344 : pageHeight - 10;
    line->visible = settings.cutLine;
    page.marginTop += settings.marginTop;
    // Pictures keep their place; only the other objects follow the left offset.
    for (ReportBand& band : page.bands)
        for (ReportObject& object : band.objects)
            if (object.kind != ReportObjectKind::Picture)
                object.left += settings.marginLeft;
    // This comes after the loop because AddIpsQrObjects adds the left offset itself. Done earlier,
    // the caption, being a text object, would be moved twice.
    if (settings.ipsQr)
        AddIpsQrObjects(report, settings.marginLeft, kind == StoredValue(OrderKind::Transfer));
}

// A report without the master band is left unchanged here, without an error. The picture gets only
// its name and place.
void AddIpsQrObjects(ReportTemplate& report, int marginLeft, bool transfer)
{
    ReportBand* master = report.pages.first().FindBand(kMasterBand);
    if (!master)
        return;
    ReportObject picture;
    picture.kind = ReportObjectKind::Picture;
    picture.name = QStringLiteral("IpsQrPicture");
    if (transfer) {
        // The free corner of the transfer order: right of the urgent box, below the last row of
        // boxes (248) and above the cut line (343), flush with the boxes' right edge (764). At
        // top 282 with height 82 the code would cross the cut line into the next slip.
        picture.left = marginLeft + 674;
        picture.top = 251;
        picture.width = picture.height = 90;
    } else {
        // The caption below spans 185 to 199, which leaves 2 units before the picture at 201. The
        // picture ends at 325, inside a band of 344.
        picture.left = marginLeft + 606;
        picture.top = 201;
        picture.width = picture.height = 124;
    }
    master->objects.append(picture);
    if (transfer)
        return;
    ReportObject caption;
    caption.kind = ReportObjectKind::Text;
    caption.name = QStringLiteral("IpsQrCaption");
    caption.left = picture.left;
    caption.width = picture.width;
    caption.top = 185;
    caption.height = 14;
    caption.text = QStringLiteral("NBS IPS QR");
    caption.font = QStringLiteral("Arial");
    caption.size = 8;
    caption.align = QStringLiteral("center");
    master->objects.append(caption);
}

// Copies the text between matches and puts a value in place of each match. Inserted values are not
// searched again, so an order text that itself looks like a field is printed literally.
QString ExpandReportText(const QString& text, const OrderRow& row)
{
    static const QRegularExpression field(QStringLiteral(R"re(\[\s*Upit\."([^"\]]*)"\s*\])re"),
                                          QRegularExpression::CaseInsensitiveOption);
    QString result;
    qsizetype from = 0;
    for (const QRegularExpressionMatch& match : field.globalMatch(text)) {
        result += text.mid(from, match.capturedStart() - from);
        const std::optional<QString> value = FieldValue(row, match.captured(1));
        result += value ? *value : match.captured();
        from = match.capturedEnd();
    }
    result += text.mid(from);
    return result;
}

// The set sorts the pages and drops repeats: "3,1-2,2" gives 1, 2, 3. An empty piece, as in "1,,2"
// or after a trailing comma, makes the whole text invalid.
std::optional<QList<int>> ParsePageRange(const QString& text, int pageCount)
{
    std::set<int> pages;
    if (text.trimmed().isEmpty()) {
        for (int page = 1; page <= pageCount; ++page)
            pages.insert(page);
        return QList<int>(pages.begin(), pages.end());
    }
    static const QRegularExpression part(QStringLiteral(R"(^\s*(\d+)\s*(?:-\s*(\d+)\s*)?$)"));
    for (const QString& piece : text.split(u',')) {
        const QRegularExpressionMatch match = part.match(piece);
        if (!match.hasMatch())
            return std::nullopt;
        // A number too large for int converts to 0, so the check below rejects it, as it does page
        // 0 and a reversed range such as "3-1".
        const int first = match.captured(1).toInt();
        const int last = match.captured(2).isEmpty() ? first : match.captured(2).toInt();
        if (first < 1 || last < first)
            return std::nullopt;
        // Cutting the end to pageCount also bounds the loop for a huge range. With 4 pages "3-9"
        // gives 3 and 4, and "7" adds nothing but is still valid.
        for (int page = first; page <= std::min(last, pageCount); ++page)
            pages.insert(page);
    }
    return QList<int>(pages.begin(), pages.end());
}

QList<int> ChoosePages(const QString& text, int pageCount)
{
    const std::optional<QList<int>> pages = ParsePageRange(text, pageCount);
    if (!pages)
        throw ZornikError(QStringLiteral("Zadate stranice nisu ispravne. Upišite brojeve strana i "
                                         "raspone, na primer 1-3 ili 1,3."));
    // The text was well formed but all its pages lie past the end, or the preview has no pages, so
    // the message differs from the one above.
    if (pages->isEmpty())
        throw ZornikError(
            QStringLiteral("Zadate stranice ne postoje u pregledu (ukupno strana: %1).")
                .arg(pageCount));
    return *pages;
}
