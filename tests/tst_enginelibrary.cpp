// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#include "EngineCatalogue.h"
#include "EngineLibrary.h"
#include "EngineLibraryDialog.h"
#include "FieldRules.h"
#include "PlannerDialog.h"
#include "ScratchFiles.h"
#include "SetUpFile.h"
#include "SetUpOpening.h"
#include "TestMain.h"
#include "WindowFixture.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Looks a child up by object name and stops the whole run with qFatal when it is missing, so a
// renamed widget shows up as a named failure instead of a null dereference later in the test.
template <typename T> T *child(QWidget *parent, const char *name)
{
    T *found = parent->findChild<T *>(QLatin1String(name));
    if (!found)
        qFatal("no %s", name);
    return found;
}

// Writes only into an item that already exists; the cell must have been filled by the dialog
// first, since a null item here is dereferenced.
void setCell(QTableWidget *table, int row, int column, const QString &text)
{
    table->item(row, column)->setText(text);
}

} // namespace

// Drives the engine library dialog and the planner through their widgets, and checks what each
// step leaves in the catalogue file and in FieldRules.
class EngineLibraryTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void describedAndKept();
    void eachEditChecked_data();
    void eachEditChecked();
    void unreadableCatalogueKeptAsItIs();
    void planCarriesItsOwnEngine();
    void windowKeepsToItsChooser();

private:
    QString cataloguePath() const { return EngineCatalogue::userPath(); }
    // Removed with the test object, so every catalogue written here goes into a directory that no
    // longer exists after the run.
    QTemporaryDir m_config; // the user's settings and catalogue stay untouched
};

// Points both the environment variables and QSettings at the temporary directory before any path
// is asked for, then checks that the catalogue path really lands inside it, so no test can read or
// overwrite a real user catalogue.
void EngineLibraryTest::initTestCase()
{
    QVERIFY(m_config.isValid());
    qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
    qputenv("APPDATA", m_config.path().toUtf8());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_config.path());
    QVERIFY(cataloguePath().startsWith(m_config.path()));
}

// Each test starts from no catalogue at all.
void EngineLibraryTest::init()
{
    // Loading with no file must give no reason and leave no user engines, so any engine seen later
    // was added by the test itself.
    QFile::remove(cataloguePath());
    QCOMPARE(EngineLibrary::load(), QString());
    QVERIFY(FieldRules::catalogue().isEmpty());
}

// 新建, its fields typed, 保存: the catalogue file holds it, and the planner
// lists it after the built-in engines.
void EngineLibraryTest::describedAndKept()
{
    // The planner must be shown: the library dialog it opens is only looked for once it exists,
    // hence the QTRY waits.
    PlannerDialog planner(2, QString(), QStringLiteral("500"));
    planner.show();
    QTest::mouseClick(child<QPushButton>(&planner, "libraryButton"), Qt::LeftButton);
    QTRY_VERIFY(planner.findChild<EngineLibraryDialog *>());
    EngineLibraryDialog &dialog = *planner.findChild<EngineLibraryDialog *>();
    QTest::mouseClick(child<QPushButton>(&dialog, "newButton"), Qt::LeftButton);
    QCOMPARE(child<QListWidget>(&dialog, "engineList")->count(), 1);
    child<QLineEdit>(&dialog, "nameEdit")->setText(QStringLiteral("X1"));
    auto *table = child<QTableWidget>(&dialog, "pointsTable");
    // Six cells, columns 2 to 7, taken as two points of distance, length and width: 200 mm gives
    // 100 x 60 and 600 mm gives 300 x 180.
    const QStringList x1{"200", "100", "60", "600", "300", "180"};
    for (int i = 0; i < x1.size(); ++i)
        setCell(table, 0, 2 + i, x1.at(i));
    QCOMPARE(dialog.problem(), QString());
    QCOMPARE(child<QLabel>(&dialog, "reasonLabel")->text(), QString::fromUtf8("可用。"));

    QTest::mouseClick(child<QDialogButtonBox>(&dialog, "buttonBox")->button(QDialogButtonBox::Save),
                      Qt::LeftButton);
    // Saving closes the dialog; only after that are the file and the planner's chooser checked.
    QTRY_VERIFY(!planner.findChild<EngineLibraryDialog *>());
    QVector<Engines::Description> kept;
    StrictJson::Refusal why;
    QVERIFY2(EngineCatalogue::readFile(cataloguePath(), &kept, &why), qPrintable(why.english));
    QCOMPARE(kept.size(), 1);
    QCOMPARE(kept.first().name, QStringLiteral("X1"));
    // Looked up as "x1" while saved as "X1", so the lookup ignores case. At 40.0, read as 400 mm,
    // the line through (200, 100) and (600, 300) gives a length of 200.
    const int model = FieldRules::modelIndex(QStringLiteral("x1"));
    QCOMPARE(FieldModel::compute(model, QString(), 40.0).projLength, 200.0);
    auto *models = child<QComboBox>(&planner, "modelBox");
    // User engines come after every built-in, so the first one takes index modelCount.
    QCOMPARE(models->count(), FieldRules::modelCount + 1);
    QCOMPARE(models->itemText(FieldRules::modelCount), QStringLiteral("X1"));

    // Chosen, then edited in the library: the planner follows the edit.
    models->setCurrentIndex(FieldRules::modelCount);
    QTest::mouseClick(child<QPushButton>(&planner, "libraryButton"), Qt::LeftButton);
    QTRY_VERIFY(planner.findChild<EngineLibraryDialog *>());
    EngineLibraryDialog &again = *planner.findChild<EngineLibraryDialog *>();
    // Column 6 is the second point's length: 300 becomes 400, a field that still grows, so no
    // problem is reported.
    setCell(child<QTableWidget>(&again, "pointsTable"), 0, 6, QStringLiteral("400"));
    QCOMPARE(again.problem(), QString());
    again.accept();
    // Accepting an edit must neither add a second X1 nor move the planner off the engine it had
    // chosen.
    QCOMPARE(models->count(), FieldRules::modelCount + 1);
    QCOMPARE(models->currentText(), QStringLiteral("X1"));
    QCOMPARE(planner.setUp().model, FieldRules::modelIndex(QStringLiteral("X1")));
}

void EngineLibraryTest::eachEditChecked_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("problem");

    // Row -1 stands for the name field rather than a table cell; every other case types into one
    // cell of the two rows set up by the test.
    QTest::newRow("not a number") << 0 << 3 << "abc"
                                  << QString::fromUtf8("第 1 行的“长 1”须为数。");
    QTest::newRow("a field that shrinks")
        << 0 << 6 << "150"
        << QString::fromUtf8("光机“新光机”：“projected”须随距离增大，而它没有。");
    QTest::newRow("both points at one distance")
        << 0 << 5 << "300" << QString::fromUtf8("光机“新光机”：“projected”的两点在同一距离。");
    QTest::newRow("a built-in name")
        << -1 << 0 << "m64"
        << QString::fromUtf8("光机“m64”：“name”是内置光机的型号或命令行的用词。");
    QTest::newRow("a lens for one row only")
        << 1 << 0 << "6" << QString::fromUtf8("有镜头的光机，每一行都须填镜头。");
}

// The reason stands beside the fields, and nothing but mending or removing the
// engine can be done until it is gone; the catalogue is not touched.
void EngineLibraryTest::eachEditChecked()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(QString, problem);

    EngineLibraryDialog dialog;
    // A new engine is given a second row, whose combo box at column 1 is switched to its second
    // choice and whose six numbers are copied from row 0, so that the engine is valid before the
    // one edit under test.
    QTest::mouseClick(child<QPushButton>(&dialog, "newButton"), Qt::LeftButton);
    auto *table = child<QTableWidget>(&dialog, "pointsTable");
    QTest::mouseClick(child<QPushButton>(&dialog, "addRowButton"), Qt::LeftButton);
    qobject_cast<QComboBox *>(table->cellWidget(1, 1))->setCurrentIndex(1);
    for (int i = 0; i < 6; ++i)
        setCell(table, 1, 2 + i, table->item(0, 2 + i)->text());
    QCOMPARE(dialog.problem(), QString());
    // A negative row means the name is edited instead of a cell.
    if (row < 0)
        child<QLineEdit>(&dialog, "nameEdit")->setText(typed);
    else
        setCell(table, row, column, typed);

    QCOMPARE(dialog.problem(), problem);
    QCOMPARE(child<QLabel>(&dialog, "reasonLabel")->text(), problem);
    // While a problem stands, neither a new engine, another engine in the list nor saving can be
    // chosen; only removing stays open.
    QVERIFY(!child<QPushButton>(&dialog, "newButton")->isEnabled());
    QVERIFY(!child<QListWidget>(&dialog, "engineList")->isEnabled());
    QVERIFY(!child<QDialogButtonBox>(&dialog, "buttonBox")
                 ->button(QDialogButtonBox::Save)
                 ->isEnabled());
    QVERIFY(child<QPushButton>(&dialog, "removeButton")->isEnabled());
    QTest::mouseClick(child<QPushButton>(&dialog, "removeButton"), Qt::LeftButton);
    QCOMPARE(dialog.engines().size(), 0);
    QVERIFY(child<QPushButton>(&dialog, "newButton")->isEnabled());
    // Nothing was saved, so the catalogue file that init removed must still not exist.
    QVERIFY(!QFile::exists(cataloguePath()));
}

// Said once, and never written over, whatever the dialog is asked.
void EngineLibraryTest::unreadableCatalogueKeptAsItIs()
{
    // Well-formed JSON whose only engine has a name and no projected field, so it is refused on
    // meaning, not on syntax.
    const QByteArray broken =
        R"({"format": "fieldcalc-engines", "version": 1, "engines": [{"name": "A"}]})";
    QVERIFY(QDir().mkpath(QFileInfo(cataloguePath()).path()));
    QVERIFY(ScratchFiles::write(cataloguePath(), broken));
    const QString reason = EngineLibrary::load();
    QVERIFY2(reason.contains(QString::fromUtf8("没有投影幅面")), qPrintable(reason));

    EngineLibraryDialog dialog;
    // The load reason is shown as it was given, in the location label.
    QCOMPARE(child<QLabel>(&dialog, "locationLabel")->text(), reason);
    QTest::mouseClick(child<QPushButton>(&dialog, "newButton"), Qt::LeftButton);
    // Even an engine added in the dialog cannot be saved over a catalogue that could not be read.
    QVERIFY(!child<QDialogButtonBox>(&dialog, "buttonBox")
                 ->button(QDialogButtonBox::Save)
                 ->isEnabled());
    QString failure;
    // Keeping is refused outright, and the file still holds the very bytes written above.
    QVERIFY(!EngineLibrary::keep(dialog.engines(), &failure));
    QCOMPARE(ScratchFiles::read(cataloguePath()), broken);
}

// A set-up whose engine the catalogue lacks opens with that engine, says so, and
// adds it to the catalogue when asked.
void EngineLibraryTest::planCarriesItsOwnEngine()
{
    SetUp s;
    SetUpFile::Refusal why;
    QVERIFY2(
        SetUpFile::readFile(QStringLiteral(FIELDCALC_TEST_DATA "/x1-plan.fieldcalc"), &s, &why),
        qPrintable(why.english));
    // Reading the set-up file registers its engine even though init left the catalogue empty.
    QVERIFY(FieldRules::engine(s.model));
    PlannerDialog planner(2, QString(), QStringLiteral("500"));
    planner.show();
    planner.apply(s, QStringLiteral("x1-plan.fieldcalc"));
    auto *models = child<QComboBox>(&planner, "modelBox");
    // The suffix marks an engine that comes with the set-up and is not in the catalogue; the keep
    // button is shown only while that is so.
    QCOMPARE(models->currentText(), QString::fromUtf8("X1（设置自带）"));
    QCOMPARE(planner.setUp().model, s.model);
    auto *keep = child<QPushButton>(&planner, "keepEngineButton");
    QVERIFY(keep->isVisible());

    QTest::mouseClick(keep, Qt::LeftButton);
    // Keeping adds exactly that engine, equal to the one the set-up carried, writes the file,
    // drops the suffix from the chooser and hides the button.
    QCOMPARE(FieldRules::catalogue().size(), 1);
    QCOMPARE(FieldRules::catalogue().first(), *FieldRules::engine(s.model));
    QVERIFY(QFile::exists(cataloguePath()));
    QCOMPARE(models->currentText(), QStringLiteral("X1"));
    QVERIFY(!keep->isVisible());
}

// Opened from a file, a user's engine goes to the planner only: the window's
// chooser holds what it always held, and the window what it showed.
void EngineLibraryTest::windowKeepsToItsChooser()
{
    WindowFixture fixture;
    QVERIFY(fixture.open());
    const SetUpOpening::Given given =
        SetUpOpening::fromFile(QStringLiteral(FIELDCALC_TEST_DATA "/x1-plan.fieldcalc"));
    QCOMPARE(given.state, SetUpOpening::Given::State::Opened);
    auto *chooser = fixture.child<QComboBox>("comboBox");
    // The chooser's first and last of its five items, and its current index, are taken before
    // opening so they can be compared afterwards.
    const QStringList items = {chooser->itemText(0), chooser->itemText(4)};
    const int chosen = chooser->currentIndex();
    fixture.window()->openSetUp(given.setUp, given.name);
    QCOMPARE(chooser->count(), 5);
    QCOMPARE((QStringList{chooser->itemText(0), chooser->itemText(4)}), items);
    QCOMPARE(chooser->currentIndex(), chosen);
    auto *planner = fixture.window()->findChild<PlannerDialog *>();
    // The planner may be the window's child or a top-level widget of its own; among top-level
    // widgets, the first planner found is kept.
    if (!planner) {
        for (QWidget *w : QApplication::topLevelWidgets())
            planner = planner ? planner : qobject_cast<PlannerDialog *>(w);
    }
    QVERIFY(planner);
    QCOMPARE(child<QComboBox>(planner, "modelBox")->currentText(),
             QString::fromUtf8("X1（设置自带）"));
}

// Widgets need a QApplication; the moc include is there because the test class with Q_OBJECT is
// declared in this file.
FIELDCALC_TEST_MAIN(QApplication, EngineLibraryTest)
#include "tst_enginelibrary.moc"
