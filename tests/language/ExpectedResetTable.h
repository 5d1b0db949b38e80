/*
 * Holds, for each of three languages, what a language reset must leave in the settings store, and
 * the helpers that tests compare the real store against. A store is turned into sorted
 * "section/key=value" lines by storeContents, and afterReset builds the lines expected once a
 * reset has run over an earlier snapshot, looking values up through expectedValue. runSql opens
 * the store's SQLite file on a separate connection, and refuseWritesOf and acceptWritesAgain use
 * it to add and then remove a trigger that makes inserts fail. The trigger has one fixed name, so
 * each refuseWritesOf needs an acceptWritesAgain before the next one can succeed.
 */
#pragma once

// What a language reset must leave in the store, written out independently of the program's
// own table so that a slip in either shows up as a difference.

#include "ModLanguage.h"
#include "SettingsStore.h"

#include <QStringList>

#include <array>
#include <cstddef>
#include <sqlite3.h>

namespace orvana::test {

inline constexpr char kStartPage[] = "orvana://start/";
inline constexpr char kWebMail[] = "https://www.hotmail.com/";
inline constexpr char kAltavista[] = "https://www.altavista.com/";
inline constexpr char kMetacrawler[] = "https://www.metacrawler.com/";
inline constexpr char kLycos[] = "https://www.lycos.com/";
inline constexpr char kAuthorLine[] = "by the Orvana developers";
inline constexpr char kContactAddress[] = "orvana@example.org";

// One value a reset writes, in every language it can be written in.
struct ExpectedValue
{
    const char *section;
    const char *key;
    // Indexed by the Language value cast to std::size_t, so the column order has to follow that
    // enum's values.
    std::array<const char *, 3> text; // English, Svenska, Deutsch
};

// For values that a reset writes the same in all three languages.
constexpr std::array<const char *, 3> same(const char *text)
{
    return {text, text, text};
}

// Order in this table does not matter to the comparisons because their results are sorted. A
// section/key pair listed twice would make expectedValue return only its first row, while
// afterReset would add a line for each row.
inline constexpr ExpectedValue kExpectedReset[] = {
    {"Forsta Starten", "Startad", same("Ja")},
    {"Language", "Language", {"English", "Svenska", "Deutsch"}},
    {"Startup", "Height", {"8985", "8160", "8160"}},
    {"Startup", "Width", {"10590", "9255", "9255"}},
    {"Startup", "Startpage", same(kStartPage)},
    {"cboAddress", "Antal", same("30")},
    {"Startup", "Antaluppstart", same("1")},
    {"Skins", "Vald", same("Ja")},
    {"Skins", "Animation", same("skins\\logo.avi")},
    {"Bookmarks", "Book1", same("0")},
    {"Bookmarks", "Book2", same("0")},
    {"Settings",
     "CboBook",
     {"You can't browse within the Bookmark session...",
      "Du kan inte surfa när du är i Bokmärken...",
      "You can't browse within the Bookmark session..."}},
    {"Links", "Link 1a", same("Hotmail")},
    {"Links", "Link 2a", same("Altavista")},
    {"Links", "Link 3a", same("Metacrawler")},
    {"Links", "Link 4a", same("Lycos")},
    {"Links", "Link 1b", same(kWebMail)},
    {"Links", "Link 2b", same(kAltavista)},
    {"Links", "Link 3b", same(kMetacrawler)},
    {"Links", "Link 4b", same(kLycos)},
    {"Language", "About", {"About", "Om", "Ob"}},
    {"Language", "Quit", {"Quit", "Avsluta", "Schliessen"}},
    {"Language", "Settings", {"Settings", "Alternativ", "Einstellungen"}},
    {"Language", "Settfont", {"9", "9", "7"}},
    {"Language", "Page", {"Page", "Sida", "Seite"}},
    {"Language", "Bookmarks", {"Bookmarks", "Bokmärken", "Buchmarke"}},
    {"Language",
     "Countstart1",
     {"You have ran Orvana ", "Du har kört Orvana ", "Sie haben Orvana "}},
    {"Language", "Countstart2", {" time.", " gånger.", " mal gestartet."}},
    {"Language", "Loading", {"Loading page...", "Arbetar...", "Arbeitet..."}},
    {"Language", "Notloading", {"Not Working...", "Arbetar inte...", "Arbeitet nicht..."}},
    {"Language", "SettingsStartup", same("Startup")},
    {"Language", "SettingsStartPage", same("Start page:")},
    {"Language",
     "SettingsScreenSet",
     {"Screen settings", "Skärm inställningar", "Screen settings"}},
    {"Language",
     "SettingsScreenRes",
     {"Screen resolution:", "Skärm upplösning:", "Screen resolution:"}},
    {"Language", "SettingsLoadSkin", {"Load Skin", "Ladda Skin", "Load Skin"}},
    {"Language", "SettingsStdSkin", same("Standard Skin")},
    {"Language",
     "SettingsReset",
     {"Reset Orvana Settings", "Återställ Orvana Orginalkonfiguration", "Reset Orvana Settings"}},
    {"Language", "FrmPostrelServer", {"Server:", "Email Server:", "Server:"}},
    {"Language", "FrmPostrelEmail", {"Email:", "Email adress:", "Email:"}},
    {"Language", "FrmPostrelName", {"Name:", "Namn:", "Name:"}},
    {"Language", "Startpage", {"Start page:", "Startsida:", "Anfangseite:"}},
    {"Language", "StartWelcome",
     {"Welcome to Orvana", "Välkommen till Orvana", "Willkommen bei Orvana"}},
    {"Language", "StartLinks",
     {"Your quick links", "Dina snabblänkar", "Ihre Schnellverknüpfungen"}},
    {"Language", "StartHint",
     {"To choose another start page, press Settings in the menu on the left and type its "
      "address under Start page.",
      "Vill du ha en annan startsida? Tryck på Alternativ i menyn till vänster och skriv "
      "adressen under Startsida.",
      "Eine andere Anfangsseite? Drücken Sie links im Menü auf Einstellungen und geben Sie die "
      "Adresse unter Anfangseite ein."}},
    {"Language", "FrmAddlinkCaption", {"New link, Orvana", "Ny länk, Orvana", "New link, Orvana"}},
    {"Language",
     "FrmAddlinkNewaddress",
     {"Address to button nr:", "Ny adress till knapp nr:", "Address to button nr:"}},
    {"Language", "FrmAddlinkLinkbutton", {"Button text:", "Länk knapps text:", "Button text:"}},
    {"Language", "FrmAddlinkLink", {"Link Address:", "Länk adress:", "Link Address:"}},
    {"Language", "FrmAddlinkContinue", same("Fortsätt")},
    {"Language",
     "FrmLoadSkinCaption",
     {"<-- Orvana --> Load Skin", "<-- Orvana --> Ladda Skin", "<-- Orvana --> Ladda Skin"}},
    {"Language", "FrmLoadSkinSelect", {"Choose folder", "Välj skin katalog", "Välj skin katalog"}},
    {"Language",
     "FrmLoadSkinBakPic",
     {"Background Color/Picture", "Bakgrund Färg/Bild", "Bakgrund Färg/Bild"}},
    {"Language", "FrmLoadSkinColor", {"Color", "Färg", "Färg"}},
    {"Language", "FrmLoadSkinPicture", {"Picture", "Bild", "Bild"}},
    {"Language", "OK", same("OK")},
    {"Language", "Cancel", {"Cancel", "Avbryt", "Abbrechen"}},
    {"Language", "FrmAboutCaption", {"About, Orvana", "Om, Orvana", "Ob, Orvana"}},
    {"Language", "FrmAboutRubrik", same("Orvana")},
    {"Language", "FrmAboutCancel", {"Cancel", "Avbryt", "Abbrechen"}},
    {"Language", "FrmAboutav", same(kAuthorLine)},
    {"Language", "MyEmail", same(kContactAddress)},
    {"Language", "Save", {"Save", "Spara", "Sparen"}},
    {"Language", "address", {"Address:", "Adress:", "Adresse:"}},
    {"Language",
     "Booktext",
     {"This feature is not compleated yet. For info about new updates you can write an email to:",
      "Den här funktionen är inte färdig än men för mer info om nya versioner kan du skicka ett "
      "email till:",
      "Diese funktione ist noch nicht fertig, für mehr info bitte sende ein email zu:"}},
    {"Language",
     "FrmPostrelCaption",
     {"Send your email with Postrel!", "Skicka ditt email med Postrel!", "Postrel!"}},
    {"Language", "FrmPostrelEmailaddress", {"Email address:", "Email adress:", "Email adresse:"}},
    {"Language", "FrmPostrelSubject", {"Subject:", "Ämne:", "Titel:"}},
    {"Language", "FrmPostrelMessage", {"Your message:", "Your message:", "Email Text:"}},
    {"Language", "FrmPostrelSend", {"Send", "Skicka", "Senden"}},
    {"Language", "FrmPostrelCancel", {"Cancel", "Avbryt", "Abbreche"}},
    {"Language", "FrmLoadSkinView", {"Show", "Visa", "Visa"}},
    {"Language",
     "FrmLoadSkinSelPath",
     {"Please select your new skin path:", "Välj Skinkatalog:", "Välj Skinkatalog:"}},
    {"Language",
     "FrmNykatalogCaption",
     {"Create new folder", "Skapa ny katalog", "Skapa ny katalog"}},
    {"Language",
     "FrmNykatalogName",
     {"Name of the new folder", "Namn på ny katalog", "Namn på ny katalog"}},
};

// The languages a test loops over, one reset each.
inline constexpr Language kLanguages[] = {Language::English, Language::Svenska, Language::Deutsch};

/// One stored value as "section/key=value", the form the whole-store comparisons use.
inline QString entryLine(const QString &section, const QString &key, const QString &value)
{
    // For example, section "Startup", key "Width" and value "10590" give "Startup/Width=10590".
    return section + QLatin1Char('/') + key + QLatin1Char('=') + value;
}

/// Every value of the program's application in the store, sorted.
inline QStringList storeContents(const SettingsStore &store)
{
    QStringList lines;
    // Only the entries stored under kApplication are read, so rows that belong to other
    // applications never show up in the comparison.
    for (const SettingsStore::Entry &e : store.entries(QString::fromLatin1(kApplication)))
        lines << entryLine(e.section, e.key, e.value);
    // Sorting makes the list independent of the order in which the store returns its rows, so two
    // snapshots can be compared directly.
    lines.sort();
    return lines;
}

/// The value a reset to @p language writes under (section, key), or a null string when the
/// reset does not write that key.
inline QString expectedValue(Language language, const QString &section, const QString &key)
{
    // Linear search, matching section and key exactly and case-sensitively, then taking the column
    // for the language.
    for (const ExpectedValue &v : kExpectedReset)
        if (section == QLatin1String(v.section) && key == QLatin1String(v.key))
            return QString::fromUtf8(v.text[std::size_t(language)]);
    // A null string, rather than an empty one, tells afterReset that the reset leaves this key
    // alone.
    return QString();
}

/// @p before with everything a reset to @p language writes put on top, sorted.
inline QStringList afterReset(const QStringList &before, Language language)
{
    QStringList lines;
    for (const QString &line : before) {
        // Everything before the first '='. A value may itself contain '=' without upsetting the
        // split.
        const QString names = line.section(QLatin1Char('='), 0, 0);
        // The section ends at the first '/', and the key is all that follows, so a key may contain
        // '/' but a section must not.
        if (expectedValue(language, names.section(QLatin1Char('/'), 0, 0),
                          names.section(QLatin1Char('/'), 1))
                .isNull())
            lines << line;
    }
    // Every row is added, including keys that were missing before, because a reset writes all of
    // them. For example, before = {"Custom/X=1", "Startup/Width=1000"} reset to Svenska gives
    // "Custom/X=1" kept and "Startup/Width=9255" in place of the old width.
    for (const ExpectedValue &v : kExpectedReset)
        lines << entryLine(QString::fromUtf8(v.section), QString::fromUtf8(v.key),
                           QString::fromUtf8(v.text[std::size_t(language)]));
    lines.sort();
    return lines;
}

/// Runs @p sql on the store's file through a connection of its own, as another program
/// would. Returns SQLite's error text, empty on success.
inline QString runSql(const QString &storeFile, const QString &sql)
{
    sqlite3 *db = nullptr;
    QString error;
    // Opened read-write without SQLITE_OPEN_CREATE, so a missing file is reported as an error
    // rather than creating an empty database.
    if (sqlite3_open_v2(storeFile.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) ==
        SQLITE_OK) {
        // Waits up to 5000 ms for a lock held by the program's own connection instead of failing
        // at once with SQLITE_BUSY.
        sqlite3_busy_timeout(db, 5000);
        char *message = nullptr;
        if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK)
            error = QString::fromUtf8(message ? message : "failed");
        // The message is allocated by SQLite and has to be released through sqlite3_free, which
        // accepts null.
        sqlite3_free(message);
    } else {
        // On a failed open SQLite may still hand back a handle carrying the error, and the message
        // is read from it before it is closed.
        error = QString::fromUtf8(sqlite3_errmsg(db));
    }
    // Runs on both paths, because a failed open can still leave a handle to release, and closing
    // null does nothing.
    sqlite3_close(db);
    return error;
}

/// Makes the store's file refuse every write of @p key (in any section), the way a disk that
/// fills up midway refuses a write: the statement fails and SQLite reports an error.
inline QString refuseWritesOf(const QString &storeFile, const QString &key)
{
    // The trigger fires before each INSERT into settings whose key column equals key, whatever the
    // section. RAISE(ABORT) fails that statement and undoes its changes, so the caller sees a
    // failed write. Only inserts are refused. Creating it a second time fails because the trigger
    // name is already taken.
    return runSql(storeFile, QStringLiteral("CREATE TRIGGER refuse_write BEFORE INSERT ON settings"
                                            " WHEN NEW.key = '%1'"
                                            " BEGIN SELECT RAISE(ABORT, 'write refused'); END;")
                                 .arg(key));
}

// Removes the trigger that refuseWritesOf installed. If none is present, SQLite's error text is
// returned.
inline QString acceptWritesAgain(const QString &storeFile)
{
    return runSql(storeFile, QStringLiteral("DROP TRIGGER refuse_write;"));
}

} // namespace orvana::test
