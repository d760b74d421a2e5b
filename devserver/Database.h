// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <optional>
#include <stdexcept>

namespace ombrel::devserver {

/// Thrown when a statement fails; the dispatcher turns it into a 500 answer.
struct DatabaseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// One statement prepared once and run many times (bulk inserts).
class Statement {
public:
    int exec(const QVariantList &binds); // rows affected

private:
    friend class Database;
    explicit Statement(QSqlQuery query, QString sql);
    QSqlQuery m_query;
    QString m_sql;
};

/// The SQLite store: opens the file, applies the migrations and runs statements. Values reach
/// SQL only as bound parameters ('?' placeholders), never by string building.
class Database {
public:
    Database();
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    /// Opens (creating when needed) the database file and brings the schema up to date.
    bool open(const QString &path, QString *error);

    int exec(const QString &sql, const QVariantList &binds = {}); // rows affected
    std::optional<QVariantMap> one(const QString &sql, const QVariantList &binds = {});
    QList<QVariantMap> all(const QString &sql, const QVariantList &binds = {});
    QVariant scalar(const QString &sql, const QVariantList &binds = {});
    Statement prepare(const QString &sql);

    void begin();
    void commit();
    void rollback();

    QString setting(const QString &key) const;
    void setSetting(const QString &key, const QString &value);

    int schemaVersion() const;

private:
    void migrate();
    QSqlDatabase m_db;
    QString m_connection;
    int m_depth = 0;
};

/// Commits on commit(), rolls back when destroyed otherwise (an exception left the scope).
class Transaction {
public:
    explicit Transaction(Database &db)
        : m_db(db)
    {
        m_db.begin();
    }
    ~Transaction()
    {
        if (!m_done) m_db.rollback();
    }
    void commit()
    {
        m_db.commit();
        m_done = true;
    }

private:
    Database &m_db;
    bool m_done = false;
};

QString newId();

} // namespace ombrel::devserver
