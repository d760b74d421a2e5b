// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "team/records/TeamRecords.h"

#include <QAbstractListModel>
#include <QSet>
#include <qqmlintegration.h>

/// One resource's permissions as the role editor shows them.
class PermissionGroup {
public:
    PermissionGroup() = default;
    PermissionGroup(QString resource, QString label, PermissionLabels::GroupKind kind)
        : resource(std::move(resource))
        , label(std::move(label))
        , kind(kind)
    { }

    QString resource;
    QString label;
    PermissionLabels::GroupKind kind = PermissionLabels::GroupKind::PerAction;
    QList<Permission> permissions; // in the catalogue's order
};

namespace PermissionGrouping {

enum class Screen { Create, Edit };

/// The catalogue grouped by resource, without `chat`. The edit screen orders
/// the known groups as the labels table does and the others after them by
/// key; the create screen keeps the order in which each resource first
/// appears, and shows `ticket_status` and `sla_policy` by their keys.
QList<PermissionGroup> group(const QList<Permission> &catalogue, Screen screen);
/// The resource of the group that starts expanded: the catalogue's first
/// shown resource, when its group can expand. Empty otherwise.
QString initiallyExpanded(const QList<Permission> &catalogue);

} // namespace PermissionGrouping

/// The grouped permission editor of the create and edit role screens: one
/// row per group, and one selection of permission ids across all groups.
/// Ids the editor does not show (a role's `chat` permissions) stay in the
/// selection untouched and are sent back with it.
class PermissionGroupModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the role editor")
    /// No groups: the catalogue has not loaded ("Loading permissions...").
    Q_PROPERTY(bool empty READ isEmpty NOTIFY groupsChanged)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY selectionChanged)
public:
    enum Role {
        ResourceRole = Qt::UserRole + 1,
        LabelRole,
        WholeGroupRole, // only a "Select all" switch: no rows, no chevron, no count
        ExpandedRole,
        SelectedCountRole,
        SizeRole,
        CountTextRole, // "3/4"
        AllSelectedRole, // the "Select all" switch
        PermissionsRole, // [{id, label, selected}]
    };

    explicit PermissionGroupModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    bool isEmpty() const { return m_groups.isEmpty(); }
    QList<PermissionGroup> groups() const { return m_groups; }
    /// Groups \a catalogue for \a screen; the first resource's group expands.
    void setCatalogue(const QList<Permission> &catalogue, PermissionGrouping::Screen screen);

    /// The selected ids: the catalogue's order first, then ids the catalogue
    /// does not list, sorted.
    QStringList selection() const;
    void setSelection(const QStringList &ids);
    int selectedCount() const { return int(m_selected.size()); }
    bool isSelected(const QString &id) const { return m_selected.contains(id); }

    Q_INVOKABLE void setSelected(const QString &permissionId, bool selected);
    /// The group's "Select all" switch: on adds every id of the group, off
    /// removes them all. It does not expand or collapse the group.
    Q_INVOKABLE void setGroupSelected(const QString &resource, bool selected);
    /// A per-action group's header; a whole-group group never expands.
    Q_INVOKABLE void toggleExpanded(const QString &resource);
    bool isExpanded(const QString &resource) const { return m_expanded.contains(resource); }

Q_SIGNALS:
    void groupsChanged();
    void selectionChanged();

private:
    int rowOf(const QString &resource) const;
    int selectedIn(const PermissionGroup &group) const;
    void groupChanged(int row);

    QList<PermissionGroup> m_groups;
    QList<Permission> m_catalogue;
    PermissionGrouping::Screen m_screen = PermissionGrouping::Screen::Edit;
    QSet<QString> m_selected;
    QSet<QString> m_expanded;
};
