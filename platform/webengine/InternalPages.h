#pragma once

#include <QByteArray>
#include <QWebEngineUrlSchemeHandler>
#include <functional>

namespace orvana {

/// The program's own pages, under addresses "orvana://NAME/" (the start page is
/// "orvana://start/"). Each is made when asked for, by the provider the program sets, so it
/// always shows what the store holds at that moment.
///
/// registerScheme() must run before the first engine object is made (early in main()). The
/// handler is installed on the shared profile when the profile is made; pages that are
/// asked for an address no provider knows show the engine's error page.
class InternalPages : public QWebEngineUrlSchemeHandler
{
    Q_OBJECT
public:
    /// HTML for the page at @p name ("start"), or empty for no such page.
    using Provider = std::function<QByteArray(const QString &name)>;

    static constexpr char kScheme[] = "orvana";

    static void registerScheme();

    explicit InternalPages(Provider provider, QObject *parent = nullptr);

    void requestStarted(QWebEngineUrlRequestJob *job) override;

private:
    Provider m_provider;
};

} // namespace orvana
