// bench_init: how long modFormstart::InitMainWindow takes to dress a real main window from
// the store and a complete skin folder of sixteen BMP pictures. The pages are fakes, so the
// engine is left out; the window is loaded and hidden, as it is behind the splash at start.
//
// Every sample is one call on a freshly loaded window (Unload, Load, then the timed call).
// Prints "init_ms MEDIAN" on stdout; the spread and a breakdown go to stderr.
#include "FakeBrowserPage.h"
#include "FormRegistry.h"
#include "FrmLoading.h"
#include "FrmMain.h"
#include "ModFormstart.h"
#include "PictureBox.h"
#include "ScriptedDialogs.h"
#include "SettingKeys.h"
#include "SettingsStore.h"
#include "SkinFolder.h"
#include "SkinPicture.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace orvana;

namespace {

constexpr int kSamples = 31;
constexpr int kWarmUp = 3;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double msSince(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);

    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "bench_init: no temporary folder\n");
        return 1;
    }
    const QString skin = dir.filePath(QStringLiteral("skin"));
    QDir().mkpath(skin);
    for (SkinPicture p : kAllSkinPictures) {
        if (!standardSkinPicture(p).save(skinFilePath(skin, skinFileName(p)), "BMP")) {
            std::fprintf(stderr, "bench_init: cannot write %s\n", qPrintable(skinFileName(p)));
            return 1;
        }
    }

    SettingsStore store(dir.filePath(QStringLiteral("settings.db")));
    auto set = [&store](const char *section, const char *key, const QString &value) {
        store.SaveSetting(kApplication, QString::fromLatin1(section), QString::fromLatin1(key),
                          value);
    };
    set(keys::SectionFirstStart, keys::FirstStartStartad, QStringLiteral("Ja"));
    set(keys::SectionSkins, keys::SkinsVald, QStringLiteral("Katalog"));
    set(keys::SectionSkins, keys::SkinsKatalog, skin);
    set(keys::SectionStartup, keys::StartupStartpage, QStringLiteral("http://127.0.0.1/"));
    set(keys::SectionStartup, keys::StartupAntaluppstart, QStringLiteral("1"));

    test::ScriptedDialogs dialogs;
    test::FakeBrowserPageFactory pages;
    FormRegistry registry(store, dialogs, &pages);
    frmMain &main = registry.add(std::make_unique<frmMain>(registry));
    frmLoading &splash = registry.add(std::make_unique<frmLoading>(registry));

    // The first load is the program's start: it shows the splash, which is not measured.
    main.Load();
    splash.Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    std::vector<double> samples;
    for (int i = 0; i < kWarmUp + kSamples; ++i) {
        main.Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        main.Load(); // a re-creation: its own InitMainWindow runs here, unmeasured
        if (!main.isLoaded()) {
            std::fprintf(stderr, "bench_init: the main window did not load\n");
            return 1;
        }
        main.Picture(16)->setPicture(QPixmap()); // proves below that the skin was applied
        QElapsedTimer t;
        t.start();
        modFormstart::InitMainWindow(main);
        const double ms = msSince(t);
        if (main.Picture(16)->picture().isNull()) {
            std::fprintf(stderr, "bench_init: the skin folder was not applied\n");
            return 1;
        }
        if (i >= kWarmUp)
            samples.push_back(ms);
    }

    // Breakdown: the skin pictures alone (the 19 reads InitMainWindow makes).
    static const SkinPicture kReads[] = {
        SkinPicture::MenuItem, SkinPicture::Link,    SkinPicture::MenuItem, SkinPicture::Link,
        SkinPicture::Add,      SkinPicture::PgrItem, SkinPicture::Control,  SkinPicture::Bak,
        SkinPicture::Stop,     SkinPicture::Fram,    SkinPicture::Ref,      SkinPicture::Home,
        SkinPicture::PgrItem,  SkinPicture::Pager,   SkinPicture::PgrItemB, SkinPicture::Menu,
        SkinPicture::AdrDot1,  SkinPicture::AdrDot2, SkinPicture::AdrBar};
    std::vector<double> skinSamples;
    for (int i = 0; i < kSamples; ++i) {
        QElapsedTimer t;
        t.start();
        skinAnimationPath(skin);
        for (SkinPicture p : kReads) {
            QPixmap pixmap;
            loadSkinPicture(skin, p, pixmap);
        }
        skinSamples.push_back(msSince(t));
    }

    std::fprintf(stderr,
                 "bench_init: %d samples, min %.2f ms, max %.2f ms; skin reads alone "
                 "median %.2f ms\n",
                 kSamples, *std::min_element(samples.begin(), samples.end()),
                 *std::max_element(samples.begin(), samples.end()), median(skinSamples));
    std::printf("init_ms %.2f\n", median(samples));
    main.Unload();
    return 0;
}
