// SPDX-License-Identifier: GPL-3.0-or-later
#include "customers/customfields/editor/CustomFieldEditorViewModel.h"

#include "customers/CustomersLogging.h"
#include "shell/layout/ConfirmDialogService.h"
#include "shell/layout/ToastService.h"

using namespace Qt::Literals::StringLiterals;

// Keeps the custom field definitions of one entity type and a draft that the dialog edits, and
// sends changes through the API. openCreate() and openEdit() fill the draft, the setters and
// option methods change it, and saveFlow() validates it and writes it. The list itself isn't
// edited in place: load() replaces it after a successful save or delete, and after a toggle
// whatever its result. Each coroutine holds a QPointer to this object and tests it after a wait,
// before touching a member.
CustomFieldEditorViewModel::CustomFieldEditorViewModel(CustomFieldApi &api, ToastService &toasts,
    ConfirmDialogService &confirm, QString nickname, QString entityType, QObject *parent)
    : QObject(parent)
    , m_api(api)
    , m_toasts(toasts)
    , m_confirm(confirm)
    , m_nickname(std::move(nickname))
    , m_entityType(std::move(entityType))
    , m_optionColor(CustomFieldDraft::defaultOptionColor())
    , m_self(this)
{ }

CustomFieldEditorViewModel::~CustomFieldEditorViewModel() = default;

QString CustomFieldEditorViewModel::subtitle() const
{
    // The plural is made by adding "s": "contact" gives "Manage custom fields for contacts".
    return u"Manage custom fields for "_s + m_entityType + u"s"_s;
}

QVariantList CustomFieldEditorViewModel::fields() const
{
    QVariantList rows;
    for (const CustomFieldDefinition &d : m_definitions) {
        QVariantList dots;
        QString more;
        // Types without options get no dots and an empty "more" text, even if the definition
        // carries options.
        if (CustomFieldType::hasOptions(d.fieldType)) {
            // Looks at the first five options only. One without a colour gives no dot, yet still
            // uses one of the five places.
            for (int i = 0; i < d.options.size() && i < 5; ++i) {
                const CustomFieldOption &o = d.options.at(i);
                if (!o.color.isEmpty())
                    dots.append(QVariantMap { { u"color"_s, o.color }, { u"label"_s, o.label } });
            }
            // Counts options beyond the fifth, not dots left out: 8 options give "+3", and exactly
            // 5 give no text.
            if (d.options.size() > 5) more = u"+"_s + QString::number(d.options.size() - 5);
        }
        // One row per definition in the same order, so a row index can be used directly on
        // m_definitions by openEdit(), toggleFlow() and removeFlow().
        rows.append(QVariantMap { { u"id"_s, d.id }, { u"label"_s, d.label }, { u"name"_s, d.name },
            { u"fieldType"_s, d.fieldType }, { u"active"_s, d.entryStatus == 1 },
            { u"dots"_s, dots }, { u"more"_s, more } });
    }
    return rows;
}

QStringList CustomFieldEditorViewModel::fieldTypes() const
{
    return CustomFieldType::editorTypes();
}

// Built from the same editorTypes() list as fieldTypes(), so a label and its type share an index.
QStringList CustomFieldEditorViewModel::fieldTypeLabels() const
{
    QStringList labels;
    for (const QString &t : CustomFieldType::editorTypes())
        labels.append(CustomFieldType::editorLabel(t));
    return labels;
}

// --- the list ---------------------------------------------------------------

void CustomFieldEditorViewModel::reload()
{
    load();
}

QCoro::Task<> CustomFieldEditorViewModel::load()
{
    QPointer<CustomFieldEditorViewModel> self(this);
    // Each load takes a new number. When two overlap, the earlier one sees a higher m_loadSeq on
    // return and leaves both the list and m_loading to the later one.
    const int seq = ++m_loadSeq;
    m_loading = true;
    Q_EMIT changed();
    const ApiResponse res = co_await m_api.getAll(m_nickname, m_entityType);
    // self is tested before m_loadSeq, because the member can't be read once the object is
    // destroyed.
    if (!self || seq != m_loadSeq) co_return;
    m_loading = false;
    if (res.isSuccess()) {
        m_definitions = CustomFieldDefinition::listFromData(res.data());
        m_loadError.clear();
    } else {
        // The definitions from the last good load stay in place, so a failed reload shows an error
        // without emptying the list.
        m_loadError = res.message(u"Failed to load custom fields"_s);
        qCWarning(lcCustomers) << "[customers] custom fields did not load:" << m_loadError;
    }
    Q_EMIT changed();
}

// --- the dialog -------------------------------------------------------------

void CustomFieldEditorViewModel::openCreate()
{
    // Replacing the whole draft drops the id of a field edited earlier. A leftover id would make
    // saveFlow() update that field instead of creating one.
    m_draft = CustomFieldDraft();
    m_optionLabel.clear();
    m_optionColor = CustomFieldDraft::defaultOptionColor();
    m_dialogError.clear();
    m_dialogOpen = true;
    Q_EMIT dialogChanged();
}

void CustomFieldEditorViewModel::openEdit(int row)
{
    if (row < 0 || row >= m_definitions.size()) return;
    // The dialog works on a draft of its own, so closing it without saving leaves the listed
    // definition as it was.
    m_draft = CustomFieldDraft::fromDefinition(m_definitions.at(row));
    m_optionLabel.clear();
    m_optionColor = CustomFieldDraft::defaultOptionColor();
    m_dialogError.clear();
    m_dialogOpen = true;
    Q_EMIT dialogChanged();
}

void CustomFieldEditorViewModel::closeDialog()
{
    if (!m_dialogOpen) return;
    m_dialogOpen = false;
    Q_EMIT dialogChanged();
}

// Generates the plain text setters of the draft. Writing an equal value emits nothing, which keeps
// two-way bindings from looping.
#define OMBREL_DRAFT_SETTER(Setter, member)                                                        \
    void CustomFieldEditorViewModel::Setter(const QString &v)                                      \
    {                                                                                              \
        if (m_draft.member == v) return;                                                           \
        m_draft.member = v;                                                                        \
        Q_EMIT dialogChanged();                                                                    \
    }
OMBREL_DRAFT_SETTER(setName, name)
OMBREL_DRAFT_SETTER(setLabel, label)
OMBREL_DRAFT_SETTER(setPlaceholder, placeholder)
#undef OMBREL_DRAFT_SETTER

void CustomFieldEditorViewModel::setFieldType(const QString &v)
{
    if (m_draft.fieldType == v) return;
    m_draft.fieldType = v;
    m_dialogError.clear();
    Q_EMIT dialogChanged();
}

void CustomFieldEditorViewModel::setRequired(bool v)
{
    if (m_draft.isRequired == v) return;
    m_draft.isRequired = v;
    Q_EMIT dialogChanged();
}

bool CustomFieldEditorViewModel::hasOptions() const
{
    return CustomFieldType::hasOptions(m_draft.fieldType);
}

QVariantList CustomFieldEditorViewModel::options() const
{
    QVariantList out;
    for (const CustomFieldDraft::Option &o : m_draft.options)
        out.append(QVariantMap { { u"label"_s, o.label }, { u"color"_s, o.color } });
    return out;
}

void CustomFieldEditorViewModel::setOptionLabel(const QString &v)
{
    if (m_optionLabel == v) return;
    m_optionLabel = v;
    // An error about the previous label no longer fits once the text changes.
    m_dialogError.clear();
    Q_EMIT dialogChanged();
}

void CustomFieldEditorViewModel::setOptionColor(const QString &v)
{
    if (m_optionColor == v) return;
    m_optionColor = v;
    Q_EMIT dialogChanged();
}

void CustomFieldEditorViewModel::setDialogError(const QString &text)
{
    m_dialogError = text;
    Q_EMIT dialogChanged();
}

void CustomFieldEditorViewModel::addOption()
{
    // The trimmed label is both checked and stored. A blank one is ignored without an error, so
    // pressing Enter in an empty input does nothing.
    const QString label = m_optionLabel.trimmed();
    if (label.isEmpty()) return;
    const QString error = m_draft.optionLabelError(label);
    if (!error.isEmpty()) {
        // Returns with the typed label and colour untouched, so the user can correct them.
        setDialogError(error);
        return;
    }
    m_draft.options.append(CustomFieldDraft::Option(label, m_optionColor));
    m_optionLabel.clear();
    // The next option starts from the default colour, not from the one just used.
    m_optionColor = CustomFieldDraft::defaultOptionColor();
    m_dialogError.clear();
    Q_EMIT dialogChanged();
}

void CustomFieldEditorViewModel::removeOption(int index)
{
    if (index < 0 || index >= m_draft.options.size()) return;
    m_draft.options.removeAt(index);
    m_dialogError.clear();
    Q_EMIT dialogChanged();
}

void CustomFieldEditorViewModel::save()
{
    saveFlow();
}

QCoro::Task<bool> CustomFieldEditorViewModel::saveFlow()
{
    QPointer<CustomFieldEditorViewModel> self(this);
    // No suspension lies between this test and setting m_saving, so a repeated click can't send a
    // second request while one is running.
    if (m_saving) co_return false;
    // Validation comes before m_saving is set; an invalid draft therefore returns without leaving
    // the dialog in its saving state.
    const QString invalid = m_draft.validationError();
    if (!invalid.isEmpty()) {
        setDialogError(invalid);
        co_return false;
    }
    m_saving = true;
    Q_EMIT dialogChanged();
    // Taken from the draft before the wait, so later typing doesn't change the request.
    const QJsonObject body = m_draft.writeBody(m_entityType);
    ApiResponse res;
    // An empty id means a new field; editing() uses the same test.
    if (m_draft.id.isEmpty())
        res = co_await m_api.create(m_nickname, body);
    else
        res = co_await m_api.update(m_nickname, m_draft.id, body);
    if (!self) co_return false;
    m_saving = false;
    if (!res.isSuccess()) {
        // The dialog stays open with what was typed.
        m_toasts.show(res.message(u"Failed to save field."_s), u"error"_s);
        Q_EMIT dialogChanged();
        co_return false;
    }
    m_dialogOpen = false;
    Q_EMIT dialogChanged();
    // The list is fetched again, so the row shows what the service stored and not the draft.
    co_await load();
    co_return true;
}

// --- row actions ------------------------------------------------------------

void CustomFieldEditorViewModel::toggle(int row)
{
    toggleFlow(row);
}

QCoro::Task<bool> CustomFieldEditorViewModel::toggleFlow(int row)
{
    QPointer<CustomFieldEditorViewModel> self(this);
    if (row < 0 || row >= m_definitions.size()) co_return false;
    // The id is copied because a reload during the request may replace m_definitions and shift the
    // rows.
    const QString id = m_definitions.at(row).id;
    const ApiResponse res = co_await m_api.toggle(m_nickname, id);
    if (!self) co_return false;
    if (!res.isSuccess()) m_toasts.show(res.message(u"Failed to update field."_s), u"error"_s);
    // Reloaded either way, so the switch shows the stored state.
    co_await load();
    // Reports the toggle itself, not the reload. res is local to the coroutine, so this is valid
    // even if the object was destroyed during load().
    co_return res.isSuccess();
}

void CustomFieldEditorViewModel::remove(int row)
{
    removeFlow(row);
}

QCoro::Task<bool> CustomFieldEditorViewModel::removeFlow(int row)
{
    QPointer<CustomFieldEditorViewModel> self(this);
    if (row < 0 || row >= m_definitions.size()) co_return false;
    // Taken before the question is asked: the list can change while the dialog is open, and the id
    // still names the field the user chose.
    const QString id = m_definitions.at(row).id;
    ConfirmDialogService::Options ask;
    ask.message = u"Delete this field?"_s;
    ask.confirmText = u"Delete"_s;
    ask.destructive = true;
    const bool yes = co_await m_confirm.confirm(ask);
    // Declining ends the flow with false and no toast, the same result a refused delete returns
    // after showing its message.
    if (!self || !yes) co_return false;
    const ApiResponse res = co_await m_api.remove(m_nickname, id);
    if (!self) co_return false;
    if (!res.isSuccess()) {
        m_toasts.show(res.message(u"Failed to delete field."_s), u"error"_s);
        co_return false;
    }
    co_await load();
    co_return true;
}
