// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#ifndef PLANDOCUMENT_H
#define PLANDOCUMENT_H

#include "SetUp.h"

#include <QObject>

// The plan the planner edits: one set-up and its one evaluation. The planner's
// tabs, the set-up view, the sheet and the exports read it here; the fields
// write their edits into it. It knows whether it differs from what was last
// opened or saved.
class PlanDocument : public QObject
{
    Q_OBJECT

public:
    explicit PlanDocument(QObject *parent = nullptr);

    const SetUp &plan() const { return m_result.setUp; }
    const SetUpResult &result() const { return m_result; }
    bool isModified() const { return m_modified; }

    // An edit: evaluated once, and the document modified where it differs.
    void edit(const SetUp &plan);
    // A plan opened, or the one a planner starts with: not modified.
    void open(const SetUp &plan);
    // What was saved is what the document holds.
    void markSaved();

signals:
    void changed(); // the plan and its result
    void modifiedChanged(bool modified);

private:
    void setModified(bool modified);

    SetUpResult m_result = evaluate(SetUp());
    SetUp m_saved;
    bool m_modified = false;
};

#endif // PLANDOCUMENT_H
