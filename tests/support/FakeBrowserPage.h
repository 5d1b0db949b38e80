#pragma once

#include "BrowserPage.h"
#include "FileDownloads.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

namespace orvana::test {

/// A page that records the calls made on it and raises its events when the test says so.
class FakeBrowserPage : public BrowserPage
{
    Q_OBJECT
public:
    FakeBrowserPage(int number, QWidget *parent);

    QWidget *widget() override { return m_widget; }
    void Navigate(const QString &address) override;
    void GoBack() override { calls << QStringLiteral("GoBack"); }
    void GoForward() override { calls << QStringLiteral("GoForward"); }
    void Stop() override { calls << QStringLiteral("Stop"); }
    void Refresh() override { calls << QStringLiteral("Refresh"); }
    QString LocationURL() const override { return url; }
    QString LocationName() const override { return title; }
    QString loadingAddress() const override { return loading; }
    /// Recorded as "findText <text>" or "findText <text> backward".
    void findText(const QString &text, bool backward) override;
    void setZoomFactor(double factor) override { zoom = factor; }

    /// Plays one whole successful load of @p address with @p newTitle, in the engine's order.
    void completeLoad(const QString &address, const QString &newTitle = QString());

    int number;
    QString url;
    QString title;
    QString loading;       // set by Navigate, cleared when a load completes
    QStringList calls;     // "Navigate <address>", "GoBack", ...
    QStringList navigated; // addresses passed to Navigate, in order
    double zoom = 1.0;

private:
    QWidget *m_widget;
};

/// Downloads that the test reports step by step.
class FakeFileDownloads : public FileDownloads
{
    Q_OBJECT
public:
    QList<FileDownload> running() const override { return m_running; }
    /// Records @p download's new state (running, or ended and forgotten) and reports it.
    void report(const FileDownload &download);

private:
    QList<FileDownload> m_running;
};

/// Makes fake pages and keeps them, by page number, for the test to drive.
class FakeBrowserPageFactory : public BrowserPageFactory
{
public:
    BrowserPage *createPage(int number, QWidget *parent) override;
    FileDownloads *downloads() override { return &fileDownloads; }
    FakeFileDownloads fileDownloads;
    /// The newest page made with @p number, or nullptr.
    FakeBrowserPage *page(int number) const;
    QList<QPointer<FakeBrowserPage>> made;
};

} // namespace orvana::test
