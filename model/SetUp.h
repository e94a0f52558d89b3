// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#ifndef SETUP_H
#define SETUP_H

#include "FieldGeometry.h"
#include "FieldModel.h"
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
};

// What the set-up comes to, worked out once for the view, the sheet and the texts.
struct SetUpResult
{
    bool valid = false;  // a model with data and an accepted working distance
    FieldResult figures; // at the working distance
    FieldGeometry::Frustum projected;
    FieldGeometry::Frustum scanned; // invalid without a camera
    bool onScan = false;            // planned on the scan field
    bool depthValid = false;
    double depthMm = 0.0;
    // The part stands with its mid-height at the working distance.
    bool partGiven = false;
    bool partRefused = false; // entered, but zero, negative or not finite
    double partTopMm = 0.0;
    bool partCovered = false;           // the planned field covers it at its top face
    bool partInDepth = false;           // half its height within the depth (needs a depth)
    FieldGeometry::Footprint footprint; // when tilted
};

SetUpResult evaluate(const SetUp &setUp);

// The result in the planner's words, one fact a line: the working distance,
// the part and its verdict, the tilt and its footprint, and the shared axis.
QStringList describe(const SetUp &setUp, const SetUpResult &result);

// Said on the view and on the sheet: the calibration places both fields on one axis.
extern const char *const centredAxisNote;

#endif // SETUP_H
