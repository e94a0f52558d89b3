// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#ifndef PIXELSETTINGS_H
#define PIXELSETTINGS_H

#include "PointSpacing.h"

// The camera's and the projector's pixel counts the user gave for each model,
// kept in the user's settings between runs.
namespace PixelSettings {

PointSpacing::Pixels camera(int model);
PointSpacing::Pixels projector(int model);
// Unknown pixels (0 x 0) forget what was kept.
void keep(int model, const PointSpacing::Pixels &camera, const PointSpacing::Pixels &projector);

} // namespace PixelSettings

#endif // PIXELSETTINGS_H
