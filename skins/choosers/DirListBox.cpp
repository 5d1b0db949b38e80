/*
 * Shows a folder's path in a read-only line edit above a list of the folders reachable from it.
 * Each list item keeps its target's full path in a data role. So a double click or Enter,
 * openEntry() and setPath() all end in setPath(), which checks the folder, refills the list and
 * signals a change. Only opens that go through open() report a failure with openFailed().
 */
#include "DirListBox.h"

#include "SkinPlaces.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QStyle>
#include <QVBoxLayout>

namespace orvana {
namespace {

// An item's text is only what is shown; the path to open is stored under this role, so "..", whose
// text names no folder, still leads somewhere.
constexpr int kPathRole = Qt::UserRole;
const QString kUp = QStringLiteral("..");

} // namespace

DirListBox::DirListBox(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    m_pathBox = new QLineEdit(this);
    m_pathBox->setObjectName(QStringLiteral("Dir1Path"));
    m_pathBox->setReadOnly(true);
    m_pathBox->setFocusPolicy(Qt::ClickFocus);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("Dir1List"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(m_pathBox);
    layout->addWidget(m_list, 1);
    setFocusProxy(m_list);
    // Activation is a double click or Enter on the current entry.
    connect(m_list, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) {
        if (item)
            open(item->data(kPathRole).toString());
    });
}

bool DirListBox::setPath(const QString &folder)
{
    const QString clean = cleanFolderPath(folder);
    const QFileInfo info(clean);
    // The folder must be listable (readable) and enterable (executable); any rejection returns
    // before m_path or the list is touched, so a failure leaves the box as it was.
    if (clean.isEmpty() || !info.isDir() || !info.isReadable() || !info.isExecutable())
        return false;
    // The comparison comes before the assignment; fill() still runs for an unchanged path, so
    // setting the same folder re-reads its contents without a signal.
    const bool changed = clean != m_path;
    m_path = clean;
    fill();
    if (changed)
        emit pathChanged(m_path);
    return true;
}

void DirListBox::fill()
{
    // The end of a long path, where the folder's own name is, stays in view.
    m_pathBox->setText(m_path);
    m_pathBox->setCursorPosition(int(m_path.size()));
    m_list->clear();
    const QIcon icon = style()->standardIcon(QStyle::SP_DirIcon);
    // The root has no parent, so it gets no ".." entry; for "/home/a" the up entry's path cleans
    // to "/home", and for "/home" to "/".
    if (m_path != QLatin1String("/")) {
        auto *up = new QListWidgetItem(style()->standardIcon(QStyle::SP_FileDialogToParent), kUp);
        up->setData(kPathRole, QDir::cleanPath(m_path + QStringLiteral("/..")));
        m_list->addItem(up);
    }
    const QDir dir(m_path);
    const QStringList names = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot,
                                            QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
    // At the root the base is empty, so a child becomes "/usr" rather than "//usr".
    const QString base = m_path == QLatin1String("/") ? QString() : m_path;
    for (const QString &name : names) {
        auto *item = new QListWidgetItem(icon, name);
        item->setData(kPathRole, base + QLatin1Char('/') + name);
        m_list->addItem(item);
    }
    // Selecting the first row gives Enter a target at once; the list is empty only at the root
    // with no sub-folders.
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
}

QStringList DirListBox::entries() const
{
    QStringList names;
    for (int i = 0; i < m_list->count(); ++i)
        names << m_list->item(i)->text();
    return names;
}

bool DirListBox::openEntry(const QString &name)
{
    for (int i = 0; i < m_list->count(); ++i) {
        QListWidgetItem *item = m_list->item(i);
        // The first item whose shown text matches exactly is opened, ".." included.
        if (item->text() == name)
            return open(item->data(kPathRole).toString());
    }
    return false;
}

bool DirListBox::open(const QString &folder)
{
    if (setPath(folder))
        return true;
    // Only this path reports a failure; setPath() called directly just returns false.
    emit openFailed(folder);
    return false;
}

} // namespace orvana
