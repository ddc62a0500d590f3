/*
 * Wraps one libpq result and converts its text-format values into the variants the program reads
 * from the embedded register, choosing the conversion by each column's type oid. value() and
 * isText() treat the same oids as numbers. rowCount, columnCount and changedRows read 0 on an
 * empty PgResult, while the per-cell accessors pass the handle straight to libpq.
 */
#include "postgres/PgResult.h"

#include <libpq-fe.h>

namespace {

// The server's type oids (pg_type) the program reads as numbers.
constexpr Oid kBoolOid = 16;
constexpr Oid kInt8Oid = 20;
constexpr Oid kInt2Oid = 21;
constexpr Oid kInt4Oid = 23;
constexpr Oid kOidOid = 26;
constexpr Oid kFloat4Oid = 700;
constexpr Oid kFloat8Oid = 701;
constexpr Oid kNumericOid = 1700;

} // namespace

void PgResult::Release::operator()(pg_result *result) const
{
    // This is the deleter of m_result, so PQclear runs exactly once, when the owning PgResult goes
    // or is assigned over.
    PQclear(result);
}

PgResult::PgResult(pg_result *result) : m_result(result) {}

int PgResult::rowCount() const
{
    return m_result ? PQntuples(m_result.get()) : 0;
}

int PgResult::columnCount() const
{
    return m_result ? PQnfields(m_result.get()) : 0;
}

QString PgResult::columnName(int column) const
{
    return QString::fromUtf8(PQfname(m_result.get(), column));
}

bool PgResult::isNull(int row, int column) const
{
    return PQgetisnull(m_result.get(), row, column) != 0;
}

QVariant PgResult::value(int row, int column) const
{
    if (isNull(row, column))
        return {};
    const char *text = PQgetvalue(m_result.get(), row, column);
    const int length = PQgetlength(m_result.get(), row, column);
    switch (PQftype(m_result.get(), column)) {
    case kBoolOid:
        // Booleans arrive as the text "t" or "f", so "t" gives 1 and anything else gives 0.
        return qint64(text[0] == 't' ? 1 : 0);
    case kInt2Oid:
    case kInt4Oid:
    case kInt8Oid:
    case kOidOid:
        // fromRawData wraps the result's own buffer without copying it, and the number is parsed
        // before the wrapper goes.
        return QByteArray::fromRawData(text, length).toLongLong();
    case kFloat4Oid:
    case kFloat8Oid:
        return QByteArray::fromRawData(text, length).toDouble();
    case kNumericOid: {
        // The server's sum of integers is a numeric; a whole one reads as the integer the embedded
        // engine gives for such a sum.
        const QByteArray digits = QByteArray::fromRawData(text, length);
        bool whole = false;
        // "42" parses whole and comes back as qint64 42, while "42.5" or a value too large for
        // qint64 fails the integer parse and comes back as a double.
        const qint64 integer = digits.toLongLong(&whole);
        if (whole)
            return integer;
        return digits.toDouble();
    }
    default:
        // Any other type, for example text or the stored date texts, comes back as its UTF-8 text
        // of the given length.
        return QString::fromUtf8(text, length);
    }
}

bool PgResult::isText(int column) const
{
    switch (PQftype(m_result.get(), column)) {
    case kBoolOid:
    case kInt2Oid:
    case kInt4Oid:
    case kInt8Oid:
    case kOidOid:
    case kFloat4Oid:
    case kFloat8Oid:
    case kNumericOid:
        return false;
    default:
        return true;
    }
}

const char *PgResult::rawText(int row, int column, int *length) const
{
    *length = PQgetlength(m_result.get(), row, column);
    return PQgetvalue(m_result.get(), row, column);
}

unsigned PgResult::columnType(int column) const
{
    return PQftype(m_result.get(), column);
}

unsigned PgResult::sourceTable(int column) const
{
    return PQftable(m_result.get(), column);
}

int PgResult::sourceColumn(int column) const
{
    return PQftablecol(m_result.get(), column);
}

qint64 PgResult::changedRows() const
{
    // A command that reports no count gives an empty text here, which parses as 0.
    return m_result ? QByteArray(PQcmdTuples(m_result.get())).toLongLong() : 0;
}
