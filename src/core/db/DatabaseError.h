#pragma once
#include "db/AppError.h"
#include "db/DatabaseErrorKind.h"

// An error reported by the database engine, with its own message and the kind of failure.
class DatabaseError : public AppError {
public:
    enum class Origin {
        Engine,
        // The connection was never opened; the error repeats why the opening failed.
        FailedOpening,
    };
    DatabaseError(const QString &message, DatabaseErrorKind kind, Origin origin = Origin::Engine)
        : AppError(message), m_kind(kind), m_origin(origin)
    {
    }
    // Until every thrower names the kind: an engine's numeric result code, kept for code().
    DatabaseError(const QString &message, int code, Origin origin = Origin::Engine)
        : AppError(message), m_kind(DatabaseErrorKind::Other), m_code(code), m_origin(origin)
    {
    }
    DatabaseErrorKind kind() const noexcept { return m_kind; }
    int code() const noexcept { return m_code; }
    bool repeatsFailedOpening() const noexcept { return m_origin == Origin::FailedOpening; }

private:
    DatabaseErrorKind m_kind;
    int m_code = 0;
    Origin m_origin;
};
