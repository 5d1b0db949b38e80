/*
 * Wraps libcdio so that a CD drive or a disc image can be opened, checked for a disc, ejected or
 * closed, and read as raw audio sectors. open() picks the source and its libcdio driver, then
 * readToc() fills the table of contents that toc() hands out. For a drive, mediaPresent(),
 * doorOpen(), openDoor() and closeDoor() replace the libcdio handle as the tray and disc change,
 * and each replacement drops the table of contents so it is read again. readAudio() reads through
 * the paranoia reader when one can be set up on the current handle, and plain sector reads
 * otherwise. The paranoia objects borrow the libcdio handle, so they are always closed before that
 * handle is destroyed.
 */
#include "CdDisc.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QtEndian>

#include <cdio/cdio.h>
#include <cdio/logging.h>
#include <cdio/mmc.h>
#include <cdio/paranoia/cdda.h>
#include <cdio/paranoia/paranoia.h>

#include <cstring>

Q_LOGGING_CATEGORY(lcCdAudio, "orvana.cdaudio", QtWarningMsg)

namespace orvana::mci {

namespace {

// The level is printed as its number beside the text, and only at debug level, so the category
// must be enabled to see any of it.
void logToCategory(cdio_log_level_t level, const char *message)
{
    // libcdio speaks of every driver it tries; a machine without a drive is no fault.
    qCDebug(lcCdAudio, "libcdio (%d): %s", int(level), message);
}

// Marks each track as audio or not for the table of contents; a data track stays listed so that
// track numbers and sector ranges still line up.
bool audioTrack(CdIo_t *cdio, track_t track)
{
    return cdio_get_track_format(cdio, track) == TRACK_FORMAT_AUDIO;
}

} // namespace

void CdDisc::installLogHandler()
{
    cdio_log_set_handler(logToCategory);
}

std::unique_ptr<CdDisc> CdDisc::open(const QString &source, OpenError *error)
{
    installLogHandler();
    // Returns nullptr, which the caller's return turns into an empty unique_ptr, so each failure
    // path reads as one line.
    auto fail = [error](OpenError why) {
        if (error)
            *error = why;
        return nullptr;
    };
    if (error)
        *error = OpenError::None;

    std::unique_ptr<CdDisc> disc(new CdDisc);
    QString path = source.trimmed();
    // A blank source means the system's default drive; if libcdio knows of none, the open fails at
    // once with NoDrive.
    if (path.isEmpty()) {
        char *drive = cdio_get_default_device(nullptr);
        if (!drive)
            return fail(OpenError::NoDrive);
        path = QString::fromLocal8Bit(drive);
        cdio_free(drive);
    }
    disc->m_source = path;
    const QByteArray local = path.toLocal8Bit();
    const QFileInfo info(path);

    if (info.isFile()) {
        // An image: its kind by its name, then whatever kind reads it.
        const QString suffix = info.suffix().toLower();
        // Each image driver is tried in turn until one opens the file; the suffix only moves its
        // likely driver to the front, so "x.toc" tries CDRDAO, BINCUE, NRG and "x.nrg" tries NRG,
        // CDRDAO, BINCUE.
        driver_id_t tries[] = {DRIVER_BINCUE, DRIVER_CDRDAO, DRIVER_NRG};
        if (suffix == QLatin1String("toc"))
            std::swap(tries[0], tries[1]);
        else if (suffix == QLatin1String("nrg"))
            std::swap(tries[0], tries[2]);
        for (driver_id_t driver : tries) {
            if (CdIo_t *cdio = cdio_open(local.constData(), driver)) {
                disc->m_cdio = cdio;
                disc->m_driver = driver;
                break;
            }
        }
        if (!disc->m_cdio)
            return fail(OpenError::CannotOpen);
        disc->m_image = true;
        disc->m_reader = Reader::Plain;
        // A failed table-of-contents read does not fail the open; mediaPresent() then reports no
        // disc.
        disc->readToc();
        return disc;
    }
    // A path that is neither a file nor anything at all gives NoDrive when it came from the
    // default-device lookup and NotFound when the caller named it.
    if (!info.exists())
        return fail(source.trimmed().isEmpty() ? OpenError::NoDrive : OpenError::NotFound);

    // Anything that exists but is not a regular file is opened as a drive, read through paranoia.
    disc->m_driver = DRIVER_DEVICE;
    disc->m_reader = Reader::Paranoia;
    if (!disc->reopenDrive())
        return fail(OpenError::CannotOpen);
    disc->readToc();
    return disc;
}

CdDisc::~CdDisc()
{
    release();
}

void CdDisc::release()
{
    closeParanoia();
    if (m_cdio)
        cdio_destroy(m_cdio);
    m_cdio = nullptr;
}

bool CdDisc::reopenDrive()
{
    // release() closes paranoia before the old handle is destroyed, since paranoia borrows that
    // handle.
    release();
    m_cdio = cdio_open(m_source.toLocal8Bit().constData(), driver_id_t(m_driver));
    m_tocRead = false;
    m_toc = {};
    return m_cdio != nullptr;
}

// Tracks are read from the first track number through first + count - 1; each track's length is
// the gap to the next start, or to the lead-out for the last. For starts 0 and 15000 with lead-out
// 30000, both tracks get 15000 frames. Any invalid value or negative length leaves the TOC empty
// and m_tocRead false.
bool CdDisc::readToc()
{
    m_toc = {};
    m_tocRead = false;
    if (!m_cdio)
        return false;
    const track_t first = cdio_get_first_track_num(m_cdio);
    const track_t count = cdio_get_num_tracks(m_cdio);
    if (first == CDIO_INVALID_TRACK || count == CDIO_INVALID_TRACK || count == 0)
        return false;
    for (track_t t = first; t < first + count; ++t) {
        const lsn_t start = cdio_get_track_lsn(m_cdio, t);
        if (start == CDIO_INVALID_LSN)
            return false;
        m_toc.tracks.push_back({int(t), int(start), 0, audioTrack(m_cdio, t)});
    }
    const lsn_t leadout = cdio_get_track_lsn(m_cdio, CDIO_CDROM_LEADOUT_TRACK);
    if (leadout == CDIO_INVALID_LSN)
        return false;
    m_toc.leadout = int(leadout);
    for (std::size_t i = 0; i < m_toc.tracks.size(); ++i) {
        const int next = i + 1 < m_toc.tracks.size() ? m_toc.tracks[i + 1].start : m_toc.leadout;
        m_toc.tracks[i].frames = next - m_toc.tracks[i].start;
        if (m_toc.tracks[i].frames < 0) {
            m_toc = {};
            return false;
        }
    }
    m_tocRead = true;
    return true;
}

bool CdDisc::mediaPresent()
{
    // An image has no real tray: it is present while its simulated door is shut and its contents
    // were read.
    if (m_image)
        return !m_doorOpen && m_tocRead;
    if (!m_cdio && !reopenDrive())
        return false;
    // A drive caches what it read; a new disc needs a fresh handle.
    if (cdio_get_media_changed(m_cdio) == 1 && !reopenDrive())
        return false;
    // A tray reported open clears the contents, so toc() is empty until the disc is read again.
    if (mmc_get_tray_status(m_cdio) == 1) {
        m_doorOpen = true;
        m_toc = {};
        m_tocRead = false;
        return false;
    }
    m_doorOpen = false;
    // The contents are read once per handle; a handle replaced on a media change starts unread.
    if (!m_tocRead)
        readToc();
    return m_tocRead;
}

bool CdDisc::doorOpen()
{
    // A drive's door is refreshed from the hardware first; an image's is only what openDoor() and
    // closeDoor() last set.
    if (!m_image)
        mediaPresent();
    return m_doorOpen;
}

bool CdDisc::openDoor()
{
    if (m_image) {
        m_doorOpen = true;
        return true;
    }
    // Paranoia borrows m_cdio, so it must go before ejection can release that handle.
    closeParanoia();
    if (!m_cdio && !reopenDrive())
        return false;
    // Ejecting releases the handle; the next look opens the drive again.
    const bool ok = cdio_eject_media(&m_cdio) == DRIVER_OP_SUCCESS;
    if (m_cdio) {
        cdio_destroy(m_cdio);
        m_cdio = nullptr;
    }
    m_toc = {};
    m_tocRead = false;
    // The door counts as open only when the eject succeeded.
    m_doorOpen = ok;
    return ok;
}

bool CdDisc::closeDoor()
{
    if (m_image) {
        m_doorOpen = false;
        return true;
    }
    // The tray is closed through the device path with no handle held, then a fresh handle is
    // opened whatever the result; the contents are read later by mediaPresent().
    release();
    driver_id_t driver = driver_id_t(m_driver);
    const bool ok =
        cdio_close_tray(m_source.toLocal8Bit().constData(), &driver) == DRIVER_OP_SUCCESS;
    reopenDrive();
    if (ok)
        m_doorOpen = false;
    return ok;
}

void CdDisc::setReader(Reader reader)
{
    // Switching reader drops any paranoia state, so a later switch back starts with a fresh seek.
    if (reader != m_reader)
        closeParanoia();
    m_reader = reader;
}

void CdDisc::closeParanoia()
{
    if (m_paranoia)
        cdio_paranoia_free(m_paranoia);
    if (m_cdda)
        cdio_cddap_close_no_free_cdio(m_cdda);
    m_paranoia = nullptr;
    m_cdda = nullptr;
    // -1 never matches a sector, so the next paranoia read always seeks first.
    m_paranoiaNext = -1;
}

bool CdDisc::openParanoia()
{
    // Paranoia is set up lazily on the first read and kept for later reads on the same handle.
    if (m_paranoia)
        return true;
    if (!m_cdio)
        return false;
    m_cdda = cdio_cddap_identify_cdio(m_cdio, CDDA_MESSAGE_LOGIT, nullptr);
    if (!m_cdda)
        return false;
    if (cdio_cddap_open(m_cdda) != 0) {
        cdio_cddap_close_no_free_cdio(m_cdda);
        m_cdda = nullptr;
        return false;
    }
    m_paranoia = cdio_paranoia_init(m_cdda);
    if (!m_paranoia) {
        cdio_cddap_close_no_free_cdio(m_cdda);
        m_cdda = nullptr;
        return false;
    }
    // Full correction, but a sector that cannot be read is given up on rather than retried
    // for ever: the music goes on.
    paranoia_modeset(m_paranoia, PARANOIA_MODE_FULL ^ PARANOIA_MODE_NEVERSKIP);
    m_paranoiaNext = -1;
    return true;
}

bool CdDisc::readAudio(int sector, int count, std::uint8_t *buffer)
{
    // Nothing to read counts as success, and the buffer is left untouched.
    if (count <= 0)
        return true;
    if (!m_cdio || (m_image && m_doorOpen))
        return false;
    // When paranoia cannot be set up, the read falls back to plain sectors rather than failing.
    if (m_reader == Reader::Plain || !openParanoia()) {
        return cdio_read_audio_sectors(m_cdio, buffer, lsn_t(sector), std::uint32_t(count)) ==
               DRIVER_OP_SUCCESS;
    }
    // Back-to-back reads skip the seek: after reading 10 sectors from 100, m_paranoiaNext is 110,
    // and a read starting at 110 continues where paranoia stands.
    if (sector != m_paranoiaNext)
        cdio_paranoia_seek(m_paranoia, sector, SEEK_SET);
    for (int i = 0; i < count; ++i) {
        const std::int16_t *samples = cdio_paranoia_read(m_paranoia, nullptr);
        if (!samples) {
            // After a failed sector the reader's position is unknown, so the next call seeks
            // again.
            m_paranoiaNext = -1;
            return false;
        }
        // Each sector fills kSectorBytes bytes, written as kSectorBytes / 2 = 1176 sixteen-bit
        // samples.
        std::uint8_t *out = buffer + std::size_t(i) * kSectorBytes;
        // Paranoia hands out samples in the machine's byte order.
        for (int s = 0; s < kSectorBytes / 2; ++s)
            qToLittleEndian<std::int16_t>(samples[s], out + 2 * s);
    }
    m_paranoiaNext = sector + count;
    return true;
}

} // namespace orvana::mci
