// SPDX-License-Identifier: GPL-3.0-or-later
#include "customers/organizations/OrganizationFormViewModels.h"

#include "core/ClientState.h"
#include "core/Router.h"
#include "customers/CustomersLogging.h"
#include "customers/api/ContactApis.h"
#include "customers/contacts/details/ContactFormTexts.h"
#include "customers/contacts/form/ContactFormServices.h"
#include "customers/customfields/api/CustomFieldApis.h"
#include "customers/customfields/api/SaveCustomFieldValues.h"
#include "customers/customfields/input/CustomFieldFormModel.h"
#include "customers/customfields/records/CustomFieldRecords.h"
#include "service/ApiClient.h"
#include "shell/layout/ToastService.h"
#include "ui/LogoUploader.h"

#include <QPointer>

using namespace Qt::Literals::StringLiterals;

// --- shared ---------------------------------------------------------------------------

OrganizationFormViewModel::OrganizationFormViewModel(
    const ContactFormServices &services, QString nickname, QObject *parent)
    : ContactFormViewModel(services, std::move(nickname), parent)
    , m_logo(new LogoUploader(this))
{
    m_title.clear();
}

OrganizationFormViewModel::~OrganizationFormViewModel() = default;

// Read afresh on each call, not stored. Both saves stop with an error while it is empty, and both
// request bodies send it as organization_id.
QString OrganizationFormViewModel::tenantId() const
{
    return m_services.api.state().currentOrganisationId();
}

// Shared last step of a successful create or edit. The toast is optional, as m_toasts may be null.
// Navigation comes last because it leaves the form, so callers do nothing with their own state
// afterwards.
void OrganizationFormViewModel::finish(const QString &text)
{
    setSuccess(text);
    if (m_toasts) m_toasts->show(text, u"success"_s);
    m_services.router.navigate(listPath());
}

// Used by both the create and the update body. No row is filtered here: whatever phoneRows()
// yields is sent.
QJsonArray OrganizationFormViewModel::phoneEntries(const ContactDetails &details)
{
    QJsonArray out;
    for (const ContactPhone &p : details.phoneRows())
        out.append(QJsonObject { { u"attribute_id"_s, p.attributeId }, { u"country_id"_s, p.countryId },
            { u"number"_s, p.number }, { u"is_primary"_s, p.isPrimary } });
    return out;
}

// Also used by both bodies. Unlike the phone and email entries, is_primary is a constant here and
// not read from the row.
QJsonArray OrganizationFormViewModel::addressEntries(const ContactDetails &details)
{
    QJsonArray out;
    for (const ContactAddress &a : details.addressRows())
        out.append(QJsonObject { { u"attribute_id"_s, a.attributeId }, { u"city"_s, a.city },
            { u"country_id"_s, a.countryId }, { u"line1"_s, a.line1 }, { u"line2"_s, a.line2 },
            { u"postal_code"_s, a.postalCode }, { u"region"_s, a.region },
            { u"latitude"_s, a.latitude }, { u"longitude"_s, a.longitude },
            { u"is_primary"_s, true } });
    return out;
}

QJsonArray OrganizationFormViewModel::emailEntries(const ContactDetails &details)
{
    QJsonArray out;
    for (const ContactEmail &e : details.emailRows()) {
        // Rows left blank, or holding only spaces, are not sent. The trimming serves this test
        // alone; the address goes out as entered.
        if (e.email.trimmed().isEmpty()) continue;
        out.append(QJsonObject { { u"attribute_id"_s, e.attributeId }, { u"email"_s, e.email },
            { u"is_primary"_s, e.isPrimary } });
    }
    return out;
}

// --- create ---------------------------------------------------------------------------

OrganizationCreateViewModel::OrganizationCreateViewModel(
    const ContactFormServices &services, QString nickname, QObject *parent)
    : OrganizationFormViewModel(services, std::move(nickname), parent)
    , m_customFields(new CustomFieldFormModel(this))
{
    m_details.startNew();
}

OrganizationCreateViewModel::~OrganizationCreateViewModel() = default;

// Has the same keys as the edit form's texts(); the marks and the code placeholder are empty
// strings here rather than absent.
QVariantMap OrganizationCreateViewModel::texts() const
{
    return {
        { u"heading"_s, u"Create Organization"_s },
        { u"subtitle"_s, u"Fill in the details to add a new organization."_s },
        { u"back"_s, u"Back"_s },
        { u"errorMark"_s, QString() },
        { u"successMark"_s, QString() },
        { u"codePlaceholder"_s, QString() },
    };
}

// Starts from the shared "create" texts and sets one entry; insert() replaces a value already
// stored under that key.
QVariantMap OrganizationCreateViewModel::cardTexts() const
{
    QVariantMap texts = ContactFormTexts::detailsCards(u"create"_s);
    texts.insert(u"line2Placeholder"_s, u"Line 2"_s);
    return texts;
}

// Fetches the label choices, the custom field definitions and the next free code one after the
// other. The form can be closed during any of these waits, so self is tested after each co_await
// before a member is touched.
QCoro::Task<> OrganizationCreateViewModel::load()
{
    QPointer<OrganizationCreateViewModel> self(this);
    co_await loadChoices(false, false, false);
    if (!self) co_return;
    const ApiResponse fields = co_await m_services.fields.active(m_nickname, u"organization"_s);
    if (!self) co_return;
    // A failure here is only logged: no error is shown and loading goes on with the code.
    if (fields.isSuccess())
        m_customFields->setDefinitions(
            CustomFieldDefinition::listFromData(fields.data()), CustomFieldFormModel::Fill::Defaults);
    else
        qCWarning(lcCustomers) << "[customers] organization custom fields did not load:"
                               << fields.message(u"no answer"_s);
    const ApiResponse code = co_await m_services.contacts.getNextCode(m_nickname, ContactType::Customer);
    // Without an answer m_code keeps its value, and the user sees no error.
    if (!self || !code.isSuccess()) co_return;
    m_code = ContactApi::nextCodeOf(code);
    Q_EMIT fieldsChanged();
}

// Holds only what the create call takes. Custom field values and the logo follow in saveFlow(),
// since they need the id of the new record.
QJsonObject OrganizationCreateViewModel::createBody() const
{
    return { { u"code"_s, m_code }, { u"company_name"_s, m_companyName },
        { u"organization_id"_s, tenantId() }, { u"type"_s, ContactType::Customer },
        { u"emails"_s, emailEntries(m_details) }, { u"addresses"_s, addressEntries(m_details) },
        { u"phone_numbers"_s, phoneEntries(m_details) } };
}

void OrganizationCreateViewModel::save()
{
    if (!canSave()) return;
    // The returned task is dropped and the coroutine runs on by itself, which is why saveFlow()
    // guards itself with a QPointer.
    saveFlow();
}

// Saves in three stages: the record, its custom fields, the logo. m_createdId, m_fieldsSaved and
// the pending logo file remember what is done, so a repeated save resumes at the stage that
// failed. If only the logo upload fails, the next save sends just the logo and creates no second
// organization.
QCoro::Task<> OrganizationCreateViewModel::saveFlow()
{
    QPointer<OrganizationCreateViewModel> self(this);
    setError({});
    setSuccess({});
    // Checked before setSaving(true), so this early return has no saving state to reset. Each
    // later failure has to call setSaving(false) itself.
    if (tenantId().isEmpty()) {
        setError(u"Organization not selected"_s);
        co_return;
    }
    setSaving(true);
    // What succeeded before (the record, its custom fields) is not done again.
    if (m_createdId.isEmpty()) {
        const ApiResponse res = co_await m_services.contacts.create(m_nickname, createBody());
        if (!self) co_return;
        if (!res.isSuccess()) {
            setError(failureText(res));
            setSaving(false);
            co_return;
        }
        const QJsonValue id = res.data().toObject().value(u"id"_s);
        // The id may arrive as a JSON number or a string. Going through qint64 keeps all digits:
        // 1234567 gives "1234567", whereas formatting the double directly would give
        // "1.23457e+06".
        m_createdId = id.isDouble() ? QString::number(qint64(id.toDouble())) : id.toString();
    }
    if (!m_fieldsSaved && !m_createdId.isEmpty()) {
        const QString nick = m_nickname;
        const QString id = m_createdId;
        CustomFieldValueApi &values = m_services.fieldValues;
        // Captures copies of the nickname and id and a reference to the API object, but not this,
        // so a call made after the form is gone does not touch it. The API object has to outlive
        // the save.
        const CustomFieldSaveFunction store = [&values, nick, id](QList<CustomFieldValueEntry> entries) {
            return values.update(nick, u"organization"_s, id, std::move(entries));
        };
        const CustomFieldSaveResult stored
            = co_await saveCustomFieldValues(store, m_customFields->entries(), u"Organization"_s);
        if (!self) co_return;
        if (!stored.saved) {
            setError(stored.error);
            setSaving(false);
            co_return;
        }
        // Set only after success, so a failed attempt sends the values again on the next save.
        m_fieldsSaved = true;
    }
    if (m_logo->hasPending() && !m_createdId.isEmpty()) {
        const ApiResponse res
            = co_await m_services.contacts.uploadLogo(m_nickname, m_createdId, m_logo->pendingFile()->data);
        if (!self) co_return;
        if (!res.isSuccess()) {
            // The record already exists at this point, and the message says so to keep the user
            // from thinking nothing was saved.
            setError(u"Organization created, but the logo was not saved: "_s
                + res.message(QString::number(res.status())));
            setSaving(false);
            co_return;
        }
        // Clears the pending file so that it is not uploaded twice, then shows the address the
        // server returned.
        m_logo->setPendingFile(std::nullopt);
        m_logo->setLogoUrl(res.data().toObject().value(u"logo_url"_s).toString());
    }
    setSaving(false);
    finish(u"Organization created"_s);
}

// --- edit -----------------------------------------------------------------------------

namespace {
// The logo picker's actions; everything they need is copied into the coroutine.
QCoro::Task<LogoActionResult> uploadLogo(ContactApi &contacts, QString nick, QString id, ImageFile file)
{
    const ApiResponse res = co_await contacts.uploadLogo(nick, id, file.data);
    // The fallback text carries the HTTP status, for example "Upload failed (500)".
    if (!res.isSuccess())
        co_return LogoActionResult::failed(
            res.message(u"Upload failed ("_s + QString::number(res.status()) + u')'));
    co_return LogoActionResult::done(res.data().toObject().value(u"logo_url"_s).toString());
}

QCoro::Task<LogoActionResult> removeLogo(ContactApi &contacts, QString nick, QString id)
{
    const ApiResponse res = co_await contacts.removeLogo(nick, id);
    if (!res.isSuccess())
        co_return LogoActionResult::failed(
            res.message(u"Remove failed ("_s + QString::number(res.status()) + u')'));
    // Finishes without an address, as there is no logo left to show.
    co_return LogoActionResult::done();
}
} // namespace

OrganizationEditViewModel::OrganizationEditViewModel(
    const ContactFormServices &services, QString nickname, QString id, QObject *parent)
    : OrganizationFormViewModel(services, std::move(nickname), parent)
    , m_id(std::move(id))
{
    // Local names let the two lambdas below capture the API reference and copies of the strings
    // instead of this, so a logo request can finish after the form is closed. The actions talk to
    // the server directly, whereas the create form holds the file until its record exists.
    ContactApi &contacts = m_services.contacts;
    const QString nick = m_nickname;
    const QString recordId = m_id;
    m_logo->setUploadAction([&contacts, nick, recordId](ImageFile file) {
        return uploadLogo(contacts, nick, recordId, std::move(file));
    });
    m_logo->setRemoveAction([&contacts, nick, recordId] { return removeLogo(contacts, nick, recordId); });
    connect(this, &ContactFormViewModel::stateChanged, this, &OrganizationEditViewModel::updateDisabled);
    // Sets the initial state, since no stateChanged() has reached the new connection yet.
    updateDisabled();
}

OrganizationEditViewModel::~OrganizationEditViewModel() = default;

// Runs on every stateChanged(), so the logo cannot be changed while the record is loading or being
// saved. Code that changes m_loading has to emit that signal, as loadRecord() does.
void OrganizationEditViewModel::updateDisabled()
{
    m_logo->setDisabled(m_loading || m_saving);
}

QVariantMap OrganizationEditViewModel::texts() const
{
    return {
        { u"heading"_s, u"Edit Organization"_s },
        { u"subtitle"_s, u"Update organization details below"_s },
        { u"back"_s, u"← Back"_s },
        { u"errorMark"_s, u"⚠️ "_s },
        { u"successMark"_s, u"✅ "_s },
        { u"codePlaceholder"_s, u"e.g. OB-1496"_s },
    };
}

QVariantMap OrganizationEditViewModel::cardTexts() const
{
    return ContactFormTexts::detailsCards(u"edit"_s);
}

QCoro::Task<> OrganizationEditViewModel::load()
{
    QPointer<OrganizationEditViewModel> self(this);
    // The record and the choices at the same time.
    auto record = loadRecord();
    auto choices = loadChoices(true, true, false);
    co_await record;
    co_await choices;
}

// Fills the form from the stored record. m_loading brackets the request, and each change of it is
// followed by stateChanged(), which also updates the logo picker through updateDisabled().
QCoro::Task<> OrganizationEditViewModel::loadRecord()
{
    QPointer<OrganizationEditViewModel> self(this);
    m_loading = true;
    Q_EMIT stateChanged();
    const ApiResponse res = co_await m_services.contacts.get(m_nickname, m_id);
    if (!self) co_return;
    m_loading = false;
    if (!res.isSuccess()) {
        // m_loaded is not set on this path, and the fields keep their earlier values.
        setError(res.message(u"Failed to load contact"_s));
        Q_EMIT stateChanged();
        co_return;
    }
    const Contact c = ContactApi::contactOf(res);
    m_code = c.code;
    // A company name that is empty or only spaces gives way to the display name.
    m_companyName = !c.companyName.trimmed().isEmpty() ? c.companyName : c.displayName;
    m_logo->setLogoUrl(c.logoUrl);
    m_details.setPhones(c.phoneNumbers);
    m_details.setAddresses(c.addresses);
    // Choices that came first: rows of the record without a label take the default now.
    for (ContactDetails::Kind kind : { ContactDetails::Phone, ContactDetails::Address }) {
        LabelChoices choices;
        choices.choices = m_details.labelChoices(kind);
        choices.defaultAttributeId = m_details.defaultAttributeId(kind);
        // Hands the choices already held back to m_details, this time with the record's rows in
        // place. An empty list is skipped, as there is no label to assign from it.
        if (!choices.choices.isEmpty()) m_details.setLabelChoices(kind, choices, true);
    }
    // Set before the signals, so their receivers see the fields and the flag together.
    m_loaded = true;
    Q_EMIT fieldsChanged();
    Q_EMIT stateChanged();
}

// Unlike createBody() this has no "emails" key, and loadRecord() does not put the record's emails
// into m_details either. Adding the key would need both changed, or the rows sent would not
// reflect the stored ones.
QJsonObject OrganizationEditViewModel::updateBody() const
{
    return { { u"code"_s, m_code }, { u"company_name"_s, m_companyName },
        { u"organization_id"_s, tenantId() }, { u"type"_s, ContactType::Customer },
        { u"addresses"_s, addressEntries(m_details) },
        { u"phone_numbers"_s, phoneEntries(m_details) } };
}

void OrganizationEditViewModel::save()
{
    if (!canSave()) return;
    saveFlow();
}

// A single request, with no stages to resume: the logo is handled by its own actions, so only the
// fields in updateBody() are sent. Both id checks come before setSaving(true) and can return
// directly.
QCoro::Task<> OrganizationEditViewModel::saveFlow()
{
    QPointer<OrganizationEditViewModel> self(this);
    setError({});
    setSuccess({});
    if (tenantId().isEmpty()) {
        setError(u"Organization ID missing"_s);
        co_return;
    }
    if (m_id.isEmpty()) {
        setError(u"Contact ID missing"_s);
        co_return;
    }
    setSaving(true);
    const ApiResponse res = co_await m_services.contacts.update(m_nickname, m_id, updateBody());
    if (!self) co_return;
    // Placed before the result is examined, so that failure and success both release the form, and
    // before finish() navigates away.
    setSaving(false);
    if (!res.isSuccess()) {
        setError(failureText(res));
        co_return;
    }
    finish(u"Organization updated"_s);
}
