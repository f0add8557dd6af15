#pragma once
// The laser slips of kinds 1 and 2: a template with the user's settings applied is prepared for
// a list of orders (one master band per order, the QR pictures filled) and drawn onto any paged
// device, so the preview, the printer and PDF files share one drawing.
#include "core/orders/OrderRow.h"
#include "core/print/LaserLayout.h"
#include "core/print/ReportTemplate.h"

#include <QImage>
#include <QList>
#include <QPageLayout>
#include <QPageSize>

class QPagedPaintDevice;

// One object placed on a prepared page, in report units from the paper's top-left corner.
struct PlacedObject {
    ReportObject object; // left and top already absolute
    QString text;        // the text with its fields filled
    QImage picture;
};

struct PreparedReport {
    bool defaultPaper = true; // keep the device's own paper size
    QPageSize pageSize;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QList<QList<PlacedObject>> pages;
};

// The page size of a Windows paper code; A4 for 0 or an unknown code.
QPageSize PageSizeOfCode(int paperCode);

// Loads the kind's template from folder, applies the settings and prepares the orders. Throws
// ZornikError for a missing or faulty template and EIpsQr for an order whose payload is refused.
PreparedReport PrepareLaserReport(const QString& folder, int kind, const LaserSettings& settings,
                                  const QList<OrderRow>& orders);
// The same from a template already loaded and set up.
PreparedReport PrepareReport(const ReportTemplate& report, int kind, bool ipsQr,
                             const QList<OrderRow>& orders);

// Gives the device the report's paper (unless it keeps its own) with no margins.
void SetupDevicePage(QPagedPaintDevice& device, const PreparedReport& report);
// Draws the chosen pages (numbers from 1; every page when empty) one after the other. Returns
// false when painting on the device cannot start.
bool DrawPreparedReport(QPagedPaintDevice& device, const PreparedReport& report,
                        const QList<int>& pages = {});
