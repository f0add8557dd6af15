#pragma once
// The preview control of the print preview: the pages of a prepared report one below the other,
// each drawn by the report's own page drawing (the one the printer and PDF files get) at the
// chosen zoom, with scroll bars in both directions. Only what is in view is drawn.
#include "render/LaserReport.h"

#include <QScrollArea>

class ReportPreview : public QScrollArea {
public:
    explicit ReportPreview(const PreparedReport& report, QWidget* parent = nullptr);

    int PageCount() const;
    double ZoomFactor() const { return zoom_; }
    void SetZoomFactor(double zoom);
    // Draws the pages again.
    void UpdatePreview();
    // A page (numbered from 1) exactly as it is shown at the current zoom.
    QImage PageImage(int page);

private:
    const PreparedReport& report_;
    double zoom_ = 1.0;
};
