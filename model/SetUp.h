// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#ifndef SETUP_H
#define SETUP_H

#include "FieldGeometry.h"
#include "FieldModel.h"
#include "FieldReport.h"
#include "FieldViews.h"
#include "PlanRules.h"
#include "PointSpacing.h"

#include <QString>
#include <QStringList>

// One planned set-up as the planner shows it and the sheet prints it: the model
// at a working distance, optionally a part under it and a tilted surface.
struct SetUp
{
    int model = -1;
    QString lens;
    double workingMm = 0.0;
    bool partEntered = false; // sizes typed, which may still be no part
    double partLength = 0.0;
    double partWidth = 0.0;
    double partHeight = 0.0; // 0: not given
    bool tilted = false;
    double tiltDeg = 0.0;
    FieldGeometry::Along along = FieldGeometry::Along::Length;
    PointSpacing::Pixels cameraPixels; // where known, the spacing is told
    PointSpacing::Pixels projectorPixels;
    // The planner's table: FROM to TO by STEP (mm), where kept with the set-up.
    struct Table
    {
        bool given = false;
        double fromMm = 0.0;
        double toMm = 0.0;
        double stepMm = 0.0;
    } table;
    QString title; // the user's name for it, or empty
    // Several views of a part larger than one field, laid out at the working
    // distance, where asked for.
    struct Views
    {
        bool given = false;
        double overlapPct = FieldViews::defaultOverlap * 100.0;
        double maxSpacingMm = std::nan(""); // NaN: none
    } views;
};

// The same plan: every value alike, numbers to the last bit.
bool operator==(const SetUp &a, const SetUp &b);

// What the set-up comes to, worked out once: the view, the sheet, the texts, the
// exports and the command line all read it.
struct SetUpResult
{
    SetUp setUp;         // what it was worked out from
    bool valid = false;  // a model with data and an accepted working distance
    FieldResult figures; // at the working distance
    FieldGeometry::Frustum projected;
    FieldGeometry::Frustum scanned; // invalid without a camera
    bool onScan = false;            // planned on the scan field
    const FieldGeometry::Frustum &planned() const { return onScan ? scanned : projected; }
    FieldGeometry::Volume volume; // in focus; invalid without a depth
    bool depthValid = false;
    double depthMm = 0.0;
    // The part stands with its mid-height at the working distance.
    bool partGiven = false;
    bool partRefused = false; // entered, but not a part (partCheck says why)
    PlanRules::Part partCheck = PlanRules::Part::Ok;
    double partTopMm = 0.0;
    bool partCovered = false;           // the planned field covers it at its top face
    bool partInDepth = false;           // half its height within the depth (needs a depth)
    FieldGeometry::Footprint footprint; // when tilted
    FieldViews::Layout views;           // when asked for, with a part
    bool hasFootprint() const
    {
        return setUp.tilted && footprint.status == FieldGeometry::Footprint::Status::Found;
    }
};

SetUpResult evaluate(const SetUp &setUp);
// The views a set-up asks for, at its working distance.
FieldViews::Job viewsJob(const SetUp &setUp);

// The result in the planner's words, one fact a line: the working distance and
// the depth's range, the point spacing, the part and its verdict, the tilt and
// its footprint. The sheet prints them; fieldcalc-cli says its part of them.
FieldReport::Lines describe(const SetUpResult &result);

namespace SetUpText {
// The part's size, its top face and whether the field covers it and its height
// fits the depth; or why a typed part is none.
FieldReport::Lines part(const SetUpResult &result);
// The views of a part larger than one field: their count and grid, the overlap
// reached; or why there are none.
FieldReport::Lines views(const SetUpResult &result);
QString viewsSummary(const FieldViews::Layout &layout); // "18 个视野，沿长 6 × 沿宽 3…"
// The tilt and the footprint on the surface, or why it has none.
FieldReport::Lines tilt(const SetUpResult &result);
// The millimetres per pixel of each field whose pixel counts are known.
FieldReport::Lines spacing(const FieldResult &figures, const PointSpacing::Pixels &camera,
                           const PointSpacing::Pixels &projector);
// Whether a part's height lies within the depth, wherever it is told.
extern const char *const heightFits; // "部件高度在景深内"
QString yesNo(bool value);
} // namespace SetUpText

// Said on the view and on the sheet: the calibration places both fields on one axis.
extern const char *const centredAxisNote;

#endif // SETUP_H
