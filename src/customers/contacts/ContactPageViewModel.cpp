// SPDX-License-Identifier: GPL-3.0-or-later
#include "customers/contacts/ContactPageViewModel.h"

#include "core/Router.h"
#include "customers/CustomersLogging.h"
#include "customers/api/ContactApis.h"
#include "customers/picker/ContactPickerModel.h"
#include "shell/layout/ConfirmDialogService.h"

#include <QDateTime>
#include <QLocale>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace {

// Drives the page of one contact or customer organisation. start() reads the address and loads
// overview, tickets and associations side by side; followAddress() does so again when the same
// path gets another id. Each of these loads carries the id and generation it began with, and
// resetRecord() raises the counter, so current() drops answers for a record no longer shown.
// m_tickets holds all loaded rows, from which applyFilter() derives m_filtered. The two dialogs
// keep their fields here and save through coroutines guarded by a saving flag, then reload what
// they changed.
const char *const kPriorities[] = { "Low", "Medium", "High", "Urgent" };

// A whole number from 0 to 3 indexes kPriorities, so 2 gives "High"; 1.5, 4, -1 and the text "2"
// give "Unknown". The range is checked before the cast, which keeps the index inside the array.
QString priorityName(const QJsonValue &v)
{
    if (!v.isDouble()) return u"Unknown"_s;
    const double d = v.toDouble();
    if (d == std::floor(d) && d >= 0 && d <= 3) return QString::fromLatin1(kPriorities[int(d)]);
    return u"Unknown"_s;
}

// Converts to local time before cutting off the time of day: 23:30 UTC falls on the next day for a
// user at UTC+1. Text that does not parse, the empty string included, comes back unchanged.
QString localDate(const QString &iso)
{
    const QDateTime t = QDateTime::fromString(iso, Qt::ISODateWithMs);
    if (!t.isValid()) return iso;
    return QLocale().toString(t.toLocalTime().date(), QLocale::ShortFormat);
}

// Accepts ids and numbers sent either as text or as JSON numbers: "42" and 42 both give "42". A
// missing key, null, a boolean or a nested value gives an empty string.
QString text(const QJsonObject &o, QLatin1StringView key)
{
    const QJsonValue v = o.value(key);
    if (v.isString()) return v.toString();
    // Up to fifteen digits a whole number prints without an exponent, which an id in a path or a
    // comparison needs.
    if (v.isDouble()) return QString::number(v.toDouble(), 'g', 15);
    return {};
}

// Escapes one query value or path segment, so "A&B" becomes "A%26B" and cannot start a new query
// item. The result is plain ASCII, hence fromLatin1().
QString encoded(const QString &s)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(s));
}

} // namespace

// Nickname and path are taken once, here, and tie the object to the page it was made on;
// followAddress() ignores any other path. Nothing is loaded until start().
ContactPageViewModel::ContactPageViewModel(ContactApi &contacts, AssociatedContactApi &associations,
    Tickets tickets, Router &router, ConfirmDialogService &confirm, QObject *parent, Kind kind,
    QString tenantId)
    : QObject(parent)
    , m_contacts(contacts)
    , m_associationsApi(associations)
    , m_ticketsApi(std::move(tickets))
    , m_router(router)
    , m_confirm(confirm)
    , m_kind(kind)
    , m_tenantId(std::move(tenantId))
    , m_nickname(router.currentNickname())
    , m_path(router.path())
{
    // A person is linked with customer organisations, an organisation with people.
    const int other = kind == Kind::Organization ? ContactType::Person : ContactType::Customer;
    // Two pickers over the same type, so that a choice in the association dialog and one in the
    // new ticket dialog do not disturb each other. Both are children of this object and go with
    // it.
    m_associationPicker = new ContactPickerModel(contacts, m_nickname, other, this);
    m_organizationPicker = new ContactPickerModel(contacts, m_nickname, other, this);
    m_filterTimer.setSingleShot(true);
    m_filterTimer.setInterval(TicketSearchDelayMs);
    // Only here does typed text become the applied search; until the timer fires the rows keep
    // following the old one.
    connect(&m_filterTimer, &QTimer::timeout, this, [this] {
        m_appliedSearch = m_ticketSearch;
        applyFilter();
    });
    // With `this` as context, Qt drops the connection when the page's view model is destroyed.
    connect(&m_router, &Router::changed, this, &ContactPageViewModel::followAddress);
}

ContactPageViewModel::~ContactPageViewModel() = default;

// Asked after a co_await, when the object may be gone: `self` is tested first because the counter
// is read through it. False means the coroutine must return without touching any member.
bool ContactPageViewModel::current(const QPointer<ContactPageViewModel> &self, quint64 generation)
{
    return self && generation == self->m_generation;
}

// Runs once; later calls do nothing, and from then on followAddress() handles changes of the
// address. The id has to be set before loadRecord(), which copies it.
void ContactPageViewModel::start()
{
    if (m_started) return;
    m_started = true;
    const QUrlQuery q = m_router.query();
    m_id = q.queryItemValue(u"id"_s, QUrl::FullyDecoded);
    m_from = q.queryItemValue(u"from"_s, QUrl::FullyDecoded);
    const QString tab = q.queryItemValue(u"tab"_s, QUrl::FullyDecoded);
    static const QStringList tabs { u"overview"_s, u"tickets"_s, u"associated"_s };
    // An organisation's page always opens on its overview.
    m_tab = !organization() && tabs.contains(tab) ? tab : u"overview"_s;
    // Keeps the record itself out of the choices, so it cannot be linked with itself.
    m_associationPicker->setExcludeId(m_id);
    Q_EMIT recordChanged();
    Q_EMIT tabChanged();
    // The task is not awaited: a QCoro task starts at once and runs on when its handle is dropped.
    loadRecord();
    loadOnce();
}

void ContactPageViewModel::followAddress()
{
    if (!m_started || m_router.path() != m_path) return;
    const QUrlQuery q = m_router.query();
    const QString id = q.queryItemValue(u"id"_s, QUrl::FullyDecoded);
    // setTab() rewrites the address with the same id, which arrives here as well and must not
    // reload the page.
    if (id == m_id) return;
    m_id = id;
    m_from = q.queryItemValue(u"from"_s, QUrl::FullyDecoded);
    m_associationPicker->setExcludeId(m_id);
    // Must come before loadRecord(): that copies the generation, and raising the counter
    // afterwards would make the new answers count as outdated.
    resetRecord();
    // A `tab` in the new address is not read; a change of record leads to the overview.
    if (m_tab != u"overview"_s) {
        m_tab = u"overview"_s;
        Q_EMIT tabChanged();
    }
    Q_EMIT recordChanged();
    loadRecord();
}

// Clears what belongs to one record. Status names, the default status and the ticket filters stay,
// so a filter that is set also applies to the next record's tickets.
void ContactPageViewModel::resetRecord()
{
    ++m_generation; // answers for the record before are dropped
    m_name.clear();
    m_status = u"Active"_s;
    m_email.clear();
    m_phone.clear();
    m_company.clear();
    m_logoUrl.clear();
    m_overview = {};
    m_recent.clear();
    m_tickets.clear();
    m_filtered.clear();
    m_associationRecords.clear();
    m_associations.clear();
    m_associationOpen = false;
    // A save still under way returns early once the generation has changed and does not reset its
    // flag, so it is reset here; otherwise the dialog would stay blocked for the next record.
    m_associationSaving = false;
    m_ticketOpen = false;
    m_ticketSaving = false;
    Q_EMIT headerChanged();
    Q_EMIT ticketsChanged();
    Q_EMIT associationsChanged();
    Q_EMIT associationDialogChanged();
    Q_EMIT ticketDialogChanged();
}

void ContactPageViewModel::setTab(const QString &tab)
{
    if (tab == m_tab) return;
    m_tab = tab;
    Q_EMIT tabChanged();
    // Only the tickets tab of a contact is written to the address, and by replace(), so that
    // switching tabs adds no history entry. If the router has already moved to another path, it is
    // left alone.
    if (!organization() && tab == u"tickets"_s && m_router.path() == m_path)
        m_router.replace(m_path + u"?id="_s + encoded(m_id) + u"&tab=tickets"_s);
}

// For the nickname "acme", "/acme/contacts?page=2" is accepted, while "/other/contacts" or an
// empty text leads to the list. The test for "//" matters when the nickname is empty, since the
// wanted prefix is then "//" itself.
QString ContactPageViewModel::backHref() const
{
    // Only a place inside this organisation is a way back.
    if (m_from.startsWith(u'/' + m_nickname + u'/') && !m_from.startsWith(u"//"_s)) return m_from;
    return listPath();
}

QString ContactPageViewModel::listPath() const
{
    return u'/' + m_nickname + (organization() ? u"/organizations"_s : u"/contacts"_s);
}

QString ContactPageViewModel::editHref() const
{
    return listPath() + u'/' + encoded(m_id);
}

// A "?" from contactInitials() becomes an empty string, so the header gets no placeholder letter.
QString ContactPageViewModel::initials() const
{
    const QString i = contactInitials(m_name);
    return i == u"?"_s ? QString() : i;
}

QVariantList ContactPageViewModel::cards() const
{
    return { QVariantMap { { u"title"_s, u"Total Tickets"_s }, { u"value"_s, QString::number(m_overview.totalTickets) } },
        QVariantMap { { u"title"_s, u"Open Tickets"_s }, { u"value"_s, QString::number(m_overview.openTickets) } },
        QVariantMap { { u"title"_s, u"Bugs Raised"_s }, { u"value"_s, QString::number(m_overview.bugsRaised) } },
        QVariantMap { { u"title"_s, u"Last Activity"_s },
            { u"value"_s, m_overview.lastActivity.isEmpty() ? u"-"_s : m_overview.lastActivity } } };
}

// --- loading ------------------------------------------------------------------

QCoro::Task<> ContactPageViewModel::loadRecord()
{
    // Copied once, so that the three loads agree on the record and generation they work for.
    const QString id = m_id;
    const quint64 generation = m_generation;
    // Started together, each on its own.
    auto overview = loadOverview(id, generation);
    auto tickets = loadTickets(id, generation);
    auto associations = loadAssociations(id, generation);
    // The loads are already running, so the whole takes as long as the slowest, not the sum. From
    // here on only local tasks are used and no member, which is why no check for a destroyed
    // object is needed.
    co_await overview;
    co_await tickets;
    co_await associations;
}

// A failure is only logged and leaves the header as it was; tickets and associations load
// regardless.
QCoro::Task<> ContactPageViewModel::loadOverview(QString id, quint64 generation)
{
    QPointer<ContactPageViewModel> self(this);
    const ApiResponse answer = co_await m_contacts.overview(m_nickname, id);
    if (!current(self, generation)) co_return;
    // A successful answer whose `data` is no object counts as a failure too, as there is nothing
    // to read.
    if (!answer.isSuccess() || !answer.data().isObject()) {
        qCWarning(lcCustomers) << "[contacts] overview failed:" << answer.message(u"no answer"_s);
        co_return;
    }
    m_overview = ContactOverview::fromJson(answer.data().toObject());
    m_name = m_overview.displayName;
    // An organisation goes by its company name; one that is empty or only spaces falls back to the
    // display name.
    if (organization()) {
        m_name = !m_overview.companyName.trimmed().isEmpty() ? m_overview.companyName
                                                             : m_overview.displayName;
        m_logoUrl = m_overview.logoUrl;
    }
    // Status 0 is "Active" and any other number "Inactive".
    m_status = m_overview.entryStatus == 0 ? u"Active"_s : u"Inactive"_s;
    m_email = m_overview.primaryEmail;
    m_phone = m_overview.primaryPhone;
    m_company = m_overview.companyName;
    m_recent.clear();
    for (const OverviewTicket &t : std::as_const(m_overview.recentTickets))
        m_recent.append(QVariantMap { { u"id"_s, t.id }, { u"ticketNumber"_s, t.ticketNumber },
            { u"title"_s, t.title }, { u"description"_s, t.description }, { u"status"_s, t.status },
            { u"priority"_s, t.priority }, { u"created"_s, localDate(t.createdAt) } });
    Q_EMIT headerChanged();
}

// Builds the row that the ticket list shows and passes() filters, so the keys title, ticketNumber,
// description, status and priority must match those read there. A ticket without a status name
// counts as "Open".
QVariantMap ContactPageViewModel::ticketRow(const QJsonObject &t)
{
    QString status = text(t, "ticket_status_name"_L1);
    if (status.isEmpty()) status = u"Open"_s;
    return { { u"id"_s, text(t, "id"_L1) }, { u"ticketNumber"_s, text(t, "ticket_number"_L1) },
        { u"title"_s, text(t, "title"_L1) }, { u"description"_s, text(t, "description"_L1) },
        { u"status"_s, status }, { u"priority"_s, priorityName(t.value("priority"_L1)) },
        { u"created"_s, localDate(text(t, "created_at"_L1)) } };
}

QCoro::Task<> ContactPageViewModel::loadTickets(QString id, quint64 generation)
{
    QPointer<ContactPageViewModel> self(this);
    ApiResponse answer;
    // The ticket calls are functions handed in from outside and may be unset; the list then stays
    // as it is, without a warning.
    if (organization()) {
        if (!m_ticketsApi.ofOrganization) co_return;
        answer = co_await m_ticketsApi.ofOrganization(m_nickname, id, 1, 50);
    } else {
        if (!m_ticketsApi.ofContact) co_return;
        answer = co_await m_ticketsApi.ofContact(m_nickname, id, 1, 100);
    }
    if (!current(self, generation)) co_return;
    if (!answer.isSuccess()) {
        qCWarning(lcCustomers) << "[contacts] tickets failed:" << answer.message(u"no answer"_s);
        co_return;
    }
    // Cleared only once a good answer is there, so a failed reload keeps the rows on the screen.
    m_tickets.clear();
    for (const QJsonValue &v : answer.items())
        if (v.isObject()) m_tickets.append(ticketRow(v.toObject()));
    // Also emits ticketsChanged(), so no signal is needed here.
    applyFilter();
}

// Keeps the result twice: the records, in which openEditAssociation() looks up an entry, and the
// maps made from them for display. Both are replaced together.
QCoro::Task<> ContactPageViewModel::loadAssociations(QString id, quint64 generation)
{
    QPointer<ContactPageViewModel> self(this);
    const ApiResponse answer = co_await m_associationsApi.listForContact(m_nickname, id);
    if (!current(self, generation)) co_return;
    if (!answer.isSuccess()) {
        qCWarning(lcCustomers) << "[contacts] associations failed:" << answer.message(u"no answer"_s);
        co_return;
    }
    m_associationRecords = ContactAssociation::listFromJson(answer.data());
    m_associations.clear();
    for (const ContactAssociation &a : std::as_const(m_associationRecords)) {
        // The dash is for display only; the initials are taken from the raw name, so they are not
        // made from the dash.
        const QString name = a.displayName.isEmpty() ? u"-"_s : a.displayName;
        m_associations.append(QVariantMap { { u"id"_s, a.id }, { u"otherId"_s, a.otherPartyId(id) },
            { u"name"_s, name }, { u"initials"_s, contactInitials(a.displayName) },
            { u"company"_s, a.companyName }, { u"email"_s, a.email }, { u"phone"_s, a.phoneNumber },
            { u"relation"_s, a.relatedName } });
    }
    Q_EMIT associationsChanged();
}

// Loads what does not depend on the record. Hence only `self` is checked after the wait, not the
// generation: an answer stays good when the page moves to another record meanwhile.
QCoro::Task<> ContactPageViewModel::loadOnce()
{
    QPointer<ContactPageViewModel> self(this);
    // An organisation's pickers load when they first open.
    if (!organization()) m_organizationPicker->reload();
    if (!m_ticketsApi.statuses) co_return;
    const ApiResponse answer = co_await m_ticketsApi.statuses(m_nickname, 1, organization() ? 50 : 100);
    if (!self) co_return;
    if (!answer.isSuccess()) {
        qCWarning(lcCustomers) << "[contacts] ticket statuses failed:" << answer.message(u"no answer"_s);
        co_return;
    }
    m_statusNames.clear();
    for (const QJsonValue &v : answer.items()) {
        const QJsonObject s = v.toObject();
        const QString name = text(s, "name"_L1);
        if (name.isEmpty()) continue;
        m_statusNames.append(name);
        // The first status called "open", in any letter case, becomes the one new tickets get. The
        // test for an empty id keeps a later match from replacing it.
        if (m_defaultStatusId.isEmpty() && name.compare(u"open"_s, Qt::CaseInsensitive) == 0) {
            m_defaultStatusId = text(s, "id"_L1);
            m_defaultStatusName = name;
        }
    }
    Q_EMIT statusesChanged();
}

// --- ticket filter --------------------------------------------------------------

bool ContactPageViewModel::passes(const QVariantMap &row, const QString &search,
    const QString &status, const QString &priority)
{
    // A row has to pass all the filters that are set, and an empty filter lets everything through.
    // The search ignores case and looks for a part of the text: "PRIN" finds the title "Printer
    // jam".
    const QString needle = search.toLower();
    if (!needle.isEmpty()) {
        const bool hit = row.value(u"title"_s).toString().toLower().contains(needle)
            || row.value(u"ticketNumber"_s).toString().toLower().contains(needle)
            || row.value(u"description"_s).toString().toLower().contains(needle);
        if (!hit) return false;
    }
    // The whole name is compared, not a part: "open" matches "Open" but not "Reopened".
    if (!status.isEmpty() && status.compare(row.value(u"status"_s).toString(), Qt::CaseInsensitive) != 0)
        return false;
    if (!priority.isEmpty()
        && priority.compare(row.value(u"priority"_s).toString(), Qt::CaseInsensitive) != 0)
        return false;
    return true;
}

// Rebuilds the visible rows from all loaded ones, keeping their order. It uses the applied search,
// not the typed one, so choosing a status in the middle of typing does not apply half a word.
void ContactPageViewModel::applyFilter()
{
    m_filtered.clear();
    for (const QVariantMap &row : std::as_const(m_tickets))
        if (passes(row, m_appliedSearch, m_statusFilter, m_priorityFilter)) m_filtered.append(row);
    Q_EMIT ticketsChanged();
    Q_EMIT filterChanged();
}

void ContactPageViewModel::setTicketSearch(const QString &text)
{
    if (text == m_ticketSearch) return;
    m_ticketSearch = text;
    // Sent at once, as the typed text and filtering() have changed already; the rows follow later.
    Q_EMIT filterChanged();
    // Starting a running timer begins its wait anew, so a burst of keystrokes filters once, after
    // the last.
    m_filterTimer.start();
}

// The first entry of statusChoices() stands for no filter and is stored as an empty string, so the
// two texts must stay the same.
void ContactPageViewModel::setStatusFilter(const QString &name)
{
    const QString value = name == u"All Statuses"_s ? QString() : name;
    if (value == m_statusFilter) return;
    m_statusFilter = value;
    applyFilter();
}

// Same rule as for the status: the text must equal the first entry of priorityChoices().
void ContactPageViewModel::setPriorityFilter(const QString &name)
{
    const QString value = name == u"All Priorities"_s ? QString() : name;
    if (value == m_priorityFilter) return;
    m_priorityFilter = value;
    applyFilter();
}

void ContactPageViewModel::clearFilters()
{
    // A pending timeout would only run the same filter a second time.
    m_filterTimer.stop();
    m_ticketSearch.clear();
    m_appliedSearch.clear();
    m_statusFilter.clear();
    m_priorityFilter.clear();
    applyFilter();
}

// Judges the typed search, not the applied one, so it is already true while the timer is still
// waiting.
bool ContactPageViewModel::filtering() const
{
    return !m_ticketSearch.isEmpty() || !m_statusFilter.isEmpty() || !m_priorityFilter.isEmpty();
}

QStringList ContactPageViewModel::statusChoices() const
{
    return QStringList { u"All Statuses"_s } + m_statusNames;
}

QStringList ContactPageViewModel::priorityChoices() const
{
    return { u"All Priorities"_s, u"Low"_s, u"Medium"_s, u"High"_s, u"Urgent"_s };
}

QString ContactPageViewModel::ticketsEmptyText() const
{
    return filtering() ? u"No tickets match the selected filters."_s : u"No tickets found."_s;
}

// Each value is escaped by itself, and `from` holds this page's whole location, query included, as
// the way back.
QString ContactPageViewModel::ticketHref(const QString &ticketId, const QString &title,
    const QString &number, const QString &status) const
{
    return u'/' + m_nickname + u"/tickets/"_s + encoded(ticketId) + u"?from="_s
        + encoded(m_router.location()) + u"&title="_s + encoded(title) + u"&number="_s
        + encoded(number) + u"&status="_s + encoded(status);
}

// --- association dialog -------------------------------------------------------------

QString ContactPageViewModel::associationTitle() const
{
    return associationEditing() ? u"Edit Associated Contact"_s : u"Add Associated Contact"_s;
}

void ContactPageViewModel::setRelationship(const QString &text)
{
    if (text == m_relationship) return;
    m_relationship = text;
    Q_EMIT associationDialogChanged();
}

// Clears the id left from an earlier edit, so that the dialog adds instead of changing that
// association, along with its text and error.
void ContactPageViewModel::openAddAssociation()
{
    m_editingAssociation.clear();
    m_relationship.clear();
    m_associationError.clear();
    m_associationPicker->clearSelection();
    // An organisation's dialog lists the people afresh each time it opens.
    if (organization()) m_associationPicker->reset();
    m_associationOpen = true;
    Q_EMIT associationDialogChanged();
}

// Works from the records already loaded; an id that is not among them opens nothing.
void ContactPageViewModel::openEditAssociation(const QString &associationId)
{
    for (const ContactAssociation &a : std::as_const(m_associationRecords)) {
        if (a.id != associationId) continue;
        m_editingAssociation = a.id;
        m_relationship = a.relatedName;
        m_associationError.clear();
        // The other party is whichever side of the association is not this record.
        m_associationPicker->select(a.otherPartyId(m_id), a.displayName);
        m_associationOpen = true;
        Q_EMIT associationDialogChanged();
        return;
    }
}

// Only hides the dialog: a save under way continues, and the fields are set anew when it next
// opens.
void ContactPageViewModel::closeAssociationDialog()
{
    m_associationOpen = false;
    Q_EMIT associationDialogChanged();
}

void ContactPageViewModel::saveAssociation()
{
    saveAssociationAsync();
}

// True only when the service accepted the save and the record is still the one shown. False
// therefore also covers a second press during a save, nobody chosen, and a page that moved on
// meanwhile, where the change may still have been stored.
QCoro::Task<bool> ContactPageViewModel::saveAssociationAsync()
{
    QPointer<ContactPageViewModel> self(this);
    if (m_associationSaving) co_return false;
    const bool editing = associationEditing();
    const QString chosen = m_associationPicker->selectedId();
    if (!editing && chosen.isEmpty()) co_return false; // nobody chosen: nothing happens
    const QString id = m_id;
    const quint64 generation = m_generation;
    m_associationSaving = true;
    m_associationError.clear();
    Q_EMIT associationDialogChanged();
    // Bodies are built before the co_await: gcc 12 mishandles braced lists inside one.
    QJsonObject body;
    // An edit sends the relationship text but no other party, so a different choice in the picker
    // has no effect on it.
    if (editing) {
        if (!organization()) body.insert(u"id"_s, m_editingAssociation);
        body.insert(u"related_name"_s, m_relationship);
    } else {
        body.insert(u"contact_id"_s, id);
        body.insert(u"associated_id"_s, chosen);
        body.insert(u"related_name"_s, m_relationship);
        if (organization()) body.insert(u"organization_id"_s, m_tenantId);
    }
    const QString associationId = m_editingAssociation;
    ApiResponse answer;
    if (editing) {
        answer = co_await m_associationsApi.update(m_nickname, associationId, body);
    } else {
        answer = co_await m_associationsApi.create(m_nickname, body);
    }
    if (!current(self, generation)) co_return false;
    m_associationSaving = false;
    const bool saved = answer.isSuccess();
    if (saved) {
        // Closed on success only; after a failure the dialog keeps its fields and shows the
        // message, ready for another try.
        m_associationOpen = false;
    } else {
        m_associationError = answer.message(u"Failed to save association"_s);
    }
    Q_EMIT associationDialogChanged();
    // Uses the id and generation from before the save, so the reload cannot fill another record's
    // list.
    if (saved) co_await loadAssociations(id, generation);
    co_return saved;
}

void ContactPageViewModel::deleteAssociation(const QString &associationId)
{
    deleteAssociationAsync(associationId);
}

QCoro::Task<bool> ContactPageViewModel::deleteAssociationAsync(QString associationId)
{
    QPointer<ContactPageViewModel> self(this);
    ConfirmDialogService::Options ask;
    ask.message = u"Are you sure you want to delete this association?"_s;
    ask.destructive = true;
    ask.confirmText = u"Delete"_s;
    const bool yes = co_await m_confirm.confirm(ask);
    // The page may be destroyed while the question is open, so `self` is tested before any member
    // is used.
    if (!self || !yes) co_return false;
    // Taken after the question is answered, so the reload is for the record shown at that moment.
    const QString id = m_id;
    const quint64 generation = m_generation;
    const ApiResponse answer = co_await m_associationsApi.remove(m_nickname, associationId);
    if (!current(self, generation)) co_return false;
    if (!answer.isSuccess()) {
        // The dialog is gone; the failure shows where the associations are.
        m_associationError = answer.message(u"Failed to delete association"_s);
        Q_EMIT associationDialogChanged();
        co_return false;
    }
    // Removes the message of an earlier failed delete.
    m_associationError.clear();
    Q_EMIT associationDialogChanged();
    co_await loadAssociations(id, generation);
    co_return true;
}

// --- new ticket dialog ----------------------------------------------------------------

void ContactPageViewModel::setTicketTitle(const QString &text)
{
    if (text == m_ticketTitle) return;
    m_ticketTitle = text;
    Q_EMIT ticketDialogChanged();
}

void ContactPageViewModel::setTicketNumber(const QString &text)
{
    if (text == m_ticketNumber) return;
    m_ticketNumber = text;
    Q_EMIT ticketDialogChanged();
}

void ContactPageViewModel::setTicketDescription(const QString &text)
{
    if (text == m_ticketDescription) return;
    m_ticketDescription = text;
    Q_EMIT ticketDialogChanged();
}

// -1 stands for no choice and 0 to 3 for the entries of kPriorities; other values are ignored.
void ContactPageViewModel::setTicketPriority(int priority)
{
    if (priority < -1 || priority > 3 || priority == m_ticketPriority) return;
    m_ticketPriority = priority;
    Q_EMIT ticketDialogChanged();
}

// Emits nothing itself; both callers send ticketDialogChanged() after it.
void ContactPageViewModel::clearTicketFields()
{
    m_ticketTitle.clear();
    m_ticketNumber.clear();
    m_ticketDescription.clear();
    m_ticketPriority = -1;
    m_ticketError.clear();
    m_organizationPicker->clearSelection();
}

void ContactPageViewModel::openNewTicket()
{
    clearTicketFields();
    m_ticketOpen = true;
    Q_EMIT ticketDialogChanged();
}

void ContactPageViewModel::closeTicketDialog()
{
    m_ticketOpen = false;
    Q_EMIT ticketDialogChanged();
}

void ContactPageViewModel::saveTicket()
{
    saveTicketAsync();
}

QCoro::Task<bool> ContactPageViewModel::saveTicketAsync()
{
    QPointer<ContactPageViewModel> self(this);
    // The two kinds of page create tickets through different functions; if the one needed is
    // unset, or a save is running, nothing happens.
    if (m_ticketSaving || !(organization() ? bool(m_ticketsApi.createTicket) : bool(m_ticketsApi.create)))
        co_return false;
    const QString id = m_id;
    const quint64 generation = m_generation;
    // Without a chosen priority (-1) the ticket is sent with 0, which is "Low".
    QJsonObject body { { u"description"_s, m_ticketDescription },
        { u"priority"_s, m_ticketPriority < 0 ? 0 : m_ticketPriority },
        { u"ticket_status_id"_s, m_defaultStatusId }, { u"title"_s, m_ticketTitle } };
    const QString chosen = m_organizationPicker->selectedId();
    // The roles swap with the kind of page. On an organisation's page the record is the customer
    // and the picked person the contact; on a contact's page the picked organisation is the
    // customer, and the contact's id goes as a separate argument of create().
    if (organization()) {
        body.insert(u"customer_id"_s, id);
        if (!chosen.isEmpty()) body.insert(u"contact_id"_s, chosen);
        body.insert(u"ticket_number"_s, m_ticketNumber);
    } else if (!chosen.isEmpty()) {
        body.insert(u"customer_id"_s, chosen);
    }
    m_ticketSaving = true;
    m_ticketError.clear();
    Q_EMIT ticketDialogChanged();
    ApiResponse answer;
    if (organization())
        answer = co_await m_ticketsApi.createTicket(m_nickname, body);
    else
        answer = co_await m_ticketsApi.create(m_nickname, id, body);
    if (!current(self, generation)) co_return false;
    m_ticketSaving = false;
    const bool saved = answer.isSuccess();
    if (saved) {
        m_ticketOpen = false;
        // On a contact's page the fields keep their text until openNewTicket() clears them.
        if (organization()) clearTicketFields();
    } else {
        m_ticketError = answer.message(u"Failed to create ticket"_s);
    }
    Q_EMIT ticketDialogChanged();
    if (!saved) co_return false;
    if (organization()) {
        // The new ticket counts in the overview too.
        auto tickets = loadTickets(id, generation);
        // Started before either is awaited, so both reloads run side by side.
        auto overview = loadOverview(id, generation);
        co_await tickets;
        co_await overview;
    } else {
        co_await loadTickets(id, generation);
    }
    co_return saved;
}
