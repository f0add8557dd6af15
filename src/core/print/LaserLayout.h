#pragma once
// The user's laser settings applied to a freshly loaded template (paper, orders per page, cut
// line, print offsets, the NBS IPS QR objects), the fields of an order as the template shows
// them, and the page range typed in the preview.
#include "core/orders/OrderRow.h"
#include "core/print/ReportTemplate.h"

#include <QList>
#include <optional>

struct Options;

struct LaserSettings {
    int paperCode = 0;     // Windows paper code; 0 the printer's default
    bool portrait = false; // PapirOrent 1
    bool severalPerPage = false;
    int marginTop = 0;
    int marginLeft = 0;
    bool cutLine = false;
    bool ipsQr = false;
};

LaserSettings LaserSettingsOf(const Options& options);

// The template file of a stored kind (transfer order or payment slip).
QString LaserTemplateName(int kind);

// Applies the settings to the first page: paper, the height of "MasterData1" (344 for several
// orders per page, otherwise pageHeight − 10), the visibility of "Line1", the top offset added
// to the page's top margin and the left offset added to every text and line object, then the QR
// objects when asked. Throws ZornikError when the template lacks "MasterData1" or "Line1".
void ApplyLaserSettings(ReportTemplate& report, const LaserSettings& settings, int kind,
                        double pageHeight);

// The empty "IpsQrPicture" (and for the payment slip the "IpsQrCaption" text) on the master
// band of the first page: for the payment slip at margin + 606, 201, 124 square; for the
// transfer order at margin + 674, 251, 90 square, wholly inside its slip.
void AddIpsQrObjects(ReportTemplate& report, int marginLeft, bool transfer);

// The text of a template object with every [Upit."column"] field replaced by the order's value:
// three-line texts by their lines, Upit."iznos" (any letter case) rounded to hundredths in the
// display form, dates as dd.MM.yyyy., models and payment codes as numbers (0 and NULL empty),
// hitno as "H". An unknown field is left as written.
QString ExpandReportText(const QString& text, const OrderRow& row);

// The pages of "1-3,5" within 1..pageCount, ascending and without repeats; empty text gives
// every page. No value when the text is not such a list.
std::optional<QList<int>> ParsePageRange(const QString& text, int pageCount);
// The pages of ParsePageRange to print; throws ZornikError saying why when the text is not such a
// list or names no page of the pageCount.
QList<int> ChoosePages(const QString& text, int pageCount);
