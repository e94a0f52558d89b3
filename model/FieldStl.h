// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#ifndef FIELDSTL_H
#define FIELDSTL_H

#include "FieldGeometry.h"

#include <QByteArray>
#include <QPointF>
#include <QVector>

// The in-focus working volume as a binary STL solid for CAD: 12 triangles, closed
// and facing outward. Origin at the engine on its axis, +Z along the axis toward
// the surface, X along the field's long side, Y along its short side, in mm.
namespace FieldStl {

// STL holds single-precision numbers: whether every corner of the volume fits.
bool fits(const FieldGeometry::Volume &volume);

// The header's words for a model's volume at a working distance.
QByteArray description(int model, double workingMm);

// description: for the 80-byte header, cut to fit.
QByteArray solid(const FieldGeometry::Volume &volume, const QByteArray &description);

// One volume per view of a part (FieldViews), each on its axis: origin on the
// engines' plane above the part's centre, X along the part's length; turned, the
// fields' long side runs along Y.
QByteArray solids(const FieldGeometry::Volume &volume, const QVector<QPointF> &axes, bool turned,
                  const QByteArray &description);

} // namespace FieldStl

#endif // FIELDSTL_H
