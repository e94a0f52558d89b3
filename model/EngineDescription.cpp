// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#include "EngineDescription.h"

#include "FieldReport.h"
#include "FieldRules.h"
#include "PlanRules.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engines {

using FieldModel::Side;
using StrictJson::Refusal;

namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr double none = std::numeric_limits<double>::quiet_NaN();

// One side through its two points, in the built-in tables' own arithmetic, so
// that an engine measured at 100 cm gives their very figures.
struct Line
{
    double offset; // cm
    double ratio;  // cm per mm

    double at(double distanceCm) const { return FieldModel::fieldSize(offset, ratio, distanceCm); }
    double distanceFor(double sizeMm) const { return sizeMm * ratio - offset; }
};

Line through(double nearMm, double nearSize, double farMm, double farSize)
{
    const double nearCm = nearMm / 10.0;
    const double farCm = farMm / 10.0;
    const double offset = (nearSize * farCm - farSize * nearCm) / (farSize - nearSize);
    return {offset, (offset + farCm) / farSize};
}

// The points nearest first.
FieldPoints ordered(FieldPoints p)
{
    if (p[1].distanceMm < p[0].distanceMm)
        std::swap(p[0], p[1]);
    return p;
}

Line lengthLine(const FieldPoints &points)
{
    const FieldPoints p = ordered(points);
    return through(p[0].distanceMm, p[0].lengthMm, p[1].distanceMm, p[1].lengthMm);
}

Line widthLine(const FieldPoints &points)
{
    const FieldPoints p = ordered(points);
    return through(p[0].distanceMm, p[0].widthMm, p[1].distanceMm, p[1].widthMm);
}

std::array<DepthPoint, 2> orderedDepth(std::array<DepthPoint, 2> p)
{
    if (p[1].distanceMm < p[0].distanceMm)
        std::swap(p[0], p[1]);
    return p;
}

double depthAt(const Description &e, double mm)
{
    const auto p = orderedDepth(e.depth);
    return p[0].depthMm + (mm - p[0].distanceMm) * (p[1].depthMm - p[0].depthMm) /
                              (p[1].distanceMm - p[0].distanceMm);
}

} // namespace

const Lens *Description::lens(const QString &lensText) const
{
    if (!takesLens)
        return lenses.isEmpty() ? nullptr : &lenses.first();
    const auto found = std::find_if(lenses.begin(), lenses.end(),
                                    [&lensText](const Lens &l) { return l.lens == lensText; });
    return found == lenses.end() ? nullptr : &*found;
}

namespace {

bool samePoints(const FieldPoints &a, const FieldPoints &b)
{
    return std::equal(a.begin(), a.end(), b.begin(), [](const FieldPoint &x, const FieldPoint &y) {
        return x.distanceMm == y.distanceMm && x.lengthMm == y.lengthMm && x.widthMm == y.widthMm;
    });
}

} // namespace

bool operator==(const Lens &a, const Lens &b)
{
    return a.lens == b.lens && samePoints(a.projected, b.projected) && a.scanned == b.scanned &&
           (!a.scanned || samePoints(a.scan, b.scan));
}

bool operator==(const Description &a, const Description &b)
{
    const auto sameDepth = [&a, &b] {
        return a.depth[0].distanceMm == b.depth[0].distanceMm &&
               a.depth[0].depthMm == b.depth[0].depthMm &&
               a.depth[1].distanceMm == b.depth[1].distanceMm &&
               a.depth[1].depthMm == b.depth[1].depthMm;
    };
    return a.name == b.name && a.takesLens == b.takesLens && a.lenses == b.lenses &&
           a.hasDepth == b.hasDepth && (!a.hasDepth || sameDepth()) && a.minimumMm == b.minimumMm;
}

FieldResult compute(const Description &engine, const QString &lensText, double distanceCm)
{
    FieldResult r;
    const Lens *lens = engine.lens(lensText);
    r.lensRecognised = lens != nullptr;
    if (!lens) {
        r.projLength = r.projWidth = infinity;
        return r;
    }
    r.projLength = lengthLine(lens->projected).at(distanceCm);
    r.projWidth = widthLine(lens->projected).at(distanceCm);
    if (lens->scanned) {
        r.scanLength = lengthLine(lens->scan).at(distanceCm);
        r.scanWidth = widthLine(lens->scan).at(distanceCm);
        r.scanValid = true;
    }
    if (engine.hasDepth) {
        r.depth = depthAt(engine, distanceCm * 10.0);
        r.depthValid = true;
    }
    return r;
}

double distanceForSize(const Description &engine, const QString &lensText, Side side, double sizeMm)
{
    const Lens *lens = engine.lens(lensText);
    if (!lens)
        return none;
    switch (side) {
    case Side::ProjLength:
        return lengthLine(lens->projected).distanceFor(sizeMm);
    case Side::ProjWidth:
        return widthLine(lens->projected).distanceFor(sizeMm);
    case Side::ScanLength:
        return lens->scanned ? lengthLine(lens->scan).distanceFor(sizeMm) : none;
    case Side::ScanWidth:
        return lens->scanned ? widthLine(lens->scan).distanceFor(sizeMm) : none;
    }
    return none;
}

double distanceForDepth(const Description &engine, double depthMm)
{
    if (!engine.hasDepth)
        return none;
    const auto p = orderedDepth(engine.depth);
    if (p[1].depthMm == p[0].depthMm) // the same depth everywhere
        return depthMm <= p[0].depthMm ? 0.0 : infinity;
    double mm = p[0].distanceMm + (depthMm - p[0].depthMm) * (p[1].distanceMm - p[0].distanceMm) /
                                      (p[1].depthMm - p[0].depthMm);
    // Rounding may leave it a last bit short.
    for (int i = 0; i < 8 && std::isfinite(mm) && depthAt(engine, mm) < depthMm; ++i)
        mm = std::nextafter(mm, infinity);
    return mm;
}

} // namespace Engines
