// SPDX-License-Identifier: GPL-3.0-or-later
#include "profile/edit/EditProfileViewModel.h"

#include <QPointer>

using namespace Qt::Literals::StringLiterals;

EditProfileViewModel::EditProfileViewModel(ApiClient &api, QObject *parent)
    : QObject(parent)
    , m_api(api)
{ }

QStringList EditProfileViewModel::countryNames() const
{
    QStringList out;
    for (const Country &c : m_countries)
        out.append(c.name);
    return out;
}

void EditProfileViewModel::setCountryIndex(int index)
{
    if (index < -1 || index >= m_countries.size() || index == m_countryIndex) return;
    m_countryIndex = index;
    Q_EMIT changed();
}

QString EditProfileViewModel::dialCode() const
{
    return m_countryIndex >= 0 ? m_countries.at(m_countryIndex).dialCode : QString();
}

QCoro::Task<> EditProfileViewModel::load()
{
    QPointer<EditProfileViewModel> self(this);
    m_loading = true;
    Q_EMIT changed();
    const ApiResponse res = co_await m_api.getUser();
    if (!self) co_return;
    if (ProfileRules::noAnswer(res)) {
        m_loadError = u"Could not load your profile. Please check your connection and try again."_s;
    } else if (!res.isSuccess()) {
        m_loadError = ProfileRules::failureText(res, u"Could not load your profile."_s);
    }
    if (!m_loadError.isEmpty()) {
        m_loading = false;
        Q_EMIT changed();
        co_return;
    }
    const AccountUser user = AccountUser::fromJson(res.data().toObject());
    m_firstName = user.firstName;
    m_lastName = user.lastName;
    m_username = user.username;
    m_email = user.email;
    m_savedEmail = user.email;
    m_phone = user.phoneNumber;
    m_phoneCountryId = user.phoneCountryId;
    m_loading = false;
    Q_EMIT changed();

    const ApiResponse list = co_await m_api.countries();
    if (!self || !list.isSuccess()) co_return; // no countries to choose from
    m_countries = Country::listFromData(list.data());
    for (int i = 0; i < m_countries.size(); ++i) {
        if (!m_phoneCountryId.isEmpty() && m_countries.at(i).id == m_phoneCountryId) {
            m_countryIndex = i;
            m_phone = ProfileRules::withoutDialCode(m_phone, m_countries.at(i).dialCode);
            break;
        }
    }
    Q_EMIT changed();
}

QCoro::Task<> EditProfileViewModel::saveTask()
{
    if (m_saving || m_loading) co_return;
    ProfileRules::ProfileForm form;
    form.firstName = m_firstName;
    form.lastName = m_lastName;
    form.username = m_username;
    form.email = m_email;
    form.phone = m_phone;
    if (m_countryIndex >= 0) {
        form.countryId = m_countries.at(m_countryIndex).id;
        form.countryDigits = m_countries.at(m_countryIndex).digitCount;
    }
    m_errors = ProfileRules::checkProfile(form);
    m_formError.clear();
    m_success.clear();
    if (!m_errors.isEmpty()) {
        Q_EMIT changed();
        co_return;
    }
    m_saving = true;
    Q_EMIT changed();
    QPointer<EditProfileViewModel> self(this);
    auto finish = [this](const QString &formError) {
        m_saving = false;
        m_formError = formError;
        Q_EMIT changed();
    };

    AccountApi::ProfileUpdate update;
    update.firstName = m_firstName.trimmed();
    update.lastName = m_lastName.trimmed();
    update.username = m_username.trimmed();
    update.countryId = form.countryId;
    update.phone = m_phone.trimmed();
    const ApiResponse res = co_await m_api.updateProfile(update);
    if (!self) co_return;
    if (ProfileRules::noAnswer(res)) co_return finish(u"Failed to save. Please try again."_s);
    if (!res.isSuccess()) {
        const QString message = ProfileRules::failureText(res, u"Could not update your profile."_s);
        const QString field = ProfileRules::profileFailureField(message);
        if (field == u"username") {
            m_errors.username = message;
            co_return finish({});
        }
        if (field == u"phone") {
            m_errors.phone = message;
            co_return finish({});
        }
        co_return finish(message);
    }

    const QString email = m_email.trimmed();
    if (email != m_savedEmail) {
        const ApiResponse changed = co_await m_api.updateEmail(email);
        if (!self) co_return;
        if (ProfileRules::noAnswer(changed)) co_return finish(u"Failed to save. Please try again."_s);
        if (!changed.isSuccess()) {
            m_errors.email = ProfileRules::failureText(changed, u"Could not update your email."_s);
            co_return finish({});
        }
        m_savedEmail = email;
    }
    m_success = u"Changes saved."_s;
    finish({});
}
