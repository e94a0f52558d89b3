// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#ifndef POINTSPACING_H
#define POINTSPACING_H

#include "FieldModel.h"

#include <QString>
#include <QStringList>
#include <QVector>

// What one camera or projector pixel covers at a working distance: the field's
// side over the pixels along it. The calibration knows sizes, the user knows
// the pixel counts.
namespace PointSpacing {

constexpr int maximumPixels = 100000; // per side: more is a typing error

// W x H, the long side (W) along the field's long side; 0 x 0 when not known.
struct Pixels
{
    int along = 0;
    int across = 0;
    bool known() const { return along > 0 && across > 0; }
};

// "1280x1024" (x, X, × or *), each side a whole number from 1 to maximumPixels;
// false for anything else.
bool parse(const QString &text, Pixels *pixels);
QString text(const Pixels &pixels); // "1280x1024"

// Millimetres per pixel along the field's long and short side.
struct Spacing
{
    double lengthMm = 0.0;
    double widthMm = 0.0;
};

Spacing of(double fieldLengthMm, double fieldWidthMm, const Pixels &pixels);

// What known pixel counts add to a row of figures: the scan field's spacing for
// the camera, the projected field's for the projector, long side then short.
struct Columns
{
    QStringList keys;     // scan_mm_per_px_length, ...
    QStringList captions; // 扫描幅面点距长, ...
    QVector<double> values;
};

Columns columns(const FieldResult &result, const Pixels &camera, const Pixels &projector);

} // namespace PointSpacing

#endif // POINTSPACING_H
