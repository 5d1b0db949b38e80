/*
 * Builds the two bookmark lists, the add-folder and add-bookmark groups and the browse control
 * inside a given group box, and keeps the lists in the settings store. reload fills both lists
 * from numbered keys; every add appends one item and rewrites that whole list in one store
 * transaction, taking the item back if the write fails. Which list is current lives in a string
 * the caller owns, which the tree clicks set. Opening a bookmark only emits openRequested with a
 * page number and the address; the panel itself opens nothing.
 */
#include "BookmarkPanel.h"

#include "DialogService.h"
#include "SettingKeys.h"
#include "SettingsStore.h"
#include "SystemColours.h"
#include "Values.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace orvana {
namespace {

// Folders carry neither role, so kIsBookmarkRole reads false for them and their address reads
// empty.
constexpr int kAddressRole = Qt::UserRole;
constexpr int kIsBookmarkRole = Qt::UserRole + 1;
// More entries than any person keeps; a damaged count cannot make the window hang.
constexpr int kMaxEntries = 10000;

// Fills the pattern's placeholders in order. For list 2, entry 3, the first becomes 2 and the next
// 3; entry 0, used for the count key, fills only the list number.
QString key(const char *pattern, int list, int entry = 0)
{
    QString k = QString::fromLatin1(pattern).arg(list);
    return entry > 0 ? k.arg(entry) : k;
}

// A flat, headerless, one-column list: every entry is a top-level item, and nothing is ever
// nested.
QTreeWidget *makeList(QWidget *parent, const char *name, const QString &accessibleName)
{
    auto *tree = new QTreeWidget(parent);
    tree->setObjectName(QString::fromLatin1(name));
    tree->setAccessibleName(accessibleName);
    tree->setHeaderHidden(true);
    tree->setRootIsDecorated(false);
    tree->setColumnCount(1);
    return tree;
}

QLineEdit *makeBox(QWidget *parent, const char *name, const QString &accessibleName)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setAccessibleName(accessibleName);
    return box;
}

QPushButton *makeButton(QWidget *parent, const char *name, const QString &caption,
                        const QString &accessibleName)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAccessibleName(accessibleName);
    return button;
}

} // namespace

// m_valdBook refers to the caller's string, which must outlive the panel; setting it here changes
// it for the caller too. Parented to the frame, the panel is deleted with it.
BookmarkPanel::BookmarkPanel(QGroupBox *frame, QString &valdBook, SettingsStore &store,
                             DialogService &dialogs)
    : QObject(frame), m_valdBook(valdBook), m_store(store), m_dialogs(dialogs), m_frame(frame)
{
    // The panel is drawn in the system's colours, like a dialog, so its texts read on any
    // skin's background.
    keepSystemColours(frame);
    // The captions are the same in every language.
    m_label15 = new QLabel(QStringLiteral("Book 1"), frame);
    m_label15->setObjectName(QStringLiteral("Label15"));
    m_tree1 = makeList(frame, "TreeView1", QStringLiteral("Book 1"));
    m_label16 = new QLabel(QStringLiteral("Book 2"), frame);
    m_label16->setObjectName(QStringLiteral("Label16"));
    m_tree2 = makeList(frame, "TreeView2", QStringLiteral("Book 2"));

    m_frame3 = new QGroupBox(QStringLiteral("Add Folder"), frame);
    m_frame3->setObjectName(QStringLiteral("Frame3"));
    auto *label21 = new QLabel(QStringLiteral("Name:"), m_frame3);
    label21->setObjectName(QStringLiteral("Label21"));
    m_text5 = makeBox(m_frame3, "Text5", QStringLiteral("Folder name:"));
    label21->setBuddy(m_text5);
    m_command2 = makeButton(m_frame3, "Command2", QStringLiteral("<-- Add   "),
                            QStringLiteral("Add folder"));
    auto *folderLayout = new QGridLayout(m_frame3);
    folderLayout->addWidget(label21, 0, 0);
    folderLayout->addWidget(m_text5, 0, 1);
    folderLayout->addWidget(m_command2, 1, 1, Qt::AlignRight);

    m_frame2 = new QGroupBox(QStringLiteral("Add Bookmark"), frame);
    m_frame2->setObjectName(QStringLiteral("Frame2"));
    auto *label18 = new QLabel(QStringLiteral("Name:"), m_frame2);
    label18->setObjectName(QStringLiteral("Label18"));
    m_text2 = makeBox(m_frame2, "Text2", QStringLiteral("Bookmark name:"));
    label18->setBuddy(m_text2);
    auto *label17 = new QLabel(QStringLiteral("Address:"), m_frame2);
    label17->setObjectName(QStringLiteral("Label17"));
    m_text1 = makeBox(m_frame2, "Text1", QStringLiteral("Address:"));
    label17->setBuddy(m_text1);
    m_command3 = makeButton(m_frame2, "Command3", QStringLiteral("<-- Add   "),
                            QStringLiteral("Add bookmark"));
    auto *bookmarkLayout = new QGridLayout(m_frame2);
    bookmarkLayout->addWidget(label18, 0, 0);
    bookmarkLayout->addWidget(m_text2, 0, 1);
    bookmarkLayout->addWidget(label17, 1, 0);
    bookmarkLayout->addWidget(m_text1, 1, 1);
    bookmarkLayout->addWidget(m_command3, 2, 1, Qt::AlignRight);

    m_command1 = makeButton(frame, "Command1", QStringLiteral("Browse"), QStringLiteral("Browse"));
    m_combo1 = new QComboBox(frame);
    m_combo1->setObjectName(QStringLiteral("Combo1"));
    m_combo1->setEditable(true);
    // NoInsert keeps typed text out of the item list, so the items stay 1 to 6.
    m_combo1->setInsertPolicy(QComboBox::NoInsert);
    m_combo1->setAccessibleName(QStringLiteral("Browse in:"));
    for (int n = 1; n <= 6; ++n)
        m_combo1->addItem(QString::number(n));
    // The prompt is not a number, so Command1_Click reads it as no page and uses page 1.
    m_combo1->setEditText(QStringLiteral("Browse in:"));

    // Lists side by side on the left, the add groups above each other on the right.
    auto *grid = new QGridLayout(frame);
    grid->addWidget(m_label15, 0, 0);
    grid->addWidget(m_label16, 0, 1);
    grid->addWidget(m_tree1, 1, 0, 3, 1);
    grid->addWidget(m_tree2, 1, 1, 3, 1);
    grid->addWidget(m_frame3, 1, 2);
    grid->addWidget(m_frame2, 2, 2);
    auto *browse = new QHBoxLayout;
    browse->addWidget(m_command1);
    browse->addWidget(m_combo1, 1);
    grid->addLayout(browse, 4, 0, 1, 2);
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);

    connect(m_command2, &QPushButton::clicked, this, &BookmarkPanel::Command2_Click);
    connect(m_command3, &QPushButton::clicked, this, &BookmarkPanel::Command3_Click);
    connect(m_command1, &QPushButton::clicked, this, &BookmarkPanel::Command1_Click);
    // A click, or the keyboard moving the selection: either way the list is the current one.
    connect(m_tree1, &QTreeWidget::itemClicked, this, &BookmarkPanel::TreeView1_Click);
    connect(m_tree2, &QTreeWidget::itemClicked, this, &BookmarkPanel::TreeView2_Click);
    // Selection also changes without the user, for example when reload clears the list; the focus
    // test lets only the user's own moves choose the list.
    connect(m_tree1, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (m_tree1->hasFocus())
            TreeView1_Click();
    });
    connect(m_tree2, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (m_tree2->hasFocus())
            TreeView2_Click();
    });
    // Activation opens with page 0, while Browse always passes a page from 1 to 6.
    connect(m_tree1, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem *item) { openItem(item, 0); });
    connect(m_tree2, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem *item) { openItem(item, 0); });
    // Return in a box adds what it belongs to.
    connect(m_text5, &QLineEdit::returnPressed, this, &BookmarkPanel::Command2_Click);
    connect(m_text1, &QLineEdit::returnPressed, this, &BookmarkPanel::Command3_Click);
    connect(m_text2, &QLineEdit::returnPressed, this, &BookmarkPanel::Command3_Click);
}

int BookmarkPanel::currentListNumber() const
{
    // Anything but "2", the empty string included, means list 1.
    return m_valdBook == QLatin1String("2") ? 2 : 1;
}

QTreeWidget *BookmarkPanel::currentList() const
{
    return list(currentListNumber());
}

// Both lists are cleared and rebuilt from the store. An entry whose kind is not the bookmark word
// becomes a folder without an address.
void BookmarkPanel::reload()
{
    for (int n = 1; n <= 2; ++n) {
        QTreeWidget *tree = list(n);
        tree->clear();
        const auto get = [this](const QString &k) {
            return m_store.GetSetting(kApplication, keys::SectionBookmarkLists, k);
        };
        const auto count = parseNumber(get(key(keys::BookmarkListsCount, n)));
        // A missing or unreadable count gives no entries. Otherwise the count is clamped and
        // truncated: "3.7" gives 3, "-2" gives 0, and "50000" gives 10000.
        const int entries = count ? int(std::clamp(*count, 0.0, double(kMaxEntries))) : 0;
        for (int i = 1; i <= entries; ++i) {
            auto *item = new QTreeWidgetItem(tree, {get(key(keys::BookmarkListsText, n, i))});
            if (get(key(keys::BookmarkListsKind, n, i)) ==
                QLatin1String(keys::BookmarkListsBookmark)) {
                item->setData(0, kIsBookmarkRole, true);
                item->setData(0, kAddressRole, get(key(keys::BookmarkListsAddress, n, i)));
                item->setToolTip(0, item->data(0, kAddressRole).toString());
            }
        }
    }
}

// Writes kind, text and address for entries 1 to count, then the count, all in one transaction
// whose result is returned. Entries numbered above a shorter new count stay in the store, but
// reload stops at the count and never reads them.
bool BookmarkPanel::save(int n)
{
    QTreeWidget *tree = list(n);
    return m_store.runTransaction([&] {
        const auto set = [this](const QString &k, const QString &value) {
            m_store.SaveSetting(kApplication, keys::SectionBookmarkLists, k, value);
        };
        const int count = tree->topLevelItemCount();
        for (int i = 1; i <= count; ++i) {
            const QTreeWidgetItem *item = tree->topLevelItem(i - 1);
            // Folders are stored with an empty address.
            const bool bookmark = item->data(0, kIsBookmarkRole).toBool();
            set(key(keys::BookmarkListsKind, n, i),
                QString::fromLatin1(bookmark ? keys::BookmarkListsBookmark
                                             : keys::BookmarkListsFolder));
            set(key(keys::BookmarkListsText, n, i), item->text(0));
            set(key(keys::BookmarkListsAddress, n, i),
                bookmark ? item->data(0, kAddressRole).toString() : QString());
        }
        set(key(keys::BookmarkListsCount, n), QString::number(count));
    });
}

// A null address makes a folder. The item is appended at the end, so its entry number is the new
// item count.
bool BookmarkPanel::add(int n, const QString &text, const QString *address)
{
    QTreeWidget *tree = list(n);
    auto *item = new QTreeWidgetItem(tree, {text});
    if (address) {
        item->setData(0, kIsBookmarkRole, true);
        item->setData(0, kAddressRole, *address);
        item->setToolTip(0, *address);
    }
    if (save(n))
        return true;
    // Taken back so the list shows only what was stored.
    delete item;
    return false;
}

void BookmarkPanel::Command2_Click()
{
    // A folder that cannot be kept is not added: the list shows only what the next run
    // will find.
    if (!add(currentListNumber(), m_text5->text(), nullptr))
        m_dialogs.messageBox(m_frame ? m_frame->window() : nullptr, QStringLiteral("Error"),
                             DialogService::Icon::Critical, QStringLiteral("Bookmark Error"));
}

// The duplicate check covers only the current list and only its bookmarks, never folder names;
// with an empty address it is skipped, so several bookmarks without an address can exist.
void BookmarkPanel::Command3_Click()
{
    const QString address = m_text1->text();
    const QString name = m_text2->text();
    QTreeWidget *tree = currentList();
    // An address is a key: once in a list. An empty address is no key.
    bool taken = false;
    for (int i = 0; !address.isEmpty() && i < tree->topLevelItemCount() && !taken; ++i) {
        const QTreeWidgetItem *item = tree->topLevelItem(i);
        taken = item->data(0, kIsBookmarkRole).toBool() &&
                item->data(0, kAddressRole).toString() == address;
    }
    QWidget *parent = m_frame ? m_frame->window() : nullptr;
    if (taken) {
        m_dialogs.messageBox(parent, QStringLiteral("Addres is not unique in this bookmark"),
                             DialogService::Icon::Critical, QStringLiteral("Bookmark Error"));
        return;
    }
    if (!add(currentListNumber(), name, &address))
        m_dialogs.messageBox(parent, QStringLiteral("Error"), DialogService::Icon::Critical,
                             QStringLiteral("Bookmark Error"));
}

// Only list 2 reports an address to the status text; list 1 only becomes current.
void BookmarkPanel::TreeView1_Click()
{
    m_valdBook = QStringLiteral("1");
}

void BookmarkPanel::TreeView2_Click()
{
    m_valdBook = QStringLiteral("2");
    // A folder has no address role, so it sends an empty status text.
    if (const QTreeWidgetItem *item = m_tree2->currentItem())
        emit statusText(item->data(0, kAddressRole).toString());
}

// Example: "3" gives page 3; "7", "0" or the "Browse in:" prompt fail the range or the number test
// and give page 1.
void BookmarkPanel::Command1_Click()
{
    // The page "Browse in:" names, page 1 when it names none.
    int page = 1;
    bool ok = false;
    const int wanted = m_combo1->currentText().trimmed().toInt(&ok);
    if (ok && wanted >= 1 && wanted <= 6)
        page = wanted;
    // With no current item, or a folder as current item, openItem does nothing.
    openItem(currentList()->currentItem(), page);
}

void BookmarkPanel::openItem(QTreeWidgetItem *item, int page)
{
    if (!item || !item->data(0, kIsBookmarkRole).toBool())
        return; // a folder, or nothing selected
    emit openRequested(page, item->data(0, kAddressRole).toString());
}

// Each entry reads "text|address". A folder gives its name followed by a bar, as in "News|".
QStringList BookmarkPanel::entries(int n) const
{
    QStringList all;
    const QTreeWidget *tree = list(n);
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = tree->topLevelItem(i);
        all << item->text(0) + QLatin1Char('|') + item->data(0, kAddressRole).toString();
    }
    return all;
}

} // namespace orvana
