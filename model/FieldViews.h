// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#ifndef FIELDVIEWS_H
#define FIELDVIEWS_H

#include "FieldModel.h"
#include "PointSpacing.h"

#include <QPointF>
#include <QString>
#include <QVector>

#include <cmath>
#include <limits>

// A part larger than one field: how many views of one engine cover it, where
// their axes stand and how much neighbouring fields overlap. As in the fit, the
// part is focused at its mid-height and the views are laid out on its top face,
// where the fields are smallest.
namespace FieldViews {

constexpr double defaultOverlap = 0.2;
constexpr double largestOverlap = 0.9;

struct Job
{
    int model = -1;
    QString lens;
    double lengthMm = 0.0;
    double widthMm = 0.0;
    double heightMm = 0.0;           // 0: a flat part
    double overlap = defaultOverlap; // between neighbouring views, 0 to 0.9
    // A working distance to lay the views out at; NaN to choose the nearest one
    // with the fewest views, within the room and the spacing.
    double distanceMm = std::nan("");
    double roomMm = std::numeric_limits<double>::infinity();
    // The coarsest point spacing allowed (mm per pixel) of the planned field, the
    // larger of its two sides at the working distance; NaN for none.
    double maxSpacingMm = std::nan("");
    PointSpacing::Pixels pixels; // of the planned field, for the spacing
};

struct Layout
{
    enum class Status {
        Found,
        BadJob, // a part of no size, an overlap out of range
        UnknownLens,
        Refused,             // the given distance is refused (reason says why)
        RoomTooLowForHeight, // the height fits the depth only beyond the room
        SpacingUnmet,        // no distance within the room is fine enough
        NoField,             // the field has no size at the top face
    };
    Status status = Status::BadJob;
    QString reason; // where not Found, in the planner's words

    int alongLength = 0; // views along the part's length
    int alongWidth = 0;
    int count() const { return alongLength * alongWidth; }
    bool turned = false; // the field's long side along the part's width
    double distanceMm = 0.0;
    double topMm = 0.0;
    double fieldAlongLengthMm = 0.0; // the field's side along the part's length, at the top
    double fieldAlongWidthMm = 0.0;
    double overlapLength = 0.0; // reached, 0 to 1; 0 with one view
    double overlapWidth = 0.0;
    // Each view's axis from the part's centre: x along its length, y along its
    // width, row by row along the length.
    QVector<QPointF> positions;
    FieldResult figures; // at the working distance
    bool onScan = false;
    double spacingMm = std::nan(""); // where the pixels are known
    bool depthKnown = false;
    bool heightFits = false;
};

// The views of one side of S mm with fields of F mm overlapping by overlap: 1
// where F covers S, else enough that neighbours overlap at least that much.
int viewsAlong(double sideMm, double fieldMm, double overlap);

Layout plan(const Job &job);

// The views as CSV rows, "view,x_mm,y_mm,distance_mm" (the header), each row
// after prefix: fieldcalc-cli --views and the planner's 导出 CSV… write the same.
extern const char *const csvHeader;
QString csvRows(const Layout &layout, const QString &prefix = QString());

} // namespace FieldViews

#endif // FIELDVIEWS_H
