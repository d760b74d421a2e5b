// SPDX-License-Identifier: GPL-3.0-or-later
#include "customers/contacts/form/ContactCreateViewModel.h"

#include "core/Router.h"
#include "customers/CustomersLogging.h"
#include "customers/api/ContactApis.h"
#include "customers/contacts/details/ContactFormTexts.h"
#include "customers/contacts/form/ContactFormServices.h"
#include "customers/customfields/api/CustomFieldApis.h"
#include "customers/customfields/api/SaveCustomFieldValues.h"
#include "customers/customfields/input/CustomFieldFormModel.h"
#include "customers/customfields/records/CustomFieldRecords.h"

#include <QPointer>

using namespace Qt::Literals::StringLiterals;

// Runs the form that creates a contact, either as a page of its own or embedded in another view.
// load() fetches the choices, the next code and the custom field definitions; save() starts
// saveFlow(), which creates the person and then stores the custom field values under the new id.
// That id is kept in m_createdId, so a second save after a failed second step resumes there. Each
// coroutine holds a QPointer to the view model and tests it after every wait, before it touches a
// member again.
ContactCreateViewModel::ContactCreateViewModel(
    const ContactFormServices &services, QString nickname, bool embedded, QObject *parent)
    : ContactFormViewModel(services, std::move(nickname), parent)
    , m_customFields(new CustomFieldFormModel(this))
    , m_embedded(embedded)
{
    // Gives the form a row of each kind at once, before load() has asked for anything.
    m_details.startNew();
}

ContactCreateViewModel::~ContactCreateViewModel() = default;

QVariantMap ContactCreateViewModel::texts() const
{
    return {
        { u"heading"_s, u"Create Contact"_s },
        { u"subtitle"_s, u"Fill in the details to add a new contact."_s },
        { u"back"_s, u"Back"_s },
        { u"errorMark"_s, QString() },
        { u"successMark"_s, QString() },
        { u"codePlaceholder"_s, QString() },
        { u"mapTitle"_s, u"Select Location on Map"_s },
        { u"mapHint"_s, u"Click on the map to select coordinates"_s },
    };
}

QVariantMap ContactCreateViewModel::cardTexts() const
{
    return ContactFormTexts::detailsCards(u"create"_s);
}

QCoro::Task<> ContactCreateViewModel::load()
{
    QPointer<ContactCreateViewModel> self(this);
    // Not awaited, so the code is fetched alongside the choices and a slow or failed answer holds
    // up nothing else.
    loadCode();
    co_await loadChoices(false);
    if (!self) co_return;
    // Filled only when empty, so terms that were set while the choices loaded are kept.
    if (m_paymentTermsId.isEmpty()) m_paymentTermsId = firstPaymentTermsId();
    const ApiResponse fields = co_await m_services.fields.active(m_nickname, u"contact"_s);
    if (!self) co_return;
    // A failure here is only logged: the form stays open without these definitions, and no error
    // is shown in it.
    if (!fields.isSuccess()) {
        qCWarning(lcCustomers) << "[customers] contact custom fields did not load:"
                               << fields.message(u"no answer"_s);
        co_return;
    }
    m_customFields->setDefinitions(
        CustomFieldDefinition::listFromData(fields.data()), CustomFieldFormModel::Fill::Defaults);
}

QCoro::Task<> ContactCreateViewModel::loadCode()
{
    QPointer<ContactCreateViewModel> self(this);
    const ApiResponse res = co_await m_services.contacts.getNextCode(m_nickname, ContactType::Person);
    // A failed answer leaves the code as it was and shows no error.
    if (!self || !res.isSuccess()) co_return;
    m_code = ContactApi::nextCodeOf(res);
    Q_EMIT fieldsChanged();
}

QJsonObject ContactCreateViewModel::createBody() const
{
    // The inserts below come after the common fields on purpose, since insert() replaces the value
    // of a key that is already there.
    QJsonObject body = commonBody(true);
    body.insert(u"code"_s, QString());
    body.insert(u"credit_limit"_s, 0);
    body.insert(u"default_discount_percentage"_s, 0);
    body.insert(u"display_name"_s, QString());
    body.insert(u"entry_status"_s, 0);
    body.insert(u"place_of_supply"_s, QString());
    body.insert(u"tax_number"_s, QString());
    body.insert(u"type"_s, ContactType::Person);
    // Left out altogether when no terms are known, instead of being sent as an empty id.
    if (!m_paymentTermsId.isEmpty()) body.insert(u"payment_terms_id"_s, m_paymentTermsId);
    return body;
}

void ContactCreateViewModel::save()
{
    if (!canSave()) return;
    saveFlow();
}

void ContactCreateViewModel::back()
{
    // Embedded, the form only reports that it was cancelled and leaves it to its host to close it.
    if (m_embedded)
        Q_EMIT cancelled();
    else
        ContactFormViewModel::back();
}

// Creates the person if needed, then stores the custom fields. If the person gets id 12 and the
// fields fail, the next save skips the creation and stores the fields for 12. Every exit that
// still has a view model clears the saving state.
QCoro::Task<> ContactCreateViewModel::saveFlow()
{
    QPointer<ContactCreateViewModel> self(this);
    setSaving(true);
    setError({});
    setSuccess({});
    // A person created before (its custom fields failed) is not created again.
    if (m_createdId.isEmpty()) {
        const ApiResponse res = co_await m_services.contacts.create(m_nickname, createBody());
        if (!self) co_return;
        if (!res.isSuccess()) {
            setError(failureText(res));
            setSaving(false);
            co_return;
        }
        const QJsonValue id = res.data().toObject().value(u"id"_s);
        // The id may arrive as a number or as text. The step through qint64 keeps all digits:
        // 1234567 becomes "1234567", where formatting the double directly would give
        // "1.23457e+06".
        m_createdId = id.isDouble() ? QString::number(qint64(id.toDouble())) : id.toString();
        const Contact made = Contact::fromJson(res.data().toObject());
        m_createdName = made.shownName();
        m_createdCode = made.code;
        // Falls back from the answer's name to the typed names, then to the company. Trimming
        // turns "Ann" with no last name into "Ann", and two empty names into an empty string, so
        // that the company is reached.
        if (m_createdName.isEmpty()) m_createdName = (m_firstName + u' ' + m_lastName).trimmed();
        if (m_createdName.isEmpty()) m_createdName = m_companyName;
    }
    if (!m_createdId.isEmpty()) {
        const QString nick = m_nickname;
        const QString id = m_createdId;
        CustomFieldValueApi &values = m_services.fieldValues;
        // The nickname and id are copied into the function so that it does not reach through this
        // object, which may be gone while the values are being stored.
        const CustomFieldSaveFunction store = [&values, nick, id](QList<CustomFieldValueEntry> entries) {
            return values.update(nick, u"contact"_s, id, std::move(entries));
        };
        const CustomFieldSaveResult stored
            = co_await saveCustomFieldValues(store, m_customFields->entries(), u"Contact"_s);
        if (!self) co_return;
        if (!stored.saved) {
            setError(stored.error);
            setSaving(false);
            co_return;
        }
    }
    setSuccess(u"Contact created"_s);
    // Cleared before the last step, because the host or the router may then close the form;
    // nothing is done with the view model after that.
    setSaving(false);
    if (m_embedded)
        Q_EMIT created(QVariantMap { { u"id"_s, m_createdId }, { u"code"_s, m_createdCode },
            { u"display_name"_s, m_createdName }, { u"name"_s, m_createdName } });
    else
        m_services.router.navigate(u'/' + m_nickname + u"/contacts"_s);
}
