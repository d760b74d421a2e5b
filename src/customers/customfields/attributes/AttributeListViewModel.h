// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "customers/customfields/api/CustomFieldApis.h"
#include "customers/customfields/records/AttributeRecords.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <qcorotask.h>
#include <qqmlintegration.h>

class ConfirmDialogService;
class ToastService;

/// The attribute screen: one page of the organisation's attributes (ten a
/// page, of one type or of all six), searched locally, and the dialog that
/// creates or edits one. A delete that empties the last page steps back to
/// the page before, so the table never shows empty while rows exist.
class AttributeListViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by CustomerServices")
    Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY changed)
    /// -1 "All", else the type number.
    Q_PROPERTY(int typeFilter READ typeFilter WRITE setTypeFilter NOTIFY changed)
    /// "All", then the six type names.
    Q_PROPERTY(QStringList filterNames READ filterNames CONSTANT)
    Q_PROPERTY(QStringList typeNames READ typeNames CONSTANT)
    Q_PROPERTY(QStringList entryTypeNames READ entryTypeNames CONSTANT)
    Q_PROPERTY(QStringList statusNames READ statusNames CONSTANT)
    Q_PROPERTY(int page READ page NOTIFY changed)
    Q_PROPERTY(int pages READ pages NOTIFY changed)
    Q_PROPERTY(int total READ total NOTIFY changed)
    Q_PROPERTY(QString totalText READ totalText NOTIFY changed)
    Q_PROPERTY(QString pageText READ pageText NOTIFY changed)
    Q_PROPERTY(bool canPrevious READ canPrevious NOTIFY changed)
    Q_PROPERTY(bool canNext READ canNext NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    /// The rows passing the search: id, name, type, entryType, status, createdBy, created.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)

    Q_PROPERTY(bool dialogOpen READ dialogOpen NOTIFY dialogChanged)
    Q_PROPERTY(QString dialogTitle READ dialogTitle NOTIFY dialogChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY dialogChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY dialogChanged)
    Q_PROPERTY(QString description READ description WRITE setDescription NOTIFY dialogChanged)
    Q_PROPERTY(int attributeType READ attributeType WRITE setAttributeType NOTIFY dialogChanged)
    Q_PROPERTY(int entryType READ entryType WRITE setEntryType NOTIFY dialogChanged)
    Q_PROPERTY(int entryStatus READ entryStatus WRITE setEntryStatus NOTIFY dialogChanged)
public:
    static constexpr int PageSize = 10;

    AttributeListViewModel(AttributeApi &api, ToastService &toasts, ConfirmDialogService &confirm,
        QString nickname, QObject *parent = nullptr);
    ~AttributeListViewModel() override;

    QString search() const { return m_search; }
    void setSearch(const QString &v);
    int typeFilter() const { return m_typeFilter; }
    void setTypeFilter(int v);
    QStringList filterNames() const;
    QStringList typeNames() const;
    QStringList entryTypeNames() const;
    QStringList statusNames() const;
    int page() const { return m_page; }
    int pages() const { return m_pages; }
    int total() const { return m_total; }
    QString totalText() const;
    QString pageText() const;
    bool canPrevious() const { return m_page > 1; }
    bool canNext() const { return m_page < m_pages; }
    bool loading() const { return m_loading; }
    QString error() const { return m_error; }
    QVariantList rows() const;
    const QList<Attribute> &items() const { return m_items; }

    bool dialogOpen() const { return m_dialogOpen; }
    QString dialogTitle() const;
    bool saving() const { return m_saving; }
    QString name() const { return m_name; }
    void setName(const QString &v);
    QString description() const { return m_description; }
    void setDescription(const QString &v);
    int attributeType() const { return m_type; }
    void setAttributeType(int v);
    int entryType() const { return m_entryType; }
    void setEntryType(int v);
    int entryStatus() const { return m_entryStatus; }
    void setEntryStatus(int v);

    Q_INVOKABLE void reload();
    /// Enter in the search box: back to page 1.
    Q_INVOKABLE void submitSearch();
    Q_INVOKABLE void previous();
    Q_INVOKABLE void next();
    Q_INVOKABLE void openCreate();
    /// \a row: an index into rows.
    Q_INVOKABLE void openEdit(int row);
    Q_INVOKABLE void closeDialog();
    Q_INVOKABLE void save();
    Q_INVOKABLE void remove(int row);

    // The same flows, awaitable (tests).
    QCoro::Task<> load();
    QCoro::Task<bool> saveFlow();
    QCoro::Task<bool> removeFlow(int row);
    void setPage(int page);

Q_SIGNALS:
    void changed();
    void dialogChanged();

private:
    QList<Attribute> filtered() const;
    QList<int> requestedTypes() const;

    AttributeApi &m_api;
    ToastService &m_toasts;
    ConfirmDialogService &m_confirm;
    QString m_nickname;

    QString m_search;
    int m_typeFilter = -1;
    int m_page = 1;
    int m_pages = 1;
    int m_total = 0;
    bool m_loading = false;
    QString m_error;
    QList<Attribute> m_items;
    int m_loadSeq = 0;
    AbortController m_abort;

    bool m_dialogOpen = false;
    bool m_saving = false;
    QString m_editId; // empty: creating
    QString m_name;
    QString m_description;
    int m_type = AttributeType::Tag;
    int m_entryType = 1;
    int m_entryStatus = 0;
};
