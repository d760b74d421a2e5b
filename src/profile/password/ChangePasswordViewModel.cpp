// SPDX-License-Identifier: GPL-3.0-or-later
#include "profile/password/ChangePasswordViewModel.h"

#include "core/Router.h"

#include <QPointer>

using namespace Qt::Literals::StringLiterals;

ChangePasswordViewModel::ChangePasswordViewModel(
    ApiClient &api, Router &router, QString nickname, QObject *parent)
    : QObject(parent)
    , m_api(api)
    , m_router(router)
    , m_nick(std::move(nickname))
{ }

void ChangePasswordViewModel::setFields(
    const QString &current, const QString &next, const QString &confirm)
{
    m_current = current;
    m_next = next;
    m_confirm = confirm;
    Q_EMIT changed();
}

QCoro::Task<> ChangePasswordViewModel::submitTask()
{
    if (m_saving) co_return;
    m_errors = ProfileRules::checkPasswordChange(m_current, m_next, m_confirm);
    m_formError.clear();
    m_success.clear();
    if (!m_errors.isEmpty()) {
        Q_EMIT changed();
        co_return;
    }
    m_saving = true;
    Q_EMIT changed();
    QPointer<ChangePasswordViewModel> self(this);
    const ApiResponse res = co_await m_api.changePassword(m_current, m_next, m_confirm);
    if (!self) co_return;
    m_saving = false;
    if (ProfileRules::noAnswer(res)) {
        m_formError = u"Something went wrong. Please try again."_s;
    } else if (!res.isSuccess()) {
        const QString message
            = ProfileRules::failureText(res, u"Could not change your password."_s);
        const QString field = ProfileRules::passwordFailureField(message);
        if (field == u"current")
            m_errors.current = message;
        else if (field == u"confirm")
            m_errors.confirm = message;
        else if (field == u"new")
            m_errors.next = message;
        else
            m_formError = message;
    } else {
        m_current.clear();
        m_next.clear();
        m_confirm.clear();
        m_success = u"Password changed successfully."_s;
    }
    Q_EMIT changed();
}

void ChangePasswordViewModel::cancel()
{
    m_router.navigate(u'/' + m_nick + u"/profile"_s);
}
