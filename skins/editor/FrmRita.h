#pragma once

#include "Form.h"
#include "SkinPicture.h"

#include <QColor>
#include <QPointF>
#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

namespace orvana {

class DirListBox;
class DriveListBox;
class PictureBox;
class SkinCanvas;
class StatusBar;

/**
 * The skin editor: a small paint program with one canvas for each skin picture, a tool box
 * with a palette and a pen size, and a Save Skin panel that writes the pictures into a folder.
 *
 * Controls keep the designed names. Canvases: Picture1 ("Menu"), Picture14 to Picture28
 * except the swatches' numbers (see canvas()); swatches: Picture2 to Picture13 except
 * Picture9, the colour bar; Label8 is the caption above the Stop canvas, which the Menu
 * canvas's brush also uses as a read-out; Label17 and Slider1 the pen size; the tool buttons
 * cmdritalite, cmdsuddalite, Command1, Command5, Command6, Command8; Command2 More Colors...,
 * Command3 SAVE, Command4 LOAD, Command7 Exit; Frame1 the tool box; Frame2 the Save Skin
 * panel with Drive1, Dir1, Text1, Command10 (Create path) and Command9 (Save); StatusBar1.
 *
 * One tool state serves every canvas: the tool, whether a button is pressed, the last point
 * (twips) and the pen colour. The Menu canvas has the richer handlers (a brush stamp the pen
 * size sets, a thick line, the pointer read-out); the other canvases paint thin lines.
 *
 * The editor reads and writes no settings. Save writes "menu.bmp", "pager.bmp" and
 * "pgritem.bmp" always and every other canvas that was drawn on or loaded, as 24-bit
 * bitmaps; a folder or file that cannot be made is reported with its path and reason, and
 * nothing written before is taken back. The window is destroyed when closed, so every
 * opening starts with blank canvases.
 */
class frmRita : public Form
{
    Q_OBJECT
public:
    explicit frmRita(FormRegistry &registry);
    ~frmRita() override;

    /// What a canvas stands for: its designed number, caption and the skin file it is saved as.
    struct CanvasInfo
    {
        int number;
        const char *caption;
        int widthTwips, heightTwips;
        SkinPicture file;
        bool alwaysSaved;
    };
    /// The sixteen canvases in the order Save writes them.
    static const std::array<CanvasInfo, 16> &canvases();

    /// Swatch numbers with their colours (0x00BBGGRR) and names.
    struct SwatchInfo
    {
        int number;
        quint32 colour;
        const char *name;
    };
    static const std::array<SwatchInfo, 10> &swatches();

    // Controls, valid while loaded.
    /// Canvas Picture<n>, or nullptr when n is not a canvas.
    SkinCanvas *canvas(int n) const;
    /// Swatch Picture<n>, or nullptr when n is not a swatch.
    PictureBox *swatch(int n) const;
    PictureBox *Picture9() const { return m_picture9; }
    QLabel *Label8() const { return m_label8; }
    QLabel *Label17() const { return m_label17; }
    /// The caption above canvas Picture<n>.
    QLabel *captionOf(int n) const;
    QSlider *Slider1() const { return m_slider1; }
    StatusBar *StatusBar1() const { return m_statusBar1; }
    QGroupBox *Frame1() const { return m_frame1; }
    QGroupBox *Frame2() const { return m_frame2; }
    DriveListBox *Drive1() const { return m_drive1; }
    DirListBox *Dir1() const { return m_dir1; }
    QLineEdit *Text1() const { return m_text1; }
    QPushButton *cmdritalite() const { return m_cmdritalite; }
    QPushButton *cmdsuddalite() const { return m_cmdsuddalite; }
    /// Command1 to Command10.
    QPushButton *Command(int n) const;

    // The tool state.
    QString tool() const { return m_tool; }
    bool pressed() const { return m_pressed; }
    QPointF lastPoint() const { return m_last; }
    QColor penColour() const { return m_pen; }
    /// The colour bar's colour, which Fill paints with.
    QColor barColour() const;

    // Event procedures.
    void cmdritalite_Click();  ///< Paint
    void cmdsuddalite_Click(); ///< Erase
    void Command8_Click();     ///< Clear
    void Command5_Click();     ///< Line
    void Command6_Click();     ///< Circle
    void Command1_Click();     ///< Fill
    void Command2_Click();     ///< More Colors...
    void Command3_Click();     ///< SAVE: shows the Save Skin panel
    /// LOAD: a picture of a skin folder is chosen, and that folder's pictures are loaded
    /// into the canvases that stand for them.
    void Command4_Click();
    void Command7_Click();  ///< Exit
    void Command9_Click();  ///< Save
    void Command10_Click(); ///< Create path
    void Drive1_Change();
    void Dir1_Change();
    /// A click on swatch Picture<n> (Picture2_Click to Picture13_Click).
    void swatchClick(int n);

    /// The canvases' pointer handlers (Picture1_MouseDown, Picture14_MouseMove, ...), with the
    /// position in twips. A number that is not a canvas does nothing.
    void Picture_MouseDown(int n, Qt::MouseButton button, double x, double y);
    void Picture_MouseMove(int n, Qt::MouseButtons buttons, double x, double y);
    void Picture_MouseUp(int n, Qt::MouseButton button, double x, double y);

    /// Loads every skin picture of @p folder into the canvas that stands for it; returns how
    /// many were loaded.
    int loadSkinFolder(const QString &folder);

protected:
    QWidget *createWindow() override;
    void Form_Load() override;

private:
    QWidget *buildCanvases(QWidget *parent);
    QGroupBox *buildToolBox(QWidget *parent);
    QGroupBox *buildSavePanel(QWidget *parent);
    void selectTool(const char *tool, const char *status);
    void choose(const QColor &colour);
    void stamp(SkinCanvas *canvas, double x, double y);
    void thickLine(SkinCanvas *canvas, QPointF from, double x, double y);
    void showFailure(const QString &text);
    void refreshDir1();

    std::array<SkinCanvas *, 29> m_canvases{};
    std::array<PictureBox *, 14> m_swatches{};
    std::array<QLabel *, 29> m_captions{};
    std::array<QPushButton *, 11> m_commands{};
    PictureBox *m_picture9 = nullptr;
    QLabel *m_label8 = nullptr;
    QLabel *m_label17 = nullptr;
    QSlider *m_slider1 = nullptr;
    StatusBar *m_statusBar1 = nullptr;
    QGroupBox *m_frame1 = nullptr;
    QGroupBox *m_frame2 = nullptr;
    DriveListBox *m_drive1 = nullptr;
    DirListBox *m_dir1 = nullptr;
    QLineEdit *m_text1 = nullptr;
    QPushButton *m_cmdritalite = nullptr;
    QPushButton *m_cmdsuddalite = nullptr;

    QString m_tool;
    bool m_pressed = false;
    QPointF m_last;
    QColor m_pen;
    // The colour dialog's own colour: what it opens with and what it reports on Cancel.
    QColor m_dialogColour;
};

} // namespace orvana
