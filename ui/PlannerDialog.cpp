// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#include "PlannerDialog.h"

#include "EmSize.h"
#include "EngineLibrary.h"
#include "EngineLibraryDialog.h"
#include "FieldPlan.h"
#include "FieldReport.h"
#include "FieldRules.h"
#include "FieldStl.h"
#include "Numbers.h"
#include "PixelSettings.h"
#include "PlanRules.h"
#include "Platform.h"
#include "SetUpFile.h"
#include "SetUpOpening.h"
#include "SetupSheet.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMessageBox>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QWindow>

#include <cmath>

namespace {

using FieldModel::Side;
using FieldReport::figure;

// Same order as the items fillFields adds to sideBox, so a combo index maps straight to a side;
// updateTarget and updateSelection clamp the index to 0..3 before using it.
constexpr Side sides[] = {Side::ProjLength, Side::ProjWidth, Side::ScanLength, Side::ScanWidth};

// The model's minimum working distance where it has a positive one, else 100 mm; an unknown model
// (null info) also gets 100.
double defaultFromMm(int model)
{
    const FieldRules::ModelInfo *info = FieldRules::model(model);
    return info && info->minimumMm > 0.0 ? info->minimumMm : 100.0;
}

// The figures at a distance in the window's words, without the model and lens lines.
QString figuresAt(int model, const QString &lens, double mm)
{
    // compute takes centimetres, so the distance is divided by 10 (350 mm is computed at 35 cm);
    // only the distance and figure lines are kept, and the joined text is trimmed.
    const FieldReport::Shown shown =
        FieldReport::shown(model, lens, mm, FieldModel::compute(model, lens, mm / 10.0));
    return FieldReport::asText(FieldReport::Lines{FieldReport::distanceLine(shown)} +
                               FieldReport::figureLines(shown))
        .trimmed();
}

// A field's number as the plan reads it (full-width digits too); 0 where none.
double number(const QLineEdit *edit, bool *ok = nullptr)
{
    // Text that doesn't read gives 0, so callers that must tell 0 apart from bad text pass ok.
    double value = 0.0;
    const bool read = Numbers::read(edit->text(), &value);
    if (ok)
        *ok = read;
    return read ? value : 0.0;
}

} // namespace

PlannerDialog::PlannerDialog(int model, const QString &lens, const QString &distance,
                             QWidget *parent)
    : QDialog(parent)
{
    // setupUi must run first: fillFields and everything after it use the generated widgets.
    ui.setupUi(this);
    fillFields(model, lens, distance);
    ui.tableView->setModel(&m_table);
    ui.tableView->verticalHeader()->hide();
    ui.tableView->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    ui.tableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The table and the plot share their row at 3 to 2.
    ui.tablePlotRow->setStretch(0, 3);
    ui.tablePlotRow->setStretch(1, 2);
    connectEdits();
    connectSetUp();
    // m_selection and m_views start out null. updateSelection, planFromFields and updateSetUp test
    // them, so updates that run before this point skip those tabs.
    m_selection = new SelectionTab(
        {ui.roomEdit, ui.selectionJob, ui.selectionView, ui.selectionSummary, ui.adoptButton},
        this);
    connect(m_selection, &SelectionTab::adopted, this, &PlannerDialog::adopt);
    m_views =
        new ViewsTab({ui.overlapEdit, ui.spacingEdit, ui.roomEdit, ui.viewsSummary, ui.viewsView,
                      ui.viewsTable, ui.viewsToWorking, ui.viewsCopyButton, ui.viewsExportButton},
                     this);
    connect(m_views, &ViewsTab::edited, this, &PlannerDialog::updateSetUp);
    // Taking a distance from 拼接 writes it into the working field, whose textChanged runs
    // updateSetUp, and then shows the set-up tab.
    connect(m_views, &ViewsTab::adopted, this, [this](double distanceMm) {
        ui.workingEdit->setText(Numbers::exact(distanceMm));
        ui.viewTabs->setCurrentWidget(ui.setupTab);
    });
    // Each of these short fields is capped at seven ems wide.
    for (QLineEdit *edit :
         {ui.cameraPixelsEdit, ui.projectorPixelsEdit, ui.roomEdit, ui.overlapEdit, ui.spacingEdit})
        edit->setMaximumWidth(inEms(*edit, 7, 1).width());
    // Each catalogue model's kept counts go to 选型 at the start, not only the chosen model's.
    for (const int kept : FieldRules::models())
        m_selection->setPixels(kept, PixelSettings::camera(kept), PixelSettings::projector(kept));
    connectButtons();
    // Runs every update once, filling the table, plot, answers and plan before the document is
    // opened on that plan.
    modelChanged();
    // What the planner starts with is no edit of the user's.
    m_document.open(m_document.plan());
    // The [*] placeholder is where setWindowModified shows the modified mark.
    setWindowTitle(windowTitle() + QStringLiteral("[*]"));
    connect(&m_document, &PlanDocument::modifiedChanged, this, &QWidget::setWindowModified);
}

// The choices and the first texts: the window's model, lens and distance.
void PlannerDialog::fillFields(int model, const QString &lens, const QString &distance)
{
    // A model the rules don't know is replaced by model 0.
    fillModels(FieldRules::model(model) ? model : 0);
    for (const Side side : sides)
        ui.sideBox->addItem(FieldPlan::sideCaption(side));
    ui.lensEdit->setText(lens);
    // this->model() reads the combo's choice, which can differ from the model parameter of the
    // same name.
    ui.fromEdit->setText(figure(defaultFromMm(this->model())));
    double working = 0.0;
    // The caller's distance is used only if it reads as a number and the plan accepts it for this
    // model and lens. Otherwise the field starts at 500 mm or the model's minimum, whichever is
    // larger: a minimum of 800 mm gives 800.
    const bool given = Numbers::read(distance, &working) &&
                       PlanRules::distanceRefusal(this->model(), lens, working).isEmpty();
    ui.workingEdit->setText(given ? Numbers::exact(working)
                                  : figure(std::max(500.0, defaultFromMm(this->model()))));
    // Index 0 is the long side along the slope and 1 the short side; planFromFields and apply
    // depend on this order.
    ui.alongBox->addItems({QString::fromUtf8("长边沿坡"), QString::fromUtf8("短边沿坡")});
    ui.toEdit->setText(QStringLiteral("1000"));
    ui.stepEdit->setText(QStringLiteral("100"));
    ui.lensEdit->setAccessibleDescription(ui.lensEdit->accessibleName() +
                                          QString::fromUtf8("，仅用于有镜头可选的光机"));
}

// Each field's edits into what depends on them.
void PlannerDialog::connectEdits()
{
    // Connected after fillFields, so the first texts go in without running any update; the
    // constructor then runs them once through modelChanged.
    connect(ui.modelBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &PlannerDialog::modelChanged);
    // The lens bears on every result: table, wanted side, part and plan.
    connect(ui.lensEdit, &QLineEdit::textChanged, this, [this] {
        updateTable();
        updateTarget();
        updatePart();
        updateSetUp();
    });
    // The range shapes only the table and the table range that the plan keeps.
    for (QLineEdit *edit : {ui.fromEdit, ui.toEdit, ui.stepEdit})
        connect(edit, &QLineEdit::textChanged, this, [this] {
            updateTable();
            updateSetUp();
        });
    // Editing the side or the wanted size makes the plot's mark and 选型's job follow the wanted
    // side.
    const auto targetEdited = [this] {
        m_mark = Mark::Target;
        updateTarget();
    };
    connect(ui.sideBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this, targetEdited);
    connect(ui.sizeEdit, &QLineEdit::textChanged, this, targetEdited);
    // Editing the part makes the part the mark and the job.
    for (QLineEdit *edit : {ui.partLengthEdit, ui.partWidthEdit, ui.partHeightEdit})
        connect(edit, &QLineEdit::textChanged, this, [this] {
            m_mark = Mark::Part;
            updateSetUp(); // first: 选型 reads the part from the plan
            updatePart();
        });
    for (QLineEdit *edit : {ui.cameraPixelsEdit, ui.projectorPixelsEdit})
        connect(edit, &QLineEdit::textChanged, this, &PlannerDialog::pixelsEdited);
}

void PlannerDialog::connectButtons()
{
    // The platform's standard shortcuts for open and save.
    ui.openButton->setShortcut(QKeySequence::Open);
    ui.saveButton->setShortcut(QKeySequence::Save);
    connect(ui.openButton, &QPushButton::clicked, this, &PlannerDialog::openSetUp);
    connect(ui.saveButton, &QPushButton::clicked, this, &PlannerDialog::saveSetUp);
    connect(ui.copyButton, &QPushButton::clicked, this, &PlannerDialog::copyTable);
    connect(ui.exportButton, &QPushButton::clicked, this, &PlannerDialog::exportCsv);
    connect(ui.libraryButton, &QPushButton::clicked, this, &PlannerDialog::openLibrary);
    connect(ui.keepEngineButton, &QPushButton::clicked, this, &PlannerDialog::keepPlanEngine);
    // Enter in a field must not close the dialog through a default button.
    if (QPushButton *close = ui.buttonBox->button(QDialogButtonBox::Close)) {
        close->setAutoDefault(false);
        close->setText(QString::fromUtf8("关闭"));
    }
}

PlannerDialog *PlannerDialog::openFor(QWidget *calculator, int model, const QString &lens,
                                      const QString &distance)
{
    // Made without a parent, so it is a window of its own. It deletes itself on close, does not
    // keep the application running, and is deleted when the calculator is destroyed.
    auto *planner = new PlannerDialog(model, lens, distance);
    planner->setAttribute(Qt::WA_DeleteOnClose);
    planner->setAttribute(Qt::WA_QuitOnClose, false);
    QObject::connect(calculator, &QObject::destroyed, planner, &QObject::deleteLater);
    // winId makes the native window now, so windowHandle() is not null when the transient parent
    // is set.
    planner->winId(); // a native window, to be made transient for the calculator
    if (calculator->windowHandle() && planner->windowHandle())
        planner->windowHandle()->setTransientParent(calculator->windowHandle());
    Platform::placeBeside(calculator, planner);
    planner->show();
    return planner;
}

int PlannerDialog::model() const
{
    // Each combo item holds its model number as data; with no current item toInt gives 0.
    return ui.modelBox->currentData().toInt();
}

void PlannerDialog::fillModels(int chosen)
{
    // Signals are blocked while the combo is refilled, so clearing and adding items don't run
    // modelChanged; callers run it themselves.
    const QSignalBlocker quiet(ui.modelBox);
    ui.modelBox->clear();
    for (const int m : FieldRules::models())
        ui.modelBox->addItem(FieldRules::modelName(m), m);
    selectModel(chosen);
}

void PlannerDialog::selectModel(int model)
{
    // A model missing from the combo but known as an engine (a plan's own) is added with a note.
    // The note says whether the catalogue holds a different engine under the same name.
    int row = ui.modelBox->findData(model);
    if (row < 0 && FieldRules::engine(model)) {
        // A plan's own engine, which the catalogue lacks or holds otherwise.
        const bool otherInCatalogue = FieldRules::modelIndex(FieldRules::modelName(model)) >= 0;
        ui.modelBox->addItem(QString::fromUtf8(otherInCatalogue ? "%1（设置自带，与光机库中的不同）"
                                                                : "%1（设置自带）")
                                 .arg(FieldRules::modelName(model)),
                             model);
        row = ui.modelBox->count() - 1;
    }
    // Falls back to the first item when the model is neither listed nor an engine.
    ui.modelBox->setCurrentIndex(std::max(row, 0));
}

void PlannerDialog::openLibrary()
{
    auto *library = new EngineLibraryDialog(this);
    library->setAttribute(Qt::WA_DeleteOnClose);
    // An engine of the catalogue that is edited there is followed here.
    const bool listed = FieldRules::models().contains(model());
    connect(library, &EngineLibraryDialog::kept, this, [this, listed] {
        // After the library keeps its edits, a listed model that is gone is found again by name.
        // For example, the chosen model was listed, is no longer in the list, and its name now
        // sits at index 7, so 7 is chosen; otherwise the current number stays.
        const int edited = FieldRules::modelIndex(FieldRules::modelName(model()));
        const bool gone = !FieldRules::models().contains(model());
        enginesChanged(listed && gone && edited >= 0 ? edited : model());
    });
    library->open();
}

// A plan's own engine into the catalogue, under a name of its own there.
void PlannerDialog::keepPlanEngine()
{
    // Only an engine that FieldRules::engine knows can be kept; the button is shown only for one
    // the catalogue doesn't list.
    const Engines::Description *own = FieldRules::engine(model());
    if (!own)
        return;
    QVector<Engines::Description> engines = FieldRules::catalogue();
    Engines::Description kept = *own;
    // The copy takes a name not yet used in the catalogue.
    kept.name = EngineLibrary::freeName(own->name, engines);
    QString failure;
    // The whole catalogue, with the copy appended, is written at once. On failure a notice gives
    // the reason and the planner is left as it was.
    if (!EngineLibrary::keep(engines << kept, &failure)) {
        Platform::showNotice(QString::fromUtf8("光机库"),
                             QString::fromUtf8("光机库未保存：%1").arg(failure));
        return;
    }
    // Refills the combo and reruns the updates, keeping the current model number.
    enginesChanged(model());
    // A copy kept under a new name is reported with both names.
    if (kept.name != own->name)
        Platform::showNotice(
            QString::fromUtf8("光机库"),
            QString::fromUtf8("光机库中已有“%1”，这台光机以“%2”加入。").arg(own->name, kept.name));
}

void PlannerDialog::enginesChanged(int chosen)
{
    // Refills the combo, reloads kept pixels for every listed model, reruns all updates, and
    // refreshes 选型's job.
    fillModels(chosen);
    for (const int kept : FieldRules::models())
        m_selection->setPixels(kept, PixelSettings::camera(kept), PixelSettings::projector(kept));
    modelChanged();
    updateSelection();
}

void PlannerDialog::modelChanged()
{
    const FieldRules::ModelInfo *info = FieldRules::model(model());
    // The keep button shows only for an engine the catalogue doesn't list.
    ui.keepEngineButton->setVisible(FieldRules::engine(model()) &&
                                    !FieldRules::models().contains(model()));
    ui.lensEdit->setEnabled(info->takesLens);
    ui.lensLabel->setEnabled(info->takesLens);
    // A table that started at the old model's minimum starts at the new one's.
    if (FieldRules::parseDistanceMm(ui.fromEdit->text()) < info->minimumMm)
        ui.fromEdit->setText(figure(defaultFromMm(model())));
    // Pixels come before updateTable, so the table's point-spacing columns use the new model's
    // counts.
    showPixels();
    updateTable();
    updateTarget();
    updatePart();
    updateSetUp();
}

void PlannerDialog::updateTable()
{
    // Empty fields stay 0. The first field whose text is not a number sets the problem, and the
    // loop stops there.
    double range[3] = {0.0, 0.0, 0.0};
    QString problem;
    const QLineEdit *edits[3] = {ui.fromEdit, ui.toEdit, ui.stepEdit};
    for (int i = 0; i < 3 && problem.isEmpty(); ++i) {
        if (!edits[i]->text().trimmed().isEmpty() && !Numbers::read(edits[i]->text(), &range[i]))
            problem = Numbers::notANumber(edits[i]->text());
    }
    // With an unreadable field the sweep is left empty (0, 0, 0), and the switch treats it as Ok,
    // so the unreadable-number message is the one shown.
    const FieldPlan::Sweep sweep =
        problem.isEmpty()
            ? FieldPlan::Sweep(model(), range[0], range[1], range[2], ui.lensEdit->text())
            : FieldPlan::Sweep(model(), 0.0, 0.0, 0.0);
    switch (problem.isEmpty() ? sweep.status() : FieldPlan::Sweep::Status::Ok) {
    case FieldPlan::Sweep::Status::Ok:
        // A range that reads well can still be refused for an unknown lens; the table is set from
        // the sweep either way.
        if (FieldRules::model(model())->takesLens &&
            !FieldRules::knowsLens(model(), ui.lensEdit->text()))
            problem = QString::fromUtf8(FieldRules::wrongLensNotice);
        break;
    case FieldPlan::Sweep::Status::BadRange:
        problem = QString::fromUtf8("请输入从、到和步长，单位 MM，步长须大于0");
        break;
    case FieldPlan::Sweep::Status::RefusedStart:
        problem = sweep.notice();
        break;
    case FieldPlan::Sweep::Status::StepTooSmall:
        problem = QString::fromUtf8("步长太小，相邻的行会显示同一距离");
        break;
    case FieldPlan::Sweep::Status::Downwards:
        problem = QString::fromUtf8("“到”不能小于“从”");
        break;
    case FieldPlan::Sweep::Status::TooManyRows:
        problem = QString::fromUtf8("距离表超过 %1 行，请加大步长").arg(FieldPlan::maximumRows);
        break;
    }
    ui.rangeProblem->setText(problem);
    ui.rangeProblem->setVisible(!problem.isEmpty());
    m_table.setSweep(model(), ui.lensEdit->text(), sweep);
    // The range is the plan's where it makes a table.
    m_range = sweep.status() == FieldPlan::Sweep::Status::Ok && problem.isEmpty()
                  ? SetUp::Table{true, range[0], range[1], range[2]}
                  : SetUp::Table{};
    // Wide enough for the figures, so a row reads without scrolling sideways; the
    // point spacing, where pixels are known, may need a scroll.
    QHeaderView *header = ui.tableView->horizontalHeader();
    // Adds up only the widths of the CLI figure columns, then a vertical scroll bar and both frame
    // edges.
    int figuresWidth = 0;
    for (int column = 0; column < FieldPlan::columnKeys().size(); ++column)
        figuresWidth += header->sectionSize(column);
    ui.tableView->setMinimumWidth(figuresWidth +
                                  ui.tableView->verticalScrollBar()->sizeHint().width() +
                                  2 * ui.tableView->frameWidth());
    const bool rows = m_table.rowCount() > 0;
    ui.copyButton->setEnabled(rows);
    ui.exportButton->setEnabled(rows);
    // The plot spans the first to the last row's distance; with no rows it gets model -1 and an
    // empty range.
    if (rows)
        ui.plot->setRange(model(), ui.lensEdit->text(), sweep.distanceAt(0),
                          sweep.distanceAt(sweep.rowCount() - 1));
    else
        ui.plot->setRange(-1, QString(), 0.0, 0.0);
    // Also refreshes 选型's job through updateSelection.
    updateMark();
}

void PlannerDialog::updateTarget()
{
    bool ok = false;
    const double size = number(ui.sizeEdit, &ok);
    // The answer and the adopt button are cleared first, so only a found distance sets them again.
    m_targetAnswer = Answer();
    ui.targetToWorking->setEnabled(false);
    if (ui.sizeEdit->text().trimmed().isEmpty()) {
        ui.targetResult->setText(QString::fromUtf8("选择一边，输入想要的尺寸"));
    } else if (!ok) {
        ui.targetResult->setText(QString::fromUtf8("请输入尺寸，单位 MM"));
    } else {
        // The clamp maps an index of -1 (no item chosen) to the first side.
        const Side side = sides[qBound(0, ui.sideBox->currentIndex(), 3)];
        const FieldPlan::Solution s = FieldPlan::solve(model(), ui.lensEdit->text(), side, size);
        if (s.status == FieldPlan::Solution::Status::Found)
            m_targetAnswer = {s.distanceMm, size};
        ui.targetToWorking->setEnabled(s.status == FieldPlan::Solution::Status::Found);
        ui.targetResult->setText(s.status == FieldPlan::Solution::Status::Found
                                     ? figuresAt(model(), ui.lensEdit->text(), s.distanceMm)
                                     : FieldPlan::reason(model(), side, size, s));
    }
    updateMark();
}

void PlannerDialog::updatePart()
{
    bool lengthOk = false;
    bool widthOk = false;
    // Starts true so that an empty height field counts as read.
    bool heightOk = true;
    const double length = number(ui.partLengthEdit, &lengthOk);
    const double width = number(ui.partWidthEdit, &widthOk);
    const bool heightGiven = !ui.partHeightEdit->text().trimmed().isEmpty();
    const double height = heightGiven ? number(ui.partHeightEdit, &heightOk) : 0.0;
    m_partAnswer = Answer();
    ui.partToWorking->setEnabled(false);
    if (ui.partLengthEdit->text().trimmed().isEmpty() &&
        ui.partWidthEdit->text().trimmed().isEmpty()) {
        ui.partResult->setText(QString::fromUtf8("输入部件的长和宽（高可不填）"));
        updateMark();
        return;
    }
    // An unreadable length or width goes in as 0, and an unreadable height as -1, while an empty
    // height goes in as 0.
    const FieldPlan::Fit f = FieldPlan::fit(model(), ui.lensEdit->text(), lengthOk ? length : 0.0,
                                            widthOk ? width : 0.0, heightOk ? height : -1.0);
    if (f.status != FieldPlan::Fit::Status::Found) {
        ui.partResult->setText(FieldPlan::reason(f));
        updateMark();
        return;
    }
    // The marked size is the part's longer side: 300 by 200 marks 300.
    m_partAnswer = {f.distanceMm, std::max(length, width)};
    ui.partToWorking->setEnabled(true);
    QStringList lines{figuresAt(model(), ui.lensEdit->text(), f.distanceMm)};
    lines << QString::fromUtf8(f.scanField ? "扫描幅面覆盖整个部件" : "光机幅面覆盖整个部件");
    if (f.heightGiven)
        lines << QString::fromUtf8("部件顶面在 %1 MM 处").arg(figure(f.topMm));
    if (f.atMinimum)
        lines << QString::fromUtf8("部件在最小工作距离处即可覆盖");
    // One of three depth lines: depth not known, height within the depth, or height beyond it.
    if (f.heightGiven)
        lines << (!f.depthKnown ? QString::fromUtf8(FieldRules::r91NoDepthText)
                  : f.heightFits ? QString::fromUtf8("部件高 %1 MM 在景深内").arg(figure(height))
                                 : QString::fromUtf8("部件高 %1 MM 超出景深").arg(figure(height)));
    ui.partResult->setText(lines.join(QLatin1Char('\n')));
    updateMark();
}

void PlannerDialog::updateMark()
{
    updateSelection();
    // A default Answer for any mark other than Target or Part; it is static so the reference below
    // stays valid.
    static const Answer none = Answer();
    // The mark follows whichever of wanted side or part was edited last.
    const Answer &mark = m_mark == Mark::Target ? m_targetAnswer
                         : m_mark == Mark::Part ? m_partAnswer
                                                : none;
    ui.plot->setMark(mark.distanceMm, mark.sizeMm);
}

void PlannerDialog::copyTable()
{
    // Tab-separated with captions, for pasting into a spreadsheet.
    QGuiApplication::clipboard()->setText(m_table.text(QLatin1Char('\t'), true));
}

QByteArray PlannerDialog::csv() const
{
    // Comma-separated with the CLI's keys, as UTF-8 bytes; the CSV export writes these.
    return m_table.text(QLatin1Char(','), false).toUtf8();
}

void PlannerDialog::exportCsv()
{
    Platform::saveFile(this, QString::fromUtf8("导出 CSV"),
                       QStringLiteral("fieldcalc-%1.csv").arg(FieldRules::modelName(model())),
                       QString::fromUtf8("CSV 文件 (*.csv)"), csv());
}

void PlannerDialog::connectSetUp()
{
    // The working distance, tilt and slope direction feed only the plan.
    for (QLineEdit *edit : {ui.workingEdit, ui.tiltEdit})
        connect(edit, &QLineEdit::textChanged, this, &PlannerDialog::updateSetUp);
    connect(ui.alongBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &PlannerDialog::updateSetUp);
    // Setting the working field runs updateSetUp through its textChanged.
    connect(ui.targetToWorking, &QPushButton::clicked, this, [this] {
        ui.workingEdit->setText(Numbers::exact(m_targetAnswer.distanceMm));
        ui.viewTabs->setCurrentWidget(ui.setupTab);
    });
    connect(ui.partToWorking, &QPushButton::clicked, this, [this] {
        ui.workingEdit->setText(Numbers::exact(m_partAnswer.distanceMm));
        ui.viewTabs->setCurrentWidget(ui.setupTab);
    });
    connect(ui.pdfButton, &QPushButton::clicked, this, &PlannerDialog::exportSheet);
    connect(ui.stlButton, &QPushButton::clicked, this, &PlannerDialog::exportStl);
}

// The set-up as the fields say it, with what in them is no part of a plan.
SetUp PlannerDialog::planFromFields(QStringList *problems) const
{
    SetUp s;
    s.model = model();
    s.lens = ui.lensEdit->text();
    s.title = m_title;
    // A text that is no number is said so, and counts as no number (NaN).
    const auto read = [problems](const QLineEdit *edit) {
        // Empty and unreadable text both give NaN; only unreadable text adds a problem.
        double value = std::nan("");
        if (!edit->text().trimmed().isEmpty() && !Numbers::read(edit->text(), &value))
            *problems << Numbers::notANumber(edit->text().trimmed());
        return value;
    };
    s.workingMm = read(ui.workingEdit);
    // The part counts as entered when length or width holds any text, even text that doesn't read.
    s.partEntered = !ui.partLengthEdit->text().trimmed().isEmpty() ||
                    !ui.partWidthEdit->text().trimmed().isEmpty();
    s.partLength = read(ui.partLengthEdit);
    s.partWidth = read(ui.partWidthEdit);
    // An empty height is 0 rather than NaN; updateSelection and apply take only a positive height
    // as given.
    s.partHeight = ui.partHeightEdit->text().trimmed().isEmpty() ? 0.0 : read(ui.partHeightEdit);
    // A failed read adds a problem, and the set-up is still built.
    if (!readPixels(&s.cameraPixels, &s.projectorPixels))
        *problems << QString::fromUtf8("像素须写作 宽x高，各为 1 到 %1 的整数")
                         .arg(PointSpacing::maximumPixels);
    s.tiltDeg = read(ui.tiltEdit);
    // Tilted only where the text reads as a number; an angle out of range is reported and then
    // treated as no tilt.
    s.tilted = !ui.tiltEdit->text().trimmed().isEmpty() && !std::isnan(s.tiltDeg);
    if (s.tilted && !PlanRules::tiltInRange(s.tiltDeg)) {
        *problems << QString::fromUtf8("倾斜角度须在 0 到 90° 之间（不含 90°）");
        s.tilted = false;
    }
    s.along = ui.alongBox->currentIndex() == 1 ? FieldGeometry::Along::Width
                                               : FieldGeometry::Along::Length;
    // The range from the last updateTable, left not given where that found a problem.
    s.table = m_range;
    // Null while the constructor runs, before the views tab exists.
    if (m_views)
        s.views = m_views->settings(problems);
    return s;
}

void PlannerDialog::updateSetUp()
{
    QStringList problems;
    const SetUp s = planFromFields(&problems);
    // A refusal of a given distance goes to the front of the problems. An empty working field gets
    // the enter-a-distance notice only when nothing else is wrong.
    const QString refusal = PlanRules::distanceRefusal(s.model, s.lens, s.workingMm);
    if (!std::isnan(s.workingMm) && !refusal.isEmpty())
        problems.prepend(refusal);
    else if (std::isnan(s.workingMm) && problems.isEmpty())
        problems << QString::fromUtf8(FieldRules::enterDistanceNotice);
    m_problems = problems;
    // The document takes the new set-up; 拼接 then gets the plan as the document holds it.
    m_document.edit(s);
    if (m_views)
        m_views->setPlan(m_document.plan());
    showSetUp();
}

// The document's set-up on 安装示意: the drawing, its facts and the exports.
void PlannerDialog::showSetUp()
{
    const SetUpResult &result = m_document.result();
    ui.setupView->setResult(result);
    // Problems first, then the result's description lines with empty lines dropped. The accessible
    // text joins the same lines with a Chinese semicolon.
    const QStringList lines =
        m_problems +
        FieldReport::asText(describe(result)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ui.setupResult->setText(lines.join(QLatin1Char('\n')));
    ui.setupView->setAccessibleDescription(lines.join(QString::fromUtf8("；")));
    ui.pdfButton->setEnabled(result.valid);
    // STL export is enabled only where the result is valid and its volume fits FieldStl.
    ui.stlButton->setEnabled(result.valid && FieldStl::fits(result.volume));
}

QByteArray PlannerDialog::sheet() const
{
    const SetUpResult &result = m_document.result();
    // An invalid result gives empty bytes.
    return result.valid ? SetupSheet::pdf(result, font(), QDate::currentDate()) : QByteArray();
}

QByteArray PlannerDialog::workingVolumeStl() const
{
    const SetUpResult &result = m_document.result();
    const SetUp &s = result.setUp;
    return result.valid && FieldStl::fits(result.volume)
               ? FieldStl::solid(result.volume, FieldStl::description(s.model, s.workingMm))
               : QByteArray();
}

QString PlannerDialog::exportName(const char *suffix) const
{
    // For example "fieldcalc-<model>-<working distance>.pdf", with the distance formatted by
    // figure().
    return QStringLiteral("fieldcalc-%1-%2.%3")
        .arg(FieldRules::modelName(model()), figure(m_document.plan().workingMm),
             QLatin1String(suffix));
}

void PlannerDialog::exportSheet()
{
    Platform::saveFile(this, QString::fromUtf8("导出 PDF"), exportName("pdf"),
                       QString::fromUtf8("PDF 文件 (*.pdf)"), sheet());
}

void PlannerDialog::exportStl()
{
    Platform::saveFile(this, QString::fromUtf8("导出 STL"), exportName("stl"),
                       QString::fromUtf8("STL 文件 (*.stl)"), workingVolumeStl());
}

// The job is the part's, or the wanted side's where that was edited last.
void PlannerDialog::updateSelection()
{
    // Skipped until the selection tab exists.
    if (!m_selection)
        return;
    FieldSelection::Job job;
    QString described;
    if (m_mark == Mark::Target) {
        job.kind = FieldSelection::Job::Kind::Side;
        job.side = sides[qBound(0, ui.sideBox->currentIndex(), 3)];
        job.sizeMm = number(ui.sizeEdit);
        described = QString::fromUtf8("目标幅面: %1 %2 MM")
                        .arg(FieldPlan::sideCaption(job.side), figure(job.sizeMm));
    } else {
        // The plan's part, as the fields wrote it.
        const SetUp &plan = m_document.plan();
        // Unreadable length or width reach the job as NaN, as planFromFields read them.
        job.lengthMm = plan.partLength;
        job.widthMm = plan.partWidth;
        // Only a positive height is named in the description; 0 or NaN leave it out.
        const bool height = plan.partHeight > 0.0;
        job.heightMm = plan.partHeight;
        described = QString::fromUtf8("部件: %1 × %2%3 MM")
                        .arg(figure(job.lengthMm), figure(job.widthMm),
                             height ? QString::fromUtf8(" × ") + figure(job.heightMm) : QString());
    }
    m_selection->setJob(job, described);
}

void PlannerDialog::adopt(int model, const QString &lens, double distanceMm, bool severalViews)
{
    // Where the combo's index changes, its signal runs modelChanged before the lens and distance
    // are set.
    selectModel(model);
    // Only a model that takes a lens gets 选型's lens; for the others the field is left as it is.
    if (FieldRules::model(model)->takesLens)
        ui.lensEdit->setText(lens);
    ui.workingEdit->setText(Numbers::exact(distanceMm));
    // Several views: laid out on 拼接, with the overlap 选型 asked them with.
    if (severalViews && ui.overlapEdit->text().trimmed().isEmpty())
        ui.overlapEdit->setText(Numbers::exact(FieldViews::defaultOverlap * 100.0));
    // Several views open 拼接; a single view opens the set-up tab.
    ui.viewTabs->setCurrentWidget(severalViews ? ui.viewsTab : ui.setupTab);
}

// The model's kept pixel counts into the fields, without keeping them again.
void PlannerDialog::showPixels()
{
    // Blocked so that the texts set here don't run pixelsEdited, which would keep them in settings
    // again.
    const QSignalBlocker camera(ui.cameraPixelsEdit);
    const QSignalBlocker projector(ui.projectorPixelsEdit);
    // A model without a camera disables the camera field, and readPixels then skips its text.
    const bool hasCamera = FieldRules::model(model())->hasCamera;
    ui.cameraPixelsEdit->setEnabled(hasCamera);
    ui.cameraPixelsLabel->setEnabled(hasCamera);
    ui.cameraPixelsEdit->setText(PointSpacing::text(PixelSettings::camera(model())));
    ui.projectorPixelsEdit->setText(PointSpacing::text(PixelSettings::projector(model())));
    PointSpacing::Pixels cameraPixels;
    PointSpacing::Pixels projectorPixels;
    // The counts read back from the fields set the table's point-spacing columns.
    readPixels(&cameraPixels, &projectorPixels);
    m_table.setPixels(cameraPixels, projectorPixels);
}

// Both fields read; false where one holds text that is no pixel count.
bool PlannerDialog::readPixels(PointSpacing::Pixels *camera, PointSpacing::Pixels *projector) const
{
    bool ok = true;
    // A disabled camera field reads as empty.
    const QString cameraText =
        ui.cameraPixelsEdit->isEnabled() ? ui.cameraPixelsEdit->text() : QString();
    if (!cameraText.trimmed().isEmpty())
        ok = PointSpacing::parse(cameraText, camera);
    if (!ui.projectorPixelsEdit->text().trimmed().isEmpty())
        ok = PointSpacing::parse(ui.projectorPixelsEdit->text(), projector) && ok;
    return ok;
}

void PlannerDialog::pixelsEdited()
{
    PointSpacing::Pixels camera;
    PointSpacing::Pixels projector;
    // A plan's own pixel counts are the plan's: only the user's typing keeps them.
    if (readPixels(&camera, &projector) && !m_opening) {
        PixelSettings::keep(model(), camera, projector);
        m_selection->setPixels(model(), camera, projector);
    }
    m_table.setPixels(camera, projector);
    updateSetUp();
}

// The set-up as the planner shows it, with its table and title: what 保存… keeps.
SetUp PlannerDialog::setUp() const
{
    return m_document.plan();
}

// True where the set-up was saved.
bool PlannerDialog::saveSetUp()
{
    const SetUp &s = m_document.plan();
    SetUpFile::Refusal why;
    // A plan that SetUpFile does not accept is refused with its reason before any file dialog
    // opens.
    if (!SetUpFile::acceptable(s, &why)) {
        QMessageBox::warning(this, QString::fromUtf8("保存设置"),
                             QString::fromUtf8("当前的设置不完整，无法保存：%1").arg(why.chinese));
        return false;
    }
    if (!Platform::saveFile(this, QString::fromUtf8("保存设置"), exportName("fieldcalc"),
                            QString::fromUtf8("fieldcalc 设置 (*.fieldcalc)"), SetUpFile::write(s)))
        return false;
    // Marked saved only after saveFile succeeds, so a cancelled save leaves the window modified.
    m_document.markSaved();
    return true;
}

// Runs then once an edited plan may go: saved first, or dropped; not where the
// user keeps it (取消). Asked without a nested event loop, which the web page has
// none of.
void PlannerDialog::whenEditsMayGo(const std::function<void()> &then)
{
    // An unmodified plan runs then straight away.
    if (!m_document.isModified())
        return then();
    auto *ask =
        new QMessageBox(QMessageBox::Question, QString::fromUtf8("距离规划"),
                        QString::fromUtf8("设置已修改，是否保存？"),
                        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    ask->setAttribute(Qt::WA_DeleteOnClose);
    ask->button(QMessageBox::Save)->setText(QString::fromUtf8("保存"));
    ask->button(QMessageBox::Discard)->setText(QString::fromUtf8("不保存"));
    ask->button(QMessageBox::Cancel)->setText(QString::fromUtf8("取消"));
    ask->setDefaultButton(QMessageBox::Save);
    ask->setEscapeButton(QMessageBox::Cancel);
    // The answer arrives through finished. Cancel, or a Save that doesn't succeed, leaves then
    // unrun, so the window and its edits stay.
    connect(ask, &QMessageBox::finished, this, [this, ask, then] {
        const QMessageBox::StandardButton answer = ask->standardButton(ask->clickedButton());
        if (answer == QMessageBox::Discard || (answer == QMessageBox::Save && saveSetUp()))
            then();
    });
    ask->open();
}

void PlannerDialog::reject()
{
    // Rejecting the dialog first asks about unsaved edits, and closes only once they may go.
    whenEditsMayGo([this] { QDialog::reject(); });
}

void PlannerDialog::openSetUp()
{
    whenEditsMayGo([this] {
        const QString title = QString::fromUtf8("打开设置");
        Platform::openFile(this, title, QString::fromUtf8("fieldcalc 设置 (*.fieldcalc)"),
                           SetUpFile::maximumBytes,
                           [this, title](const QString &name, const QByteArray &bytes) {
                               // Any state other than Opened shows the notice and leaves the
                               // fields as they were.
                               const auto given = SetUpOpening::fromBytes(name, bytes);
                               if (given.state == SetUpOpening::Given::State::Opened)
                                   return apply(given.setUp, given.name);
                               QMessageBox::warning(this, title, given.notice);
                           });
    });
}

// A set-up read from a file into the planner's fields, as it was typed; each
// field's own update follows, and the plan opened is the document's.
void PlannerDialog::apply(const SetUp &s, const QString &name)
{
    using Numbers::exact;
    // While set, pixelsEdited does not keep the file's pixel counts as the user's own.
    m_opening = true;
    m_title = s.title; // before the fields, whose updates evaluate the set-up with it
    selectModel(s.model);
    if (FieldRules::model(s.model)->takesLens)
        ui.lensEdit->setText(s.lens);
    // A table not given in the file leaves the current range in place.
    if (s.table.given) {
        ui.fromEdit->setText(exact(s.table.fromMm));
        ui.toEdit->setText(exact(s.table.toMm));
        ui.stepEdit->setText(exact(s.table.stepMm));
    }
    // A part not entered clears all three part fields.
    ui.partLengthEdit->setText(s.partEntered ? exact(s.partLength) : QString());
    ui.partWidthEdit->setText(s.partEntered ? exact(s.partWidth) : QString());
    ui.partHeightEdit->setText(s.partEntered && s.partHeight > 0.0 ? exact(s.partHeight)
                                                                   : QString());
    ui.alongBox->setCurrentIndex(s.along == FieldGeometry::Along::Width ? 1 : 0);
    ui.tiltEdit->setText(s.tilted ? exact(s.tiltDeg) : QString());
    ui.cameraPixelsEdit->setText(PointSpacing::text(s.cameraPixels));
    ui.projectorPixelsEdit->setText(PointSpacing::text(s.projectorPixels));
    ui.workingEdit->setText(exact(s.workingMm));
    m_views->showSettings(s.views);
    // One more full update after every field is in, then the plan built from them becomes the
    // document's unmodified state.
    updateSetUp();
    m_opening = false;
    m_document.open(m_document.plan());
    // The title shows the set-up's own title, or the file's name where it has none.
    m_name = s.title.isEmpty() ? name : s.title;
    setWindowTitle(QString::fromUtf8("距离规划 — %1[*]").arg(m_name));
    ui.viewTabs->setCurrentWidget(ui.setupTab);
}
