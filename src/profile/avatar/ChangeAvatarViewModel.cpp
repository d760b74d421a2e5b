// SPDX-License-Identifier: GPL-3.0-or-later
#include "profile/avatar/ChangeAvatarViewModel.h"

#include "core/UserStore.h"
#include "profile/ProfileRules.h"
#include "profile/records/AccountRecords.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeDatabase>
#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace {

/// The shrinking hands back what it cannot decode as it was given, so a file
/// that only looks like a picture (by its name or type) is caught here.
bool decodes(const QByteArray &data)
{
    // QBuffer needs a pointer to a non-const array. The copy shares its bytes with the original,
    // so it costs little even for a large picture.
    QByteArray bytes = data;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::ReadOnly)) return false;
    QImageReader reader(&buffer);
    // The whole picture is decoded, not just its header, and the format is found from the content
    // because the reader gets no file name.
    return !reader.read().isNull();
}

} // namespace

// The user store is kept by reference and must outlive the view model, whereas the API wrapper is
// the view model's own.
ChangeAvatarViewModel::ChangeAvatarViewModel(
    ApiClient &api, UserStore &users, QString initial, QObject *parent)
    : QObject(parent)
    , m_api(api)
    , m_users(users)
    , m_initial(std::move(initial))
{ }

QString ChangeAvatarViewModel::previewSource() const
{
    // A chosen picture hides the current avatar until it is saved or cancelled. It is embedded as
    // text, four characters for every three bytes, so 3 MB of picture makes a string of about 4 MB
    // on each read.
    if (m_pending)
        return u"data:"_s + m_pending->mimeType + u";base64,"_s
            + QString::fromLatin1(m_pending->data.toBase64());
    return m_current;
}

QString ChangeAvatarViewModel::chooseText() const
{
    if (m_preparing) return u"Preparing…"_s;
    return m_pending ? u"Choose Different"_s : u"Choose Image"_s;
}

QCoro::Task<> ChangeAvatarViewModel::load()
{
    // The page owning this object may close during the request; the guarded pointer then turns
    // null and no member is touched after the wait.
    QPointer<ChangeAvatarViewModel> self(this);
    const ApiResponse res = co_await m_api.getUser();
    // A failed load shows no error: the current avatar stays empty and the preview falls back to
    // the initial.
    if (!self || !res.isSuccess()) co_return;
    m_current = AccountUser::fromJson(res.data().toObject()).avatarUrl;
    Q_EMIT changed();
}

void ChangeAvatarViewModel::chooseFile(const QUrl &url)
{
    m_error.clear();
    m_success.clear();
    // A URL that is not a local file becomes an empty path with size 0 and goes through the same
    // check as a real file.
    const QString path = url.isLocalFile() ? url.toLocalFile() : QString();
    QFile file(path);
    const QString mime = QMimeDatabase().mimeTypeForFile(path).name();
    // The size comes from the file system, so a refused file is never read into memory.
    const QString problem = ProfileRules::avatarFileProblem(
        QFileInfo(path).fileName(), mime, path.isEmpty() ? 0 : file.size());
    if (!problem.isEmpty()) {
        m_error = problem;
        Q_EMIT changed();
        return;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = u"Could not read that image. Please try another."_s;
        Q_EMIT changed();
        return;
    }
    // choose() runs the check again, this time on the bytes actually read.
    choose(ImageFile(file.readAll(), QFileInfo(path).fileName(), mime));
}

void ChangeAvatarViewModel::choose(ImageFile file)
{
    m_error.clear();
    m_success.clear();
    const QString problem
        = ProfileRules::avatarFileProblem(file.fileName, file.mimeType, file.data.size());
    if (!problem.isEmpty()) {
        m_error = problem;
        Q_EMIT changed();
        return;
    }
    // Makes busy() true for the length of the shrinking, so canSave() is false for whoever reads
    // it on this signal.
    m_preparing = true;
    Q_EMIT changed();
    // Two limits apply: the input was checked above, and the result must fit the upload limit of 5
    // * 1024 * 1024 = 5242880 bytes, where exactly that size still passes. On either error below,
    // an earlier chosen picture stays pending.
    const ImageFile shrunk = downscaleImage(file);
    m_preparing = false;
    // Unchanged data was either small enough already or not a picture at all.
    if (shrunk.data.isEmpty() || (shrunk.data == file.data && !decodes(file.data)))
        m_error = u"Could not read that image. Please try another."_s;
    else if (shrunk.data.size() > ProfileRules::MaxAvatarUploadBytes)
        m_error = u"That image is too large to upload. Please try a smaller one."_s;
    else
        m_pending = shrunk;
    Q_EMIT changed();
}

void ChangeAvatarViewModel::cancel()
{
    m_pending.reset();
    m_error.clear();
    m_success.clear();
    Q_EMIT changed();
}

void ChangeAvatarViewModel::storeAvatar(const QString &url)
{
    // With no stored user there is nothing to update.
    if (const auto user = m_users.user()) {
        // The raw record is preferred so that fields other than the avatar go back into the store
        // as they came; only without one is the record rebuilt from the parsed user.
        QJsonObject record = user->raw.isEmpty() ? user->toStoredJson() : user->raw;
        record.insert(u"avatar_url"_s, url);
        m_users.setUser(record);
    }
}

QCoro::Task<> ChangeAvatarViewModel::saveTask()
{
    // Also guarantees that a picture is pending, which the dereference below needs, and keeps a
    // second save from starting during the first.
    if (!canSave()) co_return;
    m_error.clear();
    m_success.clear();
    m_saving = true;
    Q_EMIT changed();
    QPointer<ChangeAvatarViewModel> self(this);
    // The picture is passed by value, so a cancel() during the upload does not alter what is being
    // sent.
    const ApiResponse res = co_await m_api.uploadAvatar(*m_pending);
    if (!self) co_return;
    m_saving = false;
    // Tested before the general failure because without an answer there is no server message to
    // show.
    if (ProfileRules::noAnswer(res)) {
        m_error = u"Failed to upload. Please try again."_s;
    } else if (!res.isSuccess()) {
        m_error = ProfileRules::failureText(res, u"Could not upload your avatar."_s);
    } else {
        // The preview changes to the address the server returned. The pending picture is dropped
        // only on success, so after a failure save() can be tried again without choosing anew.
        m_current = res.data().toObject().value(u"avatar_url").toString();
        storeAvatar(m_current);
        m_pending.reset();
        m_success = u"Avatar updated."_s;
    }
    Q_EMIT changed();
}

QCoro::Task<> ChangeAvatarViewModel::removeTask()
{
    // Only a saved avatar can be removed. A picture that is chosen but not yet saved stays pending
    // throughout.
    if (busy() || m_current.isEmpty()) co_return;
    m_error.clear();
    m_success.clear();
    m_removing = true;
    Q_EMIT changed();
    QPointer<ChangeAvatarViewModel> self(this);
    const ApiResponse res = co_await m_api.removeAvatar();
    if (!self) co_return;
    m_removing = false;
    if (ProfileRules::noAnswer(res)) {
        m_error = u"Failed to remove. Please try again."_s;
    } else if (!res.isSuccess()) {
        m_error = ProfileRules::failureText(res, u"Could not remove your avatar."_s);
    } else {
        m_current.clear();
        // The key stays in the stored record with an empty address.
        storeAvatar({});
        m_success = u"Avatar removed."_s;
    }
    Q_EMIT changed();
}
