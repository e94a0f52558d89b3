// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#include "FieldGeometry.h"

#include "FieldFigures.h"
#include "FieldModel.h"
#include "FieldRules.h"
#include "PlanRules.h"

#include <algorithm>
#include <cmath>

namespace FieldGeometry {

namespace {

using FieldFigures::Figure;

constexpr double pi = 3.14159265358979323846;

// Two calibrated distances a metre apart give the line exactly, up to rounding.
constexpr double nearSampleMm = 100.0;
constexpr double farSampleMm = 1100.0;

struct Samples
{
    FieldResult near;
    FieldResult far;
};

Samples samples(int model, const QString &lens)
{
    return {FieldModel::compute(model, lens, nearSampleMm / 10.0),
            FieldModel::compute(model, lens, farSampleMm / 10.0)};
}

Frustum frustumOf(const Samples &at, Figure length, Figure width)
{
    Frustum f;
    if (!at.near.lensRecognised || !FieldFigures::given(at.near, length))
        return f;
    const auto line = [&](Figure figure) {
        const double a = FieldFigures::value(at.near, figure);
        const double perMm =
            (FieldFigures::value(at.far, figure) - a) / (farSampleMm - nearSampleMm);
        return Line{a - perMm * nearSampleMm, perMm};
    };
    f.length = line(length);
    f.width = line(width);
    f.valid = f.length.perMm > 0.0 && f.width.perMm > 0.0;
    return f;
}

} // namespace

Fields fields(int model, const QString &lens)
{
    Fields f;
    const FieldRules::ModelInfo *info = FieldRules::model(model);
    if (!info)
        return f;
    const Samples at = samples(model, lens);
    f.projected = frustumOf(at, Figure::ProjLength, Figure::ProjWidth);
    f.onScan = PlanRules::plansOnScan(model);
    if (f.onScan)
        f.scanned = frustumOf(at, Figure::ScanLength, Figure::ScanWidth);
    return f;
}

Frustum projected(int model, const QString &lens)
{
    return fields(model, lens).projected;
}

Frustum scanned(int model, const QString &lens)
{
    return fields(model, lens).scanned;
}

bool plansOnScan(int model)
{
    const FieldRules::ModelInfo *info = FieldRules::model(model);
    return info && info->hasCamera;
}

Frustum planned(int model, const QString &lens)
{
    return fields(model, lens).planned();
}

Volume workingVolume(int model, const QString &lens, double workingMm)
{
    return workingVolume(planned(model, lens), workingMm,
                         FieldModel::compute(model, lens, workingMm / 10.0));
}

Volume workingVolume(const Frustum &field, double workingMm, const FieldResult &there)
{
    Volume v;
    if (!field.valid || !there.depthValid || !std::isfinite(workingMm))
        return v;
    v.nearMm = workingMm - there.depth;
    v.farMm = workingMm + there.depth;
    v.nearField = field.at(v.nearMm);
    v.farField = field.at(v.farMm);
    // The depth line runs below 0 under 69 mm, where no model is used.
    v.valid = there.depth > 0.0 && v.nearMm > 0.0 && std::isfinite(v.farMm) &&
              v.nearField.length > 0.0 && v.nearField.width > 0.0;
    return v;
}

// In the plane of the sloping side, with x across the axis: the surface is
// D = D0 + x tan(tilt), the field's edge rays x = +-(a + b D) / 2. The upper ray
// meets the surface only while the surface is less steep than the ray.
Footprint footprint(int model, const QString &lens, double workingMm, double tiltDeg, Along along)
{
    return footprint(planned(model, lens), workingMm,
                     FieldModel::compute(model, lens, workingMm / 10.0), tiltDeg, along);
}

Footprint footprint(const Frustum &field, double workingMm, const FieldResult &there,
                    double tiltDeg, Along along)
{
    Footprint fp;
    if (!field.valid || !(workingMm > 0.0) || !std::isfinite(workingMm))
        return fp;
    if (!(tiltDeg >= 0.0 && tiltDeg < 90.0)) {
        fp.status = Footprint::Status::BadTilt;
        return fp;
    }
    const Line slope = along == Along::Length ? field.length : field.width;
    const Line cross = along == Along::Length ? field.width : field.length;
    const double t = std::tan(tiltDeg * pi / 180.0);
    const double a = slope.atEngine / 2.0;
    const double b = slope.perMm / 2.0;
    fp.steepestDeg = std::atan(1.0 / b) * 180.0 / pi;
    fp.nearMm = (workingMm - t * a) / (1.0 + t * b);
    if (!(t * b < 1.0)) {
        fp.status = Footprint::Status::NoFarEdge;
        return fp;
    }
    fp.farMm = (workingMm + t * a) / (1.0 - t * b);
    if (!std::isfinite(fp.farMm)) {
        fp.status = Footprint::Status::NoFarEdge;
        return fp;
    }
    // The near end is at D0 - t a (over 1 + t b): behind the engine once t a >= D0.
    if (!(fp.nearMm > 0.0)) {
        fp.status = Footprint::Status::NearBehindEngine;
        fp.fromMm = t * a;
        fp.largestDeg = std::min(std::atan(workingMm / a) * 180.0 / pi, fp.steepestDeg);
        return fp;
    }
    // A lens whose field comes to a point in front of the engine has no field
    // nearer than that point.
    if (!(slope.at(workingMm) > 0.0) || !(cross.at(fp.nearMm) > 0.0)) {
        fp.status = Footprint::Status::NoField;
        return fp;
    }
    const double across = slope.at(fp.farMm) / 2.0 + slope.at(fp.nearMm) / 2.0;
    fp.slopeMm = std::hypot(across, fp.farMm - fp.nearMm);
    fp.nearEdgeMm = cross.at(fp.nearMm);
    fp.farEdgeMm = cross.at(fp.farMm);
    if (!std::isfinite(fp.slopeMm) || !std::isfinite(fp.farEdgeMm)) { // beyond any distance
        fp.status = Footprint::Status::NoField;
        return fp;
    }
    fp.depthKnown = there.depthValid;
    fp.withinDepth = fp.depthKnown && fp.nearMm >= workingMm - there.depth &&
                     fp.farMm <= workingMm + there.depth;
    fp.status = Footprint::Status::Found;
    return fp;
}

} // namespace FieldGeometry
