#pragma once

#include "Form.h"
#include "PrintSettings.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <array>

class QAction;
class QGroupBox;
class QMainWindow;
class QMimeData;
class QProgressBar;
class QTimer;

namespace orvana {

class AnimationWidget;
class BatchedTimer;
class BrowserPage;
class ClickableLabel;
class PictureBox;
class StatusBar;

/// The main window: the skinned frame around six browser pages.
///
/// The form object lives for the whole run and keeps the variables that survive a
/// re-creation of the window (the active page, the start page, whether the splash has run).
/// The controls exist only while the window is loaded and keep the names of the design;
/// pictures and labels are indexed by their number (Picture(16) is the back button).
class frmMain : public Form
{
    Q_OBJECT
public:
    explicit frmMain(FormRegistry &registry);
    ~frmMain() override;

    // Variables of the form, kept across re-creations of the window.
    QString Aktiv_Web;
    QString startsida;
    QString startat;
    QString nja;
    QString vald_book;
    qint32 nummer = 0;
    bool adressbar = false;
    bool adressbar_prick1_ror = false;
    bool adressbar_prick2_ror = false;
    /// Copies and orientation for printing pages, set in the print settings window.
    PrintSettings CommonDialog1;

    /// The caption every page title is shown behind.
    static QString captionPrefix();

    // Controls, valid while loaded.
    QMainWindow *mainWindow() const;
    QWidget *client() const { return m_client; }
    PictureBox *Picture(int n) const { return m_pictures.at(std::size_t(n)); }
    ClickableLabel *Label(int n) const { return m_labels.at(std::size_t(n)); }
    PictureBox *adressbar_prick1() const { return m_prick1; }
    PictureBox *adressbar_prick2() const { return m_prick2; }
    PictureBox *adressbar_bild() const { return m_bild; }
    QComboBox *cboAddress() const { return m_cboAddress; }
    /// The dots' timer: a tick every interval, delivered in batches (see BatchedTimer).
    BatchedTimer *Timer1() const { return m_timer1; }
    QTimer *Timer3() const { return m_timer3; }
    QProgressBar *ProgressBar1() const { return m_progressBar1; }
    StatusBar *StatusBar1() const { return m_statusBar1; }
    AnimationWidget *Animation1() const { return m_animation1; }
    QGroupBox *Frame1() const { return m_frame1; }
    BrowserPage *WebBrowser(int n) const { return m_pages.at(std::size_t(n)); }
    QAction *menuItem(const QString &name) const;

    /// The page `Aktiv_Web` names ("1" to "6", compared exactly), else nullptr.
    BrowserPage *activePage() const;

    /// The left edges of the two address-bar dots, in twips.
    double dotLeft(int dot) const { return dot == 1 ? m_dot1Left : m_dot2Left; }
    void setDotLeft(int dot, double twips);

    // Event procedures.
    void Form_Resize();
    void Timer1_Timer();
    /// The click of page N's tab (Label6_Click to Label11_Click).
    void tabClick(int page);
    /// Something dropped on page N's tab (Label6_OLEDragDrop to Label11_OLEDragDrop).
    void tabDrop(int page, const QMimeData *data);
    void cboAddress_KeyPress(int keyAscii);
    void cboAddress_Click();

    void onStatusTextChange(int page, const QString &text);
    void onProgressChange(int page, qint32 progress, qint32 progressMax);
    void onDownloadBegin(int page);
    void onDownloadComplete(int page);
    void onNavigateComplete2(int page, const QString &address);

    /// Gives the window the size and position kept in the store; each value on its own, a
    /// missing or non-numeric one leaves that dimension. A position entirely off every
    /// screen is brought onto the nearest one (the store keeps what was written).
    void applySavedGeometry();
    /// Writes the window's Height, Width, Left and Top in twips, in that order.
    void saveGeometry();

    /// The window's outer size and position in twips.
    double heightTwips() const;
    double widthTwips() const;
    double leftTwips() const;
    double topTwips() const;

signals:
    /// The menu's Settings item: the main window closes and the settings dialog opens.
    void settingsRequested();

protected:
    QWidget *createWindow() override;
    void Form_Load() override;
    void Form_Unload() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls(QMainWindow *window);
    void buildMenu(QMainWindow *window);
    void buildShortcuts(QMainWindow *window);
    void showForm(const QString &name);
    /// Shows page N and marks its tab, hides the others and the bookmark panel.
    void selectPage(int page);
    /// Page N if it is the one on view, else nullptr.
    BrowserPage *pageOnView(int page) const;
    void showCaptionOf(BrowserPage *page);
    void writeHistory();

    QWidget *m_client = nullptr;
    std::array<PictureBox *, 33> m_pictures{};
    std::array<ClickableLabel *, 21> m_labels{};
    PictureBox *m_prick1 = nullptr;
    PictureBox *m_prick2 = nullptr;
    PictureBox *m_bild = nullptr;
    QPointer<QComboBox> m_cboAddress;
    QPointer<QLineEdit> m_addressEdit; // the box's editor, where Enter is caught
    BatchedTimer *m_timer1 = nullptr;
    QTimer *m_timer3 = nullptr;
    QProgressBar *m_progressBar1 = nullptr;
    StatusBar *m_statusBar1 = nullptr;
    AnimationWidget *m_animation1 = nullptr;
    QGroupBox *m_frame1 = nullptr;
    std::array<BrowserPage *, 7> m_pages{};
    double m_dot1Left = 3000;
    double m_dot2Left = 7500;
};

/// The label and the box of page N's tab.
int tabLabelNumber(int page);
int tabBoxNumber(int page);

} // namespace orvana
