#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace orvana {

class DialogService;
class SettingsStore;

/// The bookmark panel inside the main window's Frame1: two flat lists of folders (a name) and
/// bookmarks (a name with an address), the groups that add to them, and Browse.
///
/// The panel belongs to the main window's window and dies with it. The lists are the user's
/// data: every add is written to the store at once (section "BookmarkLists", layout in
/// SettingKeys.h) and reload() reads them back, in their order. `vald_book` is the main
/// window's variable naming the list the add buttons fill ("2" list 2, anything else list 1);
/// the panel reads and sets it through the reference it is given, which must outlive it.
class BookmarkPanel : public QObject
{
    Q_OBJECT
public:
    BookmarkPanel(QGroupBox *frame, QString &valdBook, SettingsStore &store,
                  DialogService &dialogs);

    /// Empties both lists and fills them from the store.
    void reload();

    // Controls, named as designed.
    QLabel *Label15() const { return m_label15; }
    QTreeWidget *TreeView1() const { return m_tree1; }
    QLabel *Label16() const { return m_label16; }
    QTreeWidget *TreeView2() const { return m_tree2; }
    QGroupBox *Frame3() const { return m_frame3; }
    QLineEdit *Text5() const { return m_text5; }
    QPushButton *Command2() const { return m_command2; }
    QGroupBox *Frame2() const { return m_frame2; }
    QLineEdit *Text2() const { return m_text2; }
    QLineEdit *Text1() const { return m_text1; }
    QPushButton *Command3() const { return m_command3; }
    QPushButton *Command1() const { return m_command1; }
    QComboBox *Combo1() const { return m_combo1; }

    // Event procedures.
    void Command2_Click(); ///< add a folder
    void Command3_Click(); ///< add a bookmark
    void Command1_Click(); ///< Browse
    void TreeView1_Click();
    void TreeView2_Click();

    /// The entries of list 1 or 2 as "text|address" ("text|" for a folder), in order.
    QStringList entries(int list) const;

signals:
    /// A text for the status bar's third panel: the address of the bookmark picked in list 2.
    void statusText(const QString &text);
    /// Open @p address in page @p page (1 to 6), or in the last active page for 0.
    void openRequested(int page, const QString &address);

private:
    QTreeWidget *currentList() const;
    int currentListNumber() const;
    QTreeWidget *list(int n) const { return n == 2 ? m_tree2 : m_tree1; }
    /// Adds the entry to list @p n and stores the list; false (and nothing added) when the
    /// store would not keep it.
    bool add(int n, const QString &text, const QString *address);
    bool save(int n);
    void openItem(QTreeWidgetItem *item, int page);

    QString &m_valdBook;
    SettingsStore &m_store;
    DialogService &m_dialogs;
    QPointer<QGroupBox> m_frame;
    QLabel *m_label15 = nullptr;
    QTreeWidget *m_tree1 = nullptr;
    QLabel *m_label16 = nullptr;
    QTreeWidget *m_tree2 = nullptr;
    QGroupBox *m_frame3 = nullptr;
    QLineEdit *m_text5 = nullptr;
    QPushButton *m_command2 = nullptr;
    QGroupBox *m_frame2 = nullptr;
    QLineEdit *m_text2 = nullptr;
    QLineEdit *m_text1 = nullptr;
    QPushButton *m_command3 = nullptr;
    QPushButton *m_command1 = nullptr;
    QComboBox *m_combo1 = nullptr;
};

} // namespace orvana
