// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#include "FieldGeometry.h"
#include "FieldPlan.h"
#include "FieldReport.h"
#include "FieldRules.h"
#include "FieldSelection.h"
#include "Numbers.h"
#include "PlanRules.h"
#include "SetUp.h"
#include "TestMain.h"

using FieldModel::Side;
using FieldPlan::Fit;
using FieldPlan::Solution;
using FieldPlan::Sweep;
using FieldReport::figure;

// Registers the enums used as data-table columns below, so that QTest rows can hold them and
// QFETCH can read them back.
Q_DECLARE_METATYPE(Side)
Q_DECLARE_METATYPE(Sweep::Status)
Q_DECLARE_METATYPE(Solution::Status)
Q_DECLARE_METATYPE(FieldGeometry::Along)
Q_DECLARE_METATYPE(FieldGeometry::Footprint::Status)

class FieldPlanTest : public QObject
{
    Q_OBJECT

private slots:
    // Each test below has a matching _data slot that builds its rows, and QTest runs the test once
    // per row; reasons has no rows.
    void readNumbers_data();
    void readNumbers();
    void shownToTheSafeSide_data();
    void shownToTheSafeSide();
    void answersKeepTheirVerdict_data();
    void answersKeepTheirVerdict();
    void sweepRows_data();
    void sweepRows();
    void solveEverySide_data();
    void solveEverySide();
    void solveRefusals_data();
    void solveRefusals();
    void fitCoversThePart_data();
    void fitCoversThePart();
    void fitHeight_data();
    void fitHeight();
    void fitAtTheTopFace_data();
    void fitAtTheTopFace();
    void workingVolume_data();
    void workingVolume();
    void footprint_data();
    void footprint();
    void setUpRefusals_data();
    void setUpRefusals();
    void reasons();
};

void FieldPlanTest::readNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isNumber");
    QTest::addColumn<double>("value");

    // Rows marked true must read to exactly the given value. Full-width digits, point and minus,
    // and a leading ideographic blank, are all taken as their ASCII forms.
    QTest::newRow("plain") << "655.123456789" << true << 655.123456789;
    QTest::newRow("blanks around") << " 500 " << true << 500.0;
    QTest::newRow("full-width digits") << "５００" << true << 500.0;
    QTest::newRow("full-width point") << "１２．５" << true << 12.5;
    QTest::newRow("full-width minus") << "－５" << true << -5.0;
    QTest::newRow("ideographic blank") << "\u3000500" << true << 500.0;
    // From here every row is refused: a trailing unit, a hex prefix, a comma as decimal point, an
    // empty text, and the ideographic full stop in place of a point.
    QTest::newRow("a unit") << "500mm" << false << 0.0;
    QTest::newRow("hexadecimal") << "0x1F4" << false << 0.0;
    QTest::newRow("decimal comma") << "1,5" << false << 0.0;
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("Chinese full stop") << "12。5" << false << 0.0;
}

// What the planner and the command line take as a number; the rest is "not a number".
void FieldPlanTest::readNumbers()
{
    QFETCH(QString, text);
    QFETCH(bool, isNumber);
    QFETCH(double, value);

    // Starts at -1 so the test can see that a refused read leaves the output untouched. The next
    // compare expects -1 on every false row.
    double read = -1.0;
    QCOMPARE(Numbers::read(text, &read), isNumber);
    QCOMPARE(read, isNumber ? value : -1.0);
    if (isNumber) // and written back exactly, as short as it can be
        QCOMPARE(Numbers::exact(read).toDouble(), read);
}

void FieldPlanTest::shownToTheSafeSide_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("atLeast");
    QTest::addColumn<QString>("atMost");

    // The expected figures carry six significant digits, so 232.2221 and 232.2226 both lie between
    // 232.222 and 232.223. shownAtLeast must give the upper value and shownAtMost the lower one,
    // whichever way plain rounding would go.
    QTest::newRow("rounds down when shown") << 232.2221 << "232.223" << "232.222";
    QTest::newRow("rounds up when shown") << 232.2226 << "232.223" << "232.222";
    QTest::newRow("already shown") << 655.0 << "655" << "655";
    // 999.9995 crosses into a fourth integer digit, so the value at least is 1000 while the value
    // at most stays at 999.999.
    QTest::newRow("across a power of ten") << 999.9995 << "1000" << "999.999";
    // Past six digits the figure switches to exponent form, and 1234567 lies between 1.23456e+06
    // and 1.23457e+06.
    QTest::newRow("large") << 1234567.0 << "1.23457e+06" << "1.23456e+06";
}

void FieldPlanTest::shownToTheSafeSide()
{
    QFETCH(double, value);
    QFETCH(QString, atLeast);
    QFETCH(QString, atMost);

    const double up = Numbers::shownAtLeast(value);
    const double down = Numbers::shownAtMost(value);
    QCOMPARE(figure(up), atLeast);
    QCOMPARE(figure(down), atMost);
    // What is shown reads back as the same double, on the safe side.
    QVERIFY(figure(up).toDouble() == up && up >= value);
    QVERIFY(figure(down).toDouble() == down && down <= value);
}

void FieldPlanTest::answersKeepTheirVerdict_data()
{
    QTest::addColumn<double>("length");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");

    // Sizes are length, width and height in millimetres. A zero height is among the rows.
    QTest::newRow("112 x 99 x 10") << 112.0 << 99.0 << 10.0;
    QTest::newRow("300 x 200 x 150") << 300.0 << 200.0 << 150.0;
    QTest::newRow("87.3 x 45.1 x 3.3") << 87.3 << 45.1 << 3.3;
    QTest::newRow("410 x 333 x 0") << 410.0 << 333.0 << 0.0;
    QTest::newRow("123.4 x 123.4 x 77.7") << 123.4 << 123.4 << 77.7;
}

// Every engine's fit, typed back as shown, covers the part; and every 选型
// answer does, with its height where it says so.
void FieldPlanTest::answersKeepTheirVerdict()
{
    QFETCH(double, length);
    QFETCH(double, width);
    QFETCH(double, height);

    FieldSelection::Job job;
    job.lengthMm = length;
    job.widthMm = width;
    job.heightMm = height;
    // roomMm caps the working distance an answer may use. The selection tests show answers beyond
    // the room being refused.
    job.roomMm = 5000.0;
    for (const FieldSelection::Answer &a : FieldSelection::select(job)) {
        // The engine's own fit is checked alongside the answer's distance, so both must still
        // cover the part once rounded for display.
        const Fit f = FieldPlan::fit(a.engine.model, a.engine.lens, length, width, height);
        for (const double found : {f.distanceMm, a.distanceMm}) {
            // A NaN means that source gave no distance, so there is nothing to type back.
            if (std::isnan(found))
                continue;
            SetUp s;
            s.model = a.engine.model;
            s.lens = a.engine.lens;
            s.workingMm = figure(found).toDouble(); // as the user reads it off
            s.partEntered = true;
            s.partLength = length;
            s.partWidth = width;
            s.partHeight = height;
            // evaluate judges the set-up afresh at the typed distance. A distance that covered the
            // part only before rounding fails here.
            const SetUpResult r = evaluate(s);
            QVERIFY2(r.partCovered, qPrintable(FieldSelection::engineName(a.engine) + ' ' +
                                               figure(found)));
            // Depth is checked only for the answer's own distance, and only when the answer
            // claimed the height fits.
            if (found == a.distanceMm && a.heightFits)
                QVERIFY(r.partInDepth);
        }
    }
}

void FieldPlanTest::sweepRows_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("lens");
    QTest::addColumn<QString>("range");
    QTest::addColumn<Sweep::Status>("status");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("last"); // the last row's distance, as printed

    // Columns are model index, lens and FROM:TO:STEP in mm. 500:1000:250 gives 500, 750 and 1000,
    // so TO is included when a whole number of steps reaches it.
    QTest::newRow("TO inclusive") << 2 << "6"
                                  << "500:1000:250" << Sweep::Status::Ok << 3 << "1000";
    // 300 to 300.3 in tenths is four rows. Adding 0.1 three times need not land exactly on 300.3,
    // so the rows have to reach TO by counting.
    QTest::newRow("tenths reach TO") << 0 << "6"
                                     << "300:300.3:0.1" << Sweep::Status::Ok << 4 << "300.3";
    QTest::newRow("tenths from a tenth") << 0 << "6"
                                         << "0.1:0.3:0.1" << Sweep::Status::Ok << 3 << "0.3";
    QTest::newRow("one row where FROM is TO") << 2 << "6"
                                              << "1e5:1e5:1" << Sweep::Status::Ok << 1 << "100000";
    // 80 to 80.00001 in steps of 5e-6 would give rows that all print as 80 at six significant
    // digits, so the sweep refuses the step.
    QTest::newRow("a step too small to show")
        << 2 << "6"
        << "80:80.00001:5e-6" << Sweep::Status::StepTooSmall << 0 << "";
    // The same step over 80 to 1000 would need more rows than the limit, and that status wins.
    QTest::newRow("a step too small, many rows")
        << 2 << "6"
        << "80:1000:5e-6" << Sweep::Status::TooManyRows << 0 << "";
    // (50099.5 - 100) / 0.5 + 1 = 100000 rows, the most accepted. Going to 50100 in the next row
    // makes 100001 rows and is refused.
    QTest::newRow("the most rows") << 2 << "6"
                                   << "100:50099.5:0.5" << Sweep::Status::Ok << 100000 << "50099.5";
    QTest::newRow("one row too many") << 2 << "6"
                                      << "100:50100:0.5" << Sweep::Status::TooManyRows << 0 << "";
    // Full-width colons are not taken as separators, though full-width digits between ASCII colons
    // are.
    QTest::newRow("full-width digits")
        << 2 << "6"
        << "１００：２００：５０" << Sweep::Status::BadRange << 0 << "";
    QTest::newRow("full-width digits, ASCII colons")
        << 2 << "6"
        << "１００:２００:５０" << Sweep::Status::Ok << 3 << "200";
    // 1e5 is still accepted in an earlier row, but a TO of 100001 is refused as a start.
    QTest::newRow("TO beyond the largest distance")
        << 2 << "6"
        << "100:100001:1" << Sweep::Status::RefusedStart << 0 << "";
    QTest::newRow("FROM before R91 50's field starts")
        << 0 << "50"
        << "20:100:10" << Sweep::Status::RefusedStart << 0 << "";
    QTest::newRow("downwards") << 2 << "6"
                               << "200:100:10" << Sweep::Status::Downwards << 0 << "";
    QTest::newRow("starts below the minimum")
        << 3 << "6"
        << "300:500:50" << Sweep::Status::RefusedStart << 0 << "";
    // A zero step, a unit after a number and a range of only two parts are all malformed, not
    // refused for distance.
    QTest::newRow("step 0") << 2 << "6"
                            << "100:200:0" << Sweep::Status::BadRange << 0 << "";
    QTest::newRow("a unit after a number") << 2 << "6"
                                           << "100mm:200:10" << Sweep::Status::BadRange << 0 << "";
    QTest::newRow("two parts") << 2 << "6"
                               << "100:200" << Sweep::Status::BadRange << 0 << "";
}

void FieldPlanTest::sweepRows()
{
    QFETCH(int, model);
    QFETCH(QString, lens);
    QFETCH(QString, range);
    QFETCH(Sweep::Status, status);
    QFETCH(int, rows);
    QFETCH(QString, last);

    const Sweep sweep = Sweep::parse(model, range, lens);
    QCOMPARE(sweep.status(), status);
    QCOMPARE(sweep.rowCount(), rows);
    // Only the last row's distance is compared, as it is printed.
    if (rows > 0)
        QCOMPARE(figure(sweep.distanceAt(rows - 1)), last);
    // A refused start must come with a notice that explains it.
    if (status == Sweep::Status::RefusedStart)
        QVERIFY(!sweep.notice().isEmpty());
    // Counted, not accumulated: no row repeats the one before.
    for (int row = 1; row < rows; ++row)
        QVERIFY(figure(sweep.distanceAt(row)) != figure(sweep.distanceAt(row - 1)));
}

void FieldPlanTest::solveEverySide_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("lens");
    QTest::addColumn<Side>("side");

    // Row names join the model's name with these labels.
    const std::pair<Side, const char *> sides[] = {{Side::ProjLength, "proj long"},
                                                   {Side::ProjWidth, "proj short"},
                                                   {Side::ScanLength, "scan long"},
                                                   {Side::ScanWidth, "scan short"}};
    for (int model = 0; model < FieldRules::modelCount; ++model) {
        const FieldRules::ModelInfo *info = FieldRules::model(model);
        for (const auto &side : sides) {
            // Scan sides exist only on models with a camera. Those rows are left out rather than
            // expected to fail.
            const bool scan = side.first == Side::ScanLength || side.first == Side::ScanWidth;
            if (scan && !info->hasCamera)
                continue;
            QTest::addRow("%s %s", info->name, side.second)
                << model << QString::fromLatin1(info->takesLens ? "16" : "") << side.first;
        }
    }
}

// The distance found, as shown, gives at least the wanted size, and the shown
// distance just below it less: for every side a model has.
void FieldPlanTest::solveEverySide()
{
    QFETCH(int, model);
    QFETCH(QString, lens);
    QFETCH(Side, side);

    // 600 mm is the wanted side for every model and side.
    const double wanted = 600.0;
    const Solution s = FieldPlan::solve(model, lens, side, wanted);
    QCOMPARE(s.status, Solution::Status::Found);
    // The found distance must already be a value the report shows exactly, so the user can type it
    // back.
    QCOMPARE(figure(s.distanceMm).toDouble(), s.distanceMm);
    // compute takes the distance divided by ten. The selection pixel test passes 50.0 for a 500 mm
    // field.
    const FieldResult there = FieldModel::compute(model, lens, s.distanceMm / 10.0);
    QVERIFY(FieldPlan::sideOf(there, side) >= wanted);
    // nextafter steps just under the found distance, and shownAtMost takes the largest shown value
    // not above that: the next distance a user could type. The side must fall short there, so the
    // answer is the nearest shown distance that works.
    const double below = Numbers::shownAtMost(std::nextafter(s.distanceMm, 0.0));
    QVERIFY(FieldPlan::sideOf(FieldModel::compute(model, lens, below / 10.0), side) < wanted);
}

void FieldPlanTest::solveRefusals_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("lens");
    QTest::addColumn<Side>("side");
    QTest::addColumn<double>("size");
    QTest::addColumn<Solution::Status>("status");
    QTest::addColumn<QString>("notice");
    QTest::addColumn<double>("smallest");

    const QString none;
    // The first two rows ask for a scan side on a model without a camera. They give no notice and
    // a smallest size of 0.
    QTest::newRow("R91 has no camera")
        << 0 << "6" << Side::ScanWidth << 100.0 << Solution::Status::NoCamera << none << 0.0;
    QTest::newRow("P97 has no camera")
        << 3 << "" << Side::ScanLength << 400.0 << Solution::Status::NoCamera << none << 0.0;
    QTest::newRow("unknown lens") << 0 << "7" << Side::ProjWidth << 300.0
                                  << Solution::Status::UnknownLens
                                  << QString::fromUtf8(FieldRules::wrongLensNotice) << 0.0;
    // Model 2 with no lens has its smallest projected length, 1038 / 13 or about 79.8462 mm, at
    // its minimum distance. The reasons test prints the same figure.
    QTest::newRow("below the minimum, with the smallest size there")
        << 2 << "" << Side::ProjLength << 50.0 << Solution::Status::Refused
        << QString::fromUtf8(FieldRules::model(2)->notice) << 1038.0 / 13.0;
    // Here the enter-distance notice comes with a smallest size of 31 still reported.
    QTest::newRow("at or below 0") << 1 << "" << Side::ScanWidth << 1.0 << Solution::Status::Refused
                                   << QString::fromUtf8(FieldRules::enterDistanceNotice) << 31.0;
    // A side of 1e40 mm gives beyondRange, which the test expects exactly when the size is above
    // 1e30.
    QTest::newRow("beyond what a distance field holds")
        << 2 << "" << Side::ProjLength << 1e40 << Solution::Status::Refused
        << QString::fromUtf8(FieldRules::enterDistanceNotice) << 0.0;
}

void FieldPlanTest::solveRefusals()
{
    QFETCH(int, model);
    QFETCH(QString, lens);
    QFETCH(Side, side);
    QFETCH(double, size);
    QFETCH(Solution::Status, status);
    QFETCH(QString, notice);
    QFETCH(double, smallest);

    const Solution s = FieldPlan::solve(model, lens, side, size);
    QCOMPARE(s.status, status);
    QCOMPARE(QString::fromUtf8(s.notice), notice);
    // Compared as shown, so 1038 / 13 need not match to the last bit.
    QCOMPARE(figure(s.smallestMm), figure(smallest));
    QCOMPARE(s.beyondRange, size > 1e30);
}

void FieldPlanTest::fitCoversThePart_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("lens");
    QTest::addColumn<double>("length");
    QTest::addColumn<double>("width");
    QTest::addColumn<QString>("distance");
    QTest::addColumn<bool>("atMinimum");

    // Large parts: one side of the field just covers the part.
    QTest::newRow("R91, projected") << 0 << "12" << 500.0 << 200.0 << "867.089" << false;
    QTest::newRow("M61, scan") << 1 << "" << 200.0 << 100.0 << "500" << false;
    // Swapping length and width gives the same distance, because the test pairs the longer part
    // side with the longer field side.
    QTest::newRow("M64, scan, short side decides")
        << 2 << "" << 200.0 << 190.0 << "446.297" << false;
    QTest::newRow("M64, part across the field") << 2 << "" << 190.0 << 200.0 << "446.297" << false;
    QTest::newRow("P97, projected") << 3 << "" << 600.0 << 300.0 << "717.925" << false;
    // Small parts: the nearest distance the model accepts.
    QTest::newRow("R91 below 1 mm") << 0 << "6" << 5.0 << 5.0 << "1" << true;
    QTest::newRow("M61 below its minimum") << 1 << "" << 10.0 << 10.0 << "70" << true;
    QTest::newRow("M64 below its minimum") << 2 << "" << 10.0 << 10.0 << "80" << true;
    QTest::newRow("P97 below its minimum") << 3 << "" << 10.0 << 10.0 << "350" << true;
}

void FieldPlanTest::fitCoversThePart()
{
    QFETCH(int, model);
    QFETCH(QString, lens);
    QFETCH(double, length);
    QFETCH(double, width);
    QFETCH(QString, distance);
    QFETCH(bool, atMinimum);

    const Fit f = FieldPlan::fit(model, lens, length, width);
    QCOMPARE(f.status, Fit::Status::Found);
    QCOMPARE(figure(f.distanceMm), distance);
    QCOMPARE(f.atMinimum, atMinimum);
    // The field checked is the scan field exactly when the model has a camera, and the projected
    // field otherwise.
    QCOMPARE(f.scanField, FieldRules::model(model)->hasCamera);
    const FieldResult r = FieldModel::compute(model, lens, f.distanceMm / 10.0);
    const double fieldLong = f.scanField ? r.scanLength : r.projLength;
    const double fieldShort = f.scanField ? r.scanWidth : r.projWidth;
    // Part sides are sorted so the part may lie either way across the field.
    const double partLong = std::max(length, width);
    const double partShort = std::min(length, width);
    QVERIFY(fieldLong >= partLong && fieldShort >= partShort);
    QCOMPARE(figure(f.distanceMm).toDouble(), f.distanceMm); // as shown, it still covers
    if (!atMinimum) { // and the shown distance below does not
        // This is the same step down as in solveEverySide: the next shown distance under the
        // answer.
        const double below = Numbers::shownAtMost(std::nextafter(f.distanceMm, 0.0));
        QVERIFY(!PlanRules::covers(FieldModel::compute(model, lens, below / 10.0), f.scanField,
                                   length, width));
    }
}

void FieldPlanTest::fitHeight_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<double>("height");
    QTest::addColumn<bool>("known");
    QTest::addColumn<bool>("fits");

    // The top face of a 200 x 100 part needs M61 at 500 mm; the working distance
    // is half the height farther, where the depth has grown too: h / 2 fits while
    // h / 2 <= 35 + (200 + h / 2) x 0.357143, up to h = 331.11 mm.
    QTest::newRow("inside") << 1 << 331.0 << true << true;
    QTest::newRow("outside") << 1 << 332.0 << true << false;
    // R91 has no depth, so the height is neither known nor fitting. A height of -1 makes the fit a
    // bad part.
    QTest::newRow("R91 has no depth") << 0 << 10.0 << false << false;
    QTest::newRow("bad part") << 1 << -1.0 << false << false;
}

void FieldPlanTest::fitHeight()
{
    QFETCH(int, model);
    QFETCH(double, height);
    QFETCH(bool, known);
    QFETCH(bool, fits);

    // Lens 6 is passed for every row.
    const Fit f = FieldPlan::fit(model, QStringLiteral("6"), 200.0, 100.0, height);
    QCOMPARE(f.status, height < 0 ? Fit::Status::BadPart : Fit::Status::Found);
    // known holds only when the model has a depth and the height counts as given.
    QCOMPARE(f.depthKnown && f.heightGiven, known);
    QCOMPARE(f.heightFits, fits);
}

void FieldPlanTest::fitAtTheTopFace_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<double>("height");
    QTest::addColumn<double>("working");
    QTest::addColumn<bool>("atMinimum");

    // Focused at mid-height, the top face is 75 mm nearer: the 300 mm side needs
    // the scan field's 300 mm there, at 580 mm, so the working distance is 655.
    QTest::newRow("M64 300 x 200 x 150") << 2 << 150.0 << 655.0 << false;
    // With no height, the working distance is the plain fit of 580 mm, the top-face distance of
    // the row above.
    QTest::newRow("no height: as before") << 2 << 0.0 << 580.0 << false;
    // A tall part on a model with a low minimum: the top face stays in front of
    // the engine.
    QTest::newRow("taller than the minimum allows") << 0 << 3000.0 << 1501.0 << true;
}

void FieldPlanTest::fitAtTheTopFace()
{
    QFETCH(int, model);
    QFETCH(double, height);
    QFETCH(double, working);
    QFETCH(bool, atMinimum);

    // Model 0 gets a part 10 mm long, small enough for its minimum; the others get 300 x 200.
    const double length = model == 0 ? 10.0 : 300.0;
    const Fit f = FieldPlan::fit(model, QStringLiteral("6"), length, length * 2 / 3, height);
    QCOMPARE(f.status, Fit::Status::Found);
    QCOMPARE(figure(f.distanceMm), figure(working));
    // topMm is the working distance less half the height: 655 - 75 = 580 in the first row.
    QCOMPARE(figure(f.topMm), figure(working - height / 2));
    QCOMPARE(f.atMinimum, atMinimum);
}

void FieldPlanTest::workingVolume_data()
{
    QTest::addColumn<int>("model");
    // In the M64 row, 500 - 106.429 = 393.571 is the near distance and 500 + 106.429 = 606.429 the
    // far one. The projected row for P97 shares those distances.
    QTest::addColumn<QStringList>("expected"); // near, far, their fields; empty: none

    // M64 at 500 mm: ±106.429 of depth on the scan field.
    QTest::newRow("M64 500") << 2 << QStringList{"393.571", "606.429", "206.786",
                                                 "168.099", "313.214", "256.516"};
    // P97 has no camera: its projected field.
    QTest::newRow("P97 500") << 3 << QStringList{"393.571", "606.429", "335.527",
                                                 "188.769", "509.088", "280.462"};
    // An empty list means no volume is expected.
    QTest::newRow("R91 has no depth") << 0 << QStringList{};
}

void FieldPlanTest::workingVolume()
{
    QFETCH(int, model);
    QFETCH(QStringList, expected);

    // Every row asks at 500 mm with lens 6.
    const FieldGeometry::Volume v = FieldGeometry::workingVolume(model, QStringLiteral("6"), 500.0);
    QCOMPARE(v.valid, !expected.isEmpty());
    if (v.valid)
        QCOMPARE((QStringList{figure(v.nearMm), figure(v.farMm), figure(v.nearField.length),
                              figure(v.nearField.width), figure(v.farField.length),
                              figure(v.farField.width)}),
                 expected);
}

void FieldPlanTest::footprint_data()
{
    using FieldGeometry::Along;
    using Status = FieldGeometry::Footprint::Status;
    QTest::addColumn<int>("model");
    QTest::addColumn<double>("tilt");
    QTest::addColumn<Along>("along");
    QTest::addColumn<Status>("status");
    // near, far, along the slope, near edge, far edge, within the depth
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("M64 500, 30 degrees, long side up")
        << 2 << 30.0 << Along::Length << Status::Found
        << QStringList{"434.411", "587.716", "306.61", "185.063", "248.744", "yes"};
    // Level, near and far meet at 500 mm, and the slope and edges equal the scan field there, 260
    // by 212.308.
    QTest::newRow("level: the field at D0")
        << 2 << 0.0 << Along::Length << Status::Found
        << QStringList{"500", "500", "260", "212.308", "212.308", "yes"};
    QTest::newRow("short side up the slope")
        << 2 << 30.0 << Along::Width << Status::Found
        << QStringList{"445.274", "569.638", "248.728", "232.637", "294.819", "yes"};
    // At 60 degrees the surface spans 342.872 to 897.128 mm, past the 393.571 to 606.429 mm depth
    // shown in the working-volume rows, so it is not within the depth.
    QTest::newRow("steep: beyond the depth")
        << 2 << 60.0 << Along::Length << Status::Found
        << QStringList{"342.872", "897.128", "640", "147.039", "377.269", "no"};
    // The scan's long side grows 0.5 mm per mm: its edge rays rise atan(4).
    QTest::newRow("steepest with a far edge")
        << 2 << 75.96 << Along::Length << Status::Found
        << QStringList{"240.036", "1.86663e+06", "1.92387e+06", "104.323", "775376", "no"};
    // 75.97 degrees is past atan(4), about 75.9638, so the far edge ray never meets the surface.
    // At 75.96 it still does, nearly 1.9 km out.
    QTest::newRow("just past it") << 2 << 75.97 << Along::Length << Status::NoFarEdge
                                  << QStringList{};
    // A 90-degree tilt is refused outright.
    QTest::newRow("90 degrees") << 2 << 90.0 << Along::Length << Status::BadTilt << QStringList{};
    // R91 has no depth, so within reads unknown rather than yes or no.
    QTest::newRow("R91: no depth to judge")
        << 0 << 30.0 << Along::Length << Status::Found
        << QStringList{"366.784", "772.635", "811.702", "253.887", "520.589", "unknown"};
}

void FieldPlanTest::footprint()
{
    QFETCH(int, model);
    QFETCH(double, tilt);
    QFETCH(FieldGeometry::Along, along);
    QFETCH(FieldGeometry::Footprint::Status, status);
    QFETCH(QStringList, expected);

    const FieldGeometry::Footprint fp =
        FieldGeometry::footprint(model, QStringLiteral("6"), 500.0, tilt, along);
    QCOMPARE(fp.status, status);
    // Only a found footprint has figures to compare.
    if (status != FieldGeometry::Footprint::Status::Found)
        return;
    const QString within = !fp.depthKnown ? "unknown" : fp.withinDepth ? "yes" : "no";
    QCOMPARE((QStringList{figure(fp.nearMm), figure(fp.farMm), figure(fp.slopeMm),
                          figure(fp.nearEdgeMm), figure(fp.farEdgeMm), within}),
             expected);
}

void FieldPlanTest::setUpRefusals_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("lens");
    QTest::addColumn<double>("working");
    QTest::addColumn<double>("tilt");        // below 0: level
    QTest::addColumn<QList<double>>("part"); // length, width, height; empty: none typed
    QTest::addColumn<QString>("says");

    // An empty part list means no part was typed.
    const QList<double> none;
    const double nan = std::nan("");
    // 76 degrees is just past the atan(4) limit of about 75.9638 degrees from the footprint rows.
    QTest::newRow("steeper than the edge")
        << 2 << "" << 500.0 << 76.0 << none << QString::fromUtf8("没有远边；最大约 75.9638°");
    QTest::newRow("near end behind the engine")
        << 0 << "6" << 10.0 << 55.0 << none
        << QString::fromUtf8("表面近端会落到光机后面；此角度需工作距离大于 17.8519 MM，"
                             "在 10 MM 处最大约 38.6598°");
    // Lens 50 has no field at 15 mm. The 29.8246 mm start matches the one the selection tests
    // report.
    QTest::newRow("no field before the apex: no set-up")
        << 0 << "50" << 15.0 << 10.0 << none
        << QString::fromUtf8("幅面从 29.8246 MM 起才有大小");
    // At 100 mm, a 200 mm tall part puts its top face 100 mm nearer, at the engine itself.
    QTest::newRow("a part whose top face is behind the engine")
        << 2 << "" << 100.0 << -1.0 << QList<double>{100, 100, 200}
        << QString::fromUtf8("顶面会在光机处或其后");
    QTest::newRow("a zero part") << 2 << "" << 500.0 << -1.0 << QList<double>{0, 200, 0}
                                 << QString::fromUtf8("部件: 尺寸须为大于 0 的数");
    QTest::newRow("a negative height") << 2 << "" << 500.0 << -1.0 << QList<double>{300, 200, -5}
                                       << QString::fromUtf8("部件: 尺寸须为大于 0 的数");
    // NaN is refused with the same words as zero and negative sizes.
    QTest::newRow("a part of no number") << 2 << "" << 500.0 << -1.0 << QList<double>{nan, 200, 0}
                                         << QString::fromUtf8("部件: 尺寸须为大于 0 的数");
}

// Each way a set-up fails has its own words in the set-up text.
void FieldPlanTest::setUpRefusals()
{
    QFETCH(int, model);
    QFETCH(QString, lens);
    QFETCH(double, working);
    QFETCH(double, tilt);
    QFETCH(QList<double>, part);
    QFETCH(QString, says);

    SetUp s;
    s.model = model;
    s.lens = lens;
    s.workingMm = working;
    // tilted is set only for a tilt of 0 or more.
    s.tilted = tilt >= 0.0;
    s.tiltDeg = tilt;
    s.partEntered = !part.isEmpty();
    // QList::value gives 0.0 past the end, so an empty part list leaves all three sizes at zero.
    s.partLength = part.value(0);
    s.partWidth = part.value(1);
    s.partHeight = part.value(2);
    const SetUpResult result = evaluate(s);
    // No row may end with a part accepted, whether a part was typed or not.
    QVERIFY(!result.partGiven);
    // A valid set-up is checked through its described report text. An invalid one is checked
    // through the distance refusal for the same model, lens and distance.
    const QString text = result.valid ? FieldReport::asText(describe(result))
                                      : PlanRules::distanceRefusal(model, lens, working);
    QVERIFY2(text.contains(says), qPrintable(text));
}

void FieldPlanTest::reasons()
{
    // Model 2 needs 43.3962 mm for a 50 mm projected length, below its 80 mm minimum. The reason
    // gives both that distance and the 79.8462 mm length reached at the minimum.
    const Solution below = FieldPlan::solve(2, QString(), Side::ProjLength, 50.0);
    QCOMPARE(FieldPlan::reason(2, Side::ProjLength, 50.0, below),
             QString::fromUtf8("M64输入工作距离不能小于80MM!：光机幅面长 50 MM 需要工作距离 "
                               "43.3962 MM；M64最小工作距离 80 MM 处的光机幅面长为 79.8462 MM"));
    // Model 3 has no camera, so its reason says only that.
    const Solution p97 = FieldPlan::solve(3, QString(), Side::ScanWidth, 50.0);
    QCOMPARE(FieldPlan::reason(3, Side::ScanWidth, 50.0, p97), QString::fromUtf8("P97无扫描幅面"));
    // A fit for a part 0 long and 1 wide still gets a reason that carries a millimetre unit.
    QVERIFY(
        FieldPlan::reason(FieldPlan::fit(2, QString(), 0.0, 1.0)).contains(QLatin1String("MM")));
}

// FieldPlanTest is a Q_OBJECT defined in this .cpp, so the generated moc file has to be included
// after it.
FIELDCALC_TEST_MAIN(QCoreApplication, FieldPlanTest)
#include "tst_fieldplan.moc"
