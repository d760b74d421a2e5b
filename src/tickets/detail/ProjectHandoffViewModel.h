// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tickets/records/TicketRecords.h"

#include <QObject>
#include <QVariantList>
#include <qcorotask.h>
#include <qqmlintegration.h>

// Declares the state behind a dialog that hands a ticket over to a project, exposed to QML through
// properties. Three signals divide it: openChanged for visibility and subtitle, projectsChanged
// for the list with its loading flag and error, formChanged for the input and what depends on it.
// pass() and reloadProjects() start coroutines and return at once; their results arrive through
// those signals.
class ApiClient;
class ToastService;

/// The "Pass to project" dialog: opens a bug in the project product for the
/// ticket and puts the ticket on hold there.
class ProjectHandoffViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of the ticket detail panel")
    Q_PROPERTY(bool open READ isOpen NOTIFY openChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY openChanged)
    Q_PROPERTY(QVariantList projects READ projectList NOTIFY projectsChanged)
    Q_PROPERTY(bool projectsLoading READ projectsLoading NOTIFY projectsChanged)
    Q_PROPERTY(QString projectsError READ projectsError NOTIFY projectsChanged)
    Q_PROPERTY(QString projectId READ projectId WRITE setProjectId NOTIFY formChanged)
    Q_PROPERTY(QString bugTitle READ bugTitle WRITE setBugTitle NOTIFY formChanged)
    Q_PROPERTY(QString bugDescription READ bugDescription WRITE setBugDescription NOTIFY formChanged)
    Q_PROPERTY(QString titleProblem READ titleProblem NOTIFY formChanged)
    Q_PROPERTY(bool canPass READ canPass NOTIFY formChanged)
    Q_PROPERTY(bool passing READ passing NOTIFY formChanged)
public:
    // The API client is held by reference and must outlive this object. Without a toast service
    // the messages are dropped.
    ProjectHandoffViewModel(ApiClient &api, ToastService *toasts, QObject *parent = nullptr);

    /// Opens the dialog for \a ticket, prefilled from it, and loads the projects.
    void openFor(const QString &nickname, const Ticket &ticket);
    Q_INVOKABLE void close();
    Q_INVOKABLE void reloadProjects() { loadProjects(); }
    Q_INVOKABLE void pass() { passTask(); }

    bool isOpen() const { return m_open; }
    QString subtitle() const;
    QVariantList projectList() const;
    bool projectsLoading() const { return m_projectsLoading; }
    QString projectsError() const { return m_projectsError; }
    QString projectId() const { return m_projectId; }
    void setProjectId(const QString &id);
    QString bugTitle() const { return m_title; }
    void setBugTitle(const QString &title);
    QString bugDescription() const { return m_description; }
    void setBugDescription(const QString &description);
    // Empty for a blank title too, although canPass() is false then, so an empty field shows no
    // error text.
    QString titleProblem() const;
    // Needs a loaded list that holds the chosen project, a title within the limits and no hand-off
    // under way.
    bool canPass() const;
    bool passing() const { return m_passing; }

Q_SIGNALS:
    void openChanged();
    void projectsChanged();
    void formChanged();
    /// The ticket changed (or may have): reload it, its history and its links.
    void ticketChanged();

private:
    QCoro::Task<> loadProjects();
    QCoro::Task<> passTask();
    void toast(const QString &title, const QString &kind);

    ApiClient &m_api;
    ToastService *m_toasts = nullptr;
    QString m_nickname;
    QString m_ticketId;
    QString m_number;
    bool m_open = false;
    // Raised by close() as well, so an answer that arrives after closing finds another number.
    quint64 m_seq = 0; // one per opening
    QList<Project> m_projects;
    // Tells a list that loaded empty from one that failed or is still loading.
    bool m_projectsLoaded = false;
    bool m_projectsLoading = false;
    QString m_projectsError;
    QString m_projectId;
    QString m_title;
    QString m_description;
    // Set from sending until the answer; blocks close() and a second pass().
    bool m_passing = false;
};
