// SPDX-License-Identifier: GPL-3.0-or-later
#include "customers/customfields/input/CustomFieldFormModel.h"

#include "customers/customfields/input/CustomFieldInputRules.h"

using namespace Qt::Literals::StringLiterals;

// Presents custom field definitions as a flat list model for a form, one row per field, with the
// entered values beside them. Values are kept in a hash by definition id, not by row, and data(),
// value() and entries() look them up there. setDefinitions() discards earlier values, so
// setStoredValues() has to come after it. Edits arrive through setValue(), which updates the view
// and reports the change.
CustomFieldFormModel::CustomFieldFormModel(QObject *parent)
    : QAbstractListModel(parent)
{ }

int CustomFieldFormModel::rowCount(const QModelIndex &parent) const
{
    // A list has no children, so a valid parent has zero rows.
    return parent.isValid() ? 0 : int(m_definitions.size());
}

QVariant CustomFieldFormModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_definitions.size()) return {};
    const CustomFieldDefinition &d = m_definitions.at(index.row());
    switch (role) {
    case DefinitionIdRole:
        return d.id;
    case Qt::DisplayRole:
    case LabelRole:
        return d.label;
    case FieldTypeRole:
        return d.fieldType;
    case InputKindRole:
        return CustomFieldInputRules::inputKind(d.fieldType);
    case RequiredRole:
        return d.isRequired;
    case PlaceholderRole:
        return d.placeholder;
    case TooltipRole:
        return d.tooltip;
    case OptionsRole: {
        QVariantList out;
        // Inactive options are left out, which is why isActive can be a constant true.
        for (const CustomFieldOption &o : d.activeOptions())
            out.append(QVariantMap { { u"label"_s, o.label }, { u"value"_s, o.value },
                { u"color"_s, o.color }, { u"isActive"_s, true } });
        return out;
    }
    case ValueRole:
        // A field without a stored value reads as an empty string.
        return m_values.value(d.id);
    }
    return {};
}

QHash<int, QByteArray> CustomFieldFormModel::roleNames() const
{
    return { { DefinitionIdRole, "definitionId" }, { LabelRole, "label" },
        { FieldTypeRole, "fieldType" }, { InputKindRole, "inputKind" },
        { RequiredRole, "isRequired" }, { PlaceholderRole, "placeholder" },
        { TooltipRole, "tooltip" }, { OptionsRole, "options" }, { ValueRole, "value" } };
}

void CustomFieldFormModel::setDefinitions(QList<CustomFieldDefinition> definitions, Fill fill)
{
    beginResetModel();
    m_definitions = std::move(definitions);
    // Runs after the move because the defaults are computed from the new definitions. Both change
    // inside the reset, so views never see new fields with old values.
    m_values = fill == Fill::Defaults ? defaultValuesOf(m_definitions) : QHash<QString, QString>();
    endResetModel();
    Q_EMIT countChanged();
}

void CustomFieldFormModel::setStoredValues(const QList<CustomFieldValueEntry> &entries)
{
    // Replaces all values, defaults included: a field absent from the entries becomes empty. If an
    // id occurs twice, the last entry wins.
    m_values.clear();
    for (const CustomFieldValueEntry &e : entries)
        m_values.insert(e.fieldDefinitionId, e.value);
    // With no definitions there is no first or last row to report.
    if (!m_definitions.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_definitions.size()) - 1), { ValueRole });
}

void CustomFieldFormModel::setValue(int row, const QString &value)
{
    if (row < 0 || row >= m_definitions.size()) return;
    const QString id = m_definitions.at(row).id;
    // A missing value also reads as empty, so contains() is needed: writing "" to an untouched
    // field is stored and signalled once, and a repeat is ignored.
    if (m_values.value(id) == value && m_values.contains(id)) return;
    m_values.insert(id, value);
    Q_EMIT dataChanged(index(row), index(row), { ValueRole });
    // Sent for edits through this method only; setStoredValues() and setDefinitions() don't emit
    // it.
    Q_EMIT valueEdited(id, value);
}

QString CustomFieldFormModel::value(int row) const
{
    return row >= 0 && row < m_definitions.size() ? m_values.value(m_definitions.at(row).id)
                                                  : QString();
}

// Gives one entry per definition in form order, with an empty value where none is set. Stored
// values whose id matches no definition are left out.
QList<CustomFieldValueEntry> CustomFieldFormModel::entries() const
{
    QList<CustomFieldValueEntry> out;
    for (const CustomFieldDefinition &d : m_definitions)
        out.append(CustomFieldValueEntry(d.id, m_values.value(d.id)));
    return out;
}
