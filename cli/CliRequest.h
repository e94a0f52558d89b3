// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#ifndef CLIREQUEST_H
#define CLIREQUEST_H

#include "FieldGeometry.h"
#include "FieldPlan.h"
#include "FieldSelection.h"
#include "FieldViews.h"
#include "PointSpacing.h"
#include "SetUp.h"

#include <QString>
#include <QStringList>

class QCommandLineParser;

enum ExitStatus { Success = 0, Refused = 1, UsageError = 2, WriteError = 3 };

enum class Format { Text, Csv, Json };

// What the command line asks for: the rows to print, and with --fit the part.
struct CliRequest
{
    int model = -1;
    QString lens;
    Format format = Format::Text;
    FieldPlan::Sweep rows{-1, 0.0, 0.0, 0.0};
    bool isSweep = false; // --sweep: the planner's table, column for column
    bool isFit = false;
    double part[3] = {0.0, 0.0, 0.0}; // length, width, height (0: not given)
    FieldPlan::Fit fit;
    bool isTilted = false; // --tilt: the footprint on a tilted surface
    double tiltDeg = 0.0;
    FieldGeometry::Along tiltAlong = FieldGeometry::Along::Length;
    QString stlPath;       // --stl: the working volume written there
    bool isPart = false;   // --part with one distance: the set-up's verdicts there
    SetUpResult setUp;     // at the one distance, for --part, --tilt and --stl
    QString saveSetUpPath; // --save-setup
    bool link = false;     // --link: the fragment instead of the figures
    // --setup: the plan of a file or link, for what the command line leaves out.
    const SetUp *plan = nullptr;
    QString title;                        // kept from --setup
    SetUp::Table table;                   // kept from --setup, for the same model
    PointSpacing::Pixels cameraPixels;    // --camera-px
    PointSpacing::Pixels projectorPixels; // --projector-px
    // MODEL "all": the job asked of every model and lens, answered in the
    // planner's order.
    bool allModels = false;
    FieldSelection::Job job;
    QVector<FieldSelection::Answer> answers;
    // --views: one engine's layout, or every engine's with all, fewest views first.
    bool isViews = false;
    struct Views
    {
        FieldSelection::Engine engine;
        FieldViews::Layout layout;
    };
    QVector<Views> views;
    FieldViews::Job viewsJob; // the part, overlap and limits they were asked with
    QStringList warnings;     // printed, but the request goes on
};

struct CliStop
{
    ExitStatus status = Success;
    QString message; // for standard error
};

// Declares the options and arguments fieldcalc-cli understands.
void describeOptions(QCommandLineParser &parser);

// Negative numbers such as -5 would read as options; keep them positional.
QStringList keepNegativeNumbersPositional(const QStringList &arguments);

// Reads the parsed command line into request, or says why it cannot.
CliStop makeRequest(const QCommandLineParser &parser, CliRequest &request);

// With --setup FILE or LINK: its plan, or the reason it is refused.
CliStop readPlan(const QCommandLineParser &parser, SetUp *plan);

// The request as a set-up, for --save-setup and --link.
SetUp setUpOf(const CliRequest &request);

#endif // CLIREQUEST_H
