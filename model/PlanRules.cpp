// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#include "PlanRules.h"

#include "FieldReport.h"
#include "FieldRules.h"
#include "Numbers.h"

#include <algorithm>
#include <cmath>

namespace PlanRules {

using FieldModel::Side;
using FieldReport::figure;

namespace {

bool finitePositive(double mm)
{
    // Rejects NaN, infinities, zero and negative values.
    return mm > 0.0 && std::isfinite(mm);
}

// Where the given sides all have a size.
double startOf(int model, const QString &lens, std::initializer_list<Side> sides)
{
    double start = 0.0;
    for (const Side side : sides) {
        // The distance, in mm, at which the side's size reaches 0. The largest of these is where
        // every side has a size, and the start never goes below 0. A NaN from any side is returned
        // at once.
        const double zero = FieldModel::distanceForSize(model, lens, side, 0.0) * 10.0;
        if (std::isnan(zero))
            return zero;
        start = std::max(start, zero);
    }
    return start;
}

} // namespace

bool plansOnScan(int model)
{
    const FieldRules::ModelInfo *info = FieldRules::model(model);
    // An unknown model, or one without a camera, plans on the projected field.
    return info && info->hasCamera;
}

double fieldStartMm(int model, const QString &lens)
{
    // With a camera, the start covers all four sides.
    if (plansOnScan(model))
        return startOf(model, lens,
                       {Side::ProjLength, Side::ProjWidth, Side::ScanLength, Side::ScanWidth});
    return startOf(model, lens, {Side::ProjLength, Side::ProjWidth});
}

double fieldStartMm(int model, const QString &lens, bool onScan)
{
    return onScan ? startOf(model, lens, {Side::ScanLength, Side::ScanWidth})
                  : startOf(model, lens, {Side::ProjLength, Side::ProjWidth});
}

QString fieldStartRefusal(int model, const QString &lens, double mm)
{
    const double start = fieldStartMm(model, lens);
    // Refuses only at or before the start. A NaN start or a NaN distance gives no refusal.
    if (!(mm <= start))
        return QString();
    return QString::fromUtf8("幅面从 %1 MM 起才有大小，工作距离须大于此值")
        .arg(figure(Numbers::shownAtLeast(start)));
}

QString distanceRefusal(int model, const QString &lens, double mm)
{
    // The model's own notice comes first, then the largest distance, then the field start.
    if (const char *notice = FieldRules::distanceNotice(model, mm))
        return QString::fromUtf8(notice);
    if (mm > largestDistanceMm)
        return QString::fromUtf8("工作距离不能大于%1MM").arg(figure(largestDistanceMm));
    return fieldStartRefusal(model, lens, mm);
}

bool covers(const FieldResult &atTop, bool onScan, double lengthMm, double widthMm)
{
    const double longSide = onScan ? atTop.scanLength : atTop.projLength;
    const double shortSide = onScan ? atTop.scanWidth : atTop.projWidth;
    // The test does not depend on orientation: the long side must cover the larger of the length
    // and the width, and the short side the smaller.
    return longSide >= std::max(lengthMm, widthMm) && shortSide >= std::min(lengthMm, widthMm);
}

bool heightFits(double heightMm, double depthMm)
{
    // The part is focused at mid-height, so half its height must fit the depth. A zero depth never
    // fits.
    return depthMm > 0.0 && heightMm / 2.0 <= depthMm;
}

bool partSizesValid(double lengthMm, double widthMm, double heightMm)
{
    return finitePositive(lengthMm) && finitePositive(widthMm) && heightMm >= 0.0 &&
           std::isfinite(heightMm);
}

Part checkPart(double lengthMm, double widthMm, double heightMm, double workingMm)
{
    if (!partSizesValid(lengthMm, widthMm, heightMm))
        return Part::BadSize;
    // The top face stands at the working distance minus half the height. For example, a height of
    // 200 at 100 mm puts the top at 0, which gives TopBehindEngine.
    return workingMm - heightMm / 2.0 > 0.0 ? Part::Ok : Part::TopBehindEngine;
}

QString partRefusal(Part verdict, double heightMm, double workingMm)
{
    switch (verdict) {
    case Part::Ok:
        return QString();
    case Part::BadSize:
        // BadSize leaves the switch and takes the general message after it.
        break;
    case Part::TopBehindEngine:
        return QString::fromUtf8("部件高 %1 MM 的顶面会在光机处或其后：工作距离 %2 MM 须大于半高")
            .arg(figure(heightMm), figure(workingMm));
    }
    return QString::fromUtf8("尺寸须为大于 0 的数（高可不填），未放置部件");
}

bool givesDepth(int model)
{
    // The depth is probed at 50 with the model's first lens, and value(0) gives an empty lens
    // where the model has none.
    return FieldRules::model(model) &&
           FieldModel::compute(model, FieldRules::lenses(model).value(0), 50.0).depthValid;
}

std::pair<double, double> depthRangeMm(int model)
{
    if (const Engines::Description *engine = FieldRules::engine(model); engine && engine->hasDepth)
        return std::minmax(engine->depth[0].distanceMm, engine->depth[1].distanceMm);
    return {100.0, 1000.0};
}

bool depthBeyondRange(int model, double workingMm)
{
    const auto [from, to] = depthRangeMm(model);
    // Both ends of the range count as inside it.
    return workingMm < from || workingMm > to;
}

bool tiltInRange(double deg)
{
    // 0 degrees is allowed and 90 is not.
    return deg >= 0.0 && deg < 90.0;
}

} // namespace PlanRules
