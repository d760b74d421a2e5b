// SPDX-License-Identifier: GPL-3.0-or-later
#include "Database.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

using namespace Qt::Literals::StringLiterals;

namespace ombrel::devserver {

namespace {

// Each entry moves the schema one version up; never edit an entry that has shipped, add one.
const char *const kMigrations[] = {
    R"(
CREATE TABLE settings (key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE users (
    id TEXT PRIMARY KEY, email TEXT NOT NULL UNIQUE COLLATE NOCASE, username TEXT NOT NULL,
    first_name TEXT NOT NULL DEFAULT '', last_name TEXT NOT NULL DEFAULT '',
    password_hash TEXT, avatar_url TEXT NOT NULL DEFAULT '', phone_number TEXT NOT NULL DEFAULT '',
    created_at TEXT NOT NULL);
CREATE TABLE organizations (
    id TEXT PRIMARY KEY, nick_name TEXT NOT NULL UNIQUE COLLATE NOCASE, name TEXT NOT NULL,
    email TEXT NOT NULL DEFAULT '', phone_number TEXT NOT NULL DEFAULT '',
    address TEXT NOT NULL DEFAULT '{}', logo_url TEXT NOT NULL DEFAULT '',
    owner_user_id TEXT, app_id TEXT NOT NULL, created_at TEXT NOT NULL);
CREATE TABLE roles (
    id TEXT PRIMARY KEY, org_id TEXT NOT NULL, name TEXT NOT NULL, description TEXT);
CREATE TABLE permissions (
    id TEXT PRIMARY KEY, resource TEXT NOT NULL, action TEXT NOT NULL, UNIQUE(resource, action));
CREATE TABLE role_permissions (
    role_id TEXT NOT NULL, permission_id TEXT NOT NULL, PRIMARY KEY(role_id, permission_id));
CREATE TABLE agents (
    id TEXT PRIMARY KEY, org_id TEXT NOT NULL, user_id TEXT NOT NULL, role_id TEXT,
    is_owner INTEGER NOT NULL DEFAULT 0, created_at TEXT NOT NULL, UNIQUE(org_id, user_id));
CREATE TABLE oauth_codes (
    code_hash TEXT PRIMARY KEY, user_id TEXT NOT NULL, client_id TEXT NOT NULL,
    redirect_uri TEXT NOT NULL, code_challenge TEXT NOT NULL, scope TEXT NOT NULL,
    expires_at INTEGER NOT NULL, used INTEGER NOT NULL DEFAULT 0);
CREATE TABLE refresh_tokens (
    token_hash TEXT PRIMARY KEY, user_id TEXT NOT NULL, client_id TEXT NOT NULL,
    expires_at INTEGER NOT NULL, revoked INTEGER NOT NULL DEFAULT 0, created_at TEXT NOT NULL);
CREATE TABLE ticket_statuses (
    id TEXT PRIMARY KEY, org_id TEXT NOT NULL, name TEXT NOT NULL, order_number INTEGER NOT NULL,
    system_status INTEGER NOT NULL, entry_status INTEGER NOT NULL DEFAULT 0);
CREATE INDEX ticket_statuses_org ON ticket_statuses(org_id, order_number);
CREATE TABLE sla_policies (
    id TEXT PRIMARY KEY, org_id TEXT NOT NULL, name TEXT NOT NULL, priority INTEGER NOT NULL,
    response_time INTEGER NOT NULL, resolution_time INTEGER NOT NULL,
    only_in_business_hours INTEGER NOT NULL DEFAULT 0, warn_before_minutes INTEGER NOT NULL DEFAULT 60,
    created_at TEXT NOT NULL);
CREATE TABLE contacts (
    id TEXT PRIMARY KEY, org_id TEXT NOT NULL, type INTEGER NOT NULL, display_name TEXT NOT NULL,
    email TEXT NOT NULL DEFAULT '', phone TEXT NOT NULL DEFAULT '', code TEXT NOT NULL DEFAULT '',
    customer_id TEXT, created_at TEXT NOT NULL);
CREATE INDEX contacts_org ON contacts(org_id, type);
CREATE TABLE tickets (
    id TEXT PRIMARY KEY, org_id TEXT NOT NULL, ticket_number INTEGER NOT NULL, title TEXT NOT NULL,
    description TEXT NOT NULL DEFAULT '', priority INTEGER NOT NULL DEFAULT 0, status_id TEXT NOT NULL,
    assigned_agent_id TEXT, contact_id TEXT, customer_id TEXT, created_by_user_id TEXT,
    created_by_name TEXT NOT NULL DEFAULT '', created_at TEXT NOT NULL, updated_at TEXT NOT NULL,
    last_message_at TEXT, last_message_preview TEXT, activity_at TEXT NOT NULL,
    sla_policy_id TEXT, response_due_at TEXT, resolution_due_at TEXT, first_response_at TEXT,
    resolved_at TEXT, UNIQUE(org_id, ticket_number));
CREATE INDEX tickets_activity ON tickets(org_id, activity_at DESC);
CREATE INDEX tickets_agent ON tickets(assigned_agent_id, activity_at DESC);
CREATE INDEX tickets_status ON tickets(status_id);
CREATE INDEX tickets_contact ON tickets(contact_id);
CREATE INDEX tickets_customer ON tickets(customer_id);
CREATE TABLE messages (
    id TEXT PRIMARY KEY, ticket_id TEXT NOT NULL, content TEXT NOT NULL DEFAULT '',
    type INTEGER NOT NULL DEFAULT 1, view_type INTEGER NOT NULL DEFAULT 0, sender_id TEXT,
    sender_name TEXT NOT NULL DEFAULT '', created_at TEXT NOT NULL, is_edited INTEGER NOT NULL DEFAULT 0,
    deleted INTEGER NOT NULL DEFAULT 0);
CREATE INDEX messages_ticket ON messages(ticket_id, created_at DESC);
CREATE TABLE attachments (
    id TEXT PRIMARY KEY, message_id TEXT NOT NULL, storage_key TEXT NOT NULL, file_name TEXT NOT NULL,
    file_type INTEGER NOT NULL, mime_type TEXT NOT NULL, size_bytes INTEGER NOT NULL DEFAULT 0);
CREATE INDEX attachments_message ON attachments(message_id);
CREATE TABLE ticket_reads (
    ticket_id TEXT NOT NULL, user_id TEXT NOT NULL, last_read_at TEXT NOT NULL,
    PRIMARY KEY(ticket_id, user_id));
CREATE TABLE participants (
    id TEXT PRIMARY KEY, ticket_id TEXT NOT NULL, user_id TEXT NOT NULL, user_name TEXT NOT NULL,
    user_email TEXT NOT NULL DEFAULT '', type INTEGER NOT NULL, created_at TEXT NOT NULL,
    UNIQUE(ticket_id, user_id));
CREATE INDEX participants_user ON participants(user_id);
CREATE TABLE status_history (
    id TEXT PRIMARY KEY, ticket_id TEXT NOT NULL, ticket_status_id TEXT NOT NULL,
    status_name TEXT NOT NULL, changed_at TEXT NOT NULL, changed_by_name TEXT NOT NULL DEFAULT '');
CREATE INDEX status_history_ticket ON status_history(ticket_id, changed_at);
CREATE TABLE projects (
    id TEXT PRIMARY KEY, org_id TEXT NOT NULL, key TEXT NOT NULL, name TEXT NOT NULL,
    next_issue INTEGER NOT NULL DEFAULT 1);
CREATE TABLE ticket_links (
    id TEXT PRIMARY KEY, ticket_id TEXT NOT NULL, remote_app TEXT NOT NULL, remote_type TEXT NOT NULL,
    remote_ref TEXT NOT NULL, remote_status TEXT NOT NULL, remote_updated_at TEXT NOT NULL,
    title TEXT NOT NULL DEFAULT '', description TEXT NOT NULL DEFAULT '', project_id TEXT,
    priority TEXT NOT NULL DEFAULT 'medium');
CREATE TABLE ticket_settings (
    org_id TEXT PRIMARY KEY, show_open_confirmation INTEGER NOT NULL DEFAULT 1,
    assign_status_id TEXT, auto_participant_ids TEXT NOT NULL DEFAULT '[]');
CREATE TABLE notifications (
    id TEXT PRIMARY KEY, org_id TEXT NOT NULL, user_id TEXT NOT NULL, type TEXT NOT NULL,
    title TEXT NOT NULL, body TEXT NOT NULL, ticket_id TEXT, created_at TEXT NOT NULL, read_at TEXT);
CREATE INDEX notifications_user ON notifications(org_id, user_id, created_at DESC);
CREATE TABLE upload_grants (
    storage_key TEXT PRIMARY KEY, org_id TEXT NOT NULL, ticket_id TEXT NOT NULL, user_id TEXT NOT NULL,
    file_name TEXT NOT NULL, mime_type TEXT NOT NULL, size_bytes INTEGER NOT NULL,
    expires_at INTEGER NOT NULL, uploaded_size INTEGER, completed INTEGER NOT NULL DEFAULT 0);
CREATE TABLE sla_alerts (
    ticket_id TEXT NOT NULL, clock TEXT NOT NULL, kind TEXT NOT NULL, sent_at TEXT NOT NULL,
    PRIMARY KEY(ticket_id, clock, kind));
)",
    R"(
CREATE INDEX tickets_org_status ON tickets(org_id, status_id, assigned_agent_id);
)",
    R"(
CREATE TABLE devices (
    id TEXT PRIMARY KEY, org_id TEXT NOT NULL, user_id TEXT NOT NULL, platform TEXT NOT NULL,
    token TEXT NOT NULL, created_at TEXT NOT NULL, updated_at TEXT NOT NULL,
    UNIQUE(org_id, user_id, token));
CREATE TABLE availability (
    org_id TEXT NOT NULL, user_id TEXT NOT NULL, available INTEGER NOT NULL,
    reason TEXT NOT NULL, changed_at TEXT NOT NULL, PRIMARY KEY(org_id, user_id));
)",
    R"(
CREATE TABLE kb_products (
    org_id TEXT NOT NULL, value TEXT NOT NULL, label TEXT NOT NULL,
    general INTEGER NOT NULL DEFAULT 0, order_number INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY(org_id, value));
CREATE TABLE kb_entries (
    id TEXT PRIMARY KEY, org_id TEXT NOT NULL, question TEXT NOT NULL, answer TEXT NOT NULL,
    link TEXT NOT NULL DEFAULT '', tags TEXT NOT NULL DEFAULT '[]',
    visibility TEXT NOT NULL DEFAULT 'internal', product TEXT NOT NULL DEFAULT '',
    created_at TEXT NOT NULL, updated_at TEXT NOT NULL);
CREATE INDEX kb_entries_org ON kb_entries(org_id, updated_at DESC);
)",
    R"(
CREATE TABLE sessions (
    id TEXT PRIMARY KEY, user_id TEXT NOT NULL, created_at TEXT NOT NULL, revoked_at TEXT);
ALTER TABLE refresh_tokens ADD COLUMN session_id TEXT;
CREATE INDEX refresh_tokens_session ON refresh_tokens(session_id);
)",
    R"(
CREATE INDEX tickets_counts ON tickets(org_id, status_id, assigned_agent_id, priority,
    first_response_at, response_due_at, resolved_at, resolution_due_at, id);
CREATE INDEX messages_unread ON messages(ticket_id, created_at, sender_id, deleted);
)",
    // Who wrote a ticket's messages, kept up to date by triggers, so that counting the tickets
    // with a message from someone other than the caller reads the ticket rows alone:
    // message_senders distinct senders of the messages not deleted (a missing sender counts as
    // one, ''), first_sender the smallest of them.
    R"(
ALTER TABLE tickets ADD COLUMN message_senders INTEGER NOT NULL DEFAULT 0;
ALTER TABLE tickets ADD COLUMN first_sender TEXT NOT NULL DEFAULT '';
UPDATE tickets SET
    message_senders = (SELECT COUNT(DISTINCT COALESCE(m.sender_id, '')) FROM messages m
        WHERE m.ticket_id = tickets.id AND m.deleted = 0),
    first_sender = COALESCE((SELECT MIN(COALESCE(m.sender_id, '')) FROM messages m
        WHERE m.ticket_id = tickets.id AND m.deleted = 0), '');
CREATE TRIGGER messages_senders_insert AFTER INSERT ON messages BEGIN
    UPDATE tickets SET
        message_senders = (SELECT COUNT(DISTINCT COALESCE(m.sender_id, '')) FROM messages m
            WHERE m.ticket_id = tickets.id AND m.deleted = 0),
        first_sender = COALESCE((SELECT MIN(COALESCE(m.sender_id, '')) FROM messages m
            WHERE m.ticket_id = tickets.id AND m.deleted = 0), '')
    WHERE id = NEW.ticket_id;
END;
CREATE TRIGGER messages_senders_update AFTER UPDATE OF ticket_id, sender_id, deleted ON messages
BEGIN
    UPDATE tickets SET
        message_senders = (SELECT COUNT(DISTINCT COALESCE(m.sender_id, '')) FROM messages m
            WHERE m.ticket_id = tickets.id AND m.deleted = 0),
        first_sender = COALESCE((SELECT MIN(COALESCE(m.sender_id, '')) FROM messages m
            WHERE m.ticket_id = tickets.id AND m.deleted = 0), '')
    WHERE id IN (OLD.ticket_id, NEW.ticket_id);
END;
CREATE TRIGGER messages_senders_delete AFTER DELETE ON messages BEGIN
    UPDATE tickets SET
        message_senders = (SELECT COUNT(DISTINCT COALESCE(m.sender_id, '')) FROM messages m
            WHERE m.ticket_id = tickets.id AND m.deleted = 0),
        first_sender = COALESCE((SELECT MIN(COALESCE(m.sender_id, '')) FROM messages m
            WHERE m.ticket_id = tickets.id AND m.deleted = 0), '')
    WHERE id = OLD.ticket_id;
END;
DROP INDEX tickets_counts;
CREATE INDEX tickets_counts ON tickets(org_id, status_id, assigned_agent_id, priority,
    first_response_at, response_due_at, resolved_at, resolution_due_at, message_senders,
    first_sender);
CREATE INDEX ticket_reads_user ON ticket_reads(user_id, ticket_id, last_read_at);
)",
    R"(
CREATE TABLE attributes (
    id TEXT PRIMARY KEY, org_id TEXT NOT NULL, name TEXT NOT NULL, description TEXT NOT NULL DEFAULT '',
    attribute_type INTEGER NOT NULL, entry_type INTEGER NOT NULL DEFAULT 1,
    entry_status INTEGER NOT NULL DEFAULT 0, created_by TEXT NOT NULL DEFAULT '', created_at TEXT NOT NULL);
CREATE INDEX attributes_org ON attributes(org_id, attribute_type);
CREATE TABLE custom_fields (
    id TEXT PRIMARY KEY, org_id TEXT NOT NULL, entity_type TEXT NOT NULL, name TEXT NOT NULL,
    label TEXT NOT NULL, field_type TEXT NOT NULL, placeholder TEXT NOT NULL DEFAULT '',
    default_value TEXT NOT NULL DEFAULT '', tooltip TEXT NOT NULL DEFAULT '',
    is_required INTEGER NOT NULL DEFAULT 0, options TEXT NOT NULL DEFAULT '[]',
    sort_order INTEGER NOT NULL DEFAULT 0, entry_status INTEGER NOT NULL DEFAULT 1,
    created_at TEXT NOT NULL);
CREATE INDEX custom_fields_org ON custom_fields(org_id, entity_type, sort_order);
CREATE TABLE custom_field_values (
    entity_type TEXT NOT NULL, entity_id TEXT NOT NULL, field_definition_id TEXT NOT NULL,
    value TEXT NOT NULL, PRIMARY KEY(entity_type, entity_id, field_definition_id));
CREATE INDEX custom_field_values_field ON custom_field_values(field_definition_id, value);
)",
    // How many tickets each organisation holds per status, assignee ('' for none), priority and
    // sender summary (0, 1, or 2 for two and more), kept by triggers so that the inbox counters
    // read a few hundred rows instead of every ticket; and partial indexes that find the few
    // tickets whose SLA clock has run out and the tickets a single sender wrote to.
    R"(
CREATE TABLE ticket_tallies (
    org_id TEXT NOT NULL, status_id TEXT NOT NULL, agent_id TEXT NOT NULL, priority INTEGER NOT NULL,
    senders INTEGER NOT NULL, n INTEGER NOT NULL,
    PRIMARY KEY (org_id, status_id, agent_id, priority, senders)) WITHOUT ROWID;
INSERT INTO ticket_tallies(org_id, status_id, agent_id, priority, senders, n)
    SELECT org_id, status_id, COALESCE(assigned_agent_id, ''), priority, MIN(message_senders, 2),
        COUNT(*)
    FROM tickets GROUP BY 1, 2, 3, 4, 5;
CREATE TRIGGER tickets_tally_insert AFTER INSERT ON tickets BEGIN
    INSERT INTO ticket_tallies(org_id, status_id, agent_id, priority, senders, n)
        VALUES (NEW.org_id, NEW.status_id, COALESCE(NEW.assigned_agent_id, ''), NEW.priority,
            MIN(NEW.message_senders, 2), 1)
        ON CONFLICT(org_id, status_id, agent_id, priority, senders) DO UPDATE SET n = n + 1;
END;
CREATE TRIGGER tickets_tally_delete AFTER DELETE ON tickets BEGIN
    UPDATE ticket_tallies SET n = n - 1
    WHERE org_id = OLD.org_id AND status_id = OLD.status_id
        AND agent_id = COALESCE(OLD.assigned_agent_id, '') AND priority = OLD.priority
        AND senders = MIN(OLD.message_senders, 2);
END;
CREATE TRIGGER tickets_tally_update
AFTER UPDATE OF org_id, status_id, assigned_agent_id, priority, message_senders ON tickets BEGIN
    UPDATE ticket_tallies SET n = n - 1
    WHERE org_id = OLD.org_id AND status_id = OLD.status_id
        AND agent_id = COALESCE(OLD.assigned_agent_id, '') AND priority = OLD.priority
        AND senders = MIN(OLD.message_senders, 2);
    INSERT INTO ticket_tallies(org_id, status_id, agent_id, priority, senders, n)
        VALUES (NEW.org_id, NEW.status_id, COALESCE(NEW.assigned_agent_id, ''), NEW.priority,
            MIN(NEW.message_senders, 2), 1)
        ON CONFLICT(org_id, status_id, agent_id, priority, senders) DO UPDATE SET n = n + 1;
END;
CREATE INDEX tickets_single_sender ON tickets(org_id, first_sender) WHERE message_senders = 1;
CREATE INDEX tickets_response_open ON tickets(org_id, response_due_at)
    WHERE first_response_at IS NULL;
CREATE INDEX tickets_resolution_open ON tickets(org_id, resolution_due_at)
    WHERE resolved_at IS NULL;
CREATE INDEX tickets_late ON tickets(org_id)
    WHERE first_response_at > response_due_at OR resolved_at > resolution_due_at;
)",
    R"(
ALTER TABLE contacts ADD COLUMN title TEXT NOT NULL DEFAULT '';
ALTER TABLE contacts ADD COLUMN first_name TEXT NOT NULL DEFAULT '';
ALTER TABLE contacts ADD COLUMN last_name TEXT NOT NULL DEFAULT '';
ALTER TABLE contacts ADD COLUMN company_name TEXT NOT NULL DEFAULT '';
ALTER TABLE contacts ADD COLUMN entry_status INTEGER NOT NULL DEFAULT 0;
ALTER TABLE contacts ADD COLUMN credit_limit REAL NOT NULL DEFAULT 0;
ALTER TABLE contacts ADD COLUMN default_discount_percentage REAL NOT NULL DEFAULT 0;
ALTER TABLE contacts ADD COLUMN currency_id TEXT NOT NULL DEFAULT '';
ALTER TABLE contacts ADD COLUMN payment_terms_id TEXT NOT NULL DEFAULT '';
ALTER TABLE contacts ADD COLUMN tax_number TEXT NOT NULL DEFAULT '';
ALTER TABLE contacts ADD COLUMN place_of_supply TEXT NOT NULL DEFAULT '';
ALTER TABLE contacts ADD COLUMN logo_key TEXT NOT NULL DEFAULT '';
ALTER TABLE contacts ADD COLUMN created_by TEXT NOT NULL DEFAULT '';
CREATE TABLE contact_phones (
    id TEXT PRIMARY KEY, contact_id TEXT NOT NULL, attribute_id TEXT NOT NULL DEFAULT '',
    label TEXT NOT NULL DEFAULT '', country_id TEXT NOT NULL DEFAULT '',
    number TEXT NOT NULL DEFAULT '', is_primary INTEGER NOT NULL DEFAULT 0,
    position INTEGER NOT NULL DEFAULT 0);
CREATE INDEX contact_phones_contact ON contact_phones(contact_id, position);
CREATE TABLE contact_emails (
    id TEXT PRIMARY KEY, contact_id TEXT NOT NULL, attribute_id TEXT NOT NULL DEFAULT '',
    label TEXT NOT NULL DEFAULT '', email TEXT NOT NULL DEFAULT '',
    is_primary INTEGER NOT NULL DEFAULT 0, position INTEGER NOT NULL DEFAULT 0);
CREATE INDEX contact_emails_contact ON contact_emails(contact_id, position);
CREATE TABLE contact_addresses (
    id TEXT PRIMARY KEY, contact_id TEXT NOT NULL, attribute_id TEXT NOT NULL DEFAULT '',
    label TEXT NOT NULL DEFAULT '', line1 TEXT NOT NULL DEFAULT '', line2 TEXT NOT NULL DEFAULT '',
    city TEXT NOT NULL DEFAULT '', region TEXT NOT NULL DEFAULT '',
    postal_code TEXT NOT NULL DEFAULT '', country_id TEXT NOT NULL DEFAULT '',
    latitude TEXT NOT NULL DEFAULT '', longitude TEXT NOT NULL DEFAULT '',
    is_primary INTEGER NOT NULL DEFAULT 0, position INTEGER NOT NULL DEFAULT 0);
CREATE INDEX contact_addresses_contact ON contact_addresses(contact_id, position);
CREATE TABLE contact_associations (
    id TEXT PRIMARY KEY, org_id TEXT NOT NULL, contact_id TEXT NOT NULL,
    associated_id TEXT NOT NULL, related_name TEXT NOT NULL DEFAULT '', created_at TEXT NOT NULL,
    UNIQUE(contact_id, associated_id));
CREATE INDEX contact_associations_other ON contact_associations(associated_id);
CREATE TABLE contact_logos (
    key TEXT PRIMARY KEY, contact_id TEXT NOT NULL, mime_type TEXT NOT NULL, data BLOB NOT NULL);
)",
    R"(
ALTER TABLE users ADD COLUMN phone_country_id TEXT NOT NULL DEFAULT '';
ALTER TABLE users ADD COLUMN deleted_at TEXT;
ALTER TABLE users ADD COLUMN purge_after TEXT;
CREATE TABLE user_avatars (
    key TEXT PRIMARY KEY, user_id TEXT NOT NULL, mime_type TEXT NOT NULL, data BLOB NOT NULL,
    created_at TEXT NOT NULL);
CREATE INDEX user_avatars_user ON user_avatars(user_id);
)",
    // Agents as watchers, agent teams, and check-in sessions (duty).
    R"(
ALTER TABLE agents ADD COLUMN participant_type INTEGER NOT NULL DEFAULT 2;
CREATE TABLE agent_teams (
    id TEXT PRIMARY KEY, org_id TEXT NOT NULL, name TEXT NOT NULL, created_at TEXT NOT NULL);
CREATE INDEX agent_teams_org ON agent_teams(org_id, name);
CREATE TABLE agent_team_members (
    team_id TEXT NOT NULL, agent_id TEXT NOT NULL, PRIMARY KEY(team_id, agent_id));
CREATE INDEX agent_team_members_agent ON agent_team_members(agent_id);
CREATE TABLE duty_sessions (
    id TEXT PRIMARY KEY, org_id TEXT NOT NULL, user_id TEXT NOT NULL, started_at TEXT NOT NULL,
    ended_at TEXT, end_reason TEXT);
CREATE INDEX duty_sessions_user ON duty_sessions(org_id, user_id, started_at);
)",
};

/// The statements of a migration, split at ';' except inside a trigger's BEGIN ... END.
QStringList splitStatements(const QString &script)
{
    // Splitting is needed because Qt's SQLite driver runs one statement per query. The split knows
    // nothing of SQL quoting, so a migration has to keep ';' out of string literals and SQL
    // comments.
    QStringList out;
    QString current;
    for (const QString &piece : script.split(u';')) {
        // Pieces pile up in current until they form a whole statement. For "CREATE TRIGGER t ...
        // BEGIN UPDATE a; END;" the first piece ends after the UPDATE, so it is kept and the next
        // piece, " END", completes it.
        current += piece;
        const QString text = current.trimmed();
        // A trigger is recognised by how its text starts and counts as complete at the first piece
        // that ends in END. An SQL comment ahead of CREATE TRIGGER would hide it, and a body
        // statement that ends in a CASE ... END would close it too early.
        const bool inTrigger = text.startsWith(u"CREATE TRIGGER"_s, Qt::CaseInsensitive)
            && !text.endsWith(u"END"_s, Qt::CaseInsensitive);
        if (inTrigger) {
            // split() removed the separator, and the statements inside the trigger body still need
            // it between them.
            current += u';';
            continue;
        }
        // The whitespace after a script's last ';' trims to nothing and is dropped here, since an
        // empty statement cannot be run.
        if (!text.isEmpty()) out.append(text);
        current.clear();
    }
    return out;
}

} // namespace

// A random UUID in its 36-character hyphenated form, which fits the TEXT primary keys of the
// schema. The ids carry no order of creation, so rows have to be sorted by a time or order column
// instead.
QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Qt keeps connections in one registry for the whole process, keyed by name. Building the name
// from the object's address keeps Database objects that exist at the same time from replacing each
// other's connection.
Database::Database()
    : m_connection(u"ombrel-devserver-%1"_s.arg(reinterpret_cast<quintptr>(this)))
{ }

Database::~Database()
{
    m_db.close();
    // removeDatabase expects that no QSqlDatabase handle or query still uses the connection, so
    // the member is replaced by an empty handle first. For the same reason a Statement obtained
    // from prepare() should be gone before its Database is.
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connection);
}

// Opens or creates the file, sets up the connection and brings the schema up to date. Errors are
// turned into a false return here, including the DatabaseError exceptions of exec() and migrate().
// The error pointer is written without a check, so the caller must pass a valid one.
bool Database::open(const QString &path, QString *error)
{
    m_db = QSqlDatabase::addDatabase(u"QSQLITE"_s, m_connection);
    m_db.setDatabaseName(path);
    if (!m_db.open()) {
        *error = m_db.lastError().text();
        return false;
    }
    try {
        // In WAL mode readers go on reading while one writer writes. SQLite remembers this mode in
        // the file itself, while the three settings that follow belong to the connection and have
        // to be made at each open.
        exec(u"PRAGMA journal_mode=WAL"_s);
        // Together with WAL this syncs to disk mostly at checkpoints rather than at each commit: a
        // power cut may lose the latest commits but does not corrupt the file.
        exec(u"PRAGMA synchronous=NORMAL"_s);
        exec(u"PRAGMA foreign_keys=ON"_s);
        // Milliseconds: a statement that finds the database locked by another connection retries
        // for up to five seconds before it fails.
        exec(u"PRAGMA busy_timeout=5000"_s);
        // Last, so that the schema changes already run under the settings above. A step that
        // throws makes open() fail, but the steps committed before it stay in the file.
        migrate();
    } catch (const DatabaseError &e) {
        *error = QString::fromUtf8(e.what());
        return false;
    }
    return true;
}

// Compiles the SQL without running it. Both prepare() and run() come through here, so a syntax
// error or an unknown table surfaces as a DatabaseError that quotes the statement.
static QSqlQuery prepared(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    // Rows are only ever walked forward with next(), so Qt need not cache the ones already passed.
    // The flag has to be set before the query runs.
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw DatabaseError((q.lastError().text() + u" in: "_s + sql).toStdString());
    return q;
}

// Binds by position, the first value going to the first '?', and runs the query. The error text
// holds the SQL with its placeholders but does not add the bound values.
static void bindAndRun(QSqlQuery &q, const QString &sql, const QVariantList &binds)
{
    // A null QString would bind as SQL NULL; only an invalid QVariant stands for NULL here.
    for (qsizetype i = 0; i < binds.size(); ++i) {
        const QVariant &v = binds.at(i);
        // Most text columns are NOT NULL, so a default-constructed QString has to arrive as '' or
        // the insert would be refused. To write NULL, for instance to clear assigned_agent_id, a
        // caller passes QVariant(); a QVariant that has the type QString but is null still becomes
        // ''.
        q.bindValue(int(i),
            v.typeId() == QMetaType::QString && v.toString().isNull() ? QVariant(QString(u""_s))
                                                                      : v);
    }
    if (!q.exec()) throw DatabaseError((q.lastError().text() + u" in: "_s + sql).toStdString());
}

// The one-shot path behind exec(), one(), all() and scalar(): it prepares and runs, then hands
// back the active query positioned before its first row, so a reader must call next() first.
static QSqlQuery run(QSqlDatabase &db, const QString &sql, const QVariantList &binds)
{
    QSqlQuery q = prepared(db, sql);
    bindAndRun(q, sql, binds);
    return q;
}

// Takes over an already prepared query. The SQL text is kept beside it only so that a failing run
// can name its statement.
Statement::Statement(QSqlQuery query, QString sql)
    : m_query(std::move(query))
    , m_sql(std::move(sql))
{ }

// Runs the prepared statement again with new values, which saves parsing the SQL in a loop of many
// similar writes. It returns a row count and no rows, so it suits writes rather than SELECT.
int Statement::exec(const QVariantList &binds)
{
    bindAndRun(m_query, m_sql, binds);
    // This has to be read before finish(), because an inactive query reports -1.
    const int rows = m_query.numRowsAffected();
    // Resets the statement so that it holds no lock or cursor between runs, while it stays
    // prepared for the next call.
    m_query.finish();
    return rows;
}

// The Statement works on this Database's connection, so its writes take part in whatever
// transaction is open when it runs, not in the one that was open when it was prepared.
Statement Database::prepare(const QString &sql)
{
    return Statement(prepared(m_db, sql), sql);
}

// The count is meaningful only after INSERT, UPDATE or DELETE and covers the rows changed by the
// statement itself. Inserting one message returns 1, although the triggers also update its ticket
// and possibly ticket_tallies.
int Database::exec(const QString &sql, const QVariantList &binds)
{
    QSqlQuery q = run(m_db, sql, binds);
    return q.numRowsAffected();
}

// Copies the current row into a map keyed by column name. When two columns share a name the later
// one replaces the earlier, so a join that selects t.id and m.id needs an AS alias for one of
// them.
static QVariantMap rowOf(const QSqlQuery &q)
{
    QVariantMap row;
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i)
        row.insert(rec.fieldName(i), q.value(i));
    return row;
}

// Returns the first row and leaves any others unread. When several can match, the SQL needs an
// ORDER BY to settle which one that is.
std::optional<QVariantMap> Database::one(const QString &sql, const QVariantList &binds)
{
    QSqlQuery q = run(m_db, sql, binds);
    if (!q.next()) return std::nullopt;
    return rowOf(q);
}

// Reads the whole result into memory before returning, so the caller may run further statements
// while it walks the list. A large table needs a LIMIT in the SQL; no match gives an empty list.
QList<QVariantMap> Database::all(const QString &sql, const QVariantList &binds)
{
    QSqlQuery q = run(m_db, sql, binds);
    QList<QVariantMap> rows;
    while (q.next())
        rows.append(rowOf(q));
    return rows;
}

QVariant Database::scalar(const QString &sql, const QVariantList &binds)
{
    QSqlQuery q = run(m_db, sql, binds);
    // No row gives an invalid QVariant and an SQL NULL gives a null one, so isNull() is true for
    // both. A caller that must tell them apart can use one(). An aggregate such as COUNT(*)
    // without GROUP BY yields a row even when nothing matches.
    return q.next() ? q.value(0) : QVariant();
}

// Nested transactions become savepoints, so shared operations can open their own scope.
void Database::begin()
{
    // IMMEDIATE takes the write lock at the start, so a second writer waits here under the busy
    // timeout. A plain BEGIN would take it at the first write, where a transaction that has
    // already read can fail at once. Two nested calls run BEGIN IMMEDIATE and then SAVEPOINT sp1.
    exec(m_depth == 0 ? u"BEGIN IMMEDIATE"_s : u"SAVEPOINT sp%1"_s.arg(m_depth));
    // Counted only after the statement succeeded, so a failed BEGIN leaves the depth as it was and
    // needs no rollback.
    ++m_depth;
}

// Closes the innermost scope. Only the outermost commit writes to the database for good; releasing
// a savepoint merely merges its changes into the enclosing scope, whose rollback would still undo
// them.
void Database::commit()
{
    if (m_depth <= 0) throw DatabaseError("commit without a transaction");
    // Lowering the depth first yields the name that begin() used: the scope opened at depth 1 made
    // sp1 and left the depth at 2, so its commit goes back to 1 and releases sp1.
    --m_depth;
    exec(m_depth == 0 ? u"COMMIT"_s : u"RELEASE sp%1"_s.arg(m_depth));
}

void Database::rollback()
{
    // Without an open transaction this does nothing, unlike commit(), which throws. Cleanup code
    // can therefore call it without knowing whether a scope is open.
    if (m_depth <= 0) return;
    // Done outside the try block, so the depth goes down even when the SQL below fails. That
    // happens, for example, when SQLite has already ended the transaction by itself after an error
    // such as a full disk.
    --m_depth;
    try {
        if (m_depth == 0) {
            exec(u"ROLLBACK"_s);
        } else {
            // ROLLBACK TO undoes the changes but leaves the savepoint on SQLite's stack. The
            // RELEASE after it removes the savepoint, so that the next scope at this depth can use
            // the name again and the enclosing transaction goes on with its own changes intact.
            exec(u"ROLLBACK TO sp%1"_s.arg(m_depth));
            exec(u"RELEASE sp%1"_s.arg(m_depth));
        }
    } catch (const DatabaseError &) {
        // Nothing more can be done; the error was already reported by the failing statement.
    }
}

QString Database::setting(const QString &key) const
{
    // scalar() is not const because it runs queries through the connection. The cast keeps
    // setting() usable on a const Database, and the statement only reads.
    auto *self = const_cast<Database *>(this);
    // A missing key comes back as a null string and a stored empty value as an empty one;
    // isEmpty() does not tell them apart.
    return self->scalar(u"SELECT value FROM settings WHERE key = ?"_s, { key }).toString();
}

void Database::setSetting(const QString &key, const QString &value)
{
    // One statement inserts the key or overwrites its value, so no separate lookup is needed and
    // two writers cannot collide on the primary key. In the conflict branch, excluded.value is the
    // value that was about to be inserted.
    exec(u"INSERT INTO settings(key, value) VALUES(?, ?) "
         "ON CONFLICT(key) DO UPDATE SET value = excluded.value"_s,
        { key, value });
}

// user_version is an integer that SQLite keeps in the file header and does not use itself. A new
// file holds 0, which makes migrate() start from the first entry.
int Database::schemaVersion() const
{
    auto *self = const_cast<Database *>(this);
    return self->scalar(u"PRAGMA user_version"_s).toInt();
}

// Brings the file from its stored version to the length of kMigrations, one entry at a time. A
// failing statement throws out of the loop, and the next open() resumes with the first step that
// was not committed.
void Database::migrate()
{
    const int current = schemaVersion();
    // The number of entries is the newest version, so adding an entry at the end is all a new step
    // needs. Inserting or removing one earlier would shift the meaning of the versions already
    // stored in files.
    const int target = int(std::size(kMigrations));
    // Entry v leads from version v to v + 1. With the twelve entries above, a file at version 9
    // runs the entries at index 9, 10 and 11 and ends at 12. A file already at or beyond the
    // target is left as it is.
    for (int v = current; v < target; ++v) {
        // One transaction per step: SQLite can roll back schema changes and user_version alike, so
        // the tables and the version number change together. A half-applied step would otherwise
        // run again and fail on the first table that already exists.
        Transaction tx(*this);
        for (const QString &statement : splitStatements(QString::fromUtf8(kMigrations[v])))
            exec(statement);
        // PRAGMA takes no bound parameters; v is our own loop counter.
        exec(u"PRAGMA user_version = %1"_s.arg(v + 1));
        // Reached only after all statements of the step and the new version number went through;
        // until then nothing of this step is permanent.
        tx.commit();
    }
}

} // namespace ombrel::devserver
