// SPDX-License-Identifier: GPL-3.0-or-later
#include "tickets/create/TicketCreateViewModel.h"

#include "core/Router.h"
#include "service/ApiClient.h"
#include "service/Envelope.h"
#include "shell/layout/ToastService.h"
#include "tickets/TicketsLogging.h"
#include "tickets/api/TicketApi.h"
#include "tickets/api/TicketConfigApis.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QPointer>

#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {
// Holds the state of the create form, fills its lists from the service and saves the ticket in
// steps. start() stores the nickname and then launches the loads, which run side by side as
// coroutines and signal as their answers arrive. Searches restart a load, and a counter per list
// lets the latest request win. Saving creates the ticket, stores assignee, custom fields and
// participants, posts the first message and then navigates; what has succeeded is remembered, so
// saving again continues instead of starting over.
constexpr int Contacts = 0;
// Both values serve as the index into m_choiceSeq and as the type passed to findContacts, so a
// change here affects both.
constexpr int Customers = 1;

QString agentName(const AssignableAgent &a)
{
    return a.userName.isEmpty() ? a.name : a.userName;
}

// Keeps the order of the list, because chooseContact and chooseCustomer take a row number and look
// it up in the same list.
QVariantList choiceMaps(const QList<TicketContactChoice> &choices)
{
    QVariantList out;
    for (const TicketContactChoice &c : choices)
        out.append(QVariantMap { { u"id"_s, c.id }, { u"label"_s, c.label() } });
    return out;
}

// Accepts a QUrl or a string. A URL with a scheme other than file gives an empty path, which
// addFiles skips.
QString localPathOf(const QVariant &v)
{
    const QString text = v.toString();
    const QUrl url = v.userType() == QMetaType::QUrl ? v.toUrl() : QUrl(text);
    if (url.isLocalFile()) return url.toLocalFile();
    // A plain path (no scheme) as a command line or a test gives it.
    if (url.scheme().isEmpty() && !text.isEmpty()) return text;
    return {};
}
} // namespace

TicketCreateViewModel::TicketCreateViewModel(Deps deps, QObject *parent)
    : QObject(parent)
    , m_deps(std::move(deps))
{
}

TicketCreateViewModel::~TicketCreateViewModel() = default;

void TicketCreateViewModel::start(
    const QString &nickname, const QString &contactId, const QString &contactName)
{
    // The nickname has to be set before the loads below, since they read it for their requests.
    m_nickname = nickname;
    m_viaContact = contactId;
    if (!contactId.isEmpty()) {
        // The one known name fills both name fields and the code stays empty; contactText() relies
        // on that empty code to show the name alone.
        m_contact = TicketContactChoice(contactId, {}, contactName, contactName);
        m_draft.contactId = contactId;
        Q_EMIT contactsChanged();
    }
    // All at once; each fills its part of the form when it answers.
    loadChoices(Contacts, {});
    loadChoices(Customers, {});
    loadStatuses();
    loadFields();
    loadParticipantRows();
    loadAgents({});
    loadNextNumber();
}

// --- loading -----------------------------------------------------------------

QCoro::Task<> TicketCreateViewModel::loadNextNumber()
{
    // The view model can be destroyed while a request is under way. The pointer then turns null,
    // so it has to be checked after every co_await and before any member is touched. The other
    // coroutines here follow the same pattern.
    QPointer<TicketCreateViewModel> self(this);
    const ApiResponse res = co_await TicketApi(*m_deps.api).getNextTicket(m_nickname);
    if (!self) co_return;
    if (!res.isSuccess()) {
        qCWarning(lcTickets) << "[tickets] Failed to fetch next code:" << res.message(QString());
        co_return;
    }
    m_nextNumber = nextTicketNumber(res.data());
    Q_EMIT nextNumberChanged();
}

QCoro::Task<> TicketCreateViewModel::loadStatuses()
{
    QPointer<TicketCreateViewModel> self(this);
    const ApiResponse res = co_await TicketStatusApi(*m_deps.api).list(m_nickname, 1, 50);
    if (!self) co_return;
    if (!res.isSuccess()) {
        qCWarning(lcTickets) << "[tickets] Failed to fetch statuses:" << res.message(QString());
        co_return;
    }
    m_statuses.clear();
    for (const QJsonValue &v : res.items()) m_statuses.append(TicketStatus::fromJson(v.toObject()));
    // The preselection can be made only now, because it needs the ids in the list. If no status is
    // called "open", the id is empty and statusText() shows its prompt.
    m_draft.statusId = TicketCreateRules::preselectedStatusId(m_statuses);
    Q_EMIT statusesChanged();
}

QCoro::Task<> TicketCreateViewModel::loadFields()
{
    // The callback is optional; without it the form has no custom fields.
    if (!m_deps.outside.fieldDefinitions) co_return;
    QPointer<TicketCreateViewModel> self(this);
    const QVariantList definitions = co_await m_deps.outside.fieldDefinitions(m_nickname);
    if (!self) co_return;
    m_fieldDefinitions = definitions;
    // Every definition gets an entry, even with an empty default, because setFieldValue ignores
    // ids that are not in the map.
    m_fieldValues.clear();
    for (const QVariant &d : definitions) {
        const QVariantMap m = d.toMap();
        m_fieldValues.insert(m.value(u"id"_s).toString(), m.value(u"defaultValue"_s).toString());
    }
    Q_EMIT fieldsChanged();
}

// The text is taken by value: a reference parameter could dangle once the coroutine is suspended
// and the caller has returned.
QCoro::Task<> TicketCreateViewModel::loadChoices(int type, QString text)
{
    if (!m_deps.outside.findContacts) co_return;
    QPointer<TicketCreateViewModel> self(this);
    // Typing "a" and then "ab" starts requests 1 and 2. If the answer to 1 comes last, 1 no longer
    // equals the counter and it is dropped. Contacts and customers count separately, so a search
    // in one does not cancel the other.
    const quint64 seq = ++m_choiceSeq[type];
    const QList<TicketContactChoice> found
        = co_await m_deps.outside.findContacts(m_nickname, type, text);
    if (!self || seq != m_choiceSeq[type]) co_return;
    if (type == Contacts) {
        m_contacts = found;
        Q_EMIT contactsChanged();
    } else {
        m_customers = found;
        Q_EMIT customersChanged();
    }
}

QCoro::Task<> TicketCreateViewModel::loadAgents(QString text)
{
    QPointer<TicketCreateViewModel> self(this);
    const quint64 seq = ++m_agentSeq;
    const ApiResponse res = co_await AssignableAgentApi(*m_deps.api).listAssignableAgents(
        m_nickname, 1, 50, text);
    if (!self || seq != m_agentSeq) co_return;
    // A failed search leaves the previous agents in the list.
    if (!res.isSuccess()) {
        qCWarning(lcTickets) << "[tickets] Fetch error: assignable agents:" << res.message(QString());
        co_return;
    }
    m_agents = AssignableAgent::listFromData(res.data());
    Q_EMIT agentsChanged();
}

QCoro::Task<> TicketCreateViewModel::loadParticipantRows()
{
    QPointer<TicketCreateViewModel> self(this);
    const quint64 seq = ++m_participantSeq;
    // Remembered from before the wait, because it also decides below how the rows are parsed.
    const bool agents = m_tab == u"agent"_s;
    m_participantsLoading = true;
    Q_EMIT participantListChanged();
    ParticipantApi participants(*m_deps.api);
    ApiResponse res;
    if (agents) res = co_await participants.listAgents(m_nickname, m_participantSearch);
    else res = co_await participants.listRequesters(m_nickname, m_participantSearch);
    // An overtaken request leaves the loading flag alone; the newest one clears it when it
    // answers.
    if (!self || seq != m_participantSeq) co_return;
    m_participantsLoading = false;
    // Cleared on failure too, so rows from another tab or search do not stay under the current
    // one.
    m_participantRows.clear();
    if (res.isSuccess()) {
        const QJsonValue data = res.data();
        // The rows may be the data itself or sit in the response's items; both forms are accepted.
        const QJsonArray rows = data.isArray() ? data.toArray() : res.items();
        for (const QJsonValue &v : rows)
            m_participantRows.append(agents ? ParticipantChoice::fromAgentJson(v.toObject())
                                            : ParticipantChoice::fromRequesterJson(v.toObject()));
    } else {
        qCWarning(lcTickets) << "[tickets] Fetch error: participants:" << res.message(QString());
    }
    Q_EMIT participantListChanged();
}

// --- the form ----------------------------------------------------------------

void TicketCreateViewModel::setTitle(const QString &title)
{
    if (title == m_draft.title) return;
    m_draft.title = title;
    Q_EMIT formChanged();
}

void TicketCreateViewModel::setDescription(const QString &description)
{
    if (description == m_draft.description) return;
    m_draft.description = description;
    Q_EMIT formChanged();
}

void TicketCreateViewModel::setPriority(int priority)
{
    // Anything outside 0 to 3 counts as no choice. It is kept as -1 here, and createBody sends it
    // as 0.
    const int p = priority >= 0 && priority <= 3 ? priority : -1;
    if (p == m_draft.priority) return;
    m_draft.priority = p;
    Q_EMIT formChanged();
}

QString TicketCreateViewModel::statusText() const
{
    for (const TicketStatus &s : m_statuses)
        if (s.id == m_draft.statusId) return s.name;
    return u"Select status"_s;
}

void TicketCreateViewModel::searchCustomers(const QString &text)
{
    loadChoices(Customers, text);
}

void TicketCreateViewModel::chooseCustomer(int row)
{
    if (row < 0 || row >= m_customers.size()) return;
    // Keeps a copy, so the choice and its label survive a later search that replaces m_customers.
    m_customer = m_customers.at(row);
    m_draft.customerId = m_customer.id;
    Q_EMIT customersChanged();
}

QVariantList TicketCreateViewModel::customerOptions() const
{
    return choiceMaps(m_customers);
}

QString TicketCreateViewModel::customerText() const
{
    return m_customer.id.isEmpty() ? u"Select organization"_s : m_customer.label();
}

void TicketCreateViewModel::searchContacts(const QString &text)
{
    loadChoices(Contacts, text);
}

void TicketCreateViewModel::chooseContact(int row)
{
    // A contact given to start() cannot be changed here, because the ticket is created through
    // that contact's endpoint.
    if (contactFixed() || row < 0 || row >= m_contacts.size()) return;
    m_contact = m_contacts.at(row);
    m_draft.contactId = m_contact.id;
    Q_EMIT contactsChanged();
}

// Takes over a contact that has just been made elsewhere: it goes to the top of the list and
// becomes the choice. An older entry with the same id is removed first, so the contact is not
// listed twice.
void TicketCreateViewModel::contactCreated(const QVariantMap &contact)
{
    const QString id = contact.value(u"id"_s).toString();
    if (id.isEmpty() || contactFixed()) return;
    const QString displayName = contact.value(u"display_name"_s).toString();
    const TicketContactChoice made(id, contact.value(u"code"_s).toString(), displayName, displayName);
    m_contacts.removeIf([&](const TicketContactChoice &c) { return c.id == id; });
    m_contacts.prepend(made);
    // A search still running would replace the list without it.
    ++m_choiceSeq[Contacts];
    m_contact = made;
    m_draft.contactId = id;
    Q_EMIT contactsChanged();
}

QVariantList TicketCreateViewModel::contactOptions() const
{
    return choiceMaps(m_contacts);
}

// With a fixed contact and no code, label() would begin with a bare " - ", so the name is shown by
// itself.
QString TicketCreateViewModel::contactText() const
{
    if (m_contact.id.isEmpty()) return u"Select contact"_s;
    // Started from a contact page: only its name is known.
    if (contactFixed() && m_contact.code.isEmpty())
        return m_contact.displayName.isEmpty() ? u"Contact"_s : m_contact.displayName;
    return m_contact.label();
}

void TicketCreateViewModel::searchAgents(const QString &text)
{
    loadAgents(text);
}

// An empty id clears the assignee. An id that is not in the current agent list is ignored and the
// earlier choice stays.
void TicketCreateViewModel::chooseAssignee(const QString &id)
{
    if (id.isEmpty()) {
        m_assignee = AssignableAgent();
    } else {
        const auto it = std::find_if(m_agents.cbegin(), m_agents.cend(),
            [&](const AssignableAgent &a) { return a.id == id; });
        if (it == m_agents.cend()) return;
        m_assignee = *it;
    }
    Q_EMIT assigneeChanged();
}

QVariantList TicketCreateViewModel::agentOptions() const
{
    QVariantList out;
    for (const AssignableAgent &a : m_agents) {
        const QString name = agentName(a);
        out.append(QVariantMap { { u"id"_s, a.id },
            { u"label"_s, a.email.isEmpty() ? name : name + u" ("_s + a.email + u')' } });
    }
    return out;
}

// Falls back to "Agent" when the agent has neither a user name nor a name; assigneeText() handles
// the case where nobody is chosen.
QString TicketCreateViewModel::assigneeName() const
{
    const QString name = agentName(m_assignee);
    return name.isEmpty() ? u"Agent"_s : name;
}

QString TicketCreateViewModel::assigneeText() const
{
    return m_assignee.id.isEmpty() ? u"Select agent"_s : assigneeName();
}

// --- participants --------------------------------------------------------------

QString TicketCreateViewModel::participantKey(const ParticipantChoice &c)
{
    // The prefix keeps an agent and a requester with the same id apart: id 7 gives "agent:7" or
    // "request:7".
    return (c.type == TicketParticipant::Agent ? u"agent:"_s : u"request:"_s) + c.addId();
}

void TicketCreateViewModel::setParticipantTab(const QString &tab)
{
    // Any value other than "request" selects the agent tab.
    const QString t = tab == u"request"_s ? tab : u"agent"_s;
    m_tab = t;
    m_participantSearch.clear();
    loadParticipantRows();
}

void TicketCreateViewModel::searchParticipants(const QString &text)
{
    m_participantSearch = text.trimmed();
    loadParticipantRows();
}

void TicketCreateViewModel::toggleParticipant(int row)
{
    if (row < 0 || row >= m_participantRows.size()) return;
    const ParticipantChoice c = m_participantRows.at(row);
    // Without an id the participant could not be added to the ticket later, and such rows would
    // also share one key.
    if (c.addId().isEmpty()) return;
    const QString key = participantKey(c);
    // Rows are built anew by each load, so a choice is recognised by its key and not by its
    // position. This way it outlasts searches and tab changes.
    const auto sameKey = [&](const ParticipantChoice &p) { return participantKey(p) == key; };
    if (std::any_of(m_chosen.cbegin(), m_chosen.cend(), sameKey)) m_chosen.removeIf(sameKey);
    else m_chosen.append(c);
    Q_EMIT participantsChosenChanged();
    // The rows carry a chosen flag taken from m_chosen, so the list has to refresh along with the
    // chips.
    Q_EMIT participantListChanged();
}

void TicketCreateViewModel::removeParticipant(const QString &key)
{
    // removeIf returns how many entries went; with an unknown key nothing changed and no signal is
    // sent.
    if (m_chosen.removeIf([&](const ParticipantChoice &p) { return participantKey(p) == key; }) == 0)
        return;
    Q_EMIT participantsChosenChanged();
    Q_EMIT participantListChanged();
}

QVariantList TicketCreateViewModel::participantRows() const
{
    QVariantList out;
    for (const ParticipantChoice &c : m_participantRows) {
        const QString key = participantKey(c);
        const bool chosen = std::any_of(m_chosen.cbegin(), m_chosen.cend(),
            [&](const ParticipantChoice &p) { return participantKey(p) == key; });
        out.append(QVariantMap { { u"name"_s, c.name }, { u"email"_s, c.email }, { u"chosen"_s, chosen } });
    }
    return out;
}

QVariantList TicketCreateViewModel::participantChips() const
{
    QVariantList out;
    // The key goes out with the chip because removeParticipant() expects it back.
    for (const ParticipantChoice &c : m_chosen)
        out.append(QVariantMap { { u"key"_s, participantKey(c) }, { u"name"_s, c.name } });
    return out;
}

// --- fields and files ----------------------------------------------------------

void TicketCreateViewModel::setFieldValue(const QString &definitionId, const QString &value)
{
    // The input shows what was typed: no change signal, which would rebuild it.
    if (m_fieldValues.contains(definitionId)) m_fieldValues.insert(definitionId, value);
}

// Joins the definitions, in their order, with the values typed so far. As setFieldValue sends no
// signal, a rebuild for another reason still picks up the current input here.
QVariantList TicketCreateViewModel::fieldRows() const
{
    QVariantList out;
    for (const QVariant &d : m_fieldDefinitions) {
        QVariantMap m = d.toMap();
        m.insert(u"value"_s, m_fieldValues.value(m.value(u"id"_s).toString()));
        out.append(m);
    }
    return out;
}

// Adds the readable regular files and skips folders and anything else. The type check applies to
// the chooser alone; files that come in another way are taken whatever their type. One signal
// covers the whole batch.
void TicketCreateViewModel::addFiles(const QVariantList &urls, bool fromChooser)
{
    bool added = false;
    for (const QVariant &v : urls) {
        const QString path = localPathOf(v);
        if (path.isEmpty()) continue;
        const QFileInfo info(path);
        if (!info.isFile() || !info.isReadable()) continue;
        if (fromChooser && !TicketCreateRules::acceptsFile(info.fileName())) {
            qCWarning(lcTickets) << "[tickets] not an accepted attachment type:" << info.fileName();
            continue;
        }
        m_files.append(UploadFile::fromPath(path));
        added = true;
    }
    if (added) Q_EMIT filesChanged();
}

void TicketCreateViewModel::removeFile(int index)
{
    if (index < 0 || index >= m_files.size()) return;
    m_files.removeAt(index);
    Q_EMIT filesChanged();
}

QVariantList TicketCreateViewModel::fileRows() const
{
    QVariantList out;
    for (const UploadFile &f : m_files)
        out.append(QVariantMap { { u"name"_s, f.name() },
            { u"sizeText"_s, TicketCreateRules::formatFileSize(f.size()) } });
    return out;
}

QString TicketCreateViewModel::uploadText() const
{
    // A negative progress means that no upload is running, and the text is then empty.
    return m_uploadProgress < 0 ? QString() : TicketCreateRules::uploadText(m_uploadProgress);
}

void TicketCreateViewModel::setUploadProgress(double fraction)
{
    if (fraction == m_uploadProgress) return;
    m_uploadProgress = fraction;
    Q_EMIT uploadProgressChanged();
}

// --- saving --------------------------------------------------------------------

void TicketCreateViewModel::save()
{
    // saveTask() sets the flag before its first wait, so a second click during a save finds it set
    // and does nothing.
    if (m_saving) return;
    saveTask();
}

void TicketCreateViewModel::cancel()
{
    m_deps.router->navigate(u"/"_s + m_nickname + u"/tickets"_s);
}

// Runs the steps in order: create, details, first message, navigation. A failed create or upload
// ends the task with an error text and leaves the form open, while failed details are collected
// and reported at the end.
QCoro::Task<> TicketCreateViewModel::saveTask()
{
    QPointer<TicketCreateViewModel> self(this);
    m_saving = true;
    m_errorText.clear();
    Q_EMIT savingChanged();
    const QString nickname = m_nickname;

    // The id is kept after a later step fails, so the next save skips the creation and does not
    // make a second ticket.
    if (m_createdId.isEmpty()) {
        TicketApi tickets(*m_deps.api);
        const QJsonObject body = TicketCreateRules::createBody(m_draft, contactFixed());
        ApiResponse res;
        if (contactFixed()) res = co_await tickets.createFromContact(nickname, m_viaContact, body);
        else res = co_await tickets.create(nickname, body);
        if (!self) co_return;
        // Going through QVariant turns both a string and a number into text; toString() on the
        // JSON value would give nothing for a number such as 42.
        const QString id = res.data().toObject().value(u"id"_s).toVariant().toString();
        // A success without an id counts as a failure, because every later step needs the id.
        if (!res.isSuccess() || id.isEmpty()) {
            qCWarning(lcTickets) << "[tickets] create ticket failed:" << res.status() << res.message(QString());
            // The service says why (an empty title, an unknown contact...).
            m_errorText = res.isSuccess()
                ? u"Failed to create ticket"_s
                : TicketCreateRules::refusalText(
                    res.message(u"Failed to create ticket"_s), Envelope::fieldErrors(res.json()));
            m_saving = false;
            Q_EMIT savingChanged();
            co_return;
        }
        m_createdId = id;
        // Saving is still under way here; what has changed is that the ticket now exists.
        Q_EMIT savingChanged();
    }
    const QString ticketId = m_createdId;

    // A failure in here does not stop the save: the first message is still posted, and the names
    // of the failed parts wait for the toast.
    const QStringList failed = co_await saveDetails(ticketId);
    if (!self) co_return;

    const QString text = TicketCreateRules::firstMessageText(m_draft.description, !m_files.isEmpty());
    // The text is empty when there is neither a description nor a file, and then nothing is
    // uploaded.
    if (!text.isEmpty()) {
        setUploadProgress(0);
        // Captures the guarded pointer by value, because progress may still be reported after the
        // view model is gone.
        const UploadProgressCallback progress = [self](qint64 sent, qint64 total) {
            if (self) self->setUploadProgress(uploadFraction(sent, total));
        };
        const ChatUploadResult up
            = co_await uploadChatFiles(*m_deps.api, nickname, ticketId, m_files, text, progress);
        if (!self) co_return;
        // Back to "no upload", on success and failure alike, so the progress text disappears.
        setUploadProgress(-1);
        // The ticket exists already, so the form stays open with m_createdId set. Saving again
        // goes back over the details, skips those marked done and repeats this upload.
        if (!up.ok) {
            qCWarning(lcTickets) << "[tickets] first message upload failed:" << up.message;
            const QString why = up.message.isEmpty() ? u"no answer from the service"_s : up.message;
            m_errorText = TicketCreateRules::attachmentFailureText(up.tooLarge, why);
            m_saving = false;
            Q_EMIT savingChanged();
            co_return;
        }
    }

    if (!failed.isEmpty() && m_deps.toasts)
        m_deps.toasts->show(TicketCreateRules::partialFailureText(failed), u"warning"_s);
    m_saving = false;
    Q_EMIT savingChanged();
    // Comes last, after the state is settled and its signal sent; no member is used after it.
    m_deps.router->navigate(u"/"_s + nickname + u"/tickets/"_s + ticketId);
}

// Stores what the create request does not carry and returns the names of the parts that failed,
// for partialFailureText(). Each part is marked as done once it succeeds, so a repeated save sends
// just the rest.
QCoro::Task<QStringList> TicketCreateViewModel::saveDetails(QString ticketId)
{
    QPointer<TicketCreateViewModel> self(this);
    const QString nickname = m_nickname;
    QStringList failed;

    if (!m_assignee.id.isEmpty() && !m_assignDone) {
        const ApiResponse res
            = co_await TicketApi(*m_deps.api).assign(nickname, ticketId, m_assignee.id);
        // The list returned here is not used: saveTask() checks its own pointer first and stops as
        // well.
        if (!self) co_return failed;
        if (res.isSuccess()) {
            m_assignDone = true;
        } else {
            qCWarning(lcTickets) << "[tickets] assign new ticket failed:" << res.message(QString());
            failed.append(u"assignment"_s);
        }
    }

    QList<CustomFieldValueEntry> entries;
    for (const QVariant &d : m_fieldDefinitions) {
        const QString id = d.toMap().value(u"id"_s).toString();
        // Empty values are left out. With defaults "A" and "" and no typing, one entry is sent; if
        // all are empty, there is no request.
        const QString value = m_fieldValues.value(id);
        if (!value.isEmpty()) entries.append(CustomFieldValueEntry(id, value));
    }
    if (!entries.isEmpty() && !m_fieldsDone && m_deps.outside.saveFieldValues) {
        const ApiResponse res = co_await m_deps.outside.saveFieldValues(nickname, ticketId, entries);
        if (!self) co_return failed;
        if (res.isSuccess()) {
            m_fieldsDone = true;
        } else {
            qCWarning(lcTickets) << "[tickets] custom field values failed:" << res.message(QString());
            failed.append(u"custom fields"_s);
        }
    }

    // All additions at once, then their answers.
    ParticipantApi participants(*m_deps.api);
    // Tasks can be moved but not copied, hence emplace_back here and std::move at the wait. The
    // key travels along so that an answer can be matched to its participant.
    std::vector<std::pair<QString, QCoro::Task<ApiResponse>>> adds;
    for (const ParticipantChoice &c : m_chosen) {
        const QString key = participantKey(c);
        // Added by an earlier save of this form, so it is not sent again.
        if (m_participantsDone.contains(key)) continue;
        adds.emplace_back(key, participants.addTicketParticipant(nickname, ticketId, c.type, c.addId()));
    }
    bool participantFailed = false;
    for (auto &[key, task] : adds) {
        const ApiResponse res = co_await std::move(task);
        if (!self) co_return failed;
        // 409: already on the ticket (its creator or assignee may be added
        // by the service itself), which is what was asked for.
        if (res.isSuccess() || res.status() == 409) {
            m_participantsDone.insert(key);
        } else {
            qCWarning(lcTickets) << "[tickets] add participant failed:" << res.message(QString());
            participantFailed = true;
        }
    }
    // One entry however many additions failed: with two of three refused, the toast names
    // "participants" once, and the next save retries those two.
    if (participantFailed) failed.append(u"participants"_s);
    co_return failed;
}
