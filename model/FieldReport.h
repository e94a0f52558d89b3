// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#ifndef FIELDREPORT_H
#define FIELDREPORT_H

#include "FieldFigures.h"
#include "FieldModel.h"

#include <QList>
#include <QString>

#include <array>

// The results as the window shows them, and as plain text to copy or print.
namespace FieldReport {

// Six significant digits, C-locale point, "inf", "-inf" and "nan" where not finite.
QString figure(double value);

// The texts of one calculation, as the window's fields show them.
struct Shown
{
    QString model;                                         // e.g. "M64"
    QString lens;                                          // as typed
    QString distance;                                      // in mm
    std::array<QString, FieldFigures::all.size()> figures; // in FieldFigures' order
};

// The texts of an accepted calculation: figures, or R91's fixed texts where it
// has no scan field and no depth.
Shown shown(int model, const QString &lens, double distanceMm, const FieldResult &result);

// One fact of a report: its caption and its value, with the unit where it has
// one. The window's copy, the planner, the sheet and fieldcalc-cli's text all
// say their facts as these.
struct Line
{
    QString caption;
    QString value;
};
using Lines = QList<Line>;

// "caption: value" with a line break after each; a line without a value ends
// at its colon.
QString asText(const Lines &lines);

// The model, the lens and the distance; the five figures, each followed by its
// unit ("光机幅面长: 422.308 MM").
Line distanceLine(const Shown &shown);
Lines inputLines(const Shown &shown);
Lines figureLines(const Shown &shown);
// inputLines, then figureLines.
QString asText(const Shown &shown);

} // namespace FieldReport

#endif // FIELDREPORT_H
