// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/layout/ErrorPageRules.h"

using namespace Qt::Literals::StringLiterals;

namespace ErrorPageRules {

// Picks the error page's texts, with special wording for 404 and one general wording for other
// statuses.
QString heading(int status)
{
    return status == 404 ? u"Page not found"_s : u"Something went wrong"_s;
}

QString message(int status, const QString &errorMessage)
{
    // A blank message counts as none; any other is returned untrimmed.
    if (!errorMessage.trimmed().isEmpty())
        return errorMessage;
    return status == 404 ? u"The page you're looking for doesn't exist or was moved."_s
                         : u"Something went wrong."_s;
}

} // namespace ErrorPageRules
