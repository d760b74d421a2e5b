// SPDX-License-Identifier: GPL-3.0-or-later
#include "tickets/composer/ComposerController.h"

#include "tickets/composer/ComposerText.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeDatabase>
#include <QQuickItem>
#include <QQuickTextDocument>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;
using namespace ComposerText;

namespace {

// Besides the newline this covers U+2028, which QTextBlock::text() holds for a soft break inside
// one paragraph, and U+2029, the paragraph separator. textBeforeCaret uses it to stop at the start
// of the visible line.
bool isBreak(QChar c)
{
    return c == u'\n' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

// Builds the row shown in the mention list. A participant without a usable name is shown as
// "Unknown" with the initial "?". The email is filled in just when a user name is set too; with an
// email alone the field stays empty.
QVariantMap candidateMap(const TicketParticipant &p)
{
    const QString name = mentionName(p);
    const QString shown = name.isEmpty() ? u"Unknown"_s : name;
    return {
        { u"id"_s, p.userId },
        { u"name"_s, shown },
        { u"email"_s, !p.userName.isEmpty() && !p.userEmail.isEmpty() ? p.userEmail : QString() },
        { u"initial"_s, name.isEmpty() ? u"?"_s : name.left(1).toUpper() },
    };
}

} // namespace

ComposerController::ComposerController(QObject *parent)
    : QObject(parent)
{ }

ComposerController::~ComposerController() = default;

// Swaps the text item the controller drives. Setting the same item again changes nothing; a
// different one first loses the old connections, so a replaced editor can no longer move this
// caret. A null editor also detaches the document.
void ComposerController::setEditor(QQuickItem *editor)
{
    if (editor == m_editor) return;
    if (m_editor) disconnect(m_editor, nullptr, this, nullptr);
    m_editor = editor;
    QTextDocument *document = nullptr;
    if (editor) {
        if (auto *quick = editor->property("textDocument").value<QQuickTextDocument *>())
            document = quick->textDocument();
        // Drops go to the conversation's drop area, which takes files and
        // plain text only: the text edit would take rich content as it is.
        editor->setFlag(QQuickItem::ItemAcceptsDrops, false);
        // The signal belongs to the concrete text item and not to QQuickItem, so it can be
        // connected by name alone. A misspelt name would show up as a runtime warning, not as a
        // compile error.
        connect(editor, SIGNAL(cursorPositionChanged()), this, SLOT(onCursorMoved()));
    }
    attachDocument(document);
    Q_EMIT editorChanged();
}

// Attaches a document without touching the editor. When there is no editor, m_caret serves as the
// caret and the selection counts as empty.
void ComposerController::setDocument(QTextDocument *document)
{
    attachDocument(document);
}

void ComposerController::attachDocument(QTextDocument *document)
{
    if (m_document) disconnect(m_document, nullptr, this, nullptr);
    m_document = document;
    if (!document) return;
    // contentsChange may ask for a chip repair, while contentsChanged, sent once an edit block is
    // complete, refreshes the derived text and the mention list.
    connect(document, &QTextDocument::contentsChange, this, &ComposerController::onContentsChange);
    connect(document, &QTextDocument::contentsChanged, this, [this] {
        const QString before = m_text;
        reserialise();
        updateMention();
        // Comparing the serialised text before and after keeps changes that leave it equal from
        // counting as edits. Changes made by setRuns and clear are held back by m_programmatic.
        if (!m_programmatic && m_text != before) Q_EMIT userEdited();
    });
    // Takes over the text the new document already holds. This runs outside the change handler, so
    // it may emit textChanged but not userEdited.
    reserialise();
}

int ComposerController::cursorPosition() const
{
    if (m_editor) return m_editor->property("cursorPosition").toInt();
    return m_caret;
}

void ComposerController::setCursorPosition(int position)
{
    // characterCount includes the final paragraph separator, so the last caret position is one
    // less: "abc" counts 4 and allows 0 to 3, an empty document allows 0.
    if (m_document)
        position = std::clamp(position, 0, std::max(0, m_document->characterCount() - 1));
    if (m_editor) {
        // Changing the property makes the editor signal the move, which leads to onCursorMoved.
        // Without an editor nothing signals, so the other branch calls it directly.
        m_editor->setProperty("cursorPosition", position);
    } else {
        m_caret = position;
        onCursorMoved();
    }
}

// Recomputes the serialised text and whether there is anything besides white space, and emits
// textChanged once if either differs. Without a document both fall back to empty.
void ComposerController::reserialise()
{
    const QString text = m_document ? serialise(*m_document) : QString();
    const bool hasText = m_document && !m_document->toPlainText().trimmed().isEmpty();
    if (text == m_text && hasText == m_hasText) return;
    m_text = text;
    m_hasText = hasText;
    Q_EMIT textChanged();
}

// Puts the repair off to the event loop, because editing the document from inside its own change
// signal would re-enter it. m_repairQueued folds many changes into one pass.
void ComposerController::onContentsChange(int, int, int)
{
    if (m_programmatic || m_repairQueued) return;
    m_repairQueued = true;
    QMetaObject::invokeMethod(this, [this] { repairChips(); }, Qt::QueuedConnection);
}

// Brings the document back to the rule that a mention fragment holds exactly its label, and
// removes images. The flag is cleared first, so the repair's own edits queue one more pass, which
// ends at the empty list once nothing is left to fix.
void ComposerController::repairChips()
{
    m_repairQueued = false;
    if (!m_document) return;
    struct Fix {
        int start;
        int length;
        bool remove;
    };
    // Fixes are gathered first and applied afterwards, since changing the document while walking
    // its fragments would upset the iterators.
    QList<Fix> fixes;
    for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (format.isImageFormat()) {
                fixes.append({ fragment.position(), fragment.length(), true });
                continue;
            }
            if (!isMention(format)) continue;
            const QString label = mentionLabel(format.stringProperty(MentionName));
            const QString text = fragment.text();
            if (text == label) continue;
            // Text typed onto the chip's end is plain text; a chip cut short is gone.
            if (text.startsWith(label))
                fixes.append({ fragment.position() + int(label.size()),
                    int(text.size() - label.size()), false });
            else
                fixes.append({ fragment.position(), fragment.length(), true });
        }
    }
    if (fixes.isEmpty()) return;
    QTextCursor cursor(m_document);
    cursor.beginEditBlock();
    // Goes from last to first, so that a removal does not shift the positions of the fixes still
    // to come. The edit block makes it all one undo step.
    for (auto it = fixes.crbegin(); it != fixes.crend(); ++it) {
        cursor.setPosition(it->start);
        cursor.setPosition(it->start + it->length, QTextCursor::KeepAnchor);
        if (it->remove)
            cursor.removeSelectedText();
        else
            cursor.setCharFormat(charFormat(0));
    }
    cursor.endEditBlock();
}

// Returns the text from the caret back to the nearest of three limits: the paragraph's start, the
// end of the last chip before the caret, or the last line break. With a paragraph at 20, "Hi @Anna
// bob", a chip from 23 to 28 and the caret at 32, it returns " bob" and sets lineStart to 28. An
// early return leaves lineStart unset, so callers initialise it.
QString ComposerController::textBeforeCaret(int *lineStart) const
{
    if (!m_document) return {};
    const int caret = cursorPosition();
    const QTextBlock block = m_document->findBlock(caret);
    if (!block.isValid()) return {};
    int start = block.position();
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const int end = fragment.position() + fragment.length();
        // Fragments come in document order, so once one ends beyond the caret no later chip can
        // lie wholly before it.
        if (end > caret) break;
        if (isMention(fragment.charFormat())) start = end;
    }
    QString text = block.text().mid(start - block.position(), caret - start);
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        if (isBreak(text.at(i))) {
            start += int(i) + 1;
            text = text.mid(i + 1);
            break;
        }
    }
    if (lineStart) *lineStart = start;
    return text;
}

// Finds the chip holding the character at a position. The range is half open: a chip from 5 to 10
// covers 5 to 9, and 10 belongs to what follows. On false, start and end are left untouched.
bool ComposerController::chipAt(int position, int *start, int *end) const
{
    if (!m_document) return false;
    const QTextBlock block = m_document->findBlock(position);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const int s = fragment.position();
        const int e = s + fragment.length();
        if (position < s || position >= e) continue;
        if (!isMention(fragment.charFormat())) return false;
        *start = s;
        *end = e;
        return true;
    }
    return false;
}

// Chooses the format for the next typed text: formats toggled at this very position win, then
// those of the neighbouring character. Going through formatsOf drops every other property that
// character had, and a chip yields plain text so that its format does not spread.
QTextCharFormat ComposerController::typingFormat(int position) const
{
    if (m_pendingFormats >= 0 && m_pendingAt == position) return charFormat(m_pendingFormats);
    if (!m_document || position <= 0) return charFormat(0);
    QTextCursor cursor(m_document);
    cursor.setPosition(position);
    const QTextCharFormat before = cursor.charFormat();
    if (isMention(before)) return charFormat(0);
    return charFormat(formatsOf(before));
}

// Runs on each caret move, from the editor's signal or from setCursorPosition. With a chip from 5
// to 10, a caret landing on 7 goes to 10 when it came from 4, and to 5 when it came from 12.
void ComposerController::onCursorMoved()
{
    int position = cursorPosition();
    int start = 0;
    int end = 0;
    // The caret never stops inside a chip: it goes on in the direction it came from.
    if (chipAt(position, &start, &end) && position > start) {
        const int target = position >= m_lastCursor ? end : start;
        m_lastCursor = target;
        if (m_editor) {
            // Setting the property calls this handler again with the target, which is at a chip's
            // edge and so passes the test above. That inner call does the remaining work, hence
            // the return.
            m_editor->setProperty("cursorPosition", target);
            return;
        }
        m_caret = position = target;
    }
    m_lastCursor = position;
    // Formats toggled without a selection hold for one position; moving the caret elsewhere drops
    // them.
    if (m_pendingAt != position) m_pendingFormats = -1;
    updateMention();
}

// Derives the mention state afresh from the text before the caret, after each text change or caret
// move. A selection closes the list, because there is no single place to complete.
void ComposerController::updateMention()
{
    bool open = false;
    QString query;
    int start = -1;
    const bool collapsed = !m_editor
        || m_editor->property("selectionStart").toInt() == m_editor->property("selectionEnd").toInt();
    if (m_document && collapsed) {
        int lineStart = 0;
        const QString before = textBeforeCaret(&lineStart);
        int at = 0;
        if (const auto found = ComposerText::mentionQuery(before, &at)) {
            open = true;
            query = *found;
            // The query's offset counts from the line start, so adding both gives a document
            // position: 28 and 1 give 29. insertMention replaces from there to the caret.
            start = lineStart + at;
        }
    }
    if (open == m_mentionOpen && query == m_mentionQuery && start == m_mentionStart) return;
    const bool queryChanged = query != m_mentionQuery || open != m_mentionOpen;
    m_mentionOpen = open;
    m_mentionQuery = query;
    m_mentionStart = start;
    // A new query puts the highlight back on the first candidate. If just the start moved, because
    // text before it changed, the highlight stays.
    if (queryChanged) m_mentionIndex = 0;
    m_candidates = open ? ComposerText::mentionCandidates(m_participants, query)
                        : QList<TicketParticipant>();
    Q_EMIT mentionChanged();
}

// Keeps the list as handed in beside the parsed one. A missing key reads as an empty string, and
// such an entry is still added.
void ComposerController::setParticipants(const QVariantList &participants)
{
    QList<TicketParticipant> list;
    for (const QVariant &v : participants) {
        const QVariantMap m = v.toMap();
        TicketParticipant p;
        p.userId = m.value(u"user_id"_s).toString();
        p.userName = m.value(u"user_name"_s).toString();
        p.userEmail = m.value(u"user_email"_s).toString();
        list << p;
    }
    m_participantsVariant = participants;
    setParticipantList(list);
    Q_EMIT participantsChanged();
}

void ComposerController::setParticipantList(const QList<TicketParticipant> &participants)
{
    m_participants = participants;
    if (!m_mentionOpen) return;
    // A refreshed list keeps the highlight where it is when it still can.
    m_candidates = ComposerText::mentionCandidates(m_participants, m_mentionQuery);
    if (m_mentionIndex >= m_candidates.size()) m_mentionIndex = 0;
    Q_EMIT mentionChanged();
}

// Ignores an index outside the candidates, so the highlight stays valid for insertMention.
void ComposerController::setMentionIndex(int index)
{
    if (m_candidates.isEmpty() || index < 0 || index >= m_candidates.size()) return;
    if (index == m_mentionIndex) return;
    m_mentionIndex = index;
    Q_EMIT mentionChanged();
}

QVariantList ComposerController::mentionCandidates() const
{
    QVariantList list;
    for (const TicketParticipant &p : m_candidates) list << candidateMap(p);
    return list;
}

// True means the key was used up and the editor must not act on it. With the list closed or
// without candidates it returns false, so Enter, Tab and the arrows keep their usual effect.
bool ComposerController::mentionKey(int key)
{
    if (!m_mentionOpen || m_candidates.isEmpty()) return false;
    const int count = int(m_candidates.size());
    switch (key) {
    case Qt::Key_Down:
        m_mentionIndex = (m_mentionIndex + 1) % count;
        Q_EMIT mentionChanged();
        return true;
    case Qt::Key_Up:
        // Adding count first keeps the remainder from going negative: with 3 candidates, index 0
        // gives (0 + 3 - 1) % 3 = 2, the last one.
        m_mentionIndex = (m_mentionIndex + count - 1) % count;
        Q_EMIT mentionChanged();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
        insertMention(m_mentionIndex);
        return true;
    case Qt::Key_Escape:
        closeMention();
        return true;
    default: return false;
    }
}

// Replaces the typed query, from m_mentionStart to the caret, with a chip and a plain space in one
// undo step. The candidate is copied, since document edits can lead to updateMention, which
// replaces m_candidates. An index out of range does nothing.
void ComposerController::insertMention(int index)
{
    if (!m_document || !m_mentionOpen || index < 0 || index >= m_candidates.size()) return;
    const TicketParticipant p = m_candidates.at(index);
    const QString name = mentionName(p);
    QTextCursor cursor(m_document);
    cursor.setPosition(m_mentionStart);
    cursor.setPosition(cursorPosition(), QTextCursor::KeepAnchor);
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    cursor.insertText(mentionLabel(name), mentionFormat(p.userId, name));
    cursor.insertText(u" "_s, charFormat(0));
    cursor.endEditBlock();
    m_pendingFormats = -1;
    setCursorPosition(cursor.position());
    closeMention();
    focusEditor();
}

// Resets the whole mention state together. The dismissal is not remembered: the next text change
// or caret move runs updateMention, which may open the list again.
void ComposerController::closeMention()
{
    if (!m_mentionOpen) return;
    m_mentionOpen = false;
    m_mentionQuery.clear();
    m_mentionIndex = 0;
    m_mentionStart = -1;
    m_candidates.clear();
    Q_EMIT mentionChanged();
}

// Called for a typed space; turns a finished text shortcut before the caret into formatted text.
// True means the space is already in the document, so the caller must not add another.
bool ComposerController::handleSpace()
{
    if (!m_document) return false;
    if (m_editor
        && m_editor->property("selectionStart").toInt() != m_editor->property("selectionEnd").toInt())
        return false;
    const int caret = cursorPosition();
    int lineStart = 0;
    const QString before = textBeforeCaret(&lineStart);
    const auto shortcut = spaceShortcut(before);
    if (!shortcut) return false;
    const int start = lineStart + shortcut->start;
    QTextCursor cursor(m_document);
    // QTextCursor reports the format of the character before it, so one past the start reads the
    // first character being replaced. Those formats are kept: around 1 with shortcut formats 2
    // gives 3 for the inner text and 1 for the space.
    cursor.setPosition(start + 1);
    const int around = formatsOf(cursor.charFormat());
    cursor.setPosition(start);
    cursor.setPosition(caret, QTextCursor::KeepAnchor);
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    cursor.insertText(shortcut->inner, charFormat(around | shortcut->formats));
    // What is typed after the new element is no longer formatted by it.
    cursor.insertText(u" "_s, charFormat(around));
    cursor.endEditBlock();
    m_pendingFormats = -1;
    setCursorPosition(cursor.position());
    return true;
}

void ComposerController::toggleFormat(int format)
{
    if (!m_document) return;
    int from = cursorPosition();
    int to = from;
    if (m_editor) {
        from = m_editor->property("selectionStart").toInt();
        to = m_editor->property("selectionEnd").toInt();
    }
    if (from == to) {
        const int now = formatsOf(typingFormat(from));
        // The exclusive or flips one format and keeps the rest: 1 toggled with 2 gives 3. Zero is
        // a real choice, plain text, which is why -1 marks that nothing is pending.
        m_pendingFormats = now ^ format;
        m_pendingAt = from;
        return;
    }
    // On: every selected character has it already; then it goes, else it comes.
    struct Piece {
        int start;
        int end;
        int formats;
    };
    // Pieces are clipped to the selection and collected before any change, because setting formats
    // can split or merge fragments. Chips are left out, so a selection of chips alone changes
    // nothing.
    QList<Piece> pieces;
    bool allHave = true;
    for (QTextBlock block = m_document->findBlock(from); block.isValid() && block.position() < to;
        block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int s = std::max(from, fragment.position());
            const int e = std::min(to, fragment.position() + fragment.length());
            if (s >= e || isMention(fragment.charFormat())) continue;
            const int formats = formatsOf(fragment.charFormat());
            if (!(formats & format)) allHave = false;
            pieces.append({ s, e, formats });
        }
    }
    QTextCursor cursor(m_document);
    cursor.beginEditBlock();
    for (const Piece &piece : std::as_const(pieces)) {
        cursor.setPosition(piece.start);
        cursor.setPosition(piece.end, QTextCursor::KeepAnchor);
        // With pieces 1 and 3 and format 2, not all have it, so both become 3; a second toggle
        // makes both 1. Formatting moves no positions, so going forwards is fine here.
        cursor.setCharFormat(charFormat(allHave ? piece.formats & ~format : piece.formats | format));
    }
    cursor.endEditBlock();
}

// Takes over typing in the two cases where the editor would choose the wrong format: right after a
// toggle without a selection, and right behind a chip. False leaves the key to the editor, as do
// control characters such as Backspace and any selection.
bool ComposerController::typeText(const QString &text)
{
    if (!m_document || text.isEmpty()) return false;
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control) return false;
    if (m_editor
        && m_editor->property("selectionStart").toInt() != m_editor->property("selectionEnd").toInt())
        return false;
    const int caret = cursorPosition();
    bool afterChip = false;
    if (caret > 0) {
        int s = 0;
        int e = 0;
        afterChip = chipAt(caret - 1, &s, &e);
    }
    const bool pending = m_pendingFormats >= 0 && m_pendingAt == caret;
    if (!pending && !afterChip) return false;
    QTextCursor cursor(m_document);
    cursor.setPosition(caret);
    cursor.insertText(text, typingFormat(caret));
    // The inserted text now carries the format itself, so typingFormat reads it from there for the
    // next character.
    m_pendingFormats = -1;
    setCursorPosition(cursor.position());
    return true;
}

// Deletes a chip as one unit. With a chip from 5 to 10, Backspace at 10 looks at character 9 and
// Delete at 5 looks at 5. False means no chip is there, or text is selected, and the editor
// deletes as usual.
bool ComposerController::deleteChip(bool forward)
{
    if (!m_document) return false;
    if (m_editor
        && m_editor->property("selectionStart").toInt() != m_editor->property("selectionEnd").toInt())
        return false;
    const int caret = cursorPosition();
    int start = 0;
    int end = 0;
    if (!chipAt(forward ? caret : caret - 1, &start, &end)) return false;
    QTextCursor cursor(m_document);
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    setCursorPosition(start);
    return true;
}

void ComposerController::insertText(const QString &text)
{
    focusEditor();
    insertPlain(text);
}

// Reads just the clipboard's plain text, so fonts, links and images from other programs do not
// enter the document.
void ComposerController::pastePlain()
{
    insertPlain(QGuiApplication::clipboard()->text());
}

void ComposerController::insertPlain(const QString &text)
{
    if (!m_document || text.isEmpty()) return;
    QString plain = text;
    // The pair must go before the single carriage return, or "a\r\nb" would end up with two breaks
    // instead of one.
    plain.replace(u"\r\n"_s, u"\n"_s);
    plain.replace(u'\r', u'\n');
    // QTextDocument uses this character as the placeholder for embedded objects, so it must not
    // come in as text.
    plain.remove(QChar::ObjectReplacementCharacter);
    int from = cursorPosition();
    int to = from;
    if (m_editor) {
        from = m_editor->property("selectionStart").toInt();
        to = m_editor->property("selectionEnd").toInt();
    }
    QTextCursor cursor(m_document);
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    cursor.beginEditBlock();
    // Worked out before the selection is removed: at the start of a paragraph QTextCursor reads
    // the character after it, which may be one about to go.
    const QTextCharFormat format = typingFormat(from);
    cursor.removeSelectedText();
    cursor.insertText(plain, format);
    cursor.endEditBlock();
    m_pendingFormats = -1;
    setCursorPosition(cursor.position());
}

QJsonArray ComposerController::runs() const
{
    return m_document ? ComposerText::runs(*m_document) : QJsonArray();
}

// Loads stored content without counting it as a user edit. m_programmatic is a counter raised
// around the call, so it holds back userEdited and the chip repair while textChanged is still
// emitted. The caret ends up behind the last character.
void ComposerController::setRuns(const QJsonArray &runs)
{
    if (!m_document) return;
    ++m_programmatic;
    ComposerText::setRuns(*m_document, runs);
    --m_programmatic;
    m_pendingFormats = -1;
    setCursorPosition(m_document->characterCount() - 1);
    closeMention();
}

void ComposerController::clear()
{
    if (!m_document) return;
    ++m_programmatic;
    ComposerText::setRuns(*m_document, {});
    --m_programmatic;
    m_pendingFormats = -1;
    setCursorPosition(0);
    closeMention();
}

// Keeps the count at zero or above, so a surplus leave cannot hide a later enter.
void ComposerController::setDragCount(int count)
{
    count = std::max(0, count);
    if (count == m_dragCount) return;
    m_dragCount = count;
    Q_EMIT draggingChanged();
}

// Counting lets overlapping drop areas report separately: enter, enter, leave gives 1, so the drag
// is still on.
void ComposerController::dragEntered()
{
    setDragCount(m_dragCount + 1);
}

void ComposerController::dragLeft()
{
    setDragCount(m_dragCount - 1);
}

// Goes straight to zero, however many enters are still open, so it does not depend on matching
// leaves.
void ComposerController::dropped()
{
    setDragCount(0);
}

void ComposerController::focusEditor()
{
    if (m_editor) m_editor->forceActiveFocus();
}

QStringList ComposerController::emoji() const
{
    return { u"👍"_s, u"🙏"_s, u"✅"_s, u"🎉"_s, u"😊"_s, u"😅"_s, u"🔥"_s, u"💡"_s,
        u"⚠️"_s, u"❤️"_s, u"😂"_s, u"👀"_s };
}

namespace {
// Shared by fileFilters and acceptsFile, so the file dialog and the check on a given file agree on
// documents.
const QStringList &documentSuffixes()
{
    static const QStringList suffixes { u"pdf"_s, u"doc"_s, u"docx"_s, u"zip"_s, u"rar"_s, u"7z"_s };
    return suffixes;
}
bool isMediaType(const QString &name)
{
    return name.startsWith(u"image/") || name.startsWith(u"video/") || name.startsWith(u"audio/");
}
} // namespace

// Builds one filter entry from the globs of every image, video and audio type in the MIME database
// plus the document suffixes. The static makes this happen on the first call alone; later calls
// return the same list.
QStringList ComposerController::fileFilters() const
{
    static const QStringList filters = [] {
        QStringList globs;
        const QList<QMimeType> all = QMimeDatabase().allMimeTypes();
        for (const QMimeType &type : all)
            if (isMediaType(type.name()))
                for (const QString &glob : type.globPatterns())
                    if (!globs.contains(glob)) globs << glob;
        for (const QString &suffix : documentSuffixes()) globs << u"*."_s + suffix;
        return QStringList { u"Images, video, audio, documents and archives ("_s
            + globs.join(u' ') + u")"_s };
    }();
    return filters;
}

// Decides by name, without opening the file: "/tmp/Report.PDF" gives the suffix "pdf" and is
// accepted. Other names pass if their extension maps to a media type.
bool ComposerController::acceptsFile(const QUrl &url)
{
    const QString path = url.isLocalFile() ? url.toLocalFile() : url.path();
    const QString suffix = path.section(u'.', -1).toLower();
    // Without a dot, section returns the whole path, so a path that is just "pdf" would pass as a
    // suffix if the dot were not checked.
    if (path.contains(u'.') && documentSuffixes().contains(suffix)) return true;
    return isMediaType(QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension).name());
}
