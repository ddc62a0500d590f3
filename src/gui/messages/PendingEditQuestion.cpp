/*
 * Closes any open cell editor, checks the queries for unsaved edits and asks the save question
 * once for all of them. It then saves or cancels each query in the constructor's order. Queries
 * are held through QPointer, so one freed in the meantime is skipped by every step.
 */
#include "messages/PendingEditQuestion.h"

#include "db/ErrorSink.h"
#include "db/Query.h"
#include "messages/MessageBoxes.h"

#include <QAbstractItemView>
#include <QApplication>

PendingEditQuestion::PendingEditQuestion(QWidget *owner, const QList<Query *> &queries) : m_owner(owner)
{
    for (Query *query : queries)
        m_queries << query;
}

bool PendingEditQuestion::resolve()
{
    commitOpenCellEditor();
    // Committing the open cell editor first makes a value still being typed count as a
    // modification here.
    if (!hasChanges())
        return true;
    switch (MessageBoxes::askSaveChanges(m_owner)) {
    case MessageBoxes::PendingChanges::Save:
        return saveAll();
    case MessageBoxes::PendingChanges::Discard:
        discardAll();
        return true;
    case MessageBoxes::PendingChanges::Stay:
        break;
    }
    return false;
}

bool PendingEditQuestion::hasChanges() const
{
    for (const QPointer<Query> &query : m_queries) {
        if (query && query->isOpen() && query->isEditing() && query->isModified())
            return true;
    }
    return false;
}

void PendingEditQuestion::commitOpenCellEditor()
{
    QWidget *focus = QApplication::focusWidget();
    // A focused widget outside the owner belongs to another window, and its editor is left alone.
    if (!focus || !m_owner || !m_owner->isAncestorOf(focus))
        return;
    for (QWidget *widget = focus->parentWidget(); widget; widget = widget->parentWidget()) {
        if (auto *view = qobject_cast<QAbstractItemView *>(widget)) {
            // Moving focus to the view closes its cell editor, which puts the typed value into the
            // record.
            if (view->viewport()->isAncestorOf(focus))
                view->setFocus();
            // Only the nearest enclosing item view is considered, whether or not its viewport
            // holds the focus.
            return;
        }
    }
}

// A record that was only opened for editing, or a new one with nothing typed, has nothing to
// save: it is let go as it is.
bool PendingEditQuestion::saveAll()
{
    for (const QPointer<Query> &query : m_queries) {
        if (!query || !query->isOpen() || !query->isEditing())
            continue;
        if (!query->isModified()) {
            query->cancel();
            continue;
        }
        // The first post that ErrorSink::guard reports as failed stops the loop, and later queries
        // stay in edit.
        if (!ErrorSink::guard([&] { query->post(); }))
            return false;
    }
    return true;
}

void PendingEditQuestion::discardAll()
{
    for (const QPointer<Query> &query : m_queries) {
        if (query && query->isEditing())
            query->cancel();
    }
}
