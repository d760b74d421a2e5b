// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "customers/customfields/api/CustomFieldApis.h"
#include "customers/customfields/records/CustomFieldWrite.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <qcorotask.h>
#include <qqmlintegration.h>

// Declares the state and actions that a QML custom field editor binds to. List properties notify
// through changed() and dialog properties through dialogChanged(), so typing in the dialog doesn't
// rebuild the rows. Most dialog getters read straight from one draft object, while the option
// being typed is kept beside it until added. The invokable save, toggle and remove start
// coroutines that return bool, which other code can await to learn the outcome.
class ConfirmDialogService;
class ToastService;

/// The definitions of one entity type's custom fields ("contact",
/// "organization", "ticket") and the dialog that adds or edits one. Every
/// change is checked: a refused create, update, delete or toggle shows the
/// service's message and, for a save, keeps the dialog open.
class CustomFieldEditorViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by CustomerServices")
    Q_PROPERTY(QString entityType READ entityType CONSTANT)
    Q_PROPERTY(QString subtitle READ subtitle CONSTANT)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QString loadError READ loadError NOTIFY changed)
    /// Rows: id, label, name, fieldType, active, dots [{color, label}], more ("+3" or "").
    Q_PROPERTY(QVariantList fields READ fields NOTIFY changed)
    Q_PROPERTY(QStringList fieldTypes READ fieldTypes CONSTANT)
    Q_PROPERTY(QStringList fieldTypeLabels READ fieldTypeLabels CONSTANT)

    Q_PROPERTY(bool dialogOpen READ dialogOpen NOTIFY dialogChanged)
    Q_PROPERTY(bool editing READ editing NOTIFY dialogChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY dialogChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY dialogChanged)
    Q_PROPERTY(QString label READ label WRITE setLabel NOTIFY dialogChanged)
    Q_PROPERTY(QString fieldType READ fieldType WRITE setFieldType NOTIFY dialogChanged)
    Q_PROPERTY(QString placeholder READ placeholder WRITE setPlaceholder NOTIFY dialogChanged)
    Q_PROPERTY(bool required READ required WRITE setRequired NOTIFY dialogChanged)
    Q_PROPERTY(bool hasOptions READ hasOptions NOTIFY dialogChanged)
    /// [{label, color}]
    Q_PROPERTY(QVariantList options READ options NOTIFY dialogChanged)
    Q_PROPERTY(QString optionLabel READ optionLabel WRITE setOptionLabel NOTIFY dialogChanged)
    Q_PROPERTY(QString optionColor READ optionColor WRITE setOptionColor NOTIFY dialogChanged)
    /// Why an option or the field cannot be saved as it stands; empty otherwise.
    Q_PROPERTY(QString dialogError READ dialogError NOTIFY dialogChanged)
public:
    // The API, toast and confirm services are kept as references, so they must outlive this
    // object. The nickname goes with each request, and the entity type is fixed for the object's
    // lifetime.
    CustomFieldEditorViewModel(CustomFieldApi &api, ToastService &toasts,
        ConfirmDialogService &confirm, QString nickname, QString entityType,
        QObject *parent = nullptr);
    ~CustomFieldEditorViewModel() override;

    QString entityType() const { return m_entityType; }
    QString subtitle() const;
    bool loading() const { return m_loading; }
    QString loadError() const { return m_loadError; }
    QVariantList fields() const;
    QStringList fieldTypes() const;
    QStringList fieldTypeLabels() const;
    // Refers to the live list, which load() replaces; copy what is needed before waiting on
    // anything.
    const QList<CustomFieldDefinition> &definitions() const { return m_definitions; }

    bool dialogOpen() const { return m_dialogOpen; }
    // True once the draft has an id, which is also what makes saveFlow() update instead of create.
    bool editing() const { return !m_draft.id.isEmpty(); }
    bool saving() const { return m_saving; }
    QString name() const { return m_draft.name; }
    void setName(const QString &v);
    QString label() const { return m_draft.label; }
    void setLabel(const QString &v);
    QString fieldType() const { return m_draft.fieldType; }
    void setFieldType(const QString &v);
    QString placeholder() const { return m_draft.placeholder; }
    void setPlaceholder(const QString &v);
    bool required() const { return m_draft.isRequired; }
    void setRequired(bool v);
    // Follows the draft's current type, so it can change while the dialog is open.
    bool hasOptions() const;
    QVariantList options() const;
    QString optionLabel() const { return m_optionLabel; }
    void setOptionLabel(const QString &v);
    QString optionColor() const { return m_optionColor; }
    void setOptionColor(const QString &v);
    QString dialogError() const { return m_dialogError; }
    const CustomFieldDraft &draft() const { return m_draft; }

    Q_INVOKABLE void reload();
    Q_INVOKABLE void openCreate();
    // The index is a position in fields. One out of range is ignored and the dialog stays as it
    // is.
    Q_INVOKABLE void openEdit(int row);
    // Only hides the dialog. The draft is kept until the next openCreate() or openEdit() replaces
    // it, and a save already sent isn't cancelled.
    Q_INVOKABLE void closeDialog();
    /// "Add" and Enter in the option input.
    Q_INVOKABLE void addOption();
    // The index is a position in options; one out of range changes nothing.
    Q_INVOKABLE void removeOption(int index);
    Q_INVOKABLE void save();
    Q_INVOKABLE void toggle(int row);
    Q_INVOKABLE void remove(int row);

    // For tests: the same flows, awaitable.
    QCoro::Task<> load();
    // False for an invalid draft, a save already running, a refused request or an object destroyed
    // meanwhile; true once the save went through and the reload has ended.
    QCoro::Task<bool> saveFlow();
    // The result tells whether the service accepted the toggle; the list is reloaded in both
    // cases.
    QCoro::Task<bool> toggleFlow(int row);
    // Asks for confirmation first; false also covers a declined question and a row out of range.
    QCoro::Task<bool> removeFlow(int row);

Q_SIGNALS:
    void changed();
    void dialogChanged();

private:
    // Sets the message and notifies. The methods that clear the error assign the member directly,
    // so they emit a single signal for all their changes.
    void setDialogError(const QString &text);

    CustomFieldApi &m_api;
    ToastService &m_toasts;
    ConfirmDialogService &m_confirm;
    QString m_nickname;
    QString m_entityType;
    // Its order defines the row numbers taken by openEdit(), toggle() and remove().
    QList<CustomFieldDefinition> m_definitions;
    bool m_loading = false;
    QString m_loadError;
    // Number of the latest load; an answer that belongs to a lower number is discarded.
    int m_loadSeq = 0;

    bool m_dialogOpen = false;
    // Set only while a create or update request is waiting, and used to turn away a second save.
    bool m_saving = false;
    CustomFieldDraft m_draft;
    // Text and colour of the option being entered. They become part of the draft only through
    // addOption(), and opening the dialog resets both.
    QString m_optionLabel;
    QString m_optionColor;
    QString m_dialogError;
    QPointer<CustomFieldEditorViewModel> m_self;
};
