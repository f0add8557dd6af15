#pragma once
// The laser slips of kinds 1 and 2: the templates with the user's settings applied are prepared
// for a list of orders (one master band per order, from the template of the order's own kind,
// every text fitted to its box, the QR pictures filled) and drawn page by page, so the preview,
// the printer and PDF files share one drawing.
#include "core/orders/OrderRow.h"
#include "core/print/LaserLayout.h"
#include "core/print/ReportTemplate.h"

#include <QImage>
#include <QList>
#include <QMap>
#include <QPageLayout>
#include <QPageSize>
#include <QStringList>

class QPagedPaintDevice;
class QPainter;

// One object placed on a prepared page, in report units from the paper's top-left corner.
struct PlacedObject {
    ReportObject object; // left and top absolute; size is the point size the text fits in
    QString text;        // the text with its fields filled, cut only when 6 points are too big
    QImage picture;
    qint64 orderId = 0;
};

struct PreparedPage {
    QList<PlacedObject> objects;
    QList<double> bandTops; // the top of each order's band on the page
};

struct PreparedReport {
    bool defaultPaper = true; // keep the device's own paper size
    QPageSize pageSize;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QList<PreparedPage> pages;
    // Shown above the preview's page and printed by the command line: the slip leaving the
    // paper, and every text cut because it does not fit its box even at 6 points.
    QStringList warnings;

    // The page in report units, as it lies in the printer.
    QSizeF PageSizeUnits() const;
};

// The smallest point size a text is shrunk to before it is cut.
constexpr double kSmallestTextSize = 6.0;
// The warning for a slip that does not fit the paper at the chosen offsets.
QString OffPaperWarning();

// The page size of a Windows paper code as its entry names it (a "Rotated" size wider than
// high); A4 for 0 or a code without an entry.
QPageSize PageSizeOfCode(int paperCode);

// The paper of a Windows paper code in report units, as it lies in the printer.
QSizeF PaperUnits(int paperCode, bool portrait);

// The template kind of an order: 1 for transfer orders, 2 for payment slips. Throws ZornikError
// for an order of kind 3, which has no template.
int LaserKindOf(const OrderRow& order);

// Loads the templates of the orders' kinds from folder, applies the settings and prepares the
// orders, each with the layout of its own kind. Throws ZornikError for a missing or faulty
// template and IpsQrError for an order whose payload is refused.
PreparedReport PrepareLaserReport(const QString& folder, const LaserSettings& settings,
                                  const QList<OrderRow>& orders);
// The same from templates already loaded and set up, one per kind.
PreparedReport PrepareReport(const QMap<int, ReportTemplate>& templates, bool ipsQr,
                             const QList<OrderRow>& orders);

// Gives the device the report's paper (unless it keeps its own) with no margins.
void SetupDevicePage(QPagedPaintDevice& device, const PreparedReport& report);
// Draws one page (numbered from 1) with the painter in report units; dpi is the device's. The
// preview, the printer and PDF files all draw through it.
void DrawPreparedPage(QPainter& painter, const PreparedReport& report, int page, double dpi);
// Draws the chosen pages (numbers from 1; every page when empty) one after the other. Returns
// false when painting on the device cannot start.
bool DrawPreparedReport(QPagedPaintDevice& device, const PreparedReport& report,
                        const QList<int>& pages = {});
// Writes the chosen pages (every page when empty) to a PDF file that replaces path in one step.
// Throws ZornikError naming the file.
void WriteReportPdf(const PreparedReport& report, const QString& path,
                    const QList<int>& pages = {});
