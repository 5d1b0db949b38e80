#pragma once

#include "AddressBox.h"
#include "AnimationWidget.h"
#include "BatchedTimer.h"
#include "BookmarkPanel.h"
#include "BrowserPage.h"
#include "ClickableLabel.h"
#include "DotTrack.h"
#include "FindBox.h"
#include "Form.h"
#include "PictureBox.h"
#include "PrintSettings.h"
#include "StatusBar.h"

#include <QGroupBox>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>
#include <array>

class QAction;
class QMainWindow;
class QMimeData;

namespace orvana {

struct FileDownload;

/// The main window: the skinned frame around six browser pages.
///
/// The form object lives for the whole run and keeps the variables that survive a
/// re-creation of the window (the active page, the start page, whether the splash has run).
/// The controls exist only while the window is loaded and keep the names of the design;
/// pictures and labels are indexed by their number (Picture(16) is the back button).
///
/// While the window is not loaded every accessor below gives nullptr and every command and
/// event procedure does nothing: the pages of an unloaded window are cut off from the form
/// at once, so their late events never reach a window created after them.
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
    AddressBox *cboAddress() const { return m_cboAddress; }
    /// The dots' timer: a tick every interval, delivered in batches (see BatchedTimer).
    BatchedTimer *Timer1() const { return m_timer1; }
    QTimer *Timer3() const { return m_timer3; }
    QProgressBar *ProgressBar1() const { return m_progressBar1; }
    StatusBar *StatusBar1() const { return m_statusBar1; }
    AnimationWidget *Animation1() const { return m_animation1; }
    QGroupBox *Frame1() const { return m_frame1; }
    /// The bookmark panel's lists and controls, inside Frame1.
    BookmarkPanel *bookmarks() const { return m_bookmarks; }
    BrowserPage *WebBrowser(int n) const { return m_pages.at(std::size_t(n)); }
    QAction *menuItem(const QString &name) const;

    /// Shows the form registered as @p name; windows not part of this build do not open.
    void openForm(const QString &name);

    /// The page `Aktiv_Web` names ("1" to "6", compared exactly), else nullptr.
    BrowserPage *activePage() const;

    /// The find box over the page on view (hidden until opened), valid while loaded.
    FindBox *findBox() const { return m_findBox; }
    /// Ctrl+F: opens the find box over the active page and gives it the keyboard.
    void openFindBox();
    /// F3 (Shift+F3 @p backward): the next (previous) match of the find box's text; opens
    /// the box first when it is closed.
    void findAgain(bool backward);
    /// Escape in the find box: closes it and clears the marks it left in the page.
    void closeFindBox();
    /// Ctrl+plus (@p direction 1), Ctrl+minus (-1), Ctrl+0 (0): the active page's zoom.
    void zoomActivePage(int direction);
    /// Page @p page's zoom factor, kept for the run (1.0 until it is zoomed).
    double zoomFactor(int page) const { return m_zoom.at(std::size_t(page)); }
    /// The run ends through the quit path: the next start opens the pages as designed.
    void endRun();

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
    /// The Bookmarks tab: the panel replaces the pages and no page is active.
    void Label12_Click();
    /// A quick-link button (its label: Label2, Label1, Label3, Label4) opens its address in
    /// the active page.
    void quickLinkClick(int label);
    void cboAddress_Click();
    /// The File menu's Settings item: the settings dialog, as it was left.
    void settings_Click();
    /// The Settings button: the settings dialog, started afresh.
    void Label5_Click();

    void onStatusTextChange(int page, const QString &text);
    void onProgressChange(int page, qint32 progress, qint32 progressMax);
    void onDownloadBegin(int page);
    void onDownloadComplete(int page);
    void onNavigateComplete2(int page, const QString &address);
    /// Page @p page asks for a new window: it opens in one of the six pages, which is then
    /// selected as its tab would be.
    void onNewWindowRequested(int page, const QString &address);
    void onFindTextResult(int page, const QString &text, bool found);
    /// A file download began, moved on or ended: the progress bar and status panel 1.
    void onFileDownload(const FileDownload &download);

    /// Gives the window the size and position kept in the store; each value on its own, a
    /// missing or non-numeric one leaves that dimension. The window is kept within the
    /// available area of the screen it lands on and no smaller than minimumRestoredSize()
    /// (see placeWindow()); the store keeps what was written.
    void applySavedGeometry();
    /// Writes the window's Height, Width, Left and Top in twips, in that order.
    void saveGeometry();
    /// Writes what the window's unload writes (size, position, active page, address history)
    /// and leaves the window as it is.
    void saveState();

    /// The window's outer size and position in twips.
    double heightTwips() const;
    double widthTwips() const;
    double leftTwips() const;
    double topTwips() const;

signals:
    /// The settings dialog is asked for; whoever opens it closes this window first. @p fresh
    /// is false from the File menu (a dialog that was only hidden comes back as it was left)
    /// and true from the Settings button (the dialog starts over).
    void settingsRequested(bool fresh);

protected:
    QWidget *createWindow() override;
    void Form_Load() override;
    void Form_Unload() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The window is built in these steps, in the frame's stacking order.
    void buildClient(QMainWindow *window);
    void buildIndicators(QMainWindow *window);
    void buildElements();
    QWidget *buildPage(int n);
    QWidget *buildAddressBox();
    void buildDots(QMainWindow *window);
    void connectButtons();
    /// Moves the dots' pictures to their positions.
    void placeDots();
    // The timer started or stopped: the dots stop where the screen shows them.
    void dotScheduleChanged();
    DotMotion dotMotion() const;
    /// Forgets every control of the window and cuts its pages off from the form.
    void releaseControls();

    /// Shows page N and marks its tab, hides the others and the bookmark panel.
    void selectPage(int page);
    /// Page N if it is the one on view, else nullptr.
    BrowserPage *pageOnView(int page) const;
    void showCaptionOf(BrowserPage *page);
    void writeHistory();
    /// Opens pages 2 to 6 at their kept addresses; after a run that ended without the quit
    /// path (@p afterInterruptedRun) page 1's kept address also goes on top of the history.
    void reopenKeptPages(bool afterInterruptedRun);
    void findInPage(const QString &text, bool backward);
    void placeFindBox();
    /// Writes the window's size and position in twips under the keys given, in their order.
    void writeGeometry(std::initializer_list<const char *> order);

    QPointer<QWidget> m_client;
    std::array<QPointer<PictureBox>, 33> m_pictures{};
    std::array<QPointer<ClickableLabel>, 21> m_labels{};
    QPointer<DotTrack> m_track;
    QPointer<PictureBox> m_prick1;
    QPointer<PictureBox> m_prick2;
    QPointer<PictureBox> m_bild;
    QPointer<AddressBox> m_cboAddress;
    QPointer<BatchedTimer> m_timer1;
    QPointer<QTimer> m_timer3;
    QPointer<QProgressBar> m_progressBar1;
    QPointer<StatusBar> m_statusBar1;
    QPointer<AnimationWidget> m_animation1;
    QPointer<QGroupBox> m_frame1;
    QPointer<BookmarkPanel> m_bookmarks;
    std::array<QPointer<BrowserPage>, 7> m_pages{};
    QPointer<FindBox> m_findBox;
    QPointer<BrowserPage> m_findPage;                  // the page the find box last searched
    std::array<double, 7> m_zoom{1, 1, 1, 1, 1, 1, 1}; // per page, for the run
    bool m_runBegun = false;
    bool m_interruptedRun = false; // the run before this one did not end through the quit path
    int m_lastPage = 1; // the page on view before the bookmark panel, for its double click
    double m_dot1Left = 3000;
    double m_dot2Left = 7500;
};

/// The label and the box of page N's tab.
int tabLabelNumber(int page);
int tabBoxNumber(int page);

} // namespace orvana
