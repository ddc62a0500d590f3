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
    DatabaseErrorKind kind() const noexcept { return m_kind; }
    bool repeatsFailedOpening() const noexcept { return m_origin == Origin::FailedOpening; }

private:
    DatabaseErrorKind m_kind;
    Origin m_origin;
};
