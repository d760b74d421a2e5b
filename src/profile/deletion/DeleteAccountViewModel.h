// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "profile/ProfileRules.h"
#include "profile/api/AccountApi.h"

#include <QDate>
#include <QObject>
#include <QStringList>
#include <functional>
#include <qcorotask.h>
#include <qqmlintegration.h>

// Holds the inputs, messages and outcome of an account deletion and offers them to QML as
// properties. The page writes the three inputs, starts submit() and reads the result back through
// the getters, which compute their values from the private fields. One signal, changed(),
// announces every property that can vary, so code that alters a field behind one must emit it
// afterwards. Once closed() is true, done() is the remaining step.
class ConfirmDialogService;

/// Delete account (`/<nick>/profile/delete-account`): the typed e-mail must be the
/// account's, the password entered and the consequences acknowledged; the identity server
/// refuses while the user is the only owner of an organisation, else closes the account at
/// once and erases it after 30 days.
class DeleteAccountViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application")
    Q_PROPERTY(QString accountEmail READ accountEmail CONSTANT)
    Q_PROPERTY(QString emailPrompt READ emailPrompt CONSTANT)
    Q_PROPERTY(QString typedEmail MEMBER m_typed NOTIFY changed)
    Q_PROPERTY(QString password MEMBER m_password NOTIFY changed)
    Q_PROPERTY(bool acknowledged MEMBER m_acknowledged NOTIFY changed)
    Q_PROPERTY(bool canSubmit READ canSubmit NOTIFY changed)
    Q_PROPERTY(bool deleting READ deleting NOTIFY changed)
    Q_PROPERTY(QString emailError READ emailError NOTIFY changed)
    Q_PROPERTY(QString passwordError READ passwordError NOTIFY changed)
    Q_PROPERTY(QString formError READ formError NOTIFY changed)
    /// The refusal because of organisations only this user owns.
    Q_PROPERTY(bool soleOwner READ soleOwner NOTIFY changed)
    Q_PROPERTY(QString soleOwnerLead READ soleOwnerLead NOTIFY changed)
    Q_PROPERTY(QStringList soleOwnerOrganisations READ soleOwnerOrganisations NOTIFY changed)
    Q_PROPERTY(QString soleOwnerExplanation READ soleOwnerExplanation NOTIFY changed)
    Q_PROPERTY(QString soleOwnerMessage READ soleOwnerMessage NOTIFY changed)
    Q_PROPERTY(bool closed READ closed NOTIFY changed)
    Q_PROPERTY(QString purgeText READ purgeText NOTIFY changed)
public:
    // Both addresses are fixed for the object's life, which is why accountEmail and emailPrompt
    // can be constant properties. The dialog service is held by reference and must outlive this
    // object.
    DeleteAccountViewModel(ApiClient &api, ConfirmDialogService &confirm, QString accountEmail,
        QString supportEmail, std::function<void()> signOut, QObject *parent = nullptr);

    QString accountEmail() const { return m_email; }
    QString emailPrompt() const;
    bool canSubmit() const;
    bool deleting() const { return m_deleting; }
    QString emailError() const { return m_emailError; }
    QString passwordError() const { return m_passwordError; }
    QString formError() const { return m_formError; }
    // There is no separate flag: a non-empty message is the refusal.
    bool soleOwner() const { return !m_soleOwnerMessage.isEmpty(); }
    QString soleOwnerLead() const { return ProfileRules::soleOwnerLead(int(m_organisations.size())); }
    QStringList soleOwnerOrganisations() const { return m_organisations; }
    QString soleOwnerExplanation() const;
    QString soleOwnerMessage() const { return m_soleOwnerMessage; }
    bool closed() const { return m_closed; }
    QString purgeText() const;

    // Does for C++ callers what QML does by writing the three member properties one at a time.
    void setForm(const QString &typedEmail, const QString &password, bool acknowledged);
    // The task is dropped on purpose of the call from QML, which cannot await it; the coroutine
    // runs on and reports through changed().
    Q_INVOKABLE void submit() { submitTask(); }
    QCoro::Task<> submitTask();
    /// "Done" on the closed state: signs out.
    Q_INVOKABLE void done();

Q_SIGNALS:
    void changed();

private:
    AccountApi m_api;
    ConfirmDialogService &m_confirm;
    QString m_email;
    QString m_supportEmail;
    std::function<void()> m_signOut;
    // Kept as typed, blanks included; trimming happens only when the request is sent.
    QString m_typed;
    QString m_password;
    bool m_acknowledged = false;
    // True only from the user's confirmation until the answer arrives.
    bool m_deleting = false;
    QString m_emailError;
    QString m_passwordError;
    QString m_formError;
    // May be empty during a refusal, when the server named no organisation, so test soleOwner()
    // and not this list.
    QStringList m_organisations;
    QString m_soleOwnerMessage;
    // Set on success and never taken back, as a closed account has no way back to the form.
    bool m_closed = false;
    // Invalid until the server gives a readable date; purgeText() tests for that.
    QDate m_purgeAfter;
};
