// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

/// One entry of the organisation's permission catalogue: a resource key and
/// an action key. The id is opaque; it is only compared and sent back.
class Permission {
public:
    Permission() = default; // not an aggregate: passed into coroutines
    Permission(QString id, QString resource, QString action)
        : id(std::move(id))
        , resource(std::move(resource))
        , action(std::move(action))
    { }

    QString id;
    QString resource;
    QString action;

    static Permission fromJson(const QJsonObject &o);
    /// The entries of \a list that are objects, in order.
    static QList<Permission> listFromJson(const QJsonValue &list);
    bool operator==(const Permission &) const = default;
};

/// A named set of permissions of one organisation.
class Role {
public:
    Role() = default;

    QString id;
    QString name;
    QString description; // empty when absent or null
    bool hasDescription = false;

    static Role fromJson(const QJsonObject &o);
};

/// The signed-in user's rights in one organisation, as `/api/permissions/me`
/// answers them: `is_owner` (absent: false) and `permissions` (absent: none).
class OwnPermissions {
public:
    OwnPermissions() = default;

    bool isOwner = false;
    QList<Permission> permissions;

    /// Reads the answer's `data`.
    static OwnPermissions fromJson(const QJsonObject &data);
    /// Owners pass everything; otherwise an entry with exactly this resource
    /// and action (case-sensitive, no wildcard, no action implying another).
    bool allows(const QString &resource, const QString &action) const;
};

/// The labels and the editor's ordering of the resource and action keys the
/// client knows. Keys it does not know are shown as they are.
namespace PermissionLabels {

/// How the role editor shows a resource's group.
enum class GroupKind {
    PerAction, // one row per permission, expandable, with a count
    WholeGroup, // only a "Select all" switch
    Hidden, // never shown
};

/// "Tickets" for `ticket`; the key itself when there is no label.
QString resourceLabel(const QString &resource);
/// The create screen's shorter table: `ticket_status` and `sla_policy`
/// are shown by their keys there.
QString createScreenResourceLabel(const QString &resource);
/// "Create", "View", "Edit", "Delete"; other keys as they are.
QString actionLabel(const QString &action);
/// The action label, a space, the resource label ("View Tickets"), from the
/// create screen's table when \a createScreen.
QString rowLabel(const Permission &permission, bool createScreen = false);
/// 1..10 for the known groups in the editor's order; 0 for others.
int editorOrder(const QString &resource);
GroupKind groupKind(const QString &resource);

} // namespace PermissionLabels
