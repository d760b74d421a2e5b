// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLoggingCategory>
#include <QMutex>
#include <QStringList>

/// Records every log message while it lives. The previous message handler
/// (and, when rules were given, the default category filter) is restored when
/// it goes out of scope, also when a check ends the test function early.
/// One at a time. Header-only.
class LogCapture {
public:
    enum class Forward { No, Yes };

    /// \a filterRules: QLoggingCategory rules in force while capturing (e.g.
    /// "ombrel.api.debug=true"); \a forward: also hand each message on.
    explicit LogCapture(const QString &filterRules = {}, Forward forward = Forward::No)
        : m_rules(!filterRules.isEmpty())
        , m_forward(forward == Forward::Yes)
    {
        Q_ASSERT(!s_current);
        s_current = this;
        if (m_rules)
            QLoggingCategory::setFilterRules(filterRules);
        m_previous = qInstallMessageHandler(&LogCapture::handler);
    }
    ~LogCapture()
    {
        qInstallMessageHandler(m_previous);
        if (m_rules)
            QLoggingCategory::setFilterRules(QString());
        s_current = nullptr;
    }
    Q_DISABLE_COPY_MOVE(LogCapture)

    /// Everything captured, one message a line.
    QString text() const
    {
        QMutexLocker lock(&m_mutex);
        return m_messages.join(u'\n');
    }
    /// How many messages of \a type mention \a needle.
    int count(QtMsgType type, QStringView needle) const
    {
        QMutexLocker lock(&m_mutex);
        int n = 0;
        for (qsizetype i = 0; i < m_messages.size(); ++i)
            n += m_types.at(i) == type && m_messages.at(i).contains(needle);
        return n;
    }

private:
    static void handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        LogCapture *self = s_current;
        {
            QMutexLocker lock(&self->m_mutex);
            self->m_messages.append(message);
            self->m_types.append(type);
        }
        if (self->m_forward && self->m_previous)
            self->m_previous(type, context, message);
    }

    static inline LogCapture *s_current = nullptr;
    mutable QMutex m_mutex;
    QStringList m_messages;
    QList<QtMsgType> m_types;
    QtMessageHandler m_previous = nullptr;
    bool m_rules;
    bool m_forward;
};
