#pragma once

#include "Form.h"

#include <QColor>
#include <QPointer>
#include <array>
#include <optional>

class QLabel;
class QPushButton;
class QRadioButton;

namespace orvana {

class AnimationWidget;
class DirListBox;
class DriveListBox;
class PictureBox;

/**
 * What the two skin choosers share: browse to a folder, preview its sixteen pictures and its
 * animation, choose the main window's background mode and colour, and confirm.
 *
 * Controls keep the designed names: Label1, Drive1 (drive list), Dir1 (directory list),
 * Picture2 to Picture17 (previews), Animation1, Label2, Option1 (Color), Option2 (Picture),
 * Picture1 (colour swatch), Command3 (View), Command1 (confirm) and, where the chooser has
 * one, Command2 (Cancel).
 *
 * The store is written only by the confirm: every move and every option change is held in
 * the window until then, so Cancel or the close box leave the store exactly as it was. The
 * confirm writes "ColorPicture", "ColPic", "Vald", "Backcolor" and "Katalog" in one
 * transaction, unloads the chooser and re-creates the main window, whose load reads them.
 *
 * Nothing here reports a missing or broken skin file: a preview that cannot be loaded keeps
 * what it showed. A place or folder that cannot be opened is reported in a message box and
 * the lists stay where they were. The form object is owned by the registry; the window, with
 * everything the user did in it, exists from the showing to the confirm or cancel.
 */
class SkinChooser : public Form
{
    Q_OBJECT
public:
    ~SkinChooser() override;

    // Controls, valid while loaded.
    QLabel *Label1() const { return m_label1; }
    QLabel *Label2() const { return m_label2; }
    DriveListBox *Drive1() const { return m_drive1; }
    DirListBox *Dir1() const { return m_dir1; }
    /// Picture1 (the swatch) and the previews Picture2 to Picture17; nullptr otherwise.
    PictureBox *Picture(int n) const;
    AnimationWidget *Animation1() const { return m_animation1; }
    QRadioButton *Option1() const { return m_option1; }
    QRadioButton *Option2() const { return m_option2; }
    QPushButton *Command1() const { return m_command1; }
    /// nullptr in a chooser without Cancel.
    QPushButton *Command2() const { return m_command2; }
    QPushButton *Command3() const { return m_command3; }

    /// The swatch's colour in the stored form 0x00BBGGRR (or the system colour it was
    /// opened with).
    quint32 swatchColour() const { return m_backcolor; }

    // Event procedures.
    /// The user picked a place in the drive list: the directory list moves there.
    void Drive1_Change();
    /// The directory list moved: folder rule, animation, previews, confirm button.
    void Dir1_Change();
    void Option1_Click();
    void Option2_Click();
    /// The swatch: the colour dialog.
    void Picture1_Click();
    /// View: the background viewer for the folder on show.
    void Command3_Click();
    /// The confirm (Save or OK).
    void Command1_Click();
    /// Cancel: the chooser goes, and the store keeps what it had.
    void Command2_Click();

protected:
    SkinChooser(FormRegistry &registry, const QString &name);

    /// The window caption as designed, kept when the language gives none.
    virtual QString designedCaption() const = 0;
    /// Command1's caption as designed.
    virtual QString designedConfirmCaption() const = 0;
    /// Whether the window caption is taken from the language texts.
    virtual bool captionFromLanguage() const = 0;
    /// Whether the chooser has a Cancel button.
    virtual bool hasCancel() const = 0;
    /// Runs when the chooser goes without a confirm (Cancel, close box, quit).
    virtual void closedWithoutConfirm() {}

    QWidget *createWindow() override;
    void Form_Load() override;
    void Form_Unload() override;

private:
    void buildPreviews(QWidget *panel);
    void moveTo(const QString &folder);
    void setDialogColour(const QColor &colour);
    void showOpenFailure(const QString &place);
    QString languageText(const char *key, const QString &designed) const;

    QLabel *m_label1 = nullptr;
    QLabel *m_label2 = nullptr;
    DriveListBox *m_drive1 = nullptr;
    DirListBox *m_dir1 = nullptr;
    std::array<PictureBox *, 18> m_pictures{};
    AnimationWidget *m_animation1 = nullptr;
    QRadioButton *m_option1 = nullptr;
    QRadioButton *m_option2 = nullptr;
    QPushButton *m_command1 = nullptr;
    QPushButton *m_command2 = nullptr;
    QPushButton *m_command3 = nullptr;

    // What the confirm will write, held until then.
    std::optional<QString> m_colorPicture;
    quint32 m_backcolor = 0;
    bool m_confirmed = false;
};

} // namespace orvana
