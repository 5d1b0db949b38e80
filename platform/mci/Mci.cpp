/*
 * Keeps the devices opened through command strings and routes each parsed command to the right
 * one. mciSendString() parses the text, handles "open" and "close" here, and passes every other
 * command to the target device's execute(). Each open device has an Open record holding its id,
 * lower-cased alias, source, sharing flag and the callback waiting on a play. Notifications are
 * posted as MciNotifyEvent objects: at once for most commands, and for a play when the device
 * signals its end or a later command cuts it short.
 */
#include "Mci.h"

#include "CdAudioDevice.h"
#include "CdDisc.h"
#include "MciError.h"
#include "MciParser.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace orvana {

using namespace mci;

// playNotify is a QPointer, so a callback object destroyed before the play ends simply receives
// nothing.
struct Mci::Open
{
    int id = 0;
    QString alias; // folded to lower case
    QString source;
    bool shareable = false;
    std::unique_ptr<CdAudioDevice> device;
    QPointer<QObject> playNotify;
};

namespace {

bool isImageName(const QString &name)
{
    const QString suffix = QFileInfo(name).suffix().toLower();
    return suffix == QLatin1String("cue") || suffix == QLatin1String("toc") ||
           suffix == QLatin1String("nrg");
}

// Two opens name the same disc when they name the same file or device, however written.
QString sameSourceKey(const QString &source)
{
    // canonicalFilePath() is empty for a path that does not exist, such as an empty source meaning
    // the default drive, so such sources compare as written.
    const QString canonical = QFileInfo(source).canonicalFilePath();
    return canonical.isEmpty() ? source : canonical;
}

} // namespace

QEvent::Type MciNotifyEvent::eventType()
{
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

Mci::Mci(QObject *parent) : QObject(parent) {}

Mci::~Mci()
{
    // Each device still open is closed as aborted, so a waiting play callback hears Aborted.
    while (!m_devices.empty())
        close(*m_devices.back(), true);
}

QString Mci::mciGetErrorString(quint32 code)
{
    return QString::fromStdString(errorText(code));
}

CdAudioDevice *Mci::device(const QString &alias) const
{
    // Aliases are stored lower-cased, so lookup ignores the case of the name given.
    const QString key = alias.toLower();
    for (const auto &open : m_devices)
        if (open->alias == key)
            return open->device.get();
    return nullptr;
}

void Mci::notify(QObject *callback, quint32 status, int deviceId)
{
    // Posted, not sent: the callback gets the event later from its event loop, never inside
    // mciSendString().
    if (callback)
        QCoreApplication::postEvent(callback, new MciNotifyEvent(status, deviceId));
}

void Mci::settlePlayNotify(Open &device, bool superseded)
{
    // At most one notification per play: the callback is cleared once told.
    if (!device.playNotify)
        return;
    notify(device.playNotify, superseded ? MciNotifyEvent::Superseded : MciNotifyEvent::Aborted,
           device.id);
    device.playNotify = nullptr;
}

void Mci::close(Open &device, bool aborted)
{
    if (aborted)
        settlePlayNotify(device, false);
    // The device is stopped before its record is erased, since erasing the record destroys the
    // device.
    device.device->stop();
    for (auto it = m_devices.begin(); it != m_devices.end(); ++it) {
        if (it->get() == &device) {
            m_devices.erase(it);
            return;
        }
    }
}

quint32 Mci::open(const Command &command, QString &reply)
{
    const QString named = QString::fromStdString(command.device);
    const std::string *type = command.value(Flag::Type);
    QString element;
    // "open cdaudio" uses the configured source, "open x.cue" and "open x.cue type cdaudio" open
    // that file, and any type other than cdaudio is refused.
    if (type) {
        if (QString::fromStdString(*type).compare(QLatin1String("cdaudio"), Qt::CaseInsensitive) !=
            0)
            return ErrDeviceNotInstalled;
        if (named.compare(QLatin1String("cdaudio"), Qt::CaseInsensitive) != 0)
            element = named;
    } else if (named.compare(QLatin1String("cdaudio"), Qt::CaseInsensitive) != 0) {
        // A disc image named by itself opens as a CD.
        if (!isImageName(named))
            return ErrInvalidDeviceName;
        element = named;
    }

    const std::string *alias = command.value(Flag::Alias);
    // Without an alias the device is known by the name it was opened under, lower-cased.
    const QString key = (alias ? QString::fromStdString(*alias) : named).toLower();
    if (key == QLatin1String("all"))
        return ErrCannotUseAll;
    if (device(key))
        return alias ? ErrDuplicateAlias : ErrDeviceOpen;

    const QString source = element.isEmpty() ? m_cdSource : element;
    const bool shareable = command.has(Flag::Shareable);
    const QString sourceKey = sameSourceKey(source);
    for (const auto &open : m_devices)
        if (sameSourceKey(open->source) == sourceKey && (!shareable || !open->shareable))
            return ErrMustUseShareable;

    CdDisc::OpenError why = CdDisc::OpenError::None;
    std::unique_ptr<CdDisc> disc = CdDisc::open(source, &why);
    if (!disc) {
        switch (why) {
        case CdDisc::OpenError::NoDrive:
            return ErrNoCdDrive;
        case CdDisc::OpenError::NotFound:
            return ErrFileNotFound;
        default:
            return ErrCannotLoadDriver;
        }
    }

    auto open = std::make_unique<Open>();
    open->id = m_nextId++;
    open->alias = key;
    open->source = source;
    open->shareable = shareable;
    open->device = std::make_unique<CdAudioDevice>(std::move(disc));
    // The raw pointer is valid whenever the lambda runs, because the connection goes away with the
    // device, which the record owns.
    Open *raw = open.get();
    connect(open->device.get(), &CdAudioDevice::playFinished, this, [this, raw] {
        if (raw->playNotify) {
            notify(raw->playNotify, MciNotifyEvent::Successful, raw->id);
            raw->playNotify = nullptr;
        }
    });
    reply = QString::number(open->id);
    m_devices.push_back(std::move(open));
    return NoError;
}

quint32 Mci::mciSendString(const QString &command, QString *returnString, int returnLength,
                           QObject *callback)
{
    if (returnString)
        returnString->clear();
    Command parsed;
    if (const unsigned error = parseCommand(command.toStdString(), parsed))
        return error;

    QString reply;
    quint32 result = NoError;
    Open *target = nullptr;
    const QString name = QString::fromStdString(parsed.device).toLower();

    if (parsed.verb == Verb::Open) {
        result = open(parsed, reply);
        // A successful open is the last record added, so "open ... notify" reports the new
        // device's id.
        if (result == NoError)
            target = m_devices.back().get();
    } else if (name == QLatin1String("all")) {
        if (parsed.verb != Verb::Close)
            return ErrCannotUseAll;
        while (!m_devices.empty())
            close(*m_devices.back(), true);
    } else {
        for (const auto &open : m_devices)
            if (open->alias == name)
                target = open.get();
        if (!target)
            return ErrInvalidDeviceName;
        // A command that moves the device cuts short a play someone waits to hear the end of.
        const bool moves = parsed.verb == Verb::Play || parsed.verb == Verb::Seek ||
                           parsed.verb == Verb::Stop || parsed.verb == Verb::Pause ||
                           parsed.verb == Verb::Close ||
                           (parsed.verb == Verb::Set && parsed.has(Flag::DoorOpen));
        if (parsed.verb == Verb::Close) {
            const int id = target->id;
            // Closing as aborted settles any play callback before this command's own Successful
            // notification is sent.
            close(*target, true);
            if (parsed.has(Flag::Notify))
                notify(callback, MciNotifyEvent::Successful, id);
            return NoError;
        }
        if (moves)
            settlePlayNotify(*target, parsed.has(Flag::Notify));
        std::string text;
        result = target->device->execute(parsed, text);
        reply = QString::fromStdString(text);
    }
    if (result != NoError)
        return result;

    if (parsed.has(Flag::Notify) && callback && target) {
        // A play's callback is kept until playFinished or a later command settles it; every other
        // command is reported done right away.
        if (parsed.verb == Verb::Play)
            target->playNotify = callback;
        else
            notify(callback, MciNotifyEvent::Successful, target->id);
    } else if (parsed.has(Flag::Notify) && callback && parsed.verb == Verb::Close) {
        // "close all" has no single device, so its notification carries id 0.
        notify(callback, MciNotifyEvent::Successful, 0);
    }

    if (returnString && !reply.isEmpty()) {
        // returnLength counts a terminating NUL, so reply "12" needs 3; with returnLength 2 the
        // call fails after the command has already run, and returnString stays cleared.
        if (returnLength > 0 && reply.size() + 1 > returnLength)
            return ErrParamOverflow;
        *returnString = reply;
    }
    return NoError;
}

} // namespace orvana
