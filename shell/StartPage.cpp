/*
 * Builds the built-in start page as one self-contained UTF-8 HTML document from the settings
 * store. The quick links come from the links section, and the headings and hint come from the
 * language section. Every stored text is HTML-escaped before it enters the template.
 */
#include "StartPage.h"

#include "SettingKeys.h"
#include "SettingsStore.h"

#include <QUrl>

namespace orvana {
namespace {

QString html(const QString &text)
{
    return text.toHtmlEscaped();
}

} // namespace

QByteArray startPageHtml(const SettingsStore &store)
{
    const auto get = [&store](const char *section, const char *key) {
        return store.GetSetting(kApplication, QString::fromLatin1(section),
                                QString::fromLatin1(key));
    };
    const auto text = [&get](const char *key) { return get(keys::SectionLanguage, key); };

    QString links;
    // Slots with an empty address are skipped, so the list may hold fewer than four items or none
    // at all.
    for (int i = 0; i < 4; ++i) {
        const QString caption = get(keys::SectionLinks, keys::LinkCaption[i]);
        const QString address = get(keys::SectionLinks, keys::LinkAddress[i]);
        if (address.isEmpty())
            continue;
        // Only addresses a page may open: a stored text that is no web address is shown,
        // not linked.
        const QUrl url = QUrl::fromUserInput(address);
        // fromUserInput adds a scheme to a bare host name, so an address stored without one is
        // still linked as http.
        const bool web = url.isValid() && (url.scheme() == QLatin1String("http") ||
                                           url.scheme() == QLatin1String("https"));
        // An empty caption falls back to the address, so a link never shows empty text.
        const QString name = html(caption.isEmpty() ? address : caption);
        // The href gets the fully encoded URL, escaped once more for the attribute, while the span
        // shows the address as stored.
        links += web ? QStringLiteral("<li><a href=\"%1\">%2</a><span>%3</span></li>\n")
                           .arg(html(url.toString(QUrl::FullyEncoded)), name, html(address))
                     : QStringLiteral("<li>%1<span>%2</span></li>\n").arg(name, html(address));
    }

    const QString welcome = text(keys::LanguageStartWelcome);
    // The lang attribute takes the first two characters of the escaped language name, lower-cased.
    // The welcome text, or "Orvana" when it is empty, fills both the title and the heading.
    const QString page =
        QStringLiteral(R"(<!DOCTYPE html>
<html lang="%1"><head><meta charset="utf-8"><title>%2</title>
<style>
body { font-family: sans-serif; background: #f4f5f7; color: #222; margin: 0; }
main { max-width: 40em; margin: 1.2em auto; padding: 1.2em 2em; background: #fff;
       border-radius: 10px; box-shadow: 0 1px 4px rgba(0,0,0,.15); }
h1 { margin-top: 0; font-weight: 600; letter-spacing: .02em; }
h2 { font-size: 1.05em; color: #555; margin-top: 1.6em; }
ul { list-style: none; padding: 0; }
li { margin: .5em 0; }
li a { font-weight: 600; color: #1a5fb4; text-decoration: none; margin-right: .8em; }
li a:hover { text-decoration: underline; }
li span { color: #777; font-size: .9em; }
p.hint { color: #555; border-top: 1px solid #ddd; padding-top: .8em; margin-top: 1.2em; }
</style></head>
<body><main>
<h1>%3</h1>
<h2>%4</h2>
<ul>
%5</ul>
<p class="hint">%6</p>
</main></body></html>
)")
            .arg(html(text(keys::LanguageLanguage)).left(2).toLower(),
                 html(welcome.isEmpty() ? QStringLiteral("Orvana") : welcome),
                 html(welcome.isEmpty() ? QStringLiteral("Orvana") : welcome),
                 html(text(keys::LanguageStartLinks)), links, html(text(keys::LanguageStartHint)));
    // Encoded as UTF-8 to match the charset that the page itself declares.
    return page.toUtf8();
}

} // namespace orvana
