/*
 * Carries out parsed commands on one disc. execute() sends play, seek, set and status to their own
 * methods and handles pause, resume, stop, info and capability inline. The position is kept in
 * sectors: m_position while the output is idle, and while a stretch is active it is worked out
 * from the output's elapsed time, capped at the stretch's end. Most commands first call
 * syncMedia(), so a disc that has just appeared resets the position and one that has gone stops
 * the output. A play hands the output a CdAudioStream over [from, to); the output's finished()
 * sets the position to the end and becomes playFinished().
 */
#include "CdAudioDevice.h"

#include "CdAudioOutput.h"
#include "CdAudioStream.h"
#include "CdDisc.h"
#include "MciError.h"
#include "MciParser.h"

#include <QTimer>

namespace orvana::mci {

CdAudioDevice::CdAudioDevice(std::unique_ptr<CdDisc> disc, QObject *parent)
    : QObject(parent), m_disc(std::move(disc)), m_output(std::make_unique<CdAudioOutput>())
{
    // Routing the natural end through onOutputFinished() moves the position to the end before
    // playFinished() goes out.
    connect(m_output.get(), &CdAudioOutput::finished, this, &CdAudioDevice::onOutputFinished);
    // m_hadMedia starts false, so a disc already present here counts as newly arrived and the
    // position starts at its first sector.
    syncMedia();
}

CdAudioDevice::~CdAudioDevice()
{
    // The output's streams read from the disc: they go first.
    m_output.reset();
}

// Acts only on a change against m_hadMedia: the position resets only when a disc appears, and the
// output stops only when it goes. Repeated calls with no change do nothing but report presence.
bool CdAudioDevice::syncMedia()
{
    const bool present = m_disc->mediaPresent();
    if (present && !m_hadMedia)
        m_position = m_disc->toc().firstSector();
    if (!present && m_hadMedia)
        m_output->stop();
    m_hadMedia = present;
    return present;
}

int CdAudioDevice::currentSector() const
{
    // Paused counts as active, so a paused play reports where it stopped rather than the stale
    // m_position.
    if (!m_output->active())
        return m_position;
    // Example: m_playFrom 1000 and 2000 ms elapsed give 1000 + 2 * kFramesPerSecond, never past
    // m_playTo.
    const qint64 frames = m_output->elapsedMs() * kFramesPerSecond / 1000;
    return int(qMin<qint64>(m_playFrom + frames, m_playTo));
}

CdAudioDevice::Mode CdAudioDevice::mode()
{
    // Without a disc, an open door reads as Open and anything else as NotReady.
    if (!syncMedia())
        return m_disc->doorOpen() ? Mode::Open : Mode::NotReady;
    if (m_output->active())
        return m_output->running() ? Mode::Playing : Mode::Paused;
    return Mode::Stopped;
}

void CdAudioDevice::stop()
{
    if (m_output->active()) {
        // Taken before stopping, because once stopped active() is false and currentSector() would
        // return the old m_position.
        m_position = currentSector();
        m_output->stop();
    }
}

void CdAudioDevice::onOutputFinished()
{
    // A later play with no "from" starts here, at the end of the stretch just played.
    m_position = m_playTo;
    emit playFinished();
}

unsigned CdAudioDevice::execute(const Command &command, std::string &reply)
{
    // Cleared first, so verbs that do not reply leave it empty.
    reply.clear();
    switch (command.verb) {
    case Verb::Play:
        return play(command);
    case Verb::Seek:
        return seek(command);
    case Verb::Set:
        return set(command);
    case Verb::Status:
        return status(command, reply);
    case Verb::Pause:
        if (!syncMedia())
            return ErrDeviceNotReady;
        // Pausing when already paused or idle does nothing and still succeeds.
        if (m_output->running())
            m_output->pause();
        return NoError;
    case Verb::Resume:
        if (!syncMedia())
            return ErrDeviceNotReady;
        if (m_output->active())
            m_output->resume();
        return NoError;
    case Verb::Stop:
        if (!syncMedia())
            return ErrDeviceNotReady;
        stop();
        return NoError;
    case Verb::Info:
        reply = "CD audio (libcdio)";
        return NoError;
    case Verb::Capability:
        // Can-record is false, the device type is "cdaudio", and any other capability asked is
        // answered "true".
        if (command.has(Flag::CanRecord))
            reply = "false";
        else if (command.has(Flag::DeviceType))
            reply = "cdaudio";
        else
            reply = "true";
        return NoError;
    case Verb::Open:
    case Verb::Close:
        break;
    }
    return ErrUnsupportedFunction;
}

unsigned CdAudioDevice::play(const Command &command)
{
    // Waiting would mean holding the whole program until the music ends.
    if (command.has(Flag::Wait))
        return ErrWaitForPlay;
    if (!syncMedia())
        return ErrDeviceNotReady;
    const CdToc &toc = m_disc->toc();
    // By default the play runs from where the device stands to the lead-out.
    int from = currentSector();
    int to = toc.leadout;
    if (const std::string *text = command.value(Flag::From))
        if (const unsigned error = parsePosition(toc, m_format, *text, from))
            return error;
    if (const std::string *text = command.value(Flag::To))
        if (const unsigned error = parsePosition(toc, m_format, *text, to))
            return error;
    // from == to is accepted and plays nothing.
    if (from > to)
        return ErrOutOfRange;

    // Resumes only when paused, with no "from", and with the same end. Example: paused on a play
    // to the lead-out, a bare "play" resumes it, but "play to" another position restarts from the
    // current sector.
    if (m_output->active() && !m_output->running() && !command.has(Flag::From) && to == m_playTo) {
        m_output->resume();
        return NoError;
    }
    m_output->stop();
    m_playFrom = from;
    m_playTo = to;
    m_position = from;
    if (from == to) {
        // Nothing to play: done at once, as far as anyone waiting is concerned.
        QTimer::singleShot(0, this, &CdAudioDevice::playFinished);
        return NoError;
    }
    m_output->start(std::make_unique<CdAudioStream>(*m_disc, toc, from, to));
    return NoError;
}

unsigned CdAudioDevice::seek(const Command &command)
{
    if (!syncMedia())
        return ErrDeviceNotReady;
    const CdToc &toc = m_disc->toc();
    int target = toc.firstSector();
    // "to end" takes precedence over "to". With neither, the seek goes to the first sector. The
    // play is stopped without playFinished().
    if (command.has(Flag::ToEnd))
        target = toc.leadout;
    else if (const std::string *text = command.value(Flag::To))
        if (const unsigned error = parsePosition(toc, m_format, *text, target))
            return error;
    m_output->stop();
    m_position = target;
    return NoError;
}

unsigned CdAudioDevice::set(const Command &command)
{
    if (const std::string *format = command.value(Flag::SetTimeFormat)) {
        // The time format is set before any door flag, so a bad format returns before the door
        // moves.
        if (*format == "tmsf")
            m_format = TimeFormat::Tmsf;
        else if (*format == "milliseconds")
            m_format = TimeFormat::Milliseconds;
        else if (*format == "msf")
            m_format = TimeFormat::Msf;
        else
            return ErrBadTimeFormat;
    }
    if (command.has(Flag::DoorOpen)) {
        stop();
        if (!m_disc->openDoor())
            return ErrHardware;
        // Picks up the disc's removal, which stops any output and marks the media as gone.
        syncMedia();
    }
    if (command.has(Flag::DoorClosed)) {
        if (!m_disc->closeDoor())
            return ErrHardware;
        syncMedia();
    }
    return NoError;
}

unsigned CdAudioDevice::trackOf(const Command &command, const CdTrack *&track) const
{
    // Without a track flag, track stays null and the call succeeds. A non-number gives
    // ErrBadInteger and an unknown number gives ErrOutOfRange.
    track = nullptr;
    const std::string *text = command.value(Flag::Track);
    if (!text)
        return NoError;
    int number = 0;
    if (!parseCount(*text, number))
        return ErrBadInteger;
    track = m_disc->toc().track(number);
    return track ? NoError : ErrOutOfRange;
}

unsigned CdAudioDevice::status(const Command &command, std::string &reply)
{
    const bool present = syncMedia();
    // Media present, ready, time format and mode are answered even with no disc; every query after
    // them needs one.
    if (command.has(Flag::MediaPresent)) {
        reply = present ? "true" : "false";
        return NoError;
    }
    if (command.has(Flag::Ready)) {
        reply = present ? "true" : "false";
        return NoError;
    }
    if (command.has(Flag::TimeFormat)) {
        reply = timeFormatName(m_format);
        return NoError;
    }
    if (command.has(Flag::Mode)) {
        switch (mode()) {
        case Mode::NotReady:
            reply = "not ready";
            break;
        case Mode::Open:
            reply = "open";
            break;
        case Mode::Stopped:
            reply = "stopped";
            break;
        case Mode::Playing:
            reply = "playing";
            break;
        case Mode::Paused:
            reply = "paused";
            break;
        }
        return NoError;
    }
    if (!present)
        return ErrDeviceNotReady;

    const CdToc &toc = m_disc->toc();
    const CdTrack *track = nullptr;
    if (const unsigned error = trackOf(command, track))
        return error;
    if (command.has(Flag::NumberOfTracks)) {
        reply = std::to_string(toc.tracks.size());
    } else if (command.has(Flag::Length)) {
        // The length of the named track, or of the whole disc when no track is named.
        reply = lengthText(m_format, track ? track->frames : toc.totalFrames());
    } else if (command.has(Flag::Position)) {
        reply = positionText(toc, m_format, track ? track->start : currentSector());
    } else if (command.has(Flag::CurrentTrack)) {
        reply = std::to_string(toc.trackAt(currentSector())->number);
    } else if (command.has(Flag::StartPosition)) {
        reply = positionText(toc, m_format, toc.firstSector());
    } else if (command.has(Flag::TrackType)) {
        reply = track->audio ? "audio" : "other";
    } else {
        return ErrMissingParameter;
    }
    return NoError;
}

} // namespace orvana::mci
