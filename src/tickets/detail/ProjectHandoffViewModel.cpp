// SPDX-License-Identifier: GPL-3.0-or-later
#include "tickets/detail/ProjectHandoffViewModel.h"

#include "shell/layout/ToastService.h"
#include "tickets/TicketsLogging.h"
#include "tickets/api/TicketConfigApis.h"
#include "tickets/detail/SideRules.h"

#include <QJsonObject>
#include <QPointer>

using namespace Qt::Literals::StringLiterals;

// Drives a dialog that turns a ticket into a bug in a chosen project. openFor() copies what it
// needs from the ticket and starts loading the projects, the setters edit the form, and passTask()
// sends it once canPass() agrees. m_seq rises on opening and on closing, so answers meant for an
// earlier dialog are ignored. After a success, or a request whose fate is unknown, the dialog
// closes and ticketChanged asks the owner to read the ticket again.
ProjectHandoffViewModel::ProjectHandoffViewModel(ApiClient &api, ToastService *toasts, QObject *parent)
    : QObject(parent)
    , m_api(api)
    , m_toasts(toasts)
{
}

void ProjectHandoffViewModel::openFor(const QString &nickname, const Ticket &ticket)
{
    ++m_seq;
    m_nickname = nickname;
    m_ticketId = ticket.id;
    m_number = ticket.ticketNumber;
    m_projectId.clear();
    m_title = ticket.title;
    m_description = ticket.description;
    m_passing = false;
    m_open = true;
    Q_EMIT openChanged();
    Q_EMIT formChanged();
    loadProjects();
}

void ProjectHandoffViewModel::close()
{
    // Closing raises m_seq, and passTask() would then drop its answer without telling the user how
    // the hand-off ended.
    if (m_passing) return; // the answer decides
    ++m_seq;
    m_open = false;
    Q_EMIT openChanged();
}

QString ProjectHandoffViewModel::subtitle() const
{
    const QString lead = m_number.isEmpty() ? QString() : u"#"_s + m_number + u" · "_s;
    return lead + u"Opens a bug in Ombrel Projects and puts this ticket on hold."_s;
}

QCoro::Task<> ProjectHandoffViewModel::loadProjects()
{
    QPointer<ProjectHandoffViewModel> self(this);
    const quint64 seq = m_seq;
    m_projectsLoading = true;
    m_projectsLoaded = false;
    m_projectsError.clear();
    m_projects.clear();
    Q_EMIT projectsChanged();
    // canPass() depends on the project list but is announced through formChanged, so a change of
    // the list has to raise both signals.
    Q_EMIT formChanged();
    const ApiResponse res = co_await ProjectHandoffApi(m_api).projects(m_nickname);
    if (!self || seq != m_seq) co_return;
    m_projectsLoading = false;
    if (res.isSuccess()) {
        for (const QJsonValue &v : res.items()) {
            const Project p = Project::fromJson(v.toObject());
            // A project without an id could not be sent, and it would match an empty m_projectId
            // in canPass() as if the user had chosen it.
            if (!p.id.isEmpty()) m_projects.append(p);
        }
        m_projectsLoaded = true;
        // A single project leaves nothing to choose, so it is selected at once.
        if (m_projects.size() == 1) m_projectId = m_projects.first().id;
    } else if (res.isNetworkError()) {
        m_projectsError = u"Could not reach the server. Check your connection and try again."_s;
    } else {
        m_projectsError = res.message(u"Could not load projects."_s);
    }
    Q_EMIT projectsChanged();
    Q_EMIT formChanged();
}

QVariantList ProjectHandoffViewModel::projectList() const
{
    QVariantList out;
    for (const Project &p : m_projects)
        out.append(QVariantMap { { u"id"_s, p.id },
            { u"label"_s, p.key.isEmpty() ? p.name : p.key + u" — "_s + p.name } });
    return out;
}

void ProjectHandoffViewModel::setProjectId(const QString &id)
{
    if (id == m_projectId) return;
    m_projectId = id;
    Q_EMIT formChanged();
}

void ProjectHandoffViewModel::setBugTitle(const QString &title)
{
    if (title == m_title) return;
    m_title = title;
    Q_EMIT formChanged();
}

void ProjectHandoffViewModel::setBugDescription(const QString &description)
{
    if (description == m_description) return;
    m_description = description;
    Q_EMIT formChanged();
}

QString ProjectHandoffViewModel::titleProblem() const
{
    return Side::bugTitleProblem(m_title);
}

bool ProjectHandoffViewModel::canPass() const
{
    // Counted after trimming because passTask() sends the trimmed title: " a " counts 1 and is
    // refused, " ab " counts 2 and is accepted.
    const qsizetype n = m_title.trimmed().size();
    bool known = false;
    // The chosen id has to be in the present list. If a reload no longer brings that project,
    // passing is blocked although m_projectId is kept.
    for (const Project &p : m_projects) known = known || p.id == m_projectId;
    return !m_passing && m_projectsLoaded && known && n >= Side::BugTitleMin && n <= Side::BugTitleMax;
}

QCoro::Task<> ProjectHandoffViewModel::passTask()
{
    QPointer<ProjectHandoffViewModel> self(this);
    // pass() can be invoked whatever the button shows. The check also stops a second hand-off
    // while one is running.
    if (!canPass()) co_return;
    const quint64 seq = m_seq;
    m_passing = true;
    Q_EMIT formChanged();
    const QJsonObject body { { u"project_id"_s, m_projectId }, { u"title"_s, m_title.trimmed() },
        { u"description"_s, m_description.trimmed() } };
    const ApiResponse res = co_await ProjectHandoffApi(m_api).pass(m_nickname, m_ticketId, body);
    if (!self) co_return;
    // Must come before the calls of close() below, which returns early while m_passing is set.
    m_passing = false;
    Q_EMIT formChanged();
    if (seq != m_seq) co_return;
    if (res.isNetworkError()) {
        // Nothing was sent, so the dialog stays open with its input for another try.
        if (Side::handoffFailure(res.networkError()) == Side::HandoffFailure::NotSent) {
            toast(u"Could not reach the server. The ticket has not been changed."_s, u"error"_s);
            co_return;
        }
        // Sent, but no answer: it may have gone through. The links tell.
        qCWarning(lcTickets) << "[tickets] hand-off got no answer:" << res.errorText();
        toast(u"The server did not answer in time, so it is not known whether the ticket was passed. "
              u"Its links are reloaded: check them before trying again."_s,
            u"warning"_s);
        close();
        Q_EMIT ticketChanged();
        co_return;
    }
    if (!res.isSuccess()) {
        toast(res.message(u"Could not pass this ticket to a project."_s), u"error"_s);
        co_return;
    }
    const ProjectHandoffResult r = ProjectHandoffResult::fromJson(res.data().toObject());
    close();
    toast(r.issueKey.isEmpty()
            ? u"Passed to development."_s
            : u"Passed to development as "_s + r.issueKey + u". The ticket is now "_s + r.ticketStatus + u'.',
        u"success"_s);
    Q_EMIT ticketChanged();
}

void ProjectHandoffViewModel::toast(const QString &title, const QString &kind)
{
    if (m_toasts) m_toasts->show(title, kind);
}
