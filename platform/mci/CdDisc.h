#pragma once

#include "CdToc.h"

#include <QString>
#include <cstdint>
#include <memory>

typedef struct _CdIo CdIo_t;
struct cdrom_drive_s;
struct cdrom_paranoia_s;

namespace orvana::mci {

/// A CD drive or a disc image (BIN/CUE, cdrdao TOC, Nero), read through libcdio: its table of
/// contents, whether a disc is there, its door, and its audio sectors.
///
/// An image is a disc that is always in the drive; its door is simulated, so opening it takes
/// the disc away until it is closed again. A drive's state is read from the drive on every
/// look, and a changed disc is noticed and its contents read afresh.
///
/// Audio is read digitally: from an image sector by sector as stored, from a drive through
/// libcdio's paranoia reader, which corrects the jitter and read errors of real drives.
/// Blocking calls on the caller's thread; not thread-safe.
class CdDisc
{
public:
    enum class Reader { Plain, Paranoia };
    enum class OpenError { None, NoDrive, NotFound, CannotOpen };

    /// Opens @p source: a drive's device path, a disc image file, or empty for the system's
    /// default drive. nullptr with the reason in @p error when it cannot be opened.
    static std::unique_ptr<CdDisc> open(const QString &source, OpenError *error);
    ~CdDisc();
    CdDisc(const CdDisc &) = delete;
    CdDisc &operator=(const CdDisc &) = delete;

    /// The device path or image file, as opened.
    QString source() const { return m_source; }
    bool isImage() const { return m_image; }

    /// True when a disc is in the drive, its door closed and its contents readable.
    bool mediaPresent();
    /// The door as last set or read.
    bool doorOpen();
    /// Contents of the disc in the drive; empty when mediaPresent() is false.
    const CdToc &toc() const { return m_toc; }

    bool openDoor();
    bool closeDoor();

    /// Reads @p count audio sectors from @p sector into @p buffer (count * kSectorBytes
    /// bytes) as 16-bit little-endian stereo samples. False when the drive cannot read them.
    bool readAudio(int sector, int count, std::uint8_t *buffer);

    Reader reader() const { return m_reader; }
    /// Images are read plainly and drives through paranoia; this chooses otherwise.
    void setReader(Reader reader);

    /// Routes libcdio's messages to the "orvana.cdaudio" logging category, which is off by
    /// default: a machine without a drive then prints nothing. Called by open(); safe to
    /// call more than once.
    static void installLogHandler();

private:
    CdDisc() = default;
    bool reopenDrive();
    bool readToc();
    void closeParanoia();
    bool openParanoia();
    void release();

    QString m_source;
    bool m_image = false;
    bool m_doorOpen = false;
    int m_driver = 0;
    CdIo_t *m_cdio = nullptr;
    CdToc m_toc;
    bool m_tocRead = false;
    Reader m_reader = Reader::Plain;
    cdrom_drive_s *m_cdda = nullptr;
    cdrom_paranoia_s *m_paranoia = nullptr;
    int m_paranoiaNext = -1;
};

} // namespace orvana::mci
