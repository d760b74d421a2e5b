// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The two objects through which a desktop's tray host sees the tray icon on
// the session bus: the item (org.kde.StatusNotifierItem: title, tooltip,
// icon, clicks) and its menu (com.canonical.dbusmenu: the entries, and the
// entry chosen). Both only answer; what a click or a chosen entry does is
// Tray's.

#include <QDBusArgument>
#include <QDBusContext>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <functional>

class QIcon;

/// One size of an icon, (iiay): width, height, ARGB32 pixels in network
/// byte order.
struct TrayPixmap {
    int width = 0;
    int height = 0;
    QByteArray bytes;
};
using TrayPixmaps = QList<TrayPixmap>;

/// (sa(iiay)ss): icon name, icon, title, text.
struct TrayToolTip {
    QString iconName;
    TrayPixmaps pixmaps;
    QString title;
    QString text;
};

/// (ia{sv}av): a menu entry with its properties and, as variants, the
/// entries below it.
struct TrayMenuLayout {
    int id = 0;
    QVariantMap properties;
    QList<TrayMenuLayout> children;
};

/// (ia{sv}): an entry's id and properties.
struct TrayMenuProperties {
    int id = 0;
    QVariantMap properties;
};
using TrayMenuPropertiesList = QList<TrayMenuProperties>;

/// (isvu): one event of a group (id, event name, data, time stamp).
struct TrayMenuEvent {
    int id = 0;
    QString eventId;
    QDBusVariant data;
    uint timestamp = 0;
};
using TrayMenuEventList = QList<TrayMenuEvent>;

Q_DECLARE_METATYPE(TrayPixmap)
Q_DECLARE_METATYPE(TrayToolTip)
Q_DECLARE_METATYPE(TrayMenuLayout)
Q_DECLARE_METATYPE(TrayMenuProperties)
Q_DECLARE_METATYPE(TrayMenuEvent)

QDBusArgument &operator<<(QDBusArgument &arg, const TrayPixmap &p);
const QDBusArgument &operator>>(const QDBusArgument &arg, TrayPixmap &p);
QDBusArgument &operator<<(QDBusArgument &arg, const TrayToolTip &t);
const QDBusArgument &operator>>(const QDBusArgument &arg, TrayToolTip &t);
QDBusArgument &operator<<(QDBusArgument &arg, const TrayMenuLayout &l);
const QDBusArgument &operator>>(const QDBusArgument &arg, TrayMenuLayout &l);
QDBusArgument &operator<<(QDBusArgument &arg, const TrayMenuProperties &p);
const QDBusArgument &operator>>(const QDBusArgument &arg, TrayMenuProperties &p);
QDBusArgument &operator<<(QDBusArgument &arg, const TrayMenuEvent &e);
const QDBusArgument &operator>>(const QDBusArgument &arg, TrayMenuEvent &e);

namespace TrayDBus {
/// Makes the types above known to Qt D-Bus (once is enough, more is harmless).
void registerTypes();
/// \a icon at each of its sizes up to 64 px (or the usual tray sizes for a
/// scalable one).
TrayPixmaps pixmaps(const QIcon &icon);
} // namespace TrayDBus

/// org.kde.StatusNotifierItem at /StatusNotifierItem.
class TrayItemObject : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
    Q_PROPERTY(QString Category READ category)
    Q_PROPERTY(QString Id READ id)
    Q_PROPERTY(QString Title READ title)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(int WindowId READ windowId)
    Q_PROPERTY(QString IconName READ emptyString)
    Q_PROPERTY(QString IconThemePath READ emptyString)
    Q_PROPERTY(TrayPixmaps IconPixmap READ iconPixmap)
    Q_PROPERTY(QString OverlayIconName READ emptyString)
    Q_PROPERTY(TrayPixmaps OverlayIconPixmap READ noPixmaps)
    Q_PROPERTY(QString AttentionIconName READ emptyString)
    Q_PROPERTY(TrayPixmaps AttentionIconPixmap READ noPixmaps)
    Q_PROPERTY(QString AttentionMovieName READ emptyString)
    Q_PROPERTY(TrayToolTip ToolTip READ toolTip)
    Q_PROPERTY(bool ItemIsMenu READ itemIsMenu)
    Q_PROPERTY(QDBusObjectPath Menu READ menu)
public:
    enum class Click { Primary, Secondary, Context };

    TrayItemObject(const QString &id, const QString &title, const TrayPixmaps &icon,
        const QString &menuPath, std::function<void(Click)> clicked, QObject *parent);

    QString category() const { return QStringLiteral("ApplicationStatus"); }
    QString id() const { return m_id; }
    QString title() const { return m_title; }
    QString status() const { return QStringLiteral("Active"); }
    int windowId() const { return 0; }
    QString emptyString() const { return {}; }
    TrayPixmaps iconPixmap() const { return m_icon; }
    TrayPixmaps noPixmaps() const { return {}; }
    TrayToolTip toolTip() const { return { {}, {}, m_title, {} }; }
    /// The host opens the menu on a right click, not on a left one.
    bool itemIsMenu() const { return false; }
    QDBusObjectPath menu() const { return QDBusObjectPath(m_menuPath); }

public Q_SLOTS:
    void Activate(int x, int y);
    void SecondaryActivate(int x, int y);
    void ContextMenu(int x, int y);
    void Scroll(int delta, const QString &orientation);

private:
    QString m_id;
    QString m_title;
    TrayPixmaps m_icon;
    QString m_menuPath;
    std::function<void(Click)> m_clicked;
};

/// com.canonical.dbusmenu at /MenuBar: a root (id 0) with one level of
/// entries, fixed once made.
class TrayMenuObject : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.canonical.dbusmenu")
    Q_PROPERTY(uint Version READ version)
    Q_PROPERTY(QString TextDirection READ textDirection)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(QStringList IconThemePath READ iconThemePath)
public:
    struct Entry {
        int id;
        QString text;
    };

    TrayMenuObject(QList<Entry> entries, std::function<void(int)> clicked, QObject *parent);

    uint version() const { return 3; }
    QString textDirection() const;
    QString status() const { return QStringLiteral("normal"); }
    QStringList iconThemePath() const { return {}; }

public Q_SLOTS:
    uint GetLayout(
        int parentId, int recursionDepth, const QStringList &propertyNames, TrayMenuLayout &layout);
    TrayMenuPropertiesList GetGroupProperties(
        const QList<int> &ids, const QStringList &propertyNames);
    QDBusVariant GetProperty(int id, const QString &name);
    void Event(int id, const QString &eventId, const QDBusVariant &data, uint timestamp);
    QList<int> EventGroup(const TrayMenuEventList &events);
    bool AboutToShow(int id);
    QList<int> AboutToShowGroup(const QList<int> &ids, QList<int> &idErrors);

private:
    bool known(int id) const;
    QVariantMap properties(int id, const QStringList &names) const;
    void handle(int id, const QString &eventId);

    QList<Entry> m_entries;
    std::function<void(int)> m_clicked;
};
