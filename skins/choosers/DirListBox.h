#pragma once

#include <QWidget>

class QLineEdit;
class QListWidget;

namespace orvana {

/**
 * The directory list of the skin choosers: the current folder's path above a list of the
 * folders that can be opened from it, ".." (up) first except at "/", then the sub-folders
 * by name. Double-click or Enter on an entry opens it.
 *
 * Every change of the path is reported once by pathChanged(), whether the user opened an
 * entry or the program called setPath(); setting the path it already has reports nothing.
 * A folder that cannot be opened (gone, not a folder, no permission) leaves the list where
 * it was: setPath() returns false, and an entry the user opened is reported by openFailed().
 */
class DirListBox : public QWidget
{
    Q_OBJECT
public:
    explicit DirListBox(QWidget *parent = nullptr);

    /// The folder on show, a clean absolute path; empty before the first setPath().
    QString path() const { return m_path; }

    /// Moves to @p folder. False, with nothing changed, when it cannot be opened.
    bool setPath(const QString &folder);

    /// The entries as listed, ".." included.
    QStringList entries() const;
    /// Opens the entry named @p name as the user would (".." goes up).
    bool openEntry(const QString &name);

    QListWidget *list() const { return m_list; }
    QLineEdit *pathBox() const { return m_pathBox; }

signals:
    void pathChanged(const QString &path);
    void openFailed(const QString &path);

private:
    bool open(const QString &folder);
    void fill();

    QString m_path;
    QLineEdit *m_pathBox;
    QListWidget *m_list;
};

} // namespace orvana
