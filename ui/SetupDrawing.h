// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#ifndef SETUPDRAWING_H
#define SETUPDRAWING_H

#include "SetUp.h"

#include <QColor>

class QPainter;
class QRectF;

// The set-up drawn to scale: beside, in the plane of the side that runs up the
// slope, the engine, both fields' frusta, the depth band, the working distance,
// the part and the tilted surface; and the field at the working distance as
// seen along the axis. It only paints: the planner's view shows it on screen,
// the sheet prints it on a page.
class SetupDrawing
{
public:
    // ink: the colour of the text and the lines that are not a field's.
    SetupDrawing(const SetUpResult &result, const QColor &ink);

    // Into area, with the painter's font.
    void draw(QPainter &p, const QRectF &area) const;

private:
    void drawSide(QPainter &p, const QRectF &area) const;
    void drawAlongAxis(QPainter &p, const QRectF &area) const;

    const SetUpResult &m_result;
    QColor m_ink;
};

#endif // SETUPDRAWING_H
