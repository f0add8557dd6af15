#pragma once
// The calibration page ("Probna strana") of the laser slips: the frames and labels of a kind's
// template at the user's paper, orders per page and offsets, over a millimetre grid measured from
// the paper's edges, so that a page held against a pre-printed form shows the offsets to set.
#include "core/print/LaserLayout.h"
#include "render/LaserReport.h"

// One slip for one order per page, otherwise as many as fit the page. Throws ZornikError for a
// missing or faulty template.
PreparedReport PrepareCalibrationPage(const QString& folder, int kind,
                                      const LaserSettings& settings);
