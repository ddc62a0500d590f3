#pragma once

class Database;

// One transaction of the register, rolled back when it goes out of scope uncommitted, so that
// an error on the way leaves nothing half written.
//
// A transaction does not nest: by default one started while another is open fails with the
// engine's error instead of silently becoming part of the outer one. A caller that may run inside its
// caller's transaction asks to join it; then commit and rollback are the outer owner's, and this
// one neither commits nor rolls back.
class Transaction {
public:
    enum class Nesting { Refuse, JoinOuter };

    // Begins the transaction (or joins an open one); throws the engine's error when it cannot.
    explicit Transaction(Database &db, Nesting nesting = Nesting::Refuse);
    // Rolls back unless committed; a failed rollback is reported, not thrown.
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    // Makes the work permanent (nothing when joined to an outer transaction). Throws the
    // engine's error; the transaction is then rolled back when this object goes.
    void commit();
    // Undoes the work now instead of at the end of the scope (nothing when joined).
    void rollback();

    // Whether this object began the transaction rather than joining an outer one.
    bool ownsTransaction() const { return m_owns; }

private:
    Database &m_db;
    bool m_owns = false;
    bool m_finished = false;
};
