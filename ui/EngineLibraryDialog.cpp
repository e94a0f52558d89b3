// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#include "EngineLibraryDialog.h"

#include "EmSize.h"
#include "EngineCatalogue.h"
#include "EngineLibrary.h"
#include "FieldRules.h"
#include "Numbers.h"
#include "PlanRules.h"
#include "Platform.h"

#include <QComboBox>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>
#include <utility>

namespace {

// Column order of pointsTable; NearDistance through FarWidth are read and written as six
// consecutive columns starting at NearDistance.
enum Column { Lens, Field, NearDistance, NearLength, NearWidth, FarDistance, FarLength, FarWidth };

// Header texts in Column order; their count also sets the table's column count.
const char *const columnTitles[] = {"镜头", "幅面",        "距离 1 (MM)", "长 1",
                                    "宽 1", "距离 2 (MM)", "长 2",        "宽 2"};

void warn(QWidget *parent, const QString &text)
{
    auto *box = new QMessageBox(QMessageBox::Warning, QString::fromUtf8("光机库"), text,
                                QMessageBox::Ok, parent);
    // The box is not modal: open() returns at once and the box deletes itself when closed, so
    // callers can return right after warn.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

// An engine to start from: a field that grows from 200 x 120 at 300 mm.
Engines::Description startingEngine()
{
    Engines::Description e;
    e.name = QString::fromUtf8("新光机");
    Engines::Lens only;
    // Each point is distance, length and width in that order, a near point at 300 mm and a far one
    // at 1000 mm.
    only.projected = {{{300.0, 200.0, 120.0}, {1000.0, 600.0, 360.0}}};
    e.lenses = {only};
    return e;
}

QString text(double mm)
{
    return Numbers::exact(mm);
}

// The distances to draw an engine over: from its minimum, or half its nearest
// point, to a quarter beyond its farthest.
std::pair<double, double> drawnRange(const Engines::Description &e)
{
    // nearest starts at the planner's largest distance and farthest at the engine's minimum, so
    // each field point can only narrow nearest or widen farthest.
    double nearest = PlanRules::largestDistanceMm;
    double farthest = e.minimumMm;
    for (const Engines::Lens &l : e.lenses) {
        for (const Engines::FieldPoint &p : l.projected) {
            nearest = std::min(nearest, p.distanceMm);
            farthest = std::max(farthest, p.distanceMm);
        }
    }
    // E.g. startingEngine has no minimum, so it is drawn from 300 / 2 = 150 mm to 1000 × 1.25 =
    // 1250 mm.
    return {e.minimumMm > 0.0 ? e.minimumMm : nearest / 2.0, farthest * 1.25};
}

} // namespace

// m_engines is a working copy of the catalogue; nothing is kept on disk until accept.
EngineLibraryDialog::EngineLibraryDialog(QWidget *parent)
    : QDialog(parent), m_engines(FieldRules::catalogue())
{
    ui.setupUi(this);
    ui.pointsTable->setColumnCount(int(std::size(columnTitles)));
    QStringList titles;
    for (const char *title : columnTitles)
        titles << QString::fromUtf8(title);
    ui.pointsTable->setHorizontalHeaderLabels(titles);
    ui.pointsTable->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    ui.pointsTable->verticalHeader()->hide();
    // At least six lines of the table's own font tall.
    ui.pointsTable->setMinimumHeight(inEms(*ui.pointsTable, 0, 6).height());
    ui.buttonBox->button(QDialogButtonBox::Save)->setText(QString::fromUtf8("保存"));
    ui.buttonBox->button(QDialogButtonBox::Cancel)->setText(QString::fromUtf8("取消"));
    // When the catalogue cannot be kept, the location label shows that reason instead of where it
    // is saved.
    const QString unwritable = EngineLibrary::unwritable();
    ui.locationLabel->setText(
        unwritable.isEmpty() ? QString::fromUtf8("保存在 %1").arg(Platform::catalogueLocation())
                             : unwritable);
    connectButtons();
    // -1 shows an empty, disabled editor when there are no engines.
    showEngines(m_engines.isEmpty() ? -1 : 0);
}

void EngineLibraryDialog::connectButtons()
{
    connect(ui.buttonBox, &QDialogButtonBox::accepted, this, &EngineLibraryDialog::accept);
    connect(ui.buttonBox, &QDialogButtonBox::rejected, this, &EngineLibraryDialog::reject);
    connect(ui.engineList, &QListWidget::currentRowChanged, this, &EngineLibraryDialog::showEngine);
    // New always starts from startingEngine, and add gives it a free name.
    connect(ui.newButton, &QPushButton::clicked, this, [this] { add(startingEngine()); });
    connect(ui.duplicateButton, &QPushButton::clicked, this, &EngineLibraryDialog::duplicate);
    connect(ui.removeButton, &QPushButton::clicked, this, &EngineLibraryDialog::remove);
    connect(ui.importButton, &QPushButton::clicked, this, &EngineLibraryDialog::import);
    connect(ui.exportButton, &QPushButton::clicked, this, &EngineLibraryDialog::exportCatalogue);
    // edited is called directly because addRow blocks the table's signals and removing a row emits
    // no itemChanged.
    connect(ui.addRowButton, &QPushButton::clicked, this, [this] {
        addRow(QString(), false, {});
        edited();
    });
    connect(ui.removeRowButton, &QPushButton::clicked, this, [this] {
        // With nothing selected currentRow is -1, which removeRow ignores.
        ui.pointsTable->removeRow(ui.pointsTable->currentRow());
        edited();
    });
    connect(ui.pointsTable, &QTableWidget::itemChanged, this, &EngineLibraryDialog::edited);
    for (QLineEdit *edit : {ui.nameEdit, ui.minimumEdit, ui.depthNearDistanceEdit, ui.depthNearEdit,
                            ui.depthFarDistanceEdit, ui.depthFarEdit})
        connect(edit, &QLineEdit::textChanged, this, &EngineLibraryDialog::edited);
}

// The list, with current selected; -1 for none.
void EngineLibraryDialog::showEngines(int current)
{
    {
        // Blocks currentRowChanged while the list is rebuilt, so showEngine does not run for each
        // cleared or added row.
        const QSignalBlocker quiet(ui.engineList);
        ui.engineList->clear();
        for (const Engines::Description &e : m_engines)
            ui.engineList->addItem(e.name);
    }
    ui.engineList->setCurrentRow(current);
    // Called explicitly because setCurrentRow emits nothing when the row number has not changed,
    // e.g. after a rename or removal keeps the same index.
    showEngine(current);
}

void EngineLibraryDialog::showEngine(int row)
{
    // Rows out of range, -1 included, show an empty description with the editor disabled.
    const bool any = row >= 0 && row < m_engines.size();
    const Engines::Description e = any ? m_engines.at(row) : Engines::Description{};
    // While set, edited ignores the textChanged signals fired as the fields fill, so a half-filled
    // form is never read back into m_engines.
    m_showing = true;
    ui.nameEdit->setText(e.name);
    ui.minimumEdit->setText(e.minimumMm > 0.0 ? text(e.minimumMm) : QString());
    ui.pointsTable->setRowCount(0);
    for (const Engines::Lens &l : e.lenses) {
        // A scanned lens gives a second row with the same lens name, which readLenses joins back
        // to the lens by that name.
        addRow(l.lens, false, l.projected);
        if (l.scanned)
            addRow(l.lens, true, l.scan);
    }
    // With no depth, all four fields stay blank, which engineFromFields reads back as hasDepth
    // false.
    const auto depthText = [&e](double v) { return e.hasDepth ? text(v) : QString(); };
    ui.depthNearDistanceEdit->setText(depthText(e.depth[0].distanceMm));
    ui.depthNearEdit->setText(depthText(e.depth[0].depthMm));
    ui.depthFarDistanceEdit->setText(depthText(e.depth[1].distanceMm));
    ui.depthFarEdit->setText(depthText(e.depth[1].depthMm));
    m_showing = false;
    for (QWidget *w :
         {static_cast<QWidget *>(ui.nameEdit), static_cast<QWidget *>(ui.minimumEdit),
          static_cast<QWidget *>(ui.pointsTable), static_cast<QWidget *>(ui.depthGroup),
          static_cast<QWidget *>(ui.addRowButton), static_cast<QWidget *>(ui.removeRowButton)})
        w->setEnabled(any);
    // One check after filling sets the preview, the reason text and the buttons for the engine
    // shown.
    edited();
}

void EngineLibraryDialog::addRow(const QString &lens, bool scan, const Engines::FieldPoints &points)
{
    // Blocked so that filling the cells emits no itemChanged for each cell.
    const QSignalBlocker quiet(ui.pointsTable);
    const int row = ui.pointsTable->rowCount();
    ui.pointsTable->insertRow(row);
    ui.pointsTable->setItem(row, Lens, new QTableWidgetItem(lens));
    // The field kind is a combo box cell widget rather than an item, so its changes reach edited
    // through currentIndexChanged, not itemChanged.
    auto *field = new QComboBox(ui.pointsTable);
    field->addItems({QString::fromUtf8("投影"), QString::fromUtf8("扫描")});
    field->setCurrentIndex(scan ? 1 : 0);
    field->setAccessibleName(QString::fromUtf8("幅面"));
    connect(field, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &EngineLibraryDialog::edited);
    ui.pointsTable->setCellWidget(row, Field, field);
    const double values[] = {points[0].distanceMm, points[0].lengthMm, points[0].widthMm,
                             points[1].distanceMm, points[1].lengthMm, points[1].widthMm};
    // Values of zero or less are shown as blank cells.
    for (int i = 0; i < 6; ++i)
        ui.pointsTable->setItem(
            row, NearDistance + i,
            new QTableWidgetItem(values[i] > 0.0 ? text(values[i]) : QString()));
}

// The table's rows as the engine's lenses, each with its projected field and
// at most one scan field.
bool EngineLibraryDialog::readLenses(Engines::Description &e, QString *problem) const
{
    const QTableWidget &t = *ui.pointsTable;
    for (int row = 0; row < t.rowCount(); ++row) {
        // A missing or empty lens cell reads as the unnamed lens.
        const QString lens = t.item(row, Lens) ? t.item(row, Lens)->text().trimmed() : QString();
        const auto *field = qobject_cast<const QComboBox *>(t.cellWidget(row, Field));
        // Index 1 is the scan entry; a row without a combo box counts as projected.
        const bool scan = field && field->currentIndex() == 1;
        double v[6];
        for (int i = 0; i < 6; ++i) {
            const QTableWidgetItem *cell = t.item(row, NearDistance + i);
            // All six numbers must read; the message gives the 1-based row and the column title,
            // e.g. 第 2 行的“长 1”须为数。
            if (!cell || !Numbers::read(cell->text(), &v[i])) {
                *problem = QString::fromUtf8("第 %1 行的“%2”须为数。")
                               .arg(row + 1)
                               .arg(QString::fromUtf8(columnTitles[NearDistance + i]));
                return false;
            }
        }
        const Engines::FieldPoints points{{{v[0], v[1], v[2]}, {v[3], v[4], v[5]}}};
        // Rows are joined by exact lens text, so a scan row adds to the lens that a projected row
        // created, and the other way round.
        auto entry = std::find_if(e.lenses.begin(), e.lenses.end(),
                                  [&lens](const Engines::Lens &l) { return l.lens == lens; });
        if (entry == e.lenses.end()) {
            e.lenses.append({lens, {}, false, {}});
            entry = e.lenses.end() - 1;
        }
        // A projected field counts as given once its near distance is non-zero, and a scan field
        // once scanned is set, so a second row of the same kind for a lens is refused.
        const bool given = scan ? entry->scanned : entry->projected[0].distanceMm != 0.0;
        if (given) {
            *problem = QString::fromUtf8("第 %1 行：镜头“%2”的%3幅面已在上面给出。")
                           .arg(row + 1)
                           .arg(lens, QString::fromUtf8(scan ? "扫描" : "投影"));
            return false;
        }
        (scan ? entry->scan : entry->projected) = points;
        entry->scanned = entry->scanned || scan;
    }
    // An engine takes lenses if any row names one, and in that case every row must name one.
    e.takesLens = std::any_of(e.lenses.begin(), e.lenses.end(),
                              [](const Engines::Lens &l) { return !l.lens.isEmpty(); });
    const auto unnamed = [](const Engines::Lens &l) { return l.lens.isEmpty(); };
    const auto unprojected = [](const Engines::Lens &l) {
        return l.projected[0].distanceMm == 0.0;
    };
    if (e.takesLens && std::any_of(e.lenses.begin(), e.lenses.end(), unnamed))
        *problem = QString::fromUtf8("有镜头的光机，每一行都须填镜头。");
    else if (const auto l = std::find_if(e.lenses.begin(), e.lenses.end(), unprojected);
             l != e.lenses.end())
        *problem = QString::fromUtf8("镜头“%1”没有投影幅面。").arg(l->lens);
    // Success means problem is still empty, so it has to be empty when this is called.
    return problem->isEmpty();
}

Engines::Description EngineLibraryDialog::engineFromFields(QString *problem) const
{
    // Checks run in order: minimum, lenses, depth, name clash, then Engines::refusal; the first
    // failure leaves its reason in problem and returns the engine built so far.
    Engines::Description e;
    e.name = ui.nameEdit->text();
    const QString minimum = ui.minimumEdit->text().trimmed();
    if (!minimum.isEmpty() && !Numbers::read(minimum, &e.minimumMm)) {
        *problem = QString::fromUtf8("最小工作距离须为数，或不填。");
        return e;
    }
    if (!readLenses(e, problem))
        return e;
    QLineEdit *const depth[] = {ui.depthNearDistanceEdit, ui.depthNearEdit, ui.depthFarDistanceEdit,
                                ui.depthFarEdit};
    // Depth counts as given if any of the four fields has text, and then all four must read as
    // numbers.
    e.hasDepth = std::any_of(std::begin(depth), std::end(depth),
                             [](const QLineEdit *d) { return !d->text().trimmed().isEmpty(); });
    double v[4] = {0.0, 0.0, 0.0, 0.0};
    for (int i = 0; e.hasDepth && i < 4; ++i) {
        if (!Numbers::read(depth[i]->text(), &v[i])) {
            *problem = QString::fromUtf8("景深须四项都填数，或都不填。");
            return e;
        }
    }
    // Without depth, both pairs stay at zero.
    e.depth = {{{v[0], v[1]}, {v[2], v[3]}}};
    for (int i = 0; i < m_engines.size(); ++i) {
        // Names clash without regard to case, e.g. "x1" against "X1"; the engine being edited is
        // skipped.
        if (i != current() && m_engines.at(i).name.compare(e.name, Qt::CaseInsensitive) == 0) {
            *problem = QString::fromUtf8("名称“%1”已有另一台光机在用。").arg(e.name);
            return e;
        }
    }
    *problem = Engines::refusal(e).chinese;
    return e;
}

// Each edit checked at once: a valid engine is kept and drawn; otherwise the
// reason stands beside it, and nothing else is done until it is mended or removed.
void EngineLibraryDialog::edited()
{
    if (m_showing)
        return;
    QString why;
    const bool editing = current() >= 0;
    // With no current engine nothing is read, why stays empty, and no reason is shown.
    const Engines::Description e = editing ? engineFromFields(&why) : Engines::Description{};
    if (editing && why.isEmpty()) {
        // A valid engine replaces its entry in the working copy at once; an invalid one leaves the
        // last valid version in m_engines.
        m_engines[current()] = e;
        ui.engineList->currentItem()->setText(e.name);
        const auto [from, to] = drawnRange(e);
        ui.preview->setEngine(e, e.lenses.first().lens, from, to);
    } else {
        ui.preview->clear();
    }
    ui.reasonLabel->setProperty("problem", why);
    ui.reasonLabel->setText(why.isEmpty() ? (editing ? QString::fromUtf8("可用。") : QString())
                                          : why);
    // The Link role sets the reason apart from normal text.
    ui.reasonLabel->setForegroundRole(why.isEmpty() ? QPalette::WindowText : QPalette::Link);
    // While any reason stands, the list and every button that would switch away from or replace
    // the engine is disabled, so an invalid engine must be mended or removed; Remove stays
    // available whenever an engine is selected.
    const bool free = why.isEmpty();
    for (QWidget *w :
         {static_cast<QWidget *>(ui.engineList), static_cast<QWidget *>(ui.newButton),
          static_cast<QWidget *>(ui.duplicateButton), static_cast<QWidget *>(ui.importButton),
          static_cast<QWidget *>(ui.exportButton)})
        w->setEnabled(free);
    ui.removeButton->setEnabled(editing);
    // Saving also needs a catalogue that can be kept.
    ui.buttonBox->button(QDialogButtonBox::Save)
        ->setEnabled(free && EngineLibrary::unwritable().isEmpty());
}

void EngineLibraryDialog::add(Engines::Description engine)
{
    // The name is made unique against the working copy and the built-in models, and the new engine
    // becomes the current one.
    engine.name = EngineLibrary::freeName(engine.name, m_engines);
    m_engines.append(engine);
    showEngines(m_engines.size() - 1);
}

void EngineLibraryDialog::duplicate()
{
    // Deleted when closed and shown with popup, so duplicate returns at once.
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (int model = 0; model < FieldRules::modelCount; ++model)
        menu->addAction(FieldRules::modelName(model), this,
                        [this, model] { add(Engines::builtIn(model)); });
    menu->addSeparator();
    for (int i = 0; i < m_engines.size(); ++i)
        menu->addAction(m_engines.at(i).name, this, [this, i] { add(m_engines.at(i)); });
    menu->popup(ui.duplicateButton->mapToGlobal(QPoint(0, ui.duplicateButton->height())));
}

void EngineLibraryDialog::remove()
{
    const int row = current();
    if (row < 0)
        return;
    m_engines.remove(row);
    // Selects the engine that moved up into the removed row, or the new last one; e.g. removing
    // index 2 of 3 selects index 1, and removing the only engine leaves none selected.
    showEngines(std::min(row, int(m_engines.size()) - 1));
}

void EngineLibraryDialog::import()
{
    Platform::openFile(
        this, QString::fromUtf8("导入光机库"), QString::fromUtf8("光机库 (*.json)"),
        EngineCatalogue::maximumBytes, [this](const QString &name, const QByteArray &bytes) {
            QVector<Engines::Description> read;
            StrictJson::Refusal why;
            // The file must both read and join with the working copy, with join writing the
            // combined list into read; on either failure nothing changes and a warning names the
            // file.
            if (!EngineCatalogue::read(bytes, &read, &why) ||
                !EngineCatalogue::join(m_engines, read, &read, &why))
                return warn(this, QString::fromUtf8("%1 未导入：%2").arg(name, why.chinese));
            m_engines = read;
            // The last engine is selected after an import.
            showEngines(m_engines.size() - 1);
        });
}

void EngineLibraryDialog::exportCatalogue()
{
    // Exports the working copy, including edits that have not yet been saved.
    Platform::saveFile(this, QString::fromUtf8("导出光机库"),
                       QStringLiteral("fieldcalc-engines.json"),
                       QString::fromUtf8("光机库 (*.json)"), EngineCatalogue::write(m_engines));
}

void EngineLibraryDialog::accept()
{
    QString failure;
    // On failure the dialog stays open with the working copy intact; kept is emitted only after
    // the catalogue has been written.
    if (!EngineLibrary::keep(m_engines, &failure))
        return warn(this, QString::fromUtf8("光机库未保存：%1").arg(failure));
    emit kept();
    QDialog::accept();
}
