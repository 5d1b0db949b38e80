/*
 * Renders a MIDI file into a wave file in slices driven by a zero-interval timer. start() resets
 * the previous state, checks the soundfont list and the file, loads the FluidSynth library and
 * builds a Synth that holds the settings, synth, player and file renderer. renderSlice() then
 * pushes blocks through the file renderer for about kSliceMs per turn, until the piece ends, the
 * cap is reached or a write fails, and then emits finished() or failed(). The Synth is the only
 * live render state: destroying it closes the wave file, and cancel(), fail() and the end of a
 * render all do that.
 */
#include "MidiRenderer.h"

#include "FluidSynthLibrary.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

namespace orvana {

namespace {

// Every frame count and every length in milliseconds below is derived from this rate.
constexpr double kSampleRate = 44100.0;
// Work done per turn of the event loop: short enough that the windows keep answering.
constexpr qint64 kSliceMs = 15;

// FluidSynth writes its complaints to the terminal; keep the last error for the user and let
// the rest go.
thread_local QString lastFluidError;

// Only panic and error messages reach here (see quietFluidSynth); the latest one is kept so that
// renderSlice can append it to its failure message.
void keepFluidError(int level, const char *message, void *)
{
    if (level <= FLUID_ERR)
        lastFluidError = QString::fromLocal8Bit(message);
}

void quietFluidSynth(const FluidSynthLibrary *fs)
{
    // A function-local static runs its initializer once per process, so the log handlers are set
    // on the first call only, with the library passed that time; later calls do nothing.
    static const bool done = [fs] {
        fs->fluid_set_log_function(FLUID_PANIC, keepFluidError, nullptr);
        fs->fluid_set_log_function(FLUID_ERR, keepFluidError, nullptr);
        // A null function drops every message of these milder levels.
        fs->fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
        fs->fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
        fs->fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
        return true;
    }();
    Q_UNUSED(done);
}

} // namespace

// Owns the FluidSynth objects of one render; resetting the pointer that holds it ends the render.
// framesPerBlock is how many frames each process_block call writes, read from audio.period-size.
struct MidiRenderer::Synth
{
    fluid_settings_t *settings = nullptr;
    fluid_synth_t *synth = nullptr;
    fluid_player_t *player = nullptr;
    fluid_file_renderer_t *renderer = nullptr;
    int framesPerBlock = 64;

    ~Synth()
    {
        const FluidSynthLibrary *fs = FluidSynthLibrary::get(); // there when a synth was made
        // The renderer closes the wave file, writing its final sizes; the player and the
        // synth it plays on go after it.
        if (renderer)
            fs->delete_fluid_file_renderer(renderer);
        if (player)
            fs->delete_fluid_player(player);
        if (synth)
            fs->delete_fluid_synth(synth);
        if (settings)
            fs->delete_fluid_settings(settings);
    }
};

MidiRenderer::MidiRenderer(QObject *parent) : QObject(parent), m_timer(new QTimer(this))
{
    // A zero interval fires on every pass of the event loop, so slices follow one another without
    // waiting while the windows still get their turns.
    m_timer->setInterval(0);
    connect(m_timer, &QTimer::timeout, this, &MidiRenderer::renderSlice);
}

MidiRenderer::~MidiRenderer() = default;

QStringList MidiRenderer::defaultSoundFonts()
{
    const QString folder = QStringLiteral("/usr/share/sounds/sf2/");
    return {folder + QStringLiteral("TimGM6mb.sf2"), folder + QStringLiteral("default-GM.sf2"),
            folder + QStringLiteral("FluidR3_GM.sf2"),
            QStringLiteral("/usr/share/soundfonts/default.sf2")};
}

QString MidiRenderer::findSoundFont(const QStringList &candidates)
{
    for (const QString &path : candidates) {
        const QFileInfo info(path);
        // The canonical path follows symbolic links. An empty list, or one with no readable file,
        // yields the empty text that start() checks for.
        if (info.isFile() && info.isReadable())
            return info.canonicalFilePath();
    }
    return {};
}

bool MidiRenderer::isMidiFile(const QString &path)
{
    QFile file(path);
    // Standard MIDI files begin with this header chunk tag; an unreadable or shorter file fails
    // the comparison.
    return file.open(QIODevice::ReadOnly) && file.read(4) == "MThd";
}

bool MidiRenderer::isRunning() const
{
    // The timer runs only while a Synth is rendering: start() starts it last, and every other path
    // stops it.
    return m_timer->isActive();
}

void MidiRenderer::cancel()
{
    m_timer->stop();
    // No signal is emitted; the caller that cancels decides what becomes of the wave file.
    m_synth.reset();
}

bool MidiRenderer::start(const QString &midiFile, const QString &waveFile,
                         const QStringList &soundFonts)
{
    // A render still running is dropped first, which closes its wave file, and all per-render
    // state is reset. A start() that fails therefore leaves nothing running, and errorString()
    // holds only the new reason.
    m_timer->stop();
    m_synth.reset();
    m_error.clear();
    m_frames = 0;
    m_lengthMs = 0;
    m_sawMusic = false;
    m_midiName = QFileInfo(midiFile).fileName();
    // Cleared so that a later failure message shows only an error logged during this render.
    lastFluidError.clear();

    // The soundfont is looked for before the file is read or the library loaded, so a missing
    // soundfont is reported even for a valid MIDI file.
    const QString soundFont = findSoundFont(soundFonts);
    if (soundFont.isEmpty()) {
        m_error = tr("MIDI files cannot be played: no General MIDI soundfont is installed "
                     "(looked for %1). Install the package timgm6mb-soundfont.")
                      .arg(soundFonts.join(QStringLiteral(", ")));
        return false;
    }
    if (!isMidiFile(midiFile)) {
        m_error = tr("%1 is not a MIDI file.").arg(QFileInfo(midiFile).fileName());
        return false;
    }

    QString loadError;
    const FluidSynthLibrary *fs = FluidSynthLibrary::get(&loadError);
    if (!fs) {
        m_error = tr("MIDI files cannot be played: the FluidSynth library cannot be loaded "
                     "(%1). Install the package libfluidsynth3.")
                      .arg(loadError);
        return false;
    }
    quietFluidSynth(fs);

    // Built in a local pointer: every early return below destroys it, which deletes only the
    // members already created, in the destructor's order.
    auto synth = std::make_unique<Synth>();
    synth->settings = fs->new_fluid_settings();
    fluid_settings_t *s = synth->settings;
    const QByteArray waveName = QFile::encodeName(QDir::toNativeSeparators(waveFile));
    // Each setting is tried only if the ones before it succeeded; the wave file gets 16-bit
    // samples at kSampleRate.
    bool configured =
        s && fs->fluid_settings_setstr(s, "audio.file.name", waveName.constData()) == FLUID_OK &&
        fs->fluid_settings_setstr(s, "audio.file.type", "wav") == FLUID_OK &&
        fs->fluid_settings_setstr(s, "audio.file.format", "s16") == FLUID_OK &&
        fs->fluid_settings_setnum(s, "synth.sample-rate", kSampleRate) == FLUID_OK &&
        // Timed by the samples made, not by the clock: as fast as it renders.
        fs->fluid_settings_setstr(s, "player.timing-source", "sample") == FLUID_OK &&
        fs->fluid_settings_setint(s, "synth.lock-memory", 0) == FLUID_OK;
    if (configured)
        fs->fluid_settings_getint(s, "audio.period-size", &synth->framesPerBlock);
    if (configured)
        synth->synth = fs->new_fluid_synth(s);
    if (!synth->synth) {
        m_error = tr("The MIDI synthesizer could not be set up.");
        return false;
    }
    // This call returns a font id on success, so only FLUID_FAILED marks an error.
    if (fs->fluid_synth_sfload(synth->synth, QFile::encodeName(soundFont).constData(), 1) ==
        FLUID_FAILED) {
        m_error = tr("The soundfont %1 could not be read.").arg(soundFont);
        return false;
    }
    synth->player = fs->new_fluid_player(synth->synth);
    if (!synth->player ||
        fs->fluid_player_add(synth->player, QFile::encodeName(midiFile).constData()) != FLUID_OK ||
        fs->fluid_player_play(synth->player) != FLUID_OK) {
        m_error = tr("%1 could not be read.").arg(QFileInfo(midiFile).fileName());
        return false;
    }
    synth->renderer = fs->new_fluid_file_renderer(synth->synth);
    if (!synth->renderer) {
        m_error = tr("No room for the sound of %1 in %2.")
                      .arg(QFileInfo(midiFile).fileName(), QFileInfo(waveFile).absolutePath());
        return false;
    }
    if (synth->framesPerBlock <= 0)
        synth->framesPerBlock = 64;
    m_synth = std::move(synth);
    // From here the timer drives renderSlice(), and one of finished() or failed() follows unless
    // cancel() comes first.
    m_timer->start();
    return true;
}

void MidiRenderer::renderSlice()
{
    if (!m_synth) {
        m_timer->stop();
        return;
    }
    const FluidSynthLibrary *fs = FluidSynthLibrary::get(); // loaded by start()
    // With kMaxSeconds at 1800 this is 79,380,000 frames; rendering stops there even if the player
    // runs on.
    const qint64 maxFrames = qint64(kMaxSeconds) * qint64(kSampleRate);
    QElapsedTimer slice;
    slice.start();
    bool done = false;
    // The clock is checked only after each batch of 64 blocks, so a slice can run past kSliceMs by
    // one batch. With 64-frame blocks a batch is 4096 frames, about 93 ms of sound.
    while (!done && slice.elapsed() < kSliceMs) {
        for (int i = 0; i < 64 && !done; ++i) {
            if (fs->fluid_file_renderer_process_block(m_synth->renderer) != FLUID_OK) {
                fail(tr("The sound of the MIDI file could not be written. %1")
                         .arg(lastFluidError)
                         .trimmed());
                return;
            }
            m_frames += m_synth->framesPerBlock;
            fluid_player_t *player = m_synth->player;
            // The piece is over once its last event has played and the last note has died
            // away; the player itself runs on for a while after that in silence.
            const int total = fs->fluid_player_get_total_ticks(player);
            // Once set this stays set: a player that reports a total tick count even once has
            // found events in the file.
            m_sawMusic = m_sawMusic || total > 0;
            const bool lastEventPlayed =
                total > 0 && fs->fluid_player_get_current_tick(player) >= total;
            // Any of three conditions ends the render: the player has stopped, or every event has
            // played and no voice still sounds, or the frame cap is reached.
            done =
                fs->fluid_player_get_status(player) != FLUID_PLAYER_PLAYING ||
                (lastEventPlayed && fs->fluid_synth_get_active_voice_count(m_synth->synth) == 0) ||
                m_frames >= maxFrames;
        }
    }
    if (!done)
        return;
    m_timer->stop();
    m_synth.reset(); // closes the wave file
    if (!m_sawMusic) {
        // The player gave up on the file (cut short, damaged) or it holds no notes at all.
        m_error = tr("%1 holds no music that can be played.").arg(m_midiName);
        emit failed();
        return;
    }
    // Whole blocks are counted, so the length can run over the sound by up to one block. For
    // example, 441000 frames give 441000 × 1000 / 44100 = 10000 ms.
    m_lengthMs = m_frames * 1000 / qint64(kSampleRate);
    emit finished();
}

void MidiRenderer::fail(const QString &message)
{
    // Tears down the same way as cancel(), but also records the message and emits failed();
    // callers return right after, because the Synth is gone.
    m_timer->stop();
    m_synth.reset();
    m_error = message;
    emit failed();
}

} // namespace orvana
