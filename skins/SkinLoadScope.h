#pragma once

#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QSet>
#include <QString>
#include <QStringList>

namespace orvana {

/**
 * One load of a skin: while an object of this class lives, the skin folder reader on this
 * thread remembers what it found. Each folder is then listed at most once, however many of
 * its files are missing under their exact names, and each picture is decoded once for every
 * size it is asked for, so the elements that show one file share one copy of it.
 *
 * A window that dresses many elements from one folder (the main window's initialisation, a
 * chooser's previews) holds one for the length of that work. Scopes nest; everything
 * remembered goes when the outermost one ends, so a later load sees the folder afresh.
 * Outside a scope every look-up reads the folder anew.
 */
class SkinLoadScope
{
public:
    SkinLoadScope();
    ~SkinLoadScope();
    SkinLoadScope(const SkinLoadScope &) = delete;
    SkinLoadScope &operator=(const SkinLoadScope &) = delete;

    /// The outermost scope alive on this thread, or nullptr when there is none.
    static SkinLoadScope *current();

    /// What one listing of a folder found: for each case-folded name it was listed for,
    /// the entries that match it without regard to case, sorted.
    struct FolderNames
    {
        QSet<QString> listedFor;
        QHash<QString, QStringList> matches;
    };

    // Filled and read by the folder reader: listings by folder path, pictures by file and
    // the size asked for.
    QHash<QString, FolderNames> folders;
    QHash<QString, QImage> images;
    QHash<QString, QPixmap> pixmaps;

private:
    bool m_outermost;
};

} // namespace orvana
