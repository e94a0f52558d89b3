// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#ifndef CLIVIEWS_H
#define CLIVIEWS_H

#include "CliRequest.h"

#include <cstdio>

class QCommandLineParser;

// --views: the views of a part larger than one field, for one engine or, with
// all, for every engine in the order 选型 gives them. distanceMm is NaN where
// the plan is to choose the distance.
CliStop readViews(const QCommandLineParser &parser, double distanceMm, CliRequest &request);

// The views as text, CSV (a row per view) or JSON. False if a write failed.
bool writeViews(std::FILE *out, const CliRequest &request);

#endif // CLIVIEWS_H
