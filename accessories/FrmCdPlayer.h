#pragma once

#include "Form.h"

#include <QPointer>
#include <QStringList>
#include <QTimer>

class QLabel;
class QLineEdit;
class QPushButton;

namespace orvana {

class Mci;

/**
 * @brief The CD player: play, pause, stop, fast forward and rewind by a step, next and
 * previous track, the drive's door, and a display of the track and time, the number of tracks,
 * the total time and the current track's length.
 *
 * Every operation is one command string to the CD audio device, opened under the alias "cd"
 * on the drive or disc image that section "CdPlayer", key "Device" of the store names (the
 * default drive when empty), read each time the window loads. A one-second timer refreshes
 * the display and the buttons from the device's status. A device that cannot be opened is
 * reported in one message box, and the player closes again; nothing else of the program is
 * touched. A double click on the time display (or Enter on it) asks for the step.
 *
 * The window is destroyed when closed, which closes every device the player opened; the next
 * showing starts afresh. The form object is owned by the registry; the Mci object must
 * outlive it.
 */
class frmCdPlayer : public Form
{
    Q_OBJECT
public:
    frmCdPlayer(FormRegistry &registry, Mci &mci);

    /// The title of the player's message boxes: the program's.
    static QString programTitle();

    // Controls, valid while loaded.
    QLineEdit *timeWindow() const { return m_timeWindow; }
    QPushButton *btrack() const { return m_btrack; }
    QPushButton *rew() const { return m_rew; }
    QPushButton *play() const { return m_play; }
    QPushButton *ff() const { return m_ff; }
    QPushButton *ftrack() const { return m_ftrack; }
    QPushButton *pause() const { return m_pause; }
    QPushButton *stopbtn() const { return m_stopbtn; }
    QPushButton *eject() const { return m_eject; }
    QPushButton *Command2() const { return m_command2; }
    QLabel *totalplay() const { return m_totalplay; }
    QLabel *tracktime() const { return m_tracktime; }
    QTimer *Timer1() const { return m_timer1; }

    // Window state.
    qint32 step() const { return m_step; }
    bool discLoaded() const { return m_loaded; }
    bool playing() const { return m_playing; }
    qint16 tracks() const { return m_tracks; }
    qint16 currentTrack() const { return m_currentTrack; }
    qint16 minute() const { return m_minute; }
    qint16 second() const { return m_second; }
    /// The device's replies to the length queries, index 1 to tracks().
    QStringList trackLengths() const { return m_trackLengths; }
    quint32 lastError() const { return m_lastError; }
    QString commandText() const { return m_commandText; }

    /// Sends @p command with the window as callback, keeps the code as lastError() and, when
    /// @p showErrors is set and the code is not 0, shows the device's text for it. True on 0.
    bool SendMci(const QString &command, bool showErrors);
    void RefreshDisplay();

    // Event procedures.
    void Timer1_Timer();
    void play_Click();
    void pause_Click();
    void stopbtn_Click();
    void ff_Click();
    void rew_Click();
    void ftrack_Click();
    void btrack_Click();
    void eject_Click();
    void Command2_Click();
    void timeWindow_DblClick();

protected:
    QWidget *createWindow() override;
    void Form_Load() override;
    void Form_Unload() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPushButton *button(QWidget *window, const char *name, const QString &caption,
                        const QString &accessibleName, int left, int top, bool enabled,
                        void (frmCdPlayer::*handler)());
    QString query(const QString &command, int size = 30);
    void skip(bool forward);
    void setTransportEnabled(bool enabled);

    Mci &m_mci;

    QLineEdit *m_timeWindow = nullptr;
    QPushButton *m_btrack = nullptr;
    QPushButton *m_rew = nullptr;
    QPushButton *m_play = nullptr;
    QPushButton *m_ff = nullptr;
    QPushButton *m_ftrack = nullptr;
    QPushButton *m_pause = nullptr;
    QPushButton *m_stopbtn = nullptr;
    QPushButton *m_eject = nullptr;
    QPushButton *m_command2 = nullptr;
    QLabel *m_totalplay = nullptr;
    QLabel *m_tracktime = nullptr;
    QPointer<QTimer> m_timer1;

    qint32 m_step = 5;
    bool m_loaded = false;
    bool m_playing = false;
    qint16 m_tracks = 0;
    qint16 m_currentTrack = 0;
    qint16 m_minute = 0;
    qint16 m_second = 0;
    QStringList m_trackLengths;
    quint32 m_lastError = 0;
    QString m_commandText;
};

} // namespace orvana
