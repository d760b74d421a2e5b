// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "service/ApiResponse.h"
#include "service/CustomFieldValue.h"
#include "tickets/api/ChatUpload.h"
#include "tickets/create/TicketCreateRules.h"
#include "tickets/records/TicketRecords.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <qcorotask.h>
#include <qqmlintegration.h>

#include <functional>

class ApiClient;
class Router;
class ToastService;

/// The "Create Ticket" form: what an agent fills in for a customer, and the
/// save that creates the ticket and then, one after another, assigns it,
/// stores its custom field values, adds the participants and posts the
/// description with the attachments as the first message.
///
/// Once the service has created the ticket its id is kept: pressing "Save
/// Ticket" again (after an attachment failed) never creates a second ticket,
/// it only redoes the steps that did not succeed. Steps that fail after the
/// ticket exists, other than the attachments, do not hold the user back: the
/// new ticket opens with a warning saying what was not saved.
class TicketCreateViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the tickets' wiring")
    Q_PROPERTY(QString nextNumber READ nextNumber NOTIFY nextNumberChanged)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY formChanged)
    Q_PROPERTY(QString description READ description WRITE setDescription NOTIFY formChanged)
    /// 0..3, -1 while none is chosen.
    Q_PROPERTY(int priority READ priority WRITE setPriority NOTIFY formChanged)
    Q_PROPERTY(QString statusId READ statusId NOTIFY statusesChanged)
    /// The preselected status's name, else "Select status".
    Q_PROPERTY(QString statusText READ statusText NOTIFY statusesChanged)
    Q_PROPERTY(QVariantList customers READ customerOptions NOTIFY customersChanged)
    Q_PROPERTY(QString customerId READ customerId NOTIFY customersChanged)
    Q_PROPERTY(QString customerText READ customerText NOTIFY customersChanged)
    Q_PROPERTY(QVariantList contacts READ contactOptions NOTIFY contactsChanged)
    Q_PROPERTY(QString contactId READ contactId NOTIFY contactsChanged)
    Q_PROPERTY(QString contactText READ contactText NOTIFY contactsChanged)
    /// Started from a contact: the ticket is created through the contact's
    /// own endpoint and the contact cannot be changed.
    Q_PROPERTY(bool contactFixed READ contactFixed NOTIFY contactsChanged)
    Q_PROPERTY(QVariantList agents READ agentOptions NOTIFY agentsChanged)
    Q_PROPERTY(QString assigneeId READ assigneeId NOTIFY assigneeChanged)
    Q_PROPERTY(QString assigneeText READ assigneeText NOTIFY assigneeChanged)
    Q_PROPERTY(QString assigneeName READ assigneeName NOTIFY assigneeChanged)
    Q_PROPERTY(QString assigneeEmail READ assigneeEmail NOTIFY assigneeChanged)
    /// "agent" or "request".
    Q_PROPERTY(QString participantTab READ participantTab NOTIFY participantListChanged)
    Q_PROPERTY(QString participantSearch READ participantSearch NOTIFY participantListChanged)
    /// Rows of the dialog's current tab: name, email, chosen.
    Q_PROPERTY(QVariantList participantRows READ participantRows NOTIFY participantListChanged)
    Q_PROPERTY(bool participantsLoading READ participantsLoading NOTIFY participantListChanged)
    /// One per chosen agent and requester: key, name.
    Q_PROPERTY(QVariantList participantChips READ participantChips NOTIFY participantsChosenChanged)
    /// The active ticket custom fields with their values (see CustomFieldInput).
    Q_PROPERTY(QVariantList fields READ fieldRows NOTIFY fieldsChanged)
    /// name, sizeText
    Q_PROPERTY(QVariantList files READ fileRows NOTIFY filesChanged)
    Q_PROPERTY(QStringList fileNameFilters READ fileNameFilters CONSTANT)
    Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)
    /// The service has created the ticket; what is left to save is retried.
    Q_PROPERTY(bool created READ created NOTIFY savingChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY savingChanged)
    /// 0..1 while the attachments go up, else -1.
    Q_PROPERTY(double uploadProgress READ uploadProgress NOTIFY uploadProgressChanged)
    Q_PROPERTY(QString uploadText READ uploadText NOTIFY uploadProgressChanged)
public:
    /// What the form needs from outside the tickets, handed in by the
    /// application (contacts and custom fields are the customers' feature).
    struct Outside {
        Outside() = default;
        /// The active ticket custom field definitions as the custom-field
        /// input reads them (`id`, `label`, `fieldType`, `isRequired`,
        /// `placeholder`, `tooltip`, `defaultValue`, `options`).
        std::function<QCoro::Task<QVariantList>(QString nickname)> fieldDefinitions;
        std::function<QCoro::Task<ApiResponse>(
            QString nickname, QString ticketId, QList<CustomFieldValueEntry> entries)>
            saveFieldValues;
        /// The first 10 records of \a type (0 contacts, 1 customer
        /// organisations) matching \a text, or the first 10 when it is blank.
        /// Failures are logged there and come back as no records.
        std::function<QCoro::Task<QList<TicketContactChoice>>(
            QString nickname, int type, QString text)>
            findContacts;
    };
    struct Deps {
        Deps() = default;
        ApiClient *api = nullptr;
        Router *router = nullptr;
        ToastService *toasts = nullptr;
        Outside outside;
    };

    explicit TicketCreateViewModel(Deps deps, QObject *parent = nullptr);
    ~TicketCreateViewModel() override;

    /// Loads what the form offers. With \a contactId the ticket is for that
    /// contact (named \a contactName) and goes through its endpoint.
    Q_INVOKABLE void start(const QString &nickname, const QString &contactId = {},
        const QString &contactName = {});

    void setTitle(const QString &title);
    void setDescription(const QString &description);
    void setPriority(int priority);

    Q_INVOKABLE void searchCustomers(const QString &text);
    Q_INVOKABLE void chooseCustomer(int row);
    Q_INVOKABLE void searchContacts(const QString &text);
    Q_INVOKABLE void chooseContact(int row);
    /// A contact made with the inline form (`id`, `code`, `display_name`):
    /// put first in the choices and chosen. Ignored without an id.
    Q_INVOKABLE void contactCreated(const QVariantMap &contact);
    Q_INVOKABLE void searchAgents(const QString &text);
    /// \a id of an offered agent; empty clears the choice.
    Q_INVOKABLE void chooseAssignee(const QString &id);

    Q_INVOKABLE void setParticipantTab(const QString &tab);
    Q_INVOKABLE void searchParticipants(const QString &text);
    Q_INVOKABLE void toggleParticipant(int row);
    Q_INVOKABLE void removeParticipant(const QString &key);

    Q_INVOKABLE void setFieldValue(const QString &definitionId, const QString &value);

    /// Local files (file URLs or paths). The chooser's picks must match the
    /// accepted types; dropped files are taken as they are. Folders and
    /// files that cannot be read are skipped.
    Q_INVOKABLE void addFiles(const QVariantList &urls, bool fromChooser);
    Q_INVOKABLE void removeFile(int index);

    Q_INVOKABLE void save();
    /// Back to the ticket list.
    Q_INVOKABLE void cancel();

    QString nextNumber() const { return m_nextNumber; }
    QString title() const { return m_draft.title; }
    QString description() const { return m_draft.description; }
    int priority() const { return m_draft.priority; }
    QString statusId() const { return m_draft.statusId; }
    QString statusText() const;
    QVariantList customerOptions() const;
    QString customerId() const { return m_customer.id; }
    QString customerText() const;
    QVariantList contactOptions() const;
    QString contactId() const { return m_contact.id; }
    QString contactText() const;
    bool contactFixed() const { return !m_viaContact.isEmpty(); }
    QVariantList agentOptions() const;
    QString assigneeId() const { return m_assignee.id; }
    QString assigneeText() const;
    QString assigneeName() const;
    QString assigneeEmail() const { return m_assignee.email; }
    QString participantTab() const { return m_tab; }
    QString participantSearch() const { return m_participantSearch; }
    QVariantList participantRows() const;
    bool participantsLoading() const { return m_participantsLoading; }
    QVariantList participantChips() const;
    QVariantList fieldRows() const;
    QVariantList fileRows() const;
    const QList<UploadFile> &files() const { return m_files; }
    QStringList fileNameFilters() const { return TicketCreateRules::chooserNameFilters(); }
    bool saving() const { return m_saving; }
    bool created() const { return !m_createdId.isEmpty(); }
    QString createdId() const { return m_createdId; }
    QString errorText() const { return m_errorText; }
    double uploadProgress() const { return m_uploadProgress; }
    QString uploadText() const;

Q_SIGNALS:
    void nextNumberChanged();
    void formChanged();
    void statusesChanged();
    void customersChanged();
    void contactsChanged();
    void agentsChanged();
    void assigneeChanged();
    void participantListChanged();
    void participantsChosenChanged();
    void fieldsChanged();
    void filesChanged();
    void savingChanged();
    void uploadProgressChanged();

private:
    QCoro::Task<> loadNextNumber();
    QCoro::Task<> loadStatuses();
    QCoro::Task<> loadFields();
    QCoro::Task<> loadChoices(int type, QString text);
    QCoro::Task<> loadAgents(QString text);
    QCoro::Task<> loadParticipantRows();
    QCoro::Task<> saveTask();
    QCoro::Task<QStringList> saveDetails(QString ticketId);
    void setUploadProgress(double fraction);
    static QString participantKey(const ParticipantChoice &c);

    Deps m_deps;
    QString m_nickname;
    QString m_viaContact;
    QString m_nextNumber;
    TicketCreateRules::Draft m_draft;
    QList<TicketStatus> m_statuses;
    QList<TicketContactChoice> m_customers;
    QList<TicketContactChoice> m_contacts;
    TicketContactChoice m_customer;
    TicketContactChoice m_contact;
    quint64 m_choiceSeq[2] = { 0, 0 };
    QList<AssignableAgent> m_agents;
    AssignableAgent m_assignee;
    quint64 m_agentSeq = 0;
    QString m_tab = QStringLiteral("agent");
    QString m_participantSearch;
    QList<ParticipantChoice> m_participantRows;
    bool m_participantsLoading = false;
    quint64 m_participantSeq = 0;
    QList<ParticipantChoice> m_chosen; // agents and requesters, in the order chosen
    QVariantList m_fieldDefinitions;
    QHash<QString, QString> m_fieldValues;
    QList<UploadFile> m_files;

    bool m_saving = false;
    QString m_errorText;
    double m_uploadProgress = -1;
    // What a save already stored for the ticket it created.
    QString m_createdId;
    bool m_assignDone = false;
    bool m_fieldsDone = false;
    QSet<QString> m_participantsDone;
};
