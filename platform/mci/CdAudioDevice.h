#pragma once

#include "CdToc.h"

#include <QObject>
#include <memory>
#include <string>

namespace orvana::mci {

class CdAudioOutput;
class CdDisc;
struct Command;

/// The "cdaudio" device: one opened drive or disc image, driven by parsed commands.
///
/// It keeps the time format and the position, plays stretches of the disc through its audio
/// output, and answers status queries. Positions are sectors inside; commands and replies
/// write them in the time format set (msf until "set ... time format" says otherwise).
/// A seek stops a play; a play without "from" starts where the device stands and, when
/// paused, resumes. Opening the door stops the play and takes the disc away. Owns its disc
/// and its output.
class CdAudioDevice : public QObject
{
    Q_OBJECT
public:
    enum class Mode { NotReady, Open, Stopped, Playing, Paused };

    explicit CdAudioDevice(std::unique_ptr<CdDisc> disc, QObject *parent = nullptr);
    ~CdAudioDevice() override;

    /// Carries out @p command (any verb but open and close) and puts its reply, if it has
    /// one, into @p reply. Returns 0 or an error code.
    unsigned execute(const Command &command, std::string &reply);

    Mode mode();
    CdDisc &disc() { return *m_disc; }
    CdAudioOutput &output() { return *m_output; }
    /// Stops any play.
    void stop();

signals:
    /// A play has reached the end it was given.
    void playFinished();

private:
    bool syncMedia();
    int currentSector() const;
    unsigned play(const Command &command);
    unsigned seek(const Command &command);
    unsigned set(const Command &command);
    unsigned status(const Command &command, std::string &reply);
    unsigned trackOf(const Command &command, const CdTrack *&track) const;
    void onOutputFinished();

    std::unique_ptr<CdDisc> m_disc;
    std::unique_ptr<CdAudioOutput> m_output;
    TimeFormat m_format = TimeFormat::Msf;
    bool m_hadMedia = false;
    int m_position = 0;
    int m_playFrom = 0;
    int m_playTo = 0;
};

} // namespace orvana::mci
