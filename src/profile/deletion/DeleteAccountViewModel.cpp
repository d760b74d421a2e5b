// SPDX-License-Identifier: GPL-3.0-or-later
#include "profile/deletion/DeleteAccountViewModel.h"

#include "shell/layout/ConfirmDialogService.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>
#include <QPointer>

using namespace Qt::Literals::StringLiterals;

// Takes an account deletion from the filled form to the final sign-out. canSubmit() gates the
// form, then submitTask() asks for confirmation, sends the request and sorts the answer into a
// sole-owner refusal, a missing answer, another failure or a closed account. Each outcome only
// fills fields that the page reads, followed by changed(). The object may be destroyed during
// either wait, so a guarded pointer is checked after both. Success does not sign out by itself:
// the page shows the closed state first and done() ends the session.
DeleteAccountViewModel::DeleteAccountViewModel(ApiClient &api, ConfirmDialogService &confirm,
    QString accountEmail, QString supportEmail, std::function<void()> signOut, QObject *parent)
    : QObject(parent)
    , m_api(api)
    , m_confirm(confirm)
    , m_email(std::move(accountEmail))
    , m_supportEmail(std::move(supportEmail))
    , m_signOut(std::move(signOut))
{ }

QString DeleteAccountViewModel::emailPrompt() const
{
    // Without an address in the token the prompt turns general.
    return u"Type "_s + (m_email.isEmpty() ? u"your email address"_s : m_email) + u" to confirm"_s;
}

bool DeleteAccountViewModel::canSubmit() const
{
    // The typed values stay in place during the request, so the last condition is what stops a
    // second one.
    return ProfileRules::emailMatches(m_typed, m_email) && !m_password.isEmpty() && m_acknowledged
        && !m_deleting;
}

QString DeleteAccountViewModel::soleOwnerExplanation() const
{
    // One organisation reads "administer it", two read "administer them". A refusal that named
    // none also takes the singular.
    const bool several = m_organisations.size() > 1;
    // The three texts are filled in by one call, so a percent sign inside one of them is not taken
    // for a further placeholder.
    return u"Deleting your account would leave nobody to administer %1. Appoint another owner "
           "first, or ask %2 to close %3 together with your account."_s
        .arg(several ? u"them"_s : u"it"_s, m_supportEmail, several ? u"them"_s : u"it"_s);
}

QString DeleteAccountViewModel::purgeText() const
{
    if (!m_purgeAfter.isValid()) return u"You have 30 days to change your mind"_s;
    // The month name follows the program's default locale, while the order of day, month and year
    // is fixed.
    return u"You have until "_s + QLocale().toString(m_purgeAfter, u"d MMMM yyyy"_s)
        + u" to change your mind"_s;
}

// Sets the three inputs together and signals once, so no listener sees a half-filled form.
void DeleteAccountViewModel::setForm(
    const QString &typedEmail, const QString &password, bool acknowledged)
{
    m_typed = typedEmail;
    m_password = password;
    m_acknowledged = acknowledged;
    Q_EMIT changed();
}

QCoro::Task<> DeleteAccountViewModel::submitTask()
{
    if (!canSubmit()) co_return;
    // The last attempt's messages go before the dialog opens; emptying the sole-owner message also
    // turns soleOwner() false.
    m_emailError.clear();
    m_passwordError.clear();
    m_formError.clear();
    m_soleOwnerMessage.clear();
    m_organisations.clear();
    if (!ProfileRules::emailMatches(m_typed, m_email))
        m_emailError = u"This does not match the email address on your account."_s;
    else if (m_password.isEmpty())
        m_passwordError = u"Enter your current password."_s;
    Q_EMIT changed();
    if (!m_emailError.isEmpty() || !m_passwordError.isEmpty()) co_return;

    QPointer<DeleteAccountViewModel> self(this);
    ConfirmDialogService::Options ask;
    ask.title = u"Delete your account?"_s;
    ask.message = u"You will be signed out of every device straight away, and everything "
                  "personal on your account will be erased in 30 days. Signing in again before "
                  "then cancels it."_s;
    ask.confirmText = u"Delete my account"_s;
    ask.destructive = true;
    const bool yes = co_await m_confirm.confirm(ask);
    // Declining the dialog leaves the form as typed, with no message.
    if (!self || !yes) co_return;

    m_deleting = true;
    Q_EMIT changed();
    // Trimmed because the comparison ignores surrounding blanks, so a typed address with a
    // trailing space gets this far.
    const ApiResponse res = co_await m_api.deleteAccount(m_typed.trimmed(), m_password);
    if (!self) co_return;
    m_deleting = false;
    // This status has to be tested first, or the refusal would end up among the general failures
    // and lose its list of organisations.
    if (res.status() == 409) {
        for (const QJsonValue &v : res.data().toObject().value(u"organizations").toArray()) {
            // An entry may be an object with a name or a plain string: [{"name": "North"},
            // "South", {}] gives North and South, and the nameless third is skipped.
            const QString name = v.isObject() ? v.toObject().value(u"name").toString() : v.toString();
            if (!name.isEmpty()) m_organisations.append(name);
        }
        m_soleOwnerMessage = res.object().value(u"message").toString();
        // The message must not stay empty, since soleOwner() is derived from it and the refusal
        // would not show.
        if (m_soleOwnerMessage.isEmpty())
            m_soleOwnerMessage = u"Hand over your organizations before deleting your account."_s;
    } else if (ProfileRules::noAnswer(res)) {
        m_formError = u"Something went wrong. Please try again."_s;
    } else if (!res.isSuccess()) {
        const QString message = ProfileRules::failureText(res, u"Could not delete your account."_s);
        // The message is placed beside the input it speaks of; one that names neither goes to the
        // form as a whole.
        const QString field = ProfileRules::deletionFailureField(message);
        if (field == u"password")
            m_passwordError = message;
        else if (field == u"email")
            m_emailError = message;
        else
            m_formError = message;
    } else {
        // The password is not kept once the account is closed, which also makes canSubmit() false.
        // After a failure it stays for another try.
        m_password.clear();
        const QString purge = res.data().toObject().value(u"purge_after").toString();
        QDateTime at = QDateTime::fromString(purge, Qt::ISODateWithMs);
        if (!at.isValid()) at = QDateTime::fromString(purge, Qt::ISODate);
        // A time is converted to the local zone before it is cut off: 2025-03-01T23:30:00Z is 2
        // March at UTC+2. Unreadable text leaves an invalid date, and purgeText() then names the
        // 30 days.
        m_purgeAfter = at.isValid() ? at.toLocalTime().date() : QDate::fromString(purge, Qt::ISODate);
        m_closed = true;
    }
    Q_EMIT changed();
}

void DeleteAccountViewModel::done()
{
    // Calling an empty std::function would throw, so a missing callback makes this a no-op.
    if (m_signOut) m_signOut();
}
