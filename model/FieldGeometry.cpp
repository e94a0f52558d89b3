// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#include "FieldGeometry.h"

#include "FieldFigures.h"
#include "FieldModel.h"
#include "FieldRules.h"

#include <algorithm>
#include <cmath>

namespace FieldGeometry {

namespace {

using FieldFigures::Figure;

constexpr double pi = 3.14159265358979323846;

// Two calibrated distances a metre apart give the line exactly, up to rounding.
constexpr double nearSampleMm = 100.0;
constexpr double farSampleMm = 1100.0;

Frustum frustumOf(int model, const QString &lens, Figure length, Figure width)
{
    Frustum f;
    const FieldResult near = FieldModel::compute(model, lens, nearSampleMm / 10.0);
    const FieldResult far = FieldModel::compute(model, lens, farSampleMm / 10.0);
    if (!FieldRules::model(model) || !near.lensRecognised || !FieldFigures::given(near, length))
        return f;
    const auto line = [&](Figure figure) {
        const double a = FieldFigures::value(near, figure);
        const double perMm = (FieldFigures::value(far, figure) - a) / (farSampleMm - nearSampleMm);
        return Line{a - perMm * nearSampleMm, perMm};
    };
    f.length = line(length);
    f.width = line(width);
    f.valid = f.length.perMm > 0.0 && f.width.perMm > 0.0;
    return f;
}

} // namespace

Frustum projected(int model, const QString &lens)
{
    return frustumOf(model, lens, Figure::ProjLength, Figure::ProjWidth);
}

Frustum scanned(int model, const QString &lens)
{
    const FieldRules::ModelInfo *info = FieldRules::model(model);
    if (!info || !info->hasCamera)
        return {};
    return frustumOf(model, lens, Figure::ScanLength, Figure::ScanWidth);
}

bool plansOnScan(int model)
{
    const FieldRules::ModelInfo *info = FieldRules::model(model);
    return info && info->hasCamera;
}

Frustum planned(int model, const QString &lens)
{
    return plansOnScan(model) ? scanned(model, lens) : projected(model, lens);
}

Volume workingVolume(int model, const QString &lens, double workingMm)
{
    Volume v;
    const FieldResult there = FieldModel::compute(model, lens, workingMm / 10.0);
    const Frustum field = planned(model, lens);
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
    Footprint fp;
    const Frustum field = planned(model, lens);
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
    const FieldResult there = FieldModel::compute(model, lens, workingMm / 10.0);
    fp.depthKnown = there.depthValid;
    fp.withinDepth = fp.depthKnown && fp.nearMm >= workingMm - there.depth &&
                     fp.farMm <= workingMm + there.depth;
    fp.status = Footprint::Status::Found;
    return fp;
}

} // namespace FieldGeometry
