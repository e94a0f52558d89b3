// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#ifndef FIELDGEOMETRY_H
#define FIELDGEOMETRY_H

#include <QString>

struct FieldResult;

// The set-up in space, from the calibration alone. Every side of a field grows
// linearly with the working distance D (mm from the engine), so a field is a
// frustum; the projected and the scanned field share one axis (the calibration
// gives no offset between projector and camera). A set-up is planned on the scan
// field where the model has a camera, else on the projected field.
namespace FieldGeometry {

// Long (length) and short (width) side, in mm.
struct Extent
{
    double length = 0.0;
    double width = 0.0;
};

// One side as a + b * D: its size at the engine (a) and its growth per mm (b).
struct Line
{
    double atEngine = 0.0;
    double perMm = 0.0;
    double at(double distanceMm) const { return atEngine + perMm * distanceMm; }
};

// The frustum of one field: both sides as lines of the distance.
struct Frustum
{
    Line length;
    Line width;
    bool valid = false; // the model gives this field (and R91 knows the lens)
    Extent at(double distanceMm) const { return {length.at(distanceMm), width.at(distanceMm)}; }
};

// The projected field, or the scan field where the model has a camera.
Frustum projected(int model, const QString &lens);
Frustum scanned(int model, const QString &lens);
// The field a set-up is planned on.
Frustum planned(int model, const QString &lens);
bool plansOnScan(int model);

// Both fields at once, from one pair of calibration samples, and the one the
// set-up is planned on.
struct Fields
{
    Frustum projected;
    Frustum scanned; // invalid without a camera
    bool onScan = false;
    const Frustum &planned() const { return onScan ? scanned : projected; }
};
Fields fields(int model, const QString &lens);

// The in-focus working volume: the planned field between D0 - depth and D0 + depth.
struct Volume
{
    bool valid = false; // false where the model gives no depth (R91)
    double nearMm = 0.0;
    double farMm = 0.0;
    Extent nearField;
    Extent farField;
};

Volume workingVolume(int model, const QString &lens, double workingMm);
// The same from the planned field and the figures at the working distance.
Volume workingVolume(const Frustum &field, double workingMm, const FieldResult &there);

// A flat surface through the working point (on the axis at D0), tilted by an
// angle about the line through that point parallel to one side of the field, so
// that the other side runs up the slope.
enum class Along { Length, Width }; // the side that runs up the slope

struct Footprint
{
    // NoFarEdge: the surface is as steep as the field's edge or steeper.
    // NearBehindEngine: the surface's near end would lie behind the engine.
    // NoField: the field has no extent there (a lens whose field starts ahead of
    // the engine, nearer than that start).
    enum class Status { Found, NoFarEdge, NearBehindEngine, BadTilt, NoField };

    Status status = Status::NoField;
    double nearMm = 0.0;     // nearest point, along the axis
    double farMm = 0.0;      // farthest point, along the axis
    double slopeMm = 0.0;    // extent along the slope
    double nearEdgeMm = 0.0; // cross side at the near edge
    double farEdgeMm = 0.0;  // cross side at the far edge
    bool depthKnown = false;
    bool withinDepth = false; // both ends inside D0 +- depth
    // The steepest tilt that still has a far edge, in degrees.
    double steepestDeg = 0.0;
    // NearBehindEngine: the working distance from which this tilt works, and the
    // largest tilt that works at this distance.
    double fromMm = 0.0;
    double largestDeg = 0.0;
};

// The planned field where it meets the surface. tiltDeg: 0 <= tilt < 90.
Footprint footprint(int model, const QString &lens, double workingMm, double tiltDeg, Along along);
// The same from the planned field and the figures at the working distance.
Footprint footprint(const Frustum &field, double workingMm, const FieldResult &there,
                    double tiltDeg, Along along);

} // namespace FieldGeometry

#endif // FIELDGEOMETRY_H
