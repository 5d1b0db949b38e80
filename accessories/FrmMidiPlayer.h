#pragma once

#include "Form.h"

namespace orvana {

class MediaControl;

/// The MIDI and wave player: a transport control and the file-open box that feeds it.
///
/// At load only the control's eject button is usable. Eject asks for a file (MIDI selected
/// among all files, MIDI and wave); once the control has the file, play, pause, stop and
/// eject are usable and the window narrows to 1665 twips. Cancelling the box, or a file the
/// control cannot take, leaves everything as it was. Playing, pausing and stopping are the
/// control's own work.
///
/// Closing the window only hides it: the file stays open, and plays on if it was playing,
/// until the program ends. The form object is owned by the registry.
class frmMidiPlayer : public Form
{
    Q_OBJECT
public:
    explicit frmMidiPlayer(FormRegistry &registry);

    /// The file-open box's entries, in order, and the one selected at first.
    static QStringList fileFilters();
    static constexpr int kSelectedFilter = 1;

    // Controls, valid while loaded.
    MediaControl *MMControl1() const { return m_mmControl1; }

    // Event procedures.
    /// The eject button's click: the file choice.
    void MMControl1_EjectClick(bool &Cancel);

protected:
    QWidget *createWindow() override;
    void Form_Load() override;
    bool closeUnloads() const override { return false; }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeControl();

    MediaControl *m_mmControl1 = nullptr;
};

} // namespace orvana
