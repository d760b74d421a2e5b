// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "service/AbortToken.h"
#include "team/roles/PermissionGroupModel.h"

#include <QObject>
#include <qcorotask.h>
#include <qqmlintegration.h>

class ApiClient;
class Router;

/// The create role (`/<nick>/roles/new`) and edit role (`/<nick>/roles/<id>`)
/// screens: name, description and the grouped permission editor.
///
/// Saving is blocked while the role or its permissions could not be loaded,
/// so that "Save Changes" never replaces a role's permissions by an empty
/// set it only appears to have. A role that was created but whose
/// permission assignment failed keeps its id: the next save does not create
/// it again, it only (re)sends what is still missing.
class RoleEditorViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by TeamServices")
    Q_PROPERTY(bool editing READ isEditing CONSTANT)
    Q_PROPERTY(QString roleId READ roleId NOTIFY stateChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QString description READ description WRITE setDescription NOTIFY descriptionChanged)
    Q_PROPERTY(bool loading READ isLoading NOTIFY stateChanged)
    Q_PROPERTY(bool saving READ isSaving NOTIFY stateChanged)
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)
    Q_PROPERTY(bool canSave READ canSave NOTIFY stateChanged)
    Q_PROPERTY(PermissionGroupModel *groups READ groups CONSTANT)
public:
    /// An empty \a roleId makes the create screen.
    RoleEditorViewModel(ApiClient &api, Router &router, QString nickname, QString roleId = {},
        QObject *parent = nullptr);
    ~RoleEditorViewModel() override;

    bool isEditing() const { return m_editing; }
    QString roleId() const { return m_roleId; }
    QString name() const { return m_name; }
    void setName(const QString &name);
    QString description() const { return m_description; }
    void setDescription(const QString &description);
    bool isLoading() const { return m_loading; }
    bool isSaving() const { return m_saving; }
    QString error() const { return m_error; }
    bool canSave() const { return !m_saving && !m_loading && !m_loadFailed; }
    PermissionGroupModel *groups() { return &m_groups; }

    /// The catalogue; on the edit screen then the role and its permissions.
    QCoro::Task<> load();
    Q_INVOKABLE void start();
    /// The save button; true when it went to the roles list.
    QCoro::Task<bool> saveTask();
    Q_INVOKABLE void save();
    /// Cancel, close and back: the roles list, nothing saved.
    Q_INVOKABLE void cancel();

Q_SIGNALS:
    void nameChanged();
    void descriptionChanged();
    void stateChanged();

private:
    QCoro::Task<bool> create();
    QCoro::Task<bool> update();
    QCoro::Task<bool> assign(QStringList ids, QString fallback);
    void setError(const QString &error);
    void finish();

    ApiClient &m_api;
    Router &m_router;
    const QString m_nickname;
    QString m_roleId;
    const bool m_editing;
    QString m_name;
    QString m_description;
    // What the created role holds, while its assignment is still owed.
    QString m_createdName;
    QString m_createdDescription;
    bool m_loading;
    bool m_loadFailed = false;
    bool m_saving = false;
    QString m_error;
    PermissionGroupModel m_groups;
    AbortController m_abort;
};
