#pragma once

#include "CdImageWriter.h"

#include <QString>
#include <QTemporaryDir>
#include <initializer_list>
#include <string>
#include <vector>

namespace orvana::test {

/// An audio-CD image (BIN/CUE) written into its own temporary folder for one test. Link
/// orvana_cdimage to use it.
class DiscImage
{
public:
    /// Audio tracks of the given lengths in seconds.
    DiscImage(std::initializer_list<double> seconds)
        : DiscImage(cdimage::audioTracks(std::vector<double>(seconds)))
    {}
    explicit DiscImage(const std::vector<cdimage::TrackSpec> &tracks) : m_tracks(tracks)
    {
        m_cue = m_dir.filePath(QStringLiteral("disc.cue"));
        std::string error;
        m_ok = m_dir.isValid() && cdimage::writeImage(m_cue.toStdString(), tracks, &error);
        m_error = QString::fromStdString(error);
    }

    bool ok() const { return m_ok; }
    QString error() const { return m_error; }
    QString cuePath() const { return m_cue; }
    QString binPath() const { return m_dir.filePath(QStringLiteral("disc.bin")); }
    QString folder() const { return m_dir.path(); }
    const std::vector<cdimage::TrackSpec> &tracks() const { return m_tracks; }

private:
    QTemporaryDir m_dir;
    std::vector<cdimage::TrackSpec> m_tracks;
    QString m_cue;
    QString m_error;
    bool m_ok = false;
};

} // namespace orvana::test
