#pragma once

// What went wrong, in words every engine can map its own codes to. Rules that react to a
// failure (a register held by another program, a file that is no register) look at the kind,
// never at an engine's number; the engine's own text travels beside it for the operator.
enum class DatabaseErrorKind {
    Other,
    // Another program or connection holds what this statement needs (a lock, a busy table).
    InUse,
    // A NOT NULL, UNIQUE, CHECK or FOREIGN KEY rule refused the change.
    Constraint,
    // The register could not be opened or reached at all.
    CannotOpen,
    // What was opened is not a register of this engine (a foreign or an encrypted file).
    NotADatabase,
    // The register is damaged (a failed integrity check, a malformed page).
    Corrupt,
    // The connection was used in a way it does not allow (closed, finished, wrong order).
    Misuse,
    // The register or the disk refuses writing (read-only, full).
    CannotWrite,
    // A statement names a table, column or function the register does not have.
    MissingObject,
};
