// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

// The built-in engines written as the user writes an engine, from the same
// calibration table: for listing them, and as the start of a user's own.

#include "EngineDescription.h"

#include "FieldRules.h"

namespace Engines {

namespace {

constexpr double farMm = 1000.0; // every entry's far distance, 100 cm

FieldPoints pointsOf(const FieldModel::CalibrationEntry &e, double lengthScale = 1.0)
{
    return {{{e.nearCm * 10.0, e.lengthNear * lengthScale, e.widthNear},
             {farMm, e.lengthFar * lengthScale, e.widthFar}}};
}

} // namespace

Description builtIn(int model)
{
    const FieldRules::ModelInfo *info = FieldRules::model(model);
    const auto &table = FieldModel::calibrationTable();
    Description d;
    if (!info || model >= FieldRules::modelCount)
        return d;
    d.name = QString::fromUtf8(info->name);
    d.takesLens = info->takesLens;
    d.minimumMm = info->minimumMm;
    if (model == 0) {
        for (int i = 0; i < FieldRules::lenses(0).size(); ++i)
            d.lenses.append(
                {FieldRules::lenses(0).at(i), pointsOf(table[std::size_t(i)]), false, {}});
        return d;
    }
    Lens only;
    only.projected = pointsOf(table[model == 1 ? 7 : 9]);
    only.scanned = info->hasCamera;
    if (model == 1) { // the scan's long side is 1.25 times its short side
        const auto &scan = table[8];
        only.scan = {{{scan.nearCm * 10.0, scan.widthNear * 1.25, scan.widthNear},
                      {farMm, scan.widthFar * 1.25, scan.widthFar}}};
    } else if (model == 2) {
        only.scan = pointsOf(table[10]);
    }
    d.lenses = {only};
    // The depth's line beyond 300 mm, where it starts at 35; up to 300 mm the
    // built-in depth has a line of its own.
    d.hasDepth = true;
    d.depth = {{{300.0, 35.0}, {farMm, FieldModel::depthOfField(farMm)}}};
    return d;
}

} // namespace Engines
