/*
 * Serves the program's own pages from a provider callback under a custom URL scheme, which has to
 * be registered once before the engine starts.
 */
#include "InternalPages.h"

#include <QBuffer>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

namespace orvana {

void InternalPages::registerScheme()
{
    static bool registered = false;
    // The static flag makes repeated calls harmless.
    if (registered)
        return;
    registered = true;
    QWebEngineUrlScheme scheme(kScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    // Local: web pages cannot load or frame it; its own links to the web open as usual.
    scheme.setFlags(QWebEngineUrlScheme::LocalScheme | QWebEngineUrlScheme::SecureScheme);
    QWebEngineUrlScheme::registerScheme(scheme);
}

InternalPages::InternalPages(Provider provider, QObject *parent)
    : QWebEngineUrlSchemeHandler(parent), m_provider(std::move(provider))
{}

void InternalPages::requestStarted(QWebEngineUrlRequestJob *job)
{
    // A missing provider and an empty answer both fail the request as not found.
    const QByteArray page = m_provider ? m_provider(job->requestUrl().host()) : QByteArray();
    if (page.isEmpty()) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    // The buffer is a child of the job, so it is freed along with the job.
    auto *body = new QBuffer(job);
    body->setData(page);
    body->open(QIODevice::ReadOnly);
    job->reply("text/html;charset=utf-8", body);
}

} // namespace orvana
