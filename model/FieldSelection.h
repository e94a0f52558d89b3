// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#ifndef FIELDSELECTION_H
#define FIELDSELECTION_H

#include "FieldModel.h"

#include <QString>
#include <QVector>

#include <cmath>
#include <limits>

// Choosing the engine: one job asked of every model and every R91 lens, as the
// lens selectors of machine-vision makers answer it.
namespace FieldSelection {

struct Job
{
    enum class Kind { Part, Side, Distance };

    Kind kind = Kind::Part;
    // Part: length x width, with its height (0: not given), standing level.
    double lengthMm = 0.0;
    double widthMm = 0.0;
    double heightMm = 0.0;
    // Side: one side of a field at a wanted size.
    FieldModel::Side side = FieldModel::Side::ProjLength;
    double sizeMm = 0.0;
    // Distance: every engine at one working distance.
    double distanceMm = 0.0;
    // The farthest working distance the cell allows.
    double roomMm = std::numeric_limits<double>::infinity();
};

// The job's numbers make sense: sizes above 0, a finite room above 0.
bool valid(const Job &job);

struct Engine
{
    int model = -1;
    QString lens; // R91's lens size, else empty
};

// Every model and every R91 lens, in the order of the model list and of its lenses.
QVector<Engine> engines();
QString engineName(const Engine &engine); // "M64", "R91 12"

// Views: it covers the part within the room only in several views (FieldViews).
enum class Verdict { Answers, CoversNotHeight, Views, NoAnswer };

enum class Reason {
    None,
    HeightBeyondRoom, // CoversNotHeight: the height fits the depth only beyond the room
    BeyondRoom,       // it would answer only farther than the room
    NoField,          // the field comes to a point beyond the room (or the distance)
    NoCamera,         // a scan side asked of a model without a camera
    Refused,          // the model refuses the distance it would need (notice)
    BeyondRange,      // more than a distance field can hold
    SeveralViews,     // Views: how many, and where one would have to be
};

struct Answer
{
    Engine engine;
    bool onScan = false; // planned on the scan field, else the projected one
    Verdict verdict = Verdict::NoAnswer;
    Reason reason = Reason::None;
    double distanceMm = std::nan(""); // the working distance, where there is one
    // HeightBeyondRoom, BeyondRoom: the distance from which it would answer;
    // NoField: where the field starts.
    double neededMm = std::nan("");
    const char *notice = nullptr; // Refused: the window's notice
    FieldResult figures;          // at distanceMm
    bool heightKnown = false;     // a height was given and the model gives a depth
    bool heightFits = false;
    bool beyondDepthRange = false; // a depth used outside its 100-1000 mm
    // Views: the grid at distanceMm, with the default overlap; neededMm is then
    // the distance one view would need.
    int viewsAlongLength = 0;
    int viewsAlongWidth = 0;
    bool turned = false;
    int views() const { return viewsAlongLength * viewsAlongWidth; }
};

// One answer per engine, in the order of engines().
QVector<Answer> select(const Job &job);
// The planner's order: answers nearest first, then those that cover a part but
// not its height, then those that take several views (the fewest first, then
// the nearest), then the rest in engine order.
void rank(QVector<Answer> &answers);
// The number of answers whose verdict is not NoAnswer.
int answering(const QVector<Answer> &answers);

// Why an answer falls short, in the planner's words; empty for a full answer.
QString reason(const Job &job, const Answer &answer);

} // namespace FieldSelection

#endif // FIELDSELECTION_H
