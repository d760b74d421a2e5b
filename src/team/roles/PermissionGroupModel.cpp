// SPDX-License-Identifier: GPL-3.0-or-later
#include "team/roles/PermissionGroupModel.h"

#include <QVariantMap>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;
using PermissionLabels::GroupKind;

namespace PermissionGrouping {

// Groups a flat permission catalogue by resource and serves the groups as list rows, with one
// selection of ids shared by them all. `setCatalogue` rebuilds the rows and the expanded state but
// leaves the selection alone, so catalogue and selection can be set in either order. Counts,
// "Select all" state and row ticks are worked out from the selected ids whenever `data` is called.
// Each change to the selection must therefore announce the affected rows as well as
// `selectionChanged`, or views keep showing old values.
QList<PermissionGroup> group(const QList<Permission> &catalogue, Screen screen)
{
    QList<PermissionGroup> groups;
    for (const Permission &p : catalogue) {
        const GroupKind kind = PermissionLabels::groupKind(p.resource);
        if (kind == GroupKind::Hidden) continue;
        // Entries of one resource need not be adjacent in the catalogue; a later one joins the
        // group made at its first appearance.
        auto it = std::find_if(groups.begin(), groups.end(),
            [&](const PermissionGroup &g) { return g.resource == p.resource; });
        if (it == groups.end()) {
            const QString label = screen == Screen::Create
                ? PermissionLabels::createScreenResourceLabel(p.resource)
                : PermissionLabels::resourceLabel(p.resource);
            groups.append(PermissionGroup(p.resource, label, kind));
            // Appending can move the list's storage and invalidate `it`, so it is taken again, now
            // pointing at the new last group.
            it = groups.end() - 1;
        }
        it->permissions.append(p);
    }
    if (screen == Screen::Edit) {
        // Known groups in the table's order, the others after them by key.
        std::stable_sort(
            groups.begin(), groups.end(), [](const PermissionGroup &a, const PermissionGroup &b) {
                const int oa = PermissionLabels::editorOrder(a.resource);
                const int ob = PermissionLabels::editorOrder(b.resource);
                // Exactly one of the two is known, and that one goes first. Resources webhook,
                // role, ticket, audit come out as ticket (2), role (7), audit, webhook.
                if ((oa > 0) != (ob > 0)) return oa > 0;
                if (oa > 0) return oa < ob;
                return a.resource < b.resource;
            });
    }
    return groups;
}

QString initiallyExpanded(const QList<Permission> &catalogue)
{
    for (const Permission &p : catalogue) {
        const GroupKind kind = PermissionLabels::groupKind(p.resource);
        if (kind == GroupKind::Hidden) continue;
        // The first shown entry settles it, with no search further on: for chat, organization,
        // ticket the chat entry is skipped, organization cannot expand, and the result is empty
        // although ticket could.
        return kind == GroupKind::PerAction ? p.resource : QString();
    }
    return {};
}

} // namespace PermissionGrouping

PermissionGroupModel::PermissionGroupModel(QObject *parent)
    : QAbstractListModel(parent)
{ }

int PermissionGroupModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: rows have no children, so a valid parent gives 0.
    return parent.isValid() ? 0 : int(m_groups.size());
}

QVariant PermissionGroupModel::data(const QModelIndex &index, int role) const
{
    // Refuses invalid, foreign and out-of-range indexes, which keeps `at` below within bounds.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)) return {};
    const PermissionGroup &g = m_groups.at(index.row());
    switch (role) {
    case ResourceRole:
        return g.resource;
    case LabelRole:
        return g.label;
    case WholeGroupRole:
        return g.kind == GroupKind::WholeGroup;
    case ExpandedRole:
        return m_expanded.contains(g.resource);
    case SelectedCountRole:
        return selectedIn(g);
    case SizeRole:
        return int(g.permissions.size());
    case CountTextRole:
        return QString::number(selectedIn(g)) + u'/' + QString::number(g.permissions.size());
    case AllSelectedRole:
        // Without the empty test, a group with no permissions would count as fully selected, since
        // 0 equals 0.
        return !g.permissions.isEmpty() && selectedIn(g) == g.permissions.size();
    case PermissionsRole: {
        QVariantList rows;
        const bool create = m_screen == PermissionGrouping::Screen::Create;
        for (const Permission &p : g.permissions)
            rows.append(QVariantMap { { u"id"_s, p.id },
                { u"label"_s, PermissionLabels::rowLabel(p, create) },
                { u"selected"_s, m_selected.contains(p.id) } });
        return rows;
    }
    }
    return {};
}

QHash<int, QByteArray> PermissionGroupModel::roleNames() const
{
    return { { ResourceRole, "resource" }, { LabelRole, "label" }, { WholeGroupRole, "wholeGroup" },
        { ExpandedRole, "expanded" }, { SelectedCountRole, "selectedCount" }, { SizeRole, "size" },
        { CountTextRole, "countText" }, { AllSelectedRole, "allSelected" },
        { PermissionsRole, "permissions" } };
}

void PermissionGroupModel::setCatalogue(
    const QList<Permission> &catalogue, PermissionGrouping::Screen screen)
{
    // Groups, screen and expanded set must all change between begin and end of the reset, so that
    // views never read a mix of old and new rows.
    beginResetModel();
    m_catalogue = catalogue;
    m_screen = screen;
    m_groups = PermissionGrouping::group(catalogue, screen);
    // Groups the user opened earlier do not stay open across a new catalogue.
    m_expanded.clear();
    const QString first = PermissionGrouping::initiallyExpanded(catalogue);
    if (!first.isEmpty()) m_expanded.insert(first);
    endResetModel();
    Q_EMIT groupsChanged();
}

QStringList PermissionGroupModel::selection() const
{
    QStringList out;
    QSet<QString> listed;
    for (const Permission &p : m_catalogue) {
        // An id that the catalogue lists twice is returned once, at its first place.
        if (m_selected.contains(p.id) && !listed.contains(p.id)) {
            out.append(p.id);
            listed.insert(p.id);
        }
    }
    QStringList others;
    for (const QString &id : m_selected)
        if (!listed.contains(id)) others.append(id);
    // A QSet has no fixed order, so sorting makes the result repeatable. With catalogue a, b, c
    // and selected ids c, z, a, k the result is a, c, k, z.
    others.sort();
    return out + others;
}

void PermissionGroupModel::setSelection(const QStringList &ids)
{
    m_selected = QSet<QString>(ids.begin(), ids.end());
    // An empty id marks an entry without a usable id; it must not be counted or sent back.
    m_selected.remove(QString());
    // With no groups the last row would be -1, so there is nothing to announce. No roles are
    // named, which tells views that every role may have changed.
    if (!m_groups.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_groups.size()) - 1));
    Q_EMIT selectionChanged();
}

void PermissionGroupModel::setSelected(const QString &permissionId, bool selected)
{
    // Setting the state an id already has emits nothing, so a switch writing back its own value
    // causes no further updates.
    if (permissionId.isEmpty() || m_selected.contains(permissionId) == selected) return;
    if (selected)
        m_selected.insert(permissionId);
    else
        m_selected.remove(permissionId);
    // Does not stop at the first match, as the same id may appear in more than one group.
    for (int row = 0; row < m_groups.size(); ++row) {
        const auto &perms = m_groups.at(row).permissions;
        if (std::any_of(perms.begin(), perms.end(),
                [&](const Permission &p) { return p.id == permissionId; }))
            groupChanged(row);
    }
    Q_EMIT selectionChanged();
}

void PermissionGroupModel::setGroupSelected(const QString &resource, bool selected)
{
    const int row = rowOf(resource);
    // Covers unknown and hidden resources, neither of which has a row.
    if (row < 0) return;
    for (const Permission &p : m_groups.at(row).permissions) {
        if (p.id.isEmpty()) continue;
        if (selected)
            m_selected.insert(p.id);
        else
            m_selected.remove(p.id);
    }
    // Announced once after the whole group has changed, not once per id.
    groupChanged(row);
    Q_EMIT selectionChanged();
}

void PermissionGroupModel::toggleExpanded(const QString &resource)
{
    const int row = rowOf(resource);
    if (row < 0 || m_groups.at(row).kind != GroupKind::PerAction) return;
    // `remove` returns true when the resource was in the set, so it is inserted only if it was
    // collapsed.
    if (!m_expanded.remove(resource)) m_expanded.insert(resource);
    Q_EMIT dataChanged(index(row), index(row), { ExpandedRole });
}

int PermissionGroupModel::rowOf(const QString &resource) const
{
    for (int row = 0; row < m_groups.size(); ++row)
        if (m_groups.at(row).resource == resource) return row;
    return -1;
}

int PermissionGroupModel::selectedIn(const PermissionGroup &group) const
{
    return int(std::count_if(group.permissions.begin(), group.permissions.end(),
        [&](const Permission &p) { return m_selected.contains(p.id); }));
}

void PermissionGroupModel::groupChanged(int row)
{
    // These are the roles `data` derives from the selection; a new role that depends on it must be
    // added here, or views will not refresh it.
    Q_EMIT dataChanged(index(row), index(row),
        { SelectedCountRole, CountTextRole, AllSelectedRole, PermissionsRole });
}
