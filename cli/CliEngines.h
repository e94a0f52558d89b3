// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#ifndef CLIENGINES_H
#define CLIENGINES_H

#include "CliRequest.h"

#include <QString>

class QCommandLineParser;

// The user's engines on the command line: the catalogue beside the settings and
// the one --engines names, and "fieldcalc-cli engines", which lists them all.

// Reads both catalogues into FieldRules; a catalogue that cannot be read, or a
// name in both, stops the run with the file, the engine, the key and the reason.
CliStop loadEngines(const QCommandLineParser &parser);

// Whether the command line asks for the list.
bool asksForEngines(const QCommandLineParser &parser);

// Every engine, built-in and the user's, with its points, as text, CSV or JSON
// (--format); a usage error for another format.
CliStop listEngines(const QCommandLineParser &parser, QString *list);

// A plan keeps the engine it was made with: where the catalogue has another
// under its name, the warning that says so; else none.
QString planEngineWarning(const SetUp &plan);

#endif // CLIENGINES_H
