// SPDX-License-Identifier: GPL-3.0-or-later
// The roles screens: the grouped permission editor, the create and edit
// save paths with their failures, and the roles list, against an
// in-process organisation service.
#include "core/Clock.h"
#include "shell/layout/ConfirmDialogService.h"
#include "shell/layout/ToastService.h"
#include "support/ServiceHarness.h"
#include "team/roles/PermissionGroupModel.h"
#include "team/roles/RoleEditorViewModel.h"
#include "team/roles/RolesListViewModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;
using Answer = FakeService::Answer;
using PermissionGrouping::Screen;

namespace {

// The list is read with GET and a role created with POST on this same path; a single role adds its
// id, as in /api/roles/org-1/r-1.
const QString RolesPath = u"/api/roles/org-1"_s;
const QString CatalogPath = u"/api/permissions"_s;

// "ticket.read" -> Permission("ticket.read", "ticket", "read")
QList<Permission> perms(const QStringList &keys)
{
    QList<Permission> out;
    for (const QString &k : keys) {
        // Splits at the first dot only: knowledge_base.read gives the resource knowledge_base and
        // the action read. Each key is expected to contain a dot.
        const auto dot = k.indexOf(u'.');
        out.append(Permission(k, k.left(dot), k.mid(dot + 1)));
    }
    return out;
}

// Goes through perms(), so the JSON and the Permission objects made from the same keys cannot
// differ.
QJsonArray permsJson(const QStringList &keys)
{
    QJsonArray a;
    for (const Permission &p : perms(keys))
        a.append(QJsonObject {
            { u"id"_s, p.id }, { u"resource"_s, p.resource }, { u"action"_s, p.action } });
    return a;
}

// The order is part of the tests: groups list their actions in it, and so does the selection that
// is sent. It gives three visible groups, ticket with 4, role with 2 and report with 1; the two
// chat ids are not shown.
const QStringList Catalogue { u"ticket.create"_s, u"ticket.read"_s, u"ticket.update"_s,
    u"ticket.delete"_s, u"role.read"_s, u"role.update"_s, u"report.read"_s, u"chat.read"_s,
    u"chat.create"_s };

QJsonObject body(const FakeService::Received &r)
{
    return r.json().toObject();
}

// Sets the answers of a create that succeeds. A test that needs something else queues its answer,
// which is used before these defaults.
struct Rig : ServiceHarness {
    Rig()
    {
        addOrganisation(u"acme"_s, u"org-1"_s);
        signIn();
        router.navigate(u"/acme/roles"_s);
        org.setDefault("GET", CatalogPath, Answer::ok(permsJson(Catalogue)));
        org.setDefault("PUT", u"/api/role-permissions/r-1"_s, Answer::ok(QJsonObject()));
        // The id r-1 in this answer is the one in the assignment path above, so a created role
        // leads to that PUT.
        org.setDefault("POST", RolesPath,
            Answer::json(201,
                QJsonObject { { u"success"_s, true },
                    { u"data"_s, QJsonObject { { u"id"_s, u"r-1"_s } } } }));
    }
    // The ids of one assignment request, counted from 0 and in the order sent. There must be more
    // than i such requests in the log.
    QStringList sentPermissions(int i = 0) const
    {
        const auto puts = org.received("PUT", u"/api/role-permissions/r-1"_s);
        QStringList ids;
        for (const QJsonValue &v : body(puts.at(i)).value(u"permission_ids").toArray())
            ids.append(v.toString());
        return ids;
    }
};

// The roles list's answer for one page.
Answer page(const QStringList &names, int pageNo, int totalPages, int total)
{
    QJsonArray items;
    for (const QString &n : names)
        items.append(QJsonObject { { u"id"_s, u"id-"_s + n }, { u"name"_s, n } });
    // The three numbers are taken as given and not worked out from the names, so a test can
    // describe a page that no longer exists, such as page 2 of 1.
    return Answer::ok(QJsonObject { { u"items"_s, items },
        { u"pagination"_s,
            QJsonObject { { u"page"_s, pageNo }, { u"limit"_s, 10 }, { u"total"_s, total },
                { u"totalPages"_s, totalPages } } } });
}

} // namespace

// The group model is tested alone first, then through the editor's load and save, and last comes
// the list. The editor and list tests compare the view model's state with the request log, because
// much of what matters is a request that must not be sent: a second create, an empty assignment,
// or a save over permissions that never loaded.
class TestTeamRoles : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void grouping_data()
    {
        QTest::addColumn<QStringList>("catalogue");
        QTest::addColumn<int>("screen");
        QTest::addColumn<QStringList>("groups"); // label:size
        QTest::addColumn<QString>("expanded");
        // Deliberately unsorted, with the ticket actions apart from each other, a chat id that
        // must not appear, and resources with no label in one or both screens.
        const QStringList mixed { u"knowledge_base.read"_s, u"report.read"_s, u"chat.read"_s,
            u"ticket.create"_s, u"zeta.read"_s, u"sla_policy.read"_s, u"ticket.read"_s,
            u"dashboard.read"_s, u"alpha.approve"_s };
        // Dashboard, Tickets, SLA Policies and Reports follow a fixed order whatever the input;
        // alpha, knowledge_base and zeta have no label and follow alphabetically. What expands is
        // decided by the catalogue's order, where knowledge_base comes first, not by the order on
        // screen.
        QTest::newRow("edit: the table's order, then the others by key")
            << mixed << int(Screen::Edit)
            << QStringList { u"Dashboard:1"_s, u"Tickets:2"_s, u"SLA Policies:1"_s,
                   u"Reports:1"_s, u"alpha:1"_s, u"knowledge_base:1"_s, u"zeta:1"_s }
            << u"knowledge_base"_s;
        // The same input keeps its own order here. Tickets stands where ticket.create first
        // appeared and also takes in the later ticket.read; sla_policy has no label on this screen
        // and shows its key.
        QTest::newRow("create: first appearance, shorter labels")
            << mixed << int(Screen::Create)
            << QStringList { u"knowledge_base:1"_s, u"Reports:1"_s, u"Tickets:2"_s, u"zeta:1"_s,
                   u"sla_policy:1"_s, u"Dashboard:1"_s, u"alpha:1"_s }
            << u"knowledge_base"_s;
        // Report is first in the catalogue but is switched only as a whole. Nothing expands in its
        // place, not even the ticket group after it.
        QTest::newRow("a whole group first: nothing expands")
            << QStringList { u"report.read"_s, u"ticket.read"_s } << int(Screen::Edit)
            << QStringList { u"Tickets:1"_s, u"Reports:1"_s } << QString();
        // Unlike a whole group, a hidden resource is passed over, so role expands although Tickets
        // is the first group shown.
        QTest::newRow("chat first: the next resource expands")
            << QStringList { u"chat.read"_s, u"role.read"_s, u"ticket.read"_s } << int(Screen::Edit)
            << QStringList { u"Tickets:1"_s, u"Roles:1"_s } << u"role"_s;
    }

    void grouping()
    {
        QFETCH(QStringList, catalogue);
        QFETCH(int, screen);
        QFETCH(QStringList, groups);
        QFETCH(QString, expanded);
        PermissionGroupModel model;
        // The table carries the screen as an int; it is cast back here.
        model.setCatalogue(perms(catalogue), Screen(screen));
        QStringList got;
        // Label and size are joined into one string, such as Tickets:2, so that order, names and
        // counts are compared in one step.
        for (const PermissionGroup &g : model.groups())
            got.append(g.label + u':' + QString::number(g.permissions.size()));
        QCOMPARE(got, groups);
        // With an empty expected name no resource can match, so this requires that all groups are
        // closed.
        for (const PermissionGroup &g : model.groups())
            QCOMPARE(model.isExpanded(g.resource), g.resource == expanded);
    }

    // "Select all" per group, the count badge, one selection across groups,
    // and the ids the editor does not show left as they were.
    void selectAll()
    {
        PermissionGroupModel model;
        model.setCatalogue(perms(Catalogue), Screen::Edit);
        // chat.read is selected although no group shows it; it must survive each of the changes
        // below.
        model.setSelection({ u"chat.read"_s, u"role.read"_s });
        QCOMPARE(model.rowCount(), 3); // Tickets, Roles, Reports; no chat
        const QModelIndex tickets = model.index(0);
        auto at = [&](const QModelIndex &i, int role) { return model.data(i, role); };
        QCOMPARE(at(tickets, PermissionGroupModel::CountTextRole).toString(), u"0/4"_s);

        model.setGroupSelected(u"ticket"_s, true);
        QCOMPARE(at(tickets, PermissionGroupModel::CountTextRole).toString(), u"4/4"_s);
        QVERIFY(at(tickets, PermissionGroupModel::AllSelectedRole).toBool());
        model.setSelected(u"ticket.update"_s, false);
        QCOMPARE(at(tickets, PermissionGroupModel::CountTextRole).toString(), u"3/4"_s);
        QVERIFY(!at(tickets, PermissionGroupModel::AllSelectedRole).toBool());
        // The order is not that of the clicks: role.read was selected first but follows the ticket
        // ids. The id that no group shows comes last.
        QCOMPARE(model.selection(),
            (QStringList { u"ticket.create"_s, u"ticket.read"_s, u"ticket.delete"_s,
                u"role.read"_s, u"chat.read"_s }));
        // The rows follow the catalogue, so row 1 is ticket.read and row 2 is the ticket.update
        // switched off above.
        const QVariantList rows = at(tickets, PermissionGroupModel::PermissionsRole).toList();
        QCOMPARE(rows.at(1).toMap().value(u"label"_s).toString(), u"View Tickets"_s);
        QCOMPARE(rows.at(2).toMap().value(u"selected"_s).toBool(), false);

        // Off removes the group's ids only; the switch does not expand it.
        const bool wasExpanded = model.isExpanded(u"role"_s);
        // role.read is already selected, so switching the group on must add role.update without
        // listing role.read twice.
        model.setGroupSelected(u"role"_s, true);
        model.setGroupSelected(u"ticket"_s, false);
        QCOMPARE(model.selection(), (QStringList { u"role.read"_s, u"role.update"_s, u"chat.read"_s }));
        QCOMPARE(model.isExpanded(u"role"_s), wasExpanded);

        // A whole group never expands; a per-action group toggles.
        model.toggleExpanded(u"report"_s);
        QVERIFY(!model.isExpanded(u"report"_s));
        // Row 2 is Reports, after Tickets and Roles.
        QVERIFY(at(model.index(2), PermissionGroupModel::WholeGroupRole).toBool());
        model.toggleExpanded(u"role"_s);
        QCOMPARE(model.isExpanded(u"role"_s), !wasExpanded);
    }

    // Create: the name check, the create answer's `success`, the assignment
    // only with a selection.
    void create_data()
    {
        // error and posts together describe the outcome: posts tells whether the create request
        // went out at all, and an empty error means that the editor returned to the list.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("select");
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<QString>("error"); // empty: went to the list
        QTest::addColumn<int>("posts");
        const QJsonObject created { { u"success"_s, true },
            { u"data"_s, QJsonObject { { u"id"_s, u"r-1"_s } } } };
        // The spaces around the name pass the check for a blank name and must reach the service
        // unchanged.
        QTest::newRow("with permissions") << u" Support "_s
                                          << QStringList { u"ticket.read"_s, u"role.read"_s }
                                          << 201 << created << QString() << 1;
        QTest::newRow("no permission: no assignment")
            << u"Support"_s << QStringList() << 201 << created << QString() << 1;
        // A name made only of spaces is stopped before any request, hence 0 posts.
        QTest::newRow("blank name") << u"   "_s << QStringList() << 201 << created
                                    << u"Role name is required"_s << 0;
        // The answer has a usable id, yet without the success flag the role does not count as
        // created and no assignment may follow.
        QTest::newRow("2xx without success")
            << u"Support"_s << QStringList { u"ticket.read"_s } << 200
            << QJsonObject { { u"data"_s, QJsonObject { { u"id"_s, u"r-1"_s } } } }
            << u"Failed to create role"_s << 1;
        QTest::newRow("refused with a message")
            << u"Support"_s << QStringList() << 422
            << QJsonObject { { u"success"_s, false }, { u"message"_s, u"Name taken"_s } }
            << u"Name taken"_s << 1;
    }

    void create()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, select);
        QFETCH(int, status);
        QFETCH(QJsonObject, answer);
        QFETCH(QString, error);
        QFETCH(int, posts);
        Rig rig;
        QVERIFY(rig.isReady());
        // Queued, so it is used before the successful default that Rig has set for the same path.
        rig.org.enqueue("POST", RolesPath, Answer::json(status, answer));
        rig.router.navigate(u"/acme/roles/new"_s);
        // Without a role id the view model is in create mode.
        RoleEditorViewModel vm(*rig.api, rig.router, u"acme"_s);
        QVERIFY(!vm.isEditing());
        ServiceHarness::wait(vm.load());
        // Three groups show that the catalogue has loaded; the selections below need it.
        QCOMPARE(vm.groups()->rowCount(), 3);
        vm.setName(name);
        vm.setDescription(u"Answers tickets "_s);
        for (const QString &id : select)
            vm.groups()->setSelected(id, true);

        const bool done = ServiceHarness::wait(vm.saveTask());
        QCOMPARE(vm.error(), error);
        QCOMPARE(done, error.isEmpty());
        // Only a complete save leaves the editor; after a failure the user stays on the form.
        QCOMPARE(rig.router.path(), done ? u"/acme/roles"_s : u"/acme/roles/new"_s);
        const auto sent = rig.org.received("POST", RolesPath);
        QCOMPARE(sent.size(), posts);
        if (posts) { // as typed, not trimmed
            QCOMPARE(body(sent.first()).value(u"name").toString(), name);
            QCOMPARE(body(sent.first()).value(u"description").toString(), u"Answers tickets "_s);
        }
        const int puts = rig.org.count("PUT", u"/api/role-permissions/r-1"_s);
        // An assignment needs both a created role and at least one chosen permission.
        QCOMPARE(puts, done && !select.isEmpty() ? 1 : 0);
        // The lists in the table are written in catalogue order, so they can be compared with the
        // request directly.
        if (puts) QCOMPARE(rig.sentPermissions(), select);
    }

    // A role created whose assignment failed is not created again: the
    // next save retries the assignment (and carries a changed name over).
    void createRetriesOnlyTheAssignment()
    {
        // Three saves of one form: the first creates the role but fails to assign, the second
        // fails again, and the third succeeds. The two failures are queued; the third assignment
        // gets the default answer from Rig.
        Rig rig;
        QVERIFY(rig.isReady());
        // The status is 200, so this failure can be seen only in the success flag.
        rig.org.enqueue("PUT", u"/api/role-permissions/r-1"_s,
            Answer::json(200, QJsonObject { { u"success"_s, false },
                                  { u"message"_s, u"Permission store offline"_s } }));
        rig.org.enqueue("PUT", u"/api/role-permissions/r-1"_s, Answer::empty(502));
        rig.org.setDefault("PUT", u"/api/roles/org-1/r-1"_s, Answer::ok(QJsonObject()));
        rig.router.navigate(u"/acme/roles/new"_s);
        RoleEditorViewModel vm(*rig.api, rig.router, u"acme"_s);
        ServiceHarness::wait(vm.load());
        vm.setName(u"Support"_s);
        vm.groups()->setGroupSelected(u"ticket"_s, true);

        QVERIFY(!ServiceHarness::wait(vm.saveTask()));
        QCOMPARE(vm.error(), u"Permission store offline"_s);
        // The id must be kept although the save failed; it is what tells the next save that the
        // role already exists.
        QCOMPARE(vm.roleId(), u"r-1"_s);
        QVERIFY(!ServiceHarness::wait(vm.saveTask())); // a 502 without a body
        QCOMPARE(vm.error(), u"Failed to assign permissions"_s);
        QCOMPARE(rig.router.path(), u"/acme/roles/new"_s);

        // The role was created under the old name, so this change needs an update request of its
        // own before the save is complete.
        vm.setName(u"Support desk"_s);
        QVERIFY(ServiceHarness::wait(vm.saveTask()));
        QCOMPARE(rig.org.count("POST", RolesPath), 1);
        const auto updates = rig.org.received("PUT", u"/api/roles/org-1/r-1"_s);
        // One update for three saves: the second, with the name unchanged, sent none.
        QCOMPARE(updates.size(), 1);
        QCOMPARE(body(updates.first()).value(u"name").toString(), u"Support desk"_s);
        QCOMPARE(rig.org.count("PUT", u"/api/role-permissions/r-1"_s), 3);
        // The retry must send the same ids as the first attempt, so a failure has not altered the
        // selection.
        QCOMPARE(rig.sentPermissions(2), rig.sentPermissions(0));
        QCOMPARE(rig.router.path(), u"/acme/roles"_s);
    }

    // Edit: loads the role and its permissions; saving sends the whole
    // selection (the chat ids it held included, or an empty list).
    void edit()
    {
        Rig rig;
        QVERIFY(rig.isReady());
        // The description is null in the answer and has to become an empty string in the form.
        rig.org.setDefault("GET", u"/api/roles/org-1/r-1"_s,
            Answer::ok(QJsonObject { { u"id"_s, u"r-1"_s }, { u"name"_s, u"Agent"_s },
                { u"description"_s, QJsonValue::Null } }));
        // The role holds a chat id that the editor does not show. Saving replaces the whole list,
        // so leaving that id out would take the permission away from the role.
        rig.org.setDefault("GET", u"/api/role-permissions/r-1"_s,
            Answer::ok(QJsonObject { { u"permissions"_s,
                permsJson({ u"ticket.read"_s, u"chat.read"_s }) } }));
        rig.org.setDefault("PUT", u"/api/roles/org-1/r-1"_s, Answer::ok(QJsonObject()));
        rig.router.navigate(u"/acme/roles/r-1"_s);
        RoleEditorViewModel vm(*rig.api, rig.router, u"acme"_s, u"r-1"_s);
        // An editor for an existing role counts as loading from construction, before load() is
        // called, so a save cannot slip in with an empty form.
        QVERIFY(vm.isLoading());
        QVERIFY(!vm.canSave());
        ServiceHarness::wait(vm.load());
        QVERIFY(!vm.isLoading());
        QVERIFY(vm.canSave());
        QCOMPARE(vm.name(), u"Agent"_s);
        QCOMPARE(vm.description(), QString());
        QCOMPARE(vm.error(), QString());

        vm.groups()->setSelected(u"role.update"_s, true);
        QVERIFY(ServiceHarness::wait(vm.saveTask()));
        // role.update joins the two loaded ids, in catalogue order with the hidden chat.read at
        // the end.
        QCOMPARE(rig.sentPermissions(0),
            (QStringList { u"ticket.read"_s, u"role.update"_s, u"chat.read"_s }));
        QCOMPARE(rig.router.path(), u"/acme/roles"_s);

        // Everything switched off: an empty list is still sent.
        vm.groups()->setGroupSelected(u"ticket"_s, false);
        vm.groups()->setGroupSelected(u"role"_s, false);
        // chat.read belongs to no shown group, so switching the groups off does not reach it; it
        // is removed by its id.
        vm.groups()->setSelected(u"chat.read"_s, false);
        // The same view model is saved a second time, which makes this request number 1 in the
        // log. In create mode an empty selection sends nothing, but here the service must learn
        // that the old permissions are gone.
        QVERIFY(ServiceHarness::wait(vm.saveTask()));
        QCOMPARE(rig.sentPermissions(1), QStringList());
    }

    // The failing column holds method and path with a space between. canSave is false where the
    // failure is in loading and true where it is in saving.
    void editFailures_data()
    {
        QTest::addColumn<QString>("failing"); // which request fails
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("canSave");
        QTest::newRow("role permissions do not load")
            << u"GET /api/role-permissions/r-1"_s << u"Role not reachable"_s << false;
        QTest::newRow("role does not load")
            << u"GET /api/roles/org-1/r-1"_s << u"Role not reachable"_s << false;
        // This answer has no body, so the text is made from the status code; the other rows show
        // the service's message.
        QTest::newRow("update refused") << u"PUT /api/roles/org-1/r-1"_s << u"Failed (500)"_s << true;
        QTest::newRow("assignment refused")
            << u"PUT /api/role-permissions/r-1"_s << u"Role not reachable"_s << true;
    }

    // A failure shows its text and keeps the form; a role whose permissions
    // did not load cannot be saved (it would be wiped).
    void editFailures()
    {
        QFETCH(QString, failing);
        QFETCH(QString, error);
        QFETCH(bool, canSave);
        Rig rig;
        QVERIFY(rig.isReady());
        rig.org.setDefault("GET", u"/api/roles/org-1/r-1"_s,
            Answer::ok(QJsonObject { { u"name"_s, u"Agent"_s }, { u"description"_s, u"d"_s } }));
        rig.org.setDefault("GET", u"/api/role-permissions/r-1"_s,
            Answer::ok(QJsonObject { { u"permissions"_s, permsJson({ u"ticket.read"_s }) } }));
        rig.org.setDefault("PUT", u"/api/roles/org-1/r-1"_s, Answer::ok(QJsonObject()));
        const QStringList parts = failing.split(u' ');
        // Set after the working answers, so that it replaces exactly one of them and the other
        // requests still succeed.
        rig.org.setDefault(parts.at(0).toLatin1(), parts.at(1),
            parts.at(1) == u"/api/roles/org-1/r-1"_s && parts.at(0) == u"PUT"_s
                ? Answer::empty(500)
                : Answer::json(503, QJsonObject { { u"message"_s, u"Role not reachable"_s } }));
        rig.router.navigate(u"/acme/roles/r-1"_s);
        RoleEditorViewModel vm(*rig.api, rig.router, u"acme"_s, u"r-1"_s);
        ServiceHarness::wait(vm.load());
        QCOMPARE(vm.canSave(), canSave);
        vm.setName(u"Agents"_s);
        // The save is tried even when canSave is false: the view model itself must refuse, not
        // only a disabled button. The error then still shows why the load failed.
        QVERIFY(!ServiceHarness::wait(vm.saveTask()));
        QCOMPARE(vm.error(), error);
        QCOMPARE(vm.name(), u"Agents"_s);
        QCOMPARE(rig.router.path(), u"/acme/roles/r-1"_s);
        if (!canSave) {
            // Neither the role nor its permissions may be written from a form that was not fully
            // loaded.
            QCOMPARE(rig.org.count("PUT", u"/api/roles/org-1/r-1"_s), 0);
            QCOMPARE(rig.org.count("PUT", u"/api/role-permissions/r-1"_s), 0);
        }
    }

    // The list: page and search from the address, the total, the empty
    // state; a search keeps the address without a history entry.
    void list()
    {
        Rig rig;
        QVERIFY(rig.isReady());
        rig.router.navigate(u"/acme/roles?page=2&q=sup"_s);
        // The first answer is for the address above, the second for the search further down.
        rig.org.enqueue("GET", RolesPath, page({ u"Supervisor"_s, u"Support"_s }, 2, 2, 12));
        rig.org.enqueue("GET", RolesPath, page({}, 1, 1, 0));
        Clock clock;
        ToastService toasts(clock);
        // The services are declared before the view model that refers to them, so they outlive it.
        ConfirmDialogService confirm;
        RolesListViewModel vm(*rig.api, rig.router, confirm, toasts);
        vm.start();
        QVERIFY(vm.isLoading());
        QTRY_VERIFY(!vm.isLoading());
        QCOMPARE(vm.page(), 2);
        QCOMPARE(vm.search(), u"sup"_s);
        // 12 is the service's total over both pages; the row count below covers this page only.
        QCOMPARE(vm.totalText(), u"12 total"_s);
        QCOMPARE(vm.rows()->rowCount(), 2);
        QVERIFY(vm.canGoPrevious());
        QVERIFY(!vm.canGoNext());
        QVERIFY(!vm.isEmpty());
        auto sent = rig.org.received("GET", RolesPath);
        QCOMPARE(sent.first().query.queryItemValue(u"page"_s), u"2"_s);
        QCOMPARE(sent.first().query.queryItemValue(u"limit"_s), u"10"_s);
        QCOMPARE(sent.first().query.queryItemValue(u"q"_s), u"sup"_s);

        const int history = int(rig.router.history().size());
        // The ampersand and the space test the encoding: left as it is, the & would end the q
        // value after "a".
        vm.setSearch(u"a&b c"_s);
        // The address follows the typed text at once, but by replacing the current entry.
        QCOMPARE(rig.router.history().size(), history);
        QCOMPARE(rig.router.query().queryItemValue(u"q"_s, QUrl::FullyDecoded), u"a&b c"_s);
        vm.submitSearch();
        QTRY_VERIFY(!vm.isLoading());
        // A search starts again at page 1, although the list stood at page 2; the old page might
        // not exist among the new matches.
        QCOMPARE(vm.page(), 1);
        QVERIFY(vm.isEmpty());
        sent = rig.org.received("GET", RolesPath);
        QCOMPARE(sent.last().query.queryItemValue(u"q"_s, QUrl::FullyDecoded), u"a&b c"_s);
        // & is written as %26 and the space as %20, and page 1 is left out.
        QCOMPARE(rig.router.location(), u"/acme/roles?q=a%26b%20c"_s);

        // Tints: the same name always gets the same one, and names spread.
        QSet<int> tints;
        for (const QString &n : { u"Agent"_s, u"Admin"_s, u"Supervisor"_s, u"Support"_s,
                 u"Billing"_s, u"Viewer"_s, u"Owner"_s, u"QA"_s })
            tints.insert(RoleListModel::tintFor(n));
        // Eight names must give at least three different tints, so a function that returned one
        // value for everything would fail.
        QVERIFY(tints.size() >= 3);
        // Each tint must lie from 0 to TintCount - 1, which makes it usable as an index.
        for (int t : tints)
            QVERIFY(t >= 0 && t < RoleListModel::TintCount);
        QCOMPARE(RoleListModel::initialOf(u"support"_s), u"S"_s);
        QCOMPARE(RoleListModel::initialOf(QString()), u"?"_s);
    }

    // Delete asks first; deleting the last row of the last page steps back
    // to the last page with rows; a refused delete is an error toast.
    void remove()
    {
        Rig rig;
        QVERIFY(rig.isReady());
        rig.router.navigate(u"/acme/roles?page=2"_s);
        // Page 2 holds the single row left over from 11 roles at 10 a page.
        rig.org.enqueue("GET", RolesPath, page({ u"Zed"_s }, 2, 2, 11));
        // Page 2 is asked for again after the delete and comes back empty, with only 1 page left.
        // That has to trigger the third request, for page 1.
        rig.org.enqueue("GET", RolesPath, page({}, 2, 1, 10)); // after the delete
        rig.org.enqueue("GET", RolesPath, page({ u"A"_s, u"B"_s }, 1, 1, 10));
        rig.org.setDefault("DELETE", u"/api/roles/org-1/id-Zed"_s, Answer::ok());
        rig.org.setDefault("DELETE", u"/api/roles/org-1/id-A"_s,
            Answer::json(409, QJsonObject { { u"message"_s, u"Held by 2 agents"_s } }));
        Clock clock;
        ToastService toasts(clock);
        ConfirmDialogService confirm;
        QStringList asked;
        bool yes = false;
        // Answers the dialog in place of a user. The signal also comes when the dialog is not
        // open, hence the early return, without which that change would be recorded as a question
        // too.
        connect(&confirm, &ConfirmDialogService::changed, this, [&] {
            if (!confirm.isOpen()) return;
            asked << confirm.message() + u" | "_s + confirm.confirmText()
                    + (confirm.destructive() ? u" | destructive"_s : QString());
            // Deferred to the event loop, so that the dialog is not answered from inside its own
            // signal. The value of yes is read when the timer fires.
            QTimer::singleShot(0, &confirm, [&] { yes ? confirm.accept() : confirm.reject(); });
        });
        RolesListViewModel vm(*rig.api, rig.router, confirm, toasts);
        vm.start();
        QTRY_VERIFY(!vm.isLoading());

        ServiceHarness::wait(vm.removeTask(u"id-Zed"_s)); // cancelled
        QCOMPARE(asked,
            QStringList { u"Are you sure you want to delete this role? | Delete | destructive"_s });
        // A cancelled dialog must not lead to a request.
        QCOMPARE(rig.org.count("DELETE", u"/api/roles/org-1/id-Zed"_s), 0);

        yes = true;
        ServiceHarness::wait(vm.removeTask(u"id-Zed"_s));
        // The rows of page 1 arrive after a second reload, so the count is waited for.
        QTRY_COMPARE(vm.rows()->rowCount(), 2);
        QCOMPARE(vm.page(), 1);
        QCOMPARE(rig.router.location(), u"/acme/roles"_s);
        const auto sent = rig.org.received("GET", RolesPath);
        // The first load, the empty page 2 and then page 1; the cancelled attempt added none.
        QCOMPARE(sent.size(), 3);
        QCOMPARE(sent.last().query.queryItemValue(u"page"_s), u"1"_s);

        // yes is still true, so the dialog is accepted and the refusal comes from the service,
        // with its message as the title of the toast.
        ServiceHarness::wait(vm.removeTask(u"id-A"_s));
        QCOMPARE(toasts.count(), 1);
        QCOMPARE(toasts.toasts().first().title, u"Held by 2 agents"_s);
        QCOMPARE(toasts.toasts().first().kind, u"error"_s);
        QCOMPARE(rig.org.count("GET", RolesPath), 3); // nothing reloaded
    }
};

QTEST_MAIN(TestTeamRoles)
#include "tst_team_roles.moc"
