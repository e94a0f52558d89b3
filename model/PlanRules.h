// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#ifndef PLANRULES_H
#define PLANRULES_H

#include "FieldModel.h"

#include <QString>

#include <utility>

// The verdicts and refusals of a plan, each decided here once: the planner, the
// selection, the command line, the file and link readers and the drawing all ask.
namespace PlanRules {

// A plan's distances stop here: farther, the calibration says nothing useful and
// a typing error is likelier than a plan.
constexpr double largestDistanceMm = 100000.0;

// The field a model plans on: the scan field where it has a camera, since the
// camera must see the whole part; else the projected field.
bool plansOnScan(int model);

// Where every field the model gives has a size: nearer, a side would be 0 or
// less. 0 where that is behind the engine; NaN for a lens it does not know.
double fieldStartMm(int model, const QString &lens);
// The same for one of its fields.
double fieldStartMm(int model, const QString &lens, bool onScan);

// The refusal of a working distance outside the window, or an empty text: the
// window's notice, then the field's start, then the largest distance.
QString distanceRefusal(int model, const QString &lens, double mm);
// Only the field's start, as the window adds it after its own notices.
QString fieldStartRefusal(int model, const QString &lens, double mm);

// Whether a field (the planned one, at the part's top face) covers a part of
// length x width, long side along long side.
bool covers(const FieldResult &atTop, bool onScan, double lengthMm, double widthMm);

// Whether a part's height lies within the depth, focused at its mid-height.
bool heightFits(double heightMm, double depthMm);

// A part: length and width above 0, a height of 0 (not given) or more, all
// finite, and its top face in front of the engine at the working distance.
enum class Part { Ok, BadSize, TopBehindEngine };
// Only the sizes, where no working distance is known yet.
bool partSizesValid(double lengthMm, double widthMm, double heightMm);
Part checkPart(double lengthMm, double widthMm, double heightMm, double workingMm);
QString partRefusal(Part verdict, double heightMm, double workingMm);

// Whether the model gives a depth of field, and whether a working distance lies
// outside the distances its depth was measured over: 100-1000 mm for the
// built-in models, between its two points for a user's engine.
bool givesDepth(int model);
bool depthBeyondRange(int model, double workingMm);
std::pair<double, double> depthRangeMm(int model);

// A tilt from 0 up to, not including, 90 degrees.
bool tiltInRange(double deg);

} // namespace PlanRules

#endif // PLANRULES_H
