// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#ifndef ENGINELIBRARYDIALOG_H
#define ENGINELIBRARYDIALOG_H

#include "EngineDescription.h"
#include "ui_EngineLibraryDialog.h"

#include <QDialog>

// The user's engines: added, edited, duplicated (from a built-in engine too),
// removed, imported and exported, each checked as it is typed, with the reason
// beside it, and drawn over distance. 保存 keeps the whole catalogue.
class EngineLibraryDialog : public QDialog
{
    Q_OBJECT

public:
    explicit EngineLibraryDialog(QWidget *parent = nullptr);

    // The engines as they stand in the dialog, each valid.
    const QVector<Engines::Description> &engines() const { return m_engines; }
    // Why the engine being edited is not one yet; empty where it is.
    QString problem() const { return ui.reasonLabel->property("problem").toString(); }

    void accept() override;

signals:
    // The catalogue was kept: the engines in it changed.
    void kept();

private:
    void connectButtons();
    void showEngines(int current);
    void showEngine(int row);
    void addRow(const QString &lens, bool scan, const Engines::FieldPoints &points);
    Engines::Description engineFromFields(QString *problem) const;
    bool readLenses(Engines::Description &e, QString *problem) const;
    void edited();
    void add(Engines::Description engine);
    void duplicate();
    void remove();
    void import();
    void exportCatalogue();
    int current() const { return ui.engineList->currentRow(); }

    Ui::EngineLibraryDialogClass ui;
    QVector<Engines::Description> m_engines;
    bool m_showing = false; // the fields are being filled, not typed into
};

#endif // ENGINELIBRARYDIALOG_H
