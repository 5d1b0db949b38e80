#pragma once

#include "Form.h"

#include <QPoint>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;

namespace orvana {

class DisplayModes;

/**
 * @brief The settings dialog: start page, language, mail identity, address-bar animation,
 * cache preferences, skin, a full reset, and the screen resolution.
 *
 * While it is open the main window is not loaded: both ways in unload the main window first,
 * and OK and Cancel load it again, so that its initialisation reads every changed setting and
 * text. The animation box, the speed slider and Standard Skin write at once; the rest waits
 * for OK. OK and Cancel only hide the dialog, so the File menu shows it again exactly as it
 * was left (a language option still selected resets again on the next OK); the Settings
 * button always starts it afresh. Reset Settings hands over to the language chooser and
 * unloads the dialog.
 *
 * Keyboard: Tab walks the groups top to bottom, left column first; Enter is OK (or presses
 * the focused button); Escape and the close box are Cancel.
 *
 * The form object is owned by the registry. It reaches the main window, the language chooser,
 * the Load Skin dialog, the mail checker's settings and frmSystemSettings by name through the
 * registry, so it needs none of their libraries; a form not registered is simply not opened.
 * The display-mode service must outlive the form.
 */
class frmSettings : public Form
{
    Q_OBJECT
public:
    frmSettings(FormRegistry &registry, DisplayModes &displayModes);

    /// The File menu's way in: the main window goes, and the dialog comes back as it was left
    /// (or is created, when it does not exist).
    void openFromMenu();
    /// The Settings button's way in: the main window goes, and the dialog starts afresh.
    void openFresh();

    // Controls, valid while loaded.
    QGroupBox *Frame(int n) const;
    QLabel *Label(int n) const;
    QLineEdit *Text(int n) const;
    QRadioButton *Option(int n) const;
    QCheckBox *Check(int n) const;
    QPushButton *Command(int n) const;
    QComboBox *Combo1() const { return m_combo1; }
    QSlider *Slider1() const { return m_slider1; }

    // Event procedures.
    void Check3_Click();
    void Slider1_Change();
    /// OK.
    void Command1_Click();
    /// Load Skin.
    void Command2_Click();
    /// Standard Skin.
    void Command3_Click();
    /// Cancel.
    void Command4_Click();
    /// Applies the resolution the combo box names, when it names one exactly.
    void Command5_Click();
    /// Reset Settings.
    void Command6_Click();
    /// Email checker.
    void Command7_Click();
    /// SystemSettings.
    void Command8_Click();

    /// Switches the display the dialog is on to @p width by @p height pixels (each rounded to
    /// a whole number). A display that cannot take that size is left as it is, and the user is
    /// told so in a message.
    void ChangeScreenRes(float width, float height);

    /// The five resolutions the combo box offers, in their order.
    static QStringList resolutions();

protected:
    QWidget *createWindow() override;
    void Form_Load() override;
    void Form_Unload() override;
    bool closeUnloads() const override { return false; }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void unloadMain();
    /// Loads the main window afresh and shows it: a main window that another dialog brought
    /// back meanwhile is made again, or it would not show what this dialog wrote.
    void recreateMain();
    void openForm(const QString &name);
    /// Puts the window back on the output after a switch left it partly outside.
    void keepOnOutput(const QRect &outputGeometry);

    DisplayModes &m_displayModes;
    /// Where the main window was when the dialog was asked for: a new dialog opens there.
    std::optional<QPoint> m_placeNear;
    bool m_loading = false;

    QGroupBox *m_frames[7] = {};
    QLabel *m_labels[8] = {};
    QLineEdit *m_texts[5] = {};
    QRadioButton *m_options[4] = {};
    QCheckBox *m_checks[4] = {};
    QPushButton *m_commands[9] = {};
    QComboBox *m_combo1 = nullptr;
    QSlider *m_slider1 = nullptr;
};

} // namespace orvana
