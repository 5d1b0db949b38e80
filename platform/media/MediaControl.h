#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <memory>

class QLabel;
class QTemporaryDir;
class QToolButton;

namespace orvana {

class AudioPlayer;
class MidiRenderer;

/// A multimedia control: a row of nine transport buttons (previous, next, play, pause, back,
/// step, stop, record, eject) over a line that shows the position and length of the open
/// file as "m:ss / m:ss", and below it what the control is doing or why it cannot.
///
/// setFileName() opens a file: a wave file (or anything else the system's media framework
/// plays) goes to the sound output at once; a MIDI file is first made into sound with FluidSynth
/// and a General MIDI soundfont, into a temporary wave file that the control owns and removes,
/// and then plays the same way. Sound goes to the system's default output; where there is no
/// sound card the media framework plays into a silent sink, in real time all the same.
///
/// Every button starts disabled and visible; the window using the control decides which are
/// usable. A click on a usable button first emits ButtonClick, whose handler may set cancel
/// to skip the button's own action:
/// - Play plays from the current position (from the start once the end was reached; a play
///   pressed while a MIDI file is still being made starts as soon as it is ready).
/// - Pause pauses; pressed while paused it plays on.
/// - Stop stops and goes back to the start. Prev goes to the start, Next to the end.
/// - Back and Step move five seconds back or on.
/// - Record and Eject have nothing to do with a file and do nothing of their own.
///
/// The buttons and the text lines are children of the control and die with it; so do the
/// player and any temporary file.
class MediaControl : public QWidget
{
    Q_OBJECT
public:
    enum Button { Prev, Next, Play, Pause, Back, Step, Stop, Record, Eject };
    Q_ENUM(Button)
    static constexpr int kButtonCount = 9;

    enum class Mode { NotOpen, Opening, Stopped, Playing, Paused };
    Q_ENUM(Mode)

    explicit MediaControl(QWidget *parent = nullptr);
    ~MediaControl() override;

    /// The soundfonts MIDI files are played with, the first usable one taken; by default
    /// MidiRenderer::defaultSoundFonts().
    void setSoundFonts(const QStringList &candidates) { m_soundFonts = candidates; }

    /// The open file, empty while none is.
    QString FileName() const { return m_fileName; }
    /// Closes what was open and opens @p file. False, with message() saying why and nothing
    /// open, when it cannot even begin (no such file, a MIDI file with no soundfont
    /// installed); a file the media framework turns down later is reported in message() and
    /// leaves nothing open.
    bool setFileName(const QString &file);

    void setButtonEnabled(Button button, bool enabled);
    bool isButtonEnabled(Button button) const;
    void setButtonVisible(Button button, bool visible);
    bool isButtonVisible(Button button) const;
    QToolButton *button(Button button) const { return m_buttons.at(std::size_t(button)); }

    Mode mode() const { return m_mode; }
    /// Position and length of the open file, in milliseconds.
    qint64 position() const { return m_position; }
    qint64 length() const { return m_length; }
    /// "m:ss / m:ss" while a file is open, else empty; what the time line shows.
    QString timeText() const;
    /// What the control is doing, or why it cannot; what the line below the time shows.
    QString message() const;

    /// The button's own action, as when it is clicked and the click is not cancelled.
    void press(Button button);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    /// A usable button was clicked; set @p cancel to skip its own action.
    void ButtonClick(MediaControl::Button button, bool &cancel);
    void modeChanged(MediaControl::Mode mode);
    void positionChanged(qint64 position);
    /// Playing reached the end of the file.
    void Done();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buttonClicked(Button button);
    void close();
    void openInPlayer(const QString &path);
    void onMediaStatus(int status);
    void onPlayerError(const QString &text);
    void onRenderFinished();
    void onRenderFailed();
    void setMode(Mode mode);
    void setPosition(qint64 position);
    void setMessage(const QString &text);
    void showTime();
    void placeChildren();
    void paintGlyphs();
    int columnsFor(int width) const;

    std::array<QToolButton *, kButtonCount> m_buttons{};
    QLabel *m_time;
    QLabel *m_message;
    AudioPlayer *player();
    // Made when the first file is opened: the media framework is loaded with it.
    std::unique_ptr<AudioPlayer> m_player;
    MidiRenderer *m_renderer;
    std::unique_ptr<QTemporaryDir> m_tempDir;
    QStringList m_soundFonts;
    QString m_fileName;
    QString m_renderedFile;
    Mode m_mode = Mode::NotOpen;
    qint64 m_position = 0;
    qint64 m_length = 0;
    bool m_atEnd = false;
    bool m_playWhenReady = false;
    int m_renderCount = 0;
};

} // namespace orvana
