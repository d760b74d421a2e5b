// SPDX-License-Identifier: GPL-3.0-or-later
#include "team/roles/RoleEditorViewModel.h"

#include "core/Records.h"
#include "core/Router.h"
#include "team/TeamLogging.h"
#include "team/api/PermissionsApi.h"
#include "team/api/RolesApi.h"
#include "team/api/TeamEndpoint.h"

#include <QPointer>

using namespace Qt::Literals::StringLiterals;
using TeamEndpoint::confirmed;
using TeamEndpoint::failureText;

// Runs one form that either creates a role or edits an existing one, fixed at construction by
// whether the role id is empty. load() fills the permission groups and, when editing, the role's
// fields and selection; saveTask() then runs create() or update(), which send permissions through
// assign(), and returns to the list on success. Requests can outlive the object, so members are
// touched after a co_await only once the QPointer check has passed. The loading flag starts true
// when editing, which keeps canSave() false even before start() is called.
RoleEditorViewModel::RoleEditorViewModel(
    ApiClient &api, Router &router, QString nickname, QString roleId, QObject *parent)
    : QObject(parent)
    , m_api(api)
    , m_router(router)
    , m_nickname(std::move(nickname))
    , m_roleId(std::move(roleId))
    , m_editing(!m_roleId.isEmpty())
    , m_loading(m_editing)
{ }

RoleEditorViewModel::~RoleEditorViewModel()
{
    // Only load() passes this controller's token. Requests of a running save are not cancelled
    // here; their coroutines stop at the QPointer check instead.
    m_abort.abort();
}

void RoleEditorViewModel::setName(const QString &name)
{
    if (m_name == name) return;
    m_name = name;
    Q_EMIT nameChanged();
}

void RoleEditorViewModel::setDescription(const QString &description)
{
    if (m_description == description) return;
    m_description = description;
    Q_EMIT descriptionChanged();
}

void RoleEditorViewModel::setError(const QString &error)
{
    if (m_error == error) return;
    m_error = error;
    Q_EMIT stateChanged();
}

void RoleEditorViewModel::start()
{
    // The returned task is dropped: a QCoro task starts at once and runs on without being awaited.
    load();
}

QCoro::Task<> RoleEditorViewModel::load()
{
    QPointer<RoleEditorViewModel> self(this);
    const AbortToken abort = m_abort.token();
    PermissionsApi permissions(m_api);
    const ApiResponse catalogue = co_await permissions.getAll(m_nickname, abort);
    if (!self || catalogue.isAborted()) co_return;
    const auto screen
        = m_editing ? PermissionGrouping::Screen::Edit : PermissionGrouping::Screen::Create;
    if (confirmed(catalogue))
        m_groups.setCatalogue(Permission::listFromJson(catalogue.data()), screen);
    else // the editor keeps showing "Loading permissions..."
        qCWarning(lcTeam) << "[team] the permission catalogue did not load, status"
                          << catalogue.status() << catalogue.errorText();
    if (!m_editing) co_return;

    // Both at once: the role, and the permissions it holds.
    RolesApi roles(m_api);
    // Both tasks are started before either is awaited, so the two requests overlap. The API
    // objects are locals of this coroutine and stay alive until both have answered.
    QCoro::Task<ApiResponse> roleTask = roles.get(m_nickname, m_roleId, abort);
    QCoro::Task<ApiResponse> heldTask = permissions.getRolePermissions(m_nickname, m_roleId, abort);
    const ApiResponse role = co_await std::move(roleTask);
    const ApiResponse held = co_await std::move(heldTask);
    if (!self || role.isAborted() || held.isAborted()) co_return;

    QString error;
    if (role.isOk()) {
        const QJsonValue data = role.data();
        // Accepts the role either as the object under data() or, when that is no object, as the
        // response's own object.
        const Role record = Role::fromJson(data.isObject() ? data.toObject() : role.object());
        setName(record.name);
        setDescription(record.description);
    } else {
        error = failureText(role, u"Failed to load role"_s);
        // Nothing sets this flag back to false, so after a failed load saving stays blocked for
        // the life of this view model.
        m_loadFailed = true;
    }
    if (confirmed(held)) {
        QStringList ids;
        for (const Permission &p :
            Permission::listFromJson(held.data().toObject().value("permissions"_L1)))
            ids.append(p.id);
        m_groups.setSelection(ids);
    } else {
        // Starting empty would let a save wipe the role's permissions.
        if (error.isEmpty()) error = failureText(held, u"Failed to load role permissions"_s);
        m_loadFailed = true;
    }
    m_loading = false;
    // Assigned directly instead of through setError(), so the end of loading and the error reach
    // the view in one stateChanged. If both requests failed, the role's error is the one kept.
    m_error = error;
    Q_EMIT stateChanged();
}

void RoleEditorViewModel::save()
{
    saveTask();
}

// canSave() also stops a second save while one is running, because m_saving stays true until the
// first has answered. Trimming serves the emptiness check only: "  " is refused, while " Admin "
// is sent with its spaces.
QCoro::Task<bool> RoleEditorViewModel::saveTask()
{
    if (!canSave()) co_return false;
    if (m_name.trimmed().isEmpty()) {
        setError(u"Role name is required"_s);
        co_return false;
    }
    QPointer<RoleEditorViewModel> self(this);
    m_error.clear();
    m_saving = true;
    Q_EMIT stateChanged();
    bool done = false;
    if (m_editing)
        done = co_await update();
    else
        done = co_await create();
    if (!self) co_return false;
    m_saving = false;
    Q_EMIT stateChanged();
    if (done) finish();
    co_return done;
}

// Continues from wherever an earlier attempt stopped. Suppose the first save creates role 7 but
// the assignment fails: a second save with the same name and description goes straight to
// assign(), while a changed name is sent as an update of role 7 first.
QCoro::Task<bool> RoleEditorViewModel::create()
{
    QPointer<RoleEditorViewModel> self(this);
    RolesApi roles(m_api);
    // Copies, because the fields can change while the request is under way. The m_created pair
    // must record what was sent, or a later edit would look as if it were already stored.
    const QString name = m_name, description = m_description;
    if (m_roleId.isEmpty()) {
        const ApiResponse answer = co_await roles.create(m_nickname, name, description);
        if (!self) co_return false;
        if (!confirmed(answer)) {
            setError(failureText(answer, u"Failed to create role"_s));
            co_return false;
        }
        m_roleId = jsonText(answer.data().toObject().value("id"_L1));
        m_createdName = name;
        m_createdDescription = description;
        Q_EMIT stateChanged();
    } else if (name != m_createdName || description != m_createdDescription) {
        // Created before; its assignment failed and the form changed since.
        const ApiResponse answer = co_await roles.update(m_nickname, m_roleId, name, description);
        if (!self) co_return false;
        if (!confirmed(answer)) {
            setError(failureText(answer, u"Failed to create role"_s));
            co_return false;
        }
        // Recorded only after a confirmed answer, so a failed update is sent again by the next
        // save.
        m_createdName = name;
        m_createdDescription = description;
    }
    const QStringList selection = m_groups.selection();
    if (m_roleId.isEmpty() || selection.isEmpty()) co_return true;
    const bool assigned = co_await assign(selection, u"Failed to assign permissions"_s);
    co_return assigned;
}

// Sends the name and description first and the permissions only after that is confirmed. If the
// second step fails, the fields are already stored, and the next save sends both again.
QCoro::Task<bool> RoleEditorViewModel::update()
{
    QPointer<RoleEditorViewModel> self(this);
    RolesApi roles(m_api);
    const ApiResponse answer = co_await roles.update(m_nickname, m_roleId, m_name, m_description);
    if (!self) co_return false;
    if (!confirmed(answer)) {
        // The fallback text carries the status, so 500 gives "Failed (500)".
        setError(failureText(answer, u"Failed ("_s + QString::number(answer.status()) + u')'));
        co_return false;
    }
    // The whole selection, also when empty: it replaces the role's permissions.
    const bool assigned = co_await assign(m_groups.selection(), u"Failed to save permissions"_s);
    co_return assigned;
}

// The parameters are taken by value because a coroutine keeps its own copies across the co_await;
// references to the callers' temporaries could dangle.
QCoro::Task<bool> RoleEditorViewModel::assign(QStringList ids, QString fallback)
{
    QPointer<RoleEditorViewModel> self(this);
    PermissionsApi permissions(m_api);
    const ApiResponse answer = co_await permissions.assignToRole(m_nickname, m_roleId, ids);
    if (!self) co_return false;
    if (!confirmed(answer)) {
        setError(failureText(answer, fallback));
        co_return false;
    }
    co_return true;
}

void RoleEditorViewModel::cancel()
{
    finish();
}

void RoleEditorViewModel::finish()
{
    m_router.navigate(u'/' + m_nickname + u"/roles"_s);
}
