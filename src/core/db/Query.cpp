/*
 * A dataset built on a statement template, fields, a row store chosen at open, a cursor, an edit
 * buffer and a master link. open binds the master's values, starts the store and reads one row. It
 * then sorts in memory unless the store is windowed, and restores the cursor by key; closeInternal
 * records that key first. Moves post a pending edit first. Edit, insert, post, cancel and remove
 * work through the edit buffer and RecordWriter, then update the store and emit row signals. A
 * change of order re-sorts the held rows, or reopens a windowed query so that the engine orders
 * its keys.
 */
#include "db/Query.h"

#include "db/AppError.h"
#include "db/Database.h"
#include "db/KeyedSelectBuilder.h"
#include "db/RecordChangedElsewhere.h"
#include "db/RecordWriter.h"
#include "db/RowStoreStart.h"
#include "db/Statement.h"
#include "notice/OperatorQuestions.h"

#include <algorithm>

// The cursor is given the loaded row count and fetchMore, so it can read further rows itself when
// asked to move.
Query::Query(Database *db, QObject *parent)
    : QObject(parent), m_db(db), m_fields(this),
      m_cursor([this] { return loadedCount(); }, [this](int count) { return fetchMore(count); })
{
}

Query::~Query() = default;

void Query::setSql(const QString &sql)
{
    close();
    m_template.setSql(sql);
    // This runs after close, which recorded the current key, so the new statement does not return
    // to the old statement's record.
    m_cursor.forgetPosition();
}

void Query::setMacro(const QString &name, const QString &value) { m_template.setMacro(name, value); }
QString Query::macro(const QString &name) const { return m_template.macro(name); }
void Query::setParam(const QString &name, const QVariant &value) { m_template.setParam(name, value); }
QVariant Query::param(const QString &name) const { return m_template.param(name); }
QString Query::expandedSql() const { return m_template.expandedSql(); }

QString Query::updateTable() const
{
    // When no update table is set, the first field's origin table is used.
    return m_updateTable.isEmpty() ? m_fields.firstOriginTable() : m_updateTable;
}

Field *Query::findField(const QString &name) const { return m_fields.find(name); }
Field &Query::fieldByName(const QString &name) const { return m_fields.byName(name); }
int Query::columnOf(const QString &name) const { return m_fields.columnOf(name); }

void Query::prepareFields()
{
    Statement statement(*m_db, expandedSql());
    m_fields.bind(statement, *m_db);
}

QString Query::orderedSql() const
{
    // m_windowed is false until an open with a windowed store, so until then this is just the
    // expanded SQL.
    const auto statements = m_windowed ? KeyedSelectBuilder::forQuery(expandedSql(), m_fields, findKeyField(), m_sortOrder, m_db->dialect())
                                       : std::nullopt;
    return statements ? statements->orderedStatement() : expandedSql();
}

void Query::forEachRow(const std::function<void(const Row &)> &visit)
{
    if (!isOpen())
        return;
    // A store that keeps every row is read to its end first; a windowed store is visited without
    // fetching.
    if (m_store->keepsEveryRow())
        fetchAll();
    m_store->forEachRow(visit);
}

void Query::open()
{
    // This is set even when the query is already open; followMaster reopens only while it is set.
    m_wantActive = true;
    if (isOpen())
        return;
    // The master's current values are bound before the store starts, so the detail's statement
    // uses them.
    m_masterLink.bindParams(m_template);
    m_store = RowStoreStart::start(*m_db, m_template, m_fields,
                                   {m_windowWanted, [this] { return findKeyField(); }, m_sortOrder});
    // A windowed store gets its order from the engine, so the in-memory sort below is skipped for
    // it.
    m_windowed = !m_store->keepsEveryRow();
    m_edit.setState(State::Browse);
    {
        Database::CommandScope scope(*m_db);
        m_store->readOne();
    }
    if (!m_sortOrder.isEmpty() && !m_windowed)
        sortRows();
    // The cursor finds the record it left by the key field; this is how refresh keeps the
    // operator's record.
    m_cursor.restore(*m_store, *m_db, findKeyField());
    emit opened();
    emit stateChanged();
    emit currentRowChanged(row());
    if (onAfterOpen)
        onAfterOpen(*this);
}

void Query::close()
{
    // Only close clears the wish to be open. refresh and followMaster call closeInternal, so it
    // survives them.
    m_wantActive = false;
    closeInternal();
}

void Query::closeInternal()
{
    if (!isOpen())
        return;
    if (onBeforeClose)
        onBeforeClose(*this);
    // The key is taken before the store is reset, because keyAt reads from the store.
    m_cursor.leave(keyAt(row()));
    m_store.reset();
    m_edit.clear();
    m_edit.setState(State::Inactive);
    emit closed();
    emit stateChanged();
}

void Query::refresh()
{
    closeInternal();
    open();
}

// A row read so far; a windowed query reads the page around it by key when it is not held.
const Query::Row &Query::rowAt(int row) const
{
    return m_store->rowAt(row, this->row());
}

QVariant Query::keyAt(int row) const
{
    if (row < 0 || row >= loadedCount())
        return QVariant();
    // A new row has no key until it is saved, unless one was given to it.
    if (row == this->row() && state() == State::Insert)
        return keyOfRow(m_edit.values());
    return m_store->keyAt(row, findKeyField());
}

int Query::fetchMore(int count)
{
    const int before = loadedCount();
    // Returns 0 without reading when every row is loaded or count is zero or less.
    if (isFullyLoaded() || count <= 0)
        return 0;
    {
        Database::CommandScope scope(*m_db);
        for (int i = 0; i < count && m_store->readOne(); ++i) {
        }
    }
    const int arrived = loadedCount() - before;
    // The range is inclusive. For example, 100 rows before and 50 arriving gives rowsLoaded(100,
    // 149).
    if (arrived > 0)
        emit rowsLoaded(before, loadedCount() - 1);
    return arrived;
}

void Query::fetchAll()
{
    // Reads in batches of 4096 until a batch brings no rows.
    while (fetchMore(4096) > 0) {
    }
}

bool Query::isEmpty()
{
    if (!isOpen())
        return true;
    // Reads one row when none is loaded yet, so an open query that has not fetched anything still
    // answers correctly.
    if (loadedCount() == 0)
        fetchMore(1);
    return loadedCount() == 0;
}

int Query::recordCount()
{
    if (!isOpen())
        return 0;
    fetchAll();
    return loadedCount();
}

void Query::setRow(int row)
{
    // Moving to the current row emits nothing and skips onAfterScroll.
    if (row == this->row())
        return;
    m_cursor.setRow(row);
    emit currentRowChanged(row);
    if (onAfterScroll)
        onAfterScroll(*this);
}

// A move saves the row being edited first.
void Query::leaveRecord(const char *operation)
{
    // A closed query throws before any post is tried.
    requireBrowsable(operation);
    if (isEditing())
        post();
}

void Query::requireBrowsable(const char *operation) const
{
    if (!isOpen())
        throw AppError(QStringLiteral("Cannot perform this operation on a closed dataset (%1)")
                           .arg(QLatin1String(operation)));
}

void Query::first()
{
    leaveRecord("first");
    // Called for its effect of reading a first row when none is loaded yet.
    isEmpty();
    setRow(m_cursor.first());
}

void Query::last()
{
    leaveRecord("last");
    setRow(m_cursor.last());
}

void Query::next()
{
    leaveRecord("next");
    if (const auto to = m_cursor.next())
        setRow(*to);
}

void Query::prior()
{
    leaveRecord("prior");
    if (const auto to = m_cursor.prior())
        setRow(*to);
}

bool Query::moveTo(int row)
{
    // Staying on the current row only checks that the query is open; a pending edit is not posted.
    if (row == this->row()) {
        requireBrowsable("move");
        return true;
    }
    leaveRecord("move");
    const auto to = m_cursor.moveTo(row);
    if (to)
        setRow(*to);
    // False when the cursor cannot reach the row.
    return to.has_value();
}

Field *Query::findKeyField() const
{
    return m_fields.keyOf(updateTable());
}

QVariant Query::keyOfRow(const Row &row) const
{
    const Field *key = findKeyField();
    // A key column beyond the row's size gives a null value rather than a lookup.
    return key && key->columnIndex() < row.size() ? row.at(key->columnIndex()) : QVariant();
}

QVariant Query::currentKey() const
{
    if (row() < 0 || row() >= loadedCount())
        return QVariant();
    // While editing, the key comes from the edit buffer, because the row may not be in the store
    // yet.
    return isEditing() ? keyOfRow(m_edit.values()) : keyAt(row());
}

QVariant Query::rawValue(int row, int column) const
{
    if (column < 0)
        return QVariant();
    // The current row being edited answers from the edit buffer, ahead of the bounds check.
    if (row == this->row() && isEditing())
        return m_edit.value(column);
    if (row < 0 || row >= loadedCount())
        return QVariant();
    return rowAt(row).value(column);
}

QVariant Query::currentRawValue(int column) const
{
    return rawValue(row(), column);
}

void Query::setCurrentRawValue(Field &field, const QVariant &stored)
{
    if (!isEditing())
        throw AppError(QStringLiteral("Dataset not in edit or insert mode"));
    // fieldChanged is emitted only when the buffer reports that the value changed.
    if (m_edit.change(field.columnIndex(), stored))
        emit fieldChanged(&field);
}

bool Query::isFieldModified(const Field &field) const
{
    return m_edit.isChanged(field.columnIndex());
}

void Query::requireWritable() const
{
    if (!isOpen())
        throw AppError(QStringLiteral("Cannot perform this operation on a closed dataset"));
    if (m_readOnly)
        throw AppError(QStringLiteral("Cannot modify a read-only dataset"));
}

RecordWriter Query::writer() const
{
    return RecordWriter(*m_db, m_fields, updateTable(), RecordWriter::readValuesFor(*m_db));
}

void Query::setState(State state)
{
    // stateChanged is emitted only when the buffer reports a different state.
    if (m_edit.setState(state))
        emit stateChanged();
}

void Query::edit()
{
    if (isEditing())
        return;
    requireWritable();
    // Editing an empty query starts an insert instead.
    if (isEmpty()) {
        insert();
        return;
    }
    if (onBeforeEdit)
        onBeforeEdit(*this);
    m_edit.startFrom(rowAt(row()));
    setState(State::Edit);
}

void Query::insert()
{
    if (isEditing())
        post();
    requireWritable();
    if (onBeforeInsert)
        onBeforeInsert(*this);
    const int columns = m_store->columnCount();
    // The new row goes at the current row, or at 0 when there is no current row (row -1).
    const int at = std::max(row(), 0);
    // One column more than the query's own holds the store's ordinal for the new row.
    m_edit.startEmpty(columns + 1);
    m_edit.takeStored(columns, m_store->takeOrdinal());
    m_store->insertRow(at, m_edit.values());
    m_cursor.setRow(at);
    // Clears both end marks, since the cursor now stands on a real row.
    m_cursor.setEnds(false, false);
    m_edit.setState(State::Insert);
    emit rowInserted(at);
    emit currentRowChanged(at);
    emit stateChanged();
    m_fields.applyDefaults(*m_db);
    if (onNewRecord)
        onNewRecord(*this);
    // Both the defaults and whatever onNewRecord set are counted as unmodified.
    m_edit.setUnmodified(); // the defaults of a new row are not a change the user made
}

void Query::append()
{
    if (isEditing())
        post();
    requireWritable();
    fetchAll();
    // For example, with 10 rows loaded the cursor goes to 10, and insert places the row there.
    m_cursor.setRow(loadedCount()); // the new row goes after the last one
    insert();
}

void Query::post()
{
    if (!isEditing())
        return;
    if (onBeforePost)
        onBeforePost(*this);
    RecordWriter record = writer();
    record.requireValues(m_edit);
    if (state() == State::Insert) {
        record.insert(m_edit);
    } else {
        // offerReadingAgain always throws, so on a conflict the store row is not replaced and the
        // state does not change here.
        try {
            record.update(m_edit, rowAt(row()));
        } catch (const RecordChangedElsewhere &) {
            offerReadingAgain();
        }
    }
    m_postedKey = keyOfRow(m_edit.values());
    // The store's row takes the posted values and the key read from them.
    m_store->replaceRow(row(), m_edit.values(), m_postedKey);
    m_edit.clear();
    setState(State::Browse);
    emit rowUpdated(row());
    if (onAfterPost)
        onAfterPost(*this);
}

void Query::cancel()
{
    if (!isEditing())
        return;
    // Taken before the buffer is cleared, which makes the state unknown afterward.
    const bool inserting = state() == State::Insert;
    m_edit.clear();
    m_edit.setState(State::Browse);
    if (inserting) {
        const int removed = row();
        m_store->eraseRow(removed);
        emit rowRemoved(removed);
        standAfterRemoval(removed);
    } else {
        emit rowUpdated(row());
    }
    emit stateChanged();
}

void Query::remove()
{
    // A row that was never saved is only cancelled; nothing is written.
    if (state() == State::Insert) {
        cancel();
        return;
    }
    requireWritable();
    if (isEmpty())
        throw AppError(QStringLiteral("Cannot perform this operation on an empty dataset"));
    if (onBeforeDelete)
        onBeforeDelete(*this);
    // Pending edits are dropped, so the deletion is written from the stored row.
    if (state() == State::Edit)
        cancel();
    try {
        writer().remove(rowAt(row()));
    } catch (const RecordChangedElsewhere &) {
        // Shown as an error by whoever asked for the deletion, so that a transaction around it
        // (the records that go with it) is rolled back rather than committed as a refusal.
        refresh();
        throw;
    }
    const int removed = row();
    m_store->eraseRow(removed);
    emit rowRemoved(removed);
    // When the last loaded row was removed, one more row is read so that a row not yet fetched can
    // take its place.
    if (removed >= loadedCount())
        fetchMore(1);
    standAfterRemoval(removed);
    if (onAfterDelete)
        onAfterDelete(*this);
}

// Another desk changed or deleted the record after it was read. Its edits are dropped only when
// the operator agrees to read the record again; otherwise it stays in editing with what was typed.
void Query::offerReadingAgain()
{
    const bool readAgain = OperatorQuestions::current().confirm(
        parent(), RecordChangedElsewhere::kMessage + QStringLiteral("\n\n") + RecordChangedElsewhere::kReadAgainQuestion,
        OperatorQuestions::Agree::Yes);
    if (readAgain) {
        cancel();
        refresh();
    }
    // Thrown whether or not the operator agreed, so post stops without clearing the edit or
    // changing the state.
    throw SilentAbort();
}

// The row that took the removed row's place becomes current (the last row when it was last).
void Query::standAfterRemoval(int removed)
{
    // For example, removing row 4 leaves 4 rows, so min(4, 3) = 3 becomes current; removing row 2
    // keeps 2 current.
    m_cursor.setRow(std::min(removed, loadedCount() - 1));
    // End of data is marked when no rows are left.
    m_cursor.setEnds(isBof(), loadedCount() == 0);
    emit currentRowChanged(row());
}

void Query::setSortOrder(const QString &order)
{
    // A reorder is needed only while open and when either the old or the new order is non-empty.
    const bool reorders = isOpen() && (!m_sortOrder.isEmpty() || !order.isEmpty());
    // refresh goes through closeInternal, which clears the edit buffer without saving, so the edit
    // is posted first.
    if (reorders && m_windowed && isEditing())
        post(); // saved under the ordering it was read in
    m_sortOrder = order;
    if (!reorders)
        return;
    if (m_windowed) {
        refresh(); // the engine orders the keys again; the current record is found by its key
    } else {
        if (isEditing())
            post();
        sortRows();
    }
    emit rowsReordered();
    emit currentRowChanged(row());
}

// Orders every row held by the named fields; the current record stays current.
void Query::sortRows()
{
    const auto terms = m_fields.sortTerms(m_sortOrder);
    // If names give no terms, the rows stay as they are; an empty order still goes on with no
    // terms.
    if (terms.empty() && !m_sortOrder.isEmpty())
        return;
    fetchAll();
    // The store returns the new place of the row that was current.
    m_cursor.setRow(m_store->sortBy(terms, row()));
}

void Query::setMaster(Query *master, const QStringList &masterFields)
{
    m_masterLink.attach(*this, master, masterFields, [this] { followMaster(); });
}

// A detail that follows its master to another record starts at its first row; when the master
// only re-read the same record, the detail keeps its record.
void Query::followMaster()
{
    // A detail the operator closed stays closed when its master moves.
    if (!m_wantActive)
        return;
    closeInternal();
    m_cursor.forgetPlace();
    // With a closed master the detail stays closed but still wants to be open; the master's opened
    // signal then brings it back.
    if (master() && master()->isOpen())
        open();
}
