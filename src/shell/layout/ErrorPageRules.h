// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <qqmlintegration.h>

/// The texts of the error page for a status and an optional message.
namespace ErrorPageRules {
QString heading(int status);
QString message(int status, const QString &errorMessage = {});
} // namespace ErrorPageRules

/// The error page's texts for QML.
class ErrorPageTexts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int status MEMBER m_status NOTIFY changed)
    Q_PROPERTY(QString errorMessage MEMBER m_errorMessage NOTIFY changed)
    Q_PROPERTY(QString heading READ heading NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)
public:
    using QObject::QObject;
    QString heading() const { return ErrorPageRules::heading(m_status); }
    QString message() const { return ErrorPageRules::message(m_status, m_errorMessage); }

Q_SIGNALS:
    void changed();

private:
    int m_status = 404;
    QString m_errorMessage;
};
