// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#ifndef FIELDRULES_H
#define FIELDRULES_H

#include "EngineDescription.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <array>

// What the calculator accepts as input, shared by the window and the command line:
// the models, their minimum working distances and the notices for refused input.
namespace FieldRules {

struct ModelInfo
{
    const char *name;   // as printed on the engine, e.g. "M64"
    double minimumMm;   // 0: no minimum beyond a positive distance
    bool hasCamera;     // scan figures are measured for it
    bool takesLens;     // the lens text selects the calibration
    const char *notice; // shown for a distance below minimumMm, or nullptr
};

constexpr int modelCount = 4; // models with data: R91, M61, M64, P97

// The user's engines have model numbers from here on, kept for the whole run:
// a number once given always means the same description.
constexpr int firstUserModel = 100;

// Data of a model with calibration or of a user's engine, or nullptr for any
// other index.
const ModelInfo *model(int index);

// A model's name as text (a user's engine's may be any characters); empty for none.
QString modelName(int index);

// The user's engine of that number, or nullptr (a built-in model, or none).
const Engines::Description *engine(int index);
// The number of a user's engine, added if it is new; an equal description keeps
// its number. The description must be one that Engines::refusal accepts.
int addEngine(const Engines::Description &description);
// The user's catalogue: its engines are the ones found by name and listed after
// the built-in ones; engines added otherwise (a plan's own) keep their numbers.
void setCatalogue(const QVector<Engines::Description> &engines);
QVector<Engines::Description> catalogue();
// The built-in models, then the catalogue's engines, in order.
QVector<int> models();

// The window's chooser: each model's name after a blank, then the placeholder
// for a model still to come.
QStringList chooserItems();

// The models' names for a sentence: "R91, M61, M64 or P97", then the catalogue's.
QString modelNames();
// R91's lens sizes for a sentence: "6, 8, 12, 16, 25, 35 or 50".
QString lensNames();
// A model's lens texts for a sentence; empty for a model without lenses.
QString lensNames(int model);
// A model's lens texts in calibration order, or one empty text where it takes none.
QStringList lenses(int model);
// Whether the model reads this lens text (verbatim); any text where it takes none.
bool knowsLens(int model, const QString &lensText);

// The model whose name is text, in any case and without surrounding blanks, or
// -1: a built-in model, else an engine of the catalogue.
int modelIndex(const QString &text);
// The same among the built-in models only.
int builtInIndex(const QString &text);

// The lens texts that R91 recognises, in calibration order, matched verbatim.
constexpr std::array<const char *, 7> lensSizes{{"6", "8", "12", "16", "25", "35", "50"}};

// The index of text in lensSizes, or -1 for a lens R91 does not know.
int lensIndex(const QString &text);

// The working distance in mm as the window reads it: single precision, and an
// empty or unparsable text gives 0.
double parseDistanceMm(const QString &text);

// The notice for a working distance that the model refuses, or nullptr if it is
// accepted. Not a finite number is refused like an empty distance.
const char *distanceNotice(int model, double mm);

extern const char *const enterDistanceNotice;
extern const char *const wrongLensNotice;
extern const char *const noticeTitle;
extern const char *const r91NoScanText;
extern const char *const r91NoDepthText;

} // namespace FieldRules

#endif // FIELDRULES_H
