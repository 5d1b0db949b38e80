/*
 * Holds one table of settings rows, each naming a store section and key and giving a text for each
 * language, and writes one language's column of it into the settings store. ResetToLanguage turns
 * a Language value into a column index and refuses any index past the column count. It then saves
 * every row inside a single store transaction, so the interface texts and the starting values that
 * share the table land together or not at all. languageName gives each language's fixed display
 * name, the same text the table writes as the chosen language. Rows hold only pointers to string
 * literals, so the table is built at compile time and needs no setup before the first call.
 */
#include "ModLanguage.h"

#include "SettingKeys.h"
#include "SettingsStore.h"

#include <array>
#include <cstddef>

namespace orvana::modLanguage {
namespace {

// The start page is built into the program, so it opens on a machine without a network, in
// the chosen language. The quick links start at a web-mail service's home page and the home
// pages of the search services the other three are named after.
constexpr char kStartPage[] = "orvana://start/";
// These addresses go through same(), so every language gets the identical link.
constexpr char kWebMail[] = "https://www.hotmail.com/";
constexpr char kAltavista[] = "https://www.altavista.com/";
constexpr char kMetacrawler[] = "https://www.metacrawler.com/";
constexpr char kLycos[] = "https://www.lycos.com/";

// What the About box says about who made the program and where to write.
constexpr char kAuthorLine[] = "by the Orvana developers";
// Like the links, these are the same in every language and are written into the About-box text
// keys.
constexpr char kContactAddress[] = "orvana@example.org";

// Must equal both the number of Language values and the size of each row's text array.
// ResetToLanguage rejects any column at or beyond it, so adding a language means extending this
// count, every row and languageName together.
constexpr std::size_t kLanguageCount = 3;

/// One write of the reset: the same section and key in every language, with the text of each
/// language in the order of the Language enumeration. Texts are UTF-8.
struct ResetValue
{
    // Section and key are fixed names from SettingKeys, converted from UTF-8 only at write time.
    const char *section;
    const char *key;
    // Indexed by the Language value's integer: 0 English, 1 Svenska, 2 Deutsch.
    std::array<const char *, kLanguageCount> text;
};

// Builds a text array that is the same in every language, for values such as counts, flags, paths
// and addresses that do not depend on the language.
constexpr std::array<const char *, kLanguageCount> same(const char *text)
{
    // Three copies of the same pointer, matching kLanguageCount.
    return {text, text, text};
}

// Every value the reset writes, each text exactly as the windows show it (trailing blanks,
// words left in another language and spelling included: other texts are built around them).
// The order of the rows carries no meaning.
constexpr ResetValue kResetValues[] = {
    {keys::SectionFirstStart, keys::FirstStartStartad, same("Ja")},
    {keys::SectionLanguage, keys::LanguageLanguage, {"English", "Svenska", "Deutsch"}},
    {keys::SectionStartup, keys::StartupHeight, {"8985", "8160", "8160"}},
    {keys::SectionStartup, keys::StartupWidth, {"10590", "9255", "9255"}},
    {keys::SectionStartup, keys::StartupStartpage, same(kStartPage)},
    {keys::SectionCboAddress, keys::CboAddressAntal, same("30")},
    {keys::SectionStartup, keys::StartupAntaluppstart, same("1")},
    {keys::SectionSkins, keys::SkinsVald, same("Ja")},
    {keys::SectionSkins, keys::SkinsAnimation, same("skins\\logo.avi")},
    {keys::SectionBookmarks, keys::BookmarksBook1, same("0")},
    {keys::SectionBookmarks, keys::BookmarksBook2, same("0")},
    {keys::SectionSettings,
     keys::SettingsCboBook,
     {"You can't browse within the Bookmark session...",
      "Du kan inte surfa när du är i Bokmärken...",
      "You can't browse within the Bookmark session..."}},
    {keys::SectionLinks, keys::Link1Caption, same("Hotmail")},
    {keys::SectionLinks, keys::Link2Caption, same("Altavista")},
    {keys::SectionLinks, keys::Link3Caption, same("Metacrawler")},
    {keys::SectionLinks, keys::Link4Caption, same("Lycos")},
    {keys::SectionLinks, keys::Link1Address, same(kWebMail)},
    {keys::SectionLinks, keys::Link2Address, same(kAltavista)},
    {keys::SectionLinks, keys::Link3Address, same(kMetacrawler)},
    {keys::SectionLinks, keys::Link4Address, same(kLycos)},
    {keys::SectionLanguage, keys::LanguageAbout, {"About", "Om", "Ob"}},
    {keys::SectionLanguage, keys::LanguageQuit, {"Quit", "Avsluta", "Schliessen"}},
    {keys::SectionLanguage, keys::LanguageSettings, {"Settings", "Alternativ", "Einstellungen"}},
    {keys::SectionLanguage, keys::LanguageSettfont, {"9", "9", "7"}},
    {keys::SectionLanguage, keys::LanguagePage, {"Page", "Sida", "Seite"}},
    {keys::SectionLanguage, keys::LanguageBookmarks, {"Bookmarks", "Bokmärken", "Buchmarke"}},
    {keys::SectionLanguage,
     keys::LanguageCountstart1,
     {"You have ran Orvana ", "Du har kört Orvana ", "Sie haben Orvana "}},
    {keys::SectionLanguage, keys::LanguageCountstart2, {" time.", " gånger.", " mal gestartet."}},
    {keys::SectionLanguage,
     keys::LanguageLoading,
     {"Loading page...", "Arbetar...", "Arbeitet..."}},
    {keys::SectionLanguage,
     keys::LanguageNotloading,
     {"Not Working...", "Arbetar inte...", "Arbeitet nicht..."}},
    {keys::SectionLanguage, keys::LanguageSettingsStartup, same("Startup")},
    {keys::SectionLanguage, keys::LanguageSettingsStartPage, same("Start page:")},
    {keys::SectionLanguage,
     keys::LanguageSettingsScreenSet,
     {"Screen settings", "Skärm inställningar", "Screen settings"}},
    {keys::SectionLanguage,
     keys::LanguageSettingsScreenRes,
     {"Screen resolution:", "Skärm upplösning:", "Screen resolution:"}},
    {keys::SectionLanguage,
     keys::LanguageSettingsLoadSkin,
     {"Load Skin", "Ladda Skin", "Load Skin"}},
    {keys::SectionLanguage, keys::LanguageSettingsStdSkin, same("Standard Skin")},
    {keys::SectionLanguage,
     keys::LanguageSettingsReset,
     {"Reset Orvana Settings", "Återställ Orvana Orginalkonfiguration", "Reset Orvana Settings"}},
    {keys::SectionLanguage,
     keys::LanguageFrmPostrelServer,
     {"Server:", "Email Server:", "Server:"}},
    {keys::SectionLanguage, keys::LanguageFrmPostrelEmail, {"Email:", "Email adress:", "Email:"}},
    {keys::SectionLanguage, keys::LanguageFrmPostrelName, {"Name:", "Namn:", "Name:"}},
    {keys::SectionLanguage, keys::LanguageStartpage, {"Start page:", "Startsida:", "Anfangseite:"}},
    {keys::SectionLanguage,
     keys::LanguageStartWelcome,
     {"Welcome to Orvana", "Välkommen till Orvana", "Willkommen bei Orvana"}},
    {keys::SectionLanguage,
     keys::LanguageStartLinks,
     {"Your quick links", "Dina snabblänkar", "Ihre Schnellverknüpfungen"}},
    {keys::SectionLanguage,
     keys::LanguageStartHint,
     {"To choose another start page, press Settings in the menu on the left and type its "
      "address under Start page.",
      "Vill du ha en annan startsida? Tryck på Alternativ i menyn till vänster och skriv "
      "adressen under Startsida.",
      "Eine andere Anfangsseite? Drücken Sie links im Menü auf Einstellungen und geben Sie die "
      "Adresse unter Anfangseite ein."}},
    {keys::SectionLanguage,
     keys::LanguageFrmAddlinkCaption,
     {"New link, Orvana", "Ny länk, Orvana", "New link, Orvana"}},
    {keys::SectionLanguage,
     keys::LanguageFrmAddlinkNewaddress,
     {"Address to button nr:", "Ny adress till knapp nr:", "Address to button nr:"}},
    {keys::SectionLanguage,
     keys::LanguageFrmAddlinkLinkbutton,
     {"Button text:", "Länk knapps text:", "Button text:"}},
    {keys::SectionLanguage,
     keys::LanguageFrmAddlinkLink,
     {"Link Address:", "Länk adress:", "Link Address:"}},
    {keys::SectionLanguage, keys::LanguageFrmAddlinkContinue, same("Fortsätt")},
    {keys::SectionLanguage,
     keys::LanguageFrmLoadSkinCaption,
     {"<-- Orvana --> Load Skin", "<-- Orvana --> Ladda Skin", "<-- Orvana --> Ladda Skin"}},
    {keys::SectionLanguage,
     keys::LanguageFrmLoadSkinSelect,
     {"Choose folder", "Välj skin katalog", "Välj skin katalog"}},
    {keys::SectionLanguage,
     keys::LanguageFrmLoadSkinBakPic,
     {"Background Color/Picture", "Bakgrund Färg/Bild", "Bakgrund Färg/Bild"}},
    {keys::SectionLanguage, keys::LanguageFrmLoadSkinColor, {"Color", "Färg", "Färg"}},
    {keys::SectionLanguage, keys::LanguageFrmLoadSkinPicture, {"Picture", "Bild", "Bild"}},
    {keys::SectionLanguage, keys::LanguageOK, same("OK")},
    {keys::SectionLanguage, keys::LanguageCancel, {"Cancel", "Avbryt", "Abbrechen"}},
    {keys::SectionLanguage,
     keys::LanguageFrmAboutCaption,
     {"About, Orvana", "Om, Orvana", "Ob, Orvana"}},
    {keys::SectionLanguage, keys::LanguageFrmAboutRubrik, same("Orvana")},
    {keys::SectionLanguage, keys::LanguageFrmAboutCancel, {"Cancel", "Avbryt", "Abbrechen"}},
    {keys::SectionLanguage, keys::LanguageFrmAboutav, same(kAuthorLine)},
    {keys::SectionLanguage, keys::LanguageMyEmail, same(kContactAddress)},
    {keys::SectionLanguage, keys::LanguageSave, {"Save", "Spara", "Sparen"}},
    {keys::SectionLanguage, keys::LanguageAddress, {"Address:", "Adress:", "Adresse:"}},
    {keys::SectionLanguage,
     keys::LanguageBooktext,
     {"This feature is not compleated yet. For info about new updates you can write an email to:",
      "Den här funktionen är inte färdig än men för mer info om nya versioner kan du skicka ett "
      "email till:",
      "Diese funktione ist noch nicht fertig, für mehr info bitte sende ein email zu:"}},
    {keys::SectionLanguage,
     keys::LanguageFrmPostrelCaption,
     {"Send your email with Postrel!", "Skicka ditt email med Postrel!", "Postrel!"}},
    {keys::SectionLanguage,
     keys::LanguageFrmPostrelEmailaddress,
     {"Email address:", "Email adress:", "Email adresse:"}},
    {keys::SectionLanguage, keys::LanguageFrmPostrelSubject, {"Subject:", "Ämne:", "Titel:"}},
    {keys::SectionLanguage,
     keys::LanguageFrmPostrelMessage,
     {"Your message:", "Your message:", "Email Text:"}},
    {keys::SectionLanguage, keys::LanguageFrmPostrelSend, {"Send", "Skicka", "Senden"}},
    {keys::SectionLanguage, keys::LanguageFrmPostrelCancel, {"Cancel", "Avbryt", "Abbreche"}},
    {keys::SectionLanguage, keys::LanguageFrmLoadSkinView, {"Show", "Visa", "Visa"}},
    {keys::SectionLanguage,
     keys::LanguageFrmLoadSkinSelPath,
     {"Please select your new skin path:", "Välj Skinkatalog:", "Välj Skinkatalog:"}},
    {keys::SectionLanguage,
     keys::LanguageFrmNykatalogCaption,
     {"Create new folder", "Skapa ny katalog", "Skapa ny katalog"}},
    {keys::SectionLanguage,
     keys::LanguageFrmNykatalogName,
     {"Name of the new folder", "Namn på ny katalog", "Namn på ny katalog"}},
};

} // namespace

// The chooser uppercases these exact names to mark a pick and then compares them against fixed
// capitals, so changing one here also changes the chooser's pick rule.
QString languageName(Language language)
{
    switch (language) {
    case Language::English:
        return QStringLiteral("English");
    case Language::Svenska:
        return QStringLiteral("Svenska");
    case Language::Deutsch:
        return QStringLiteral("Deutsch");
    }
    // Reached only for a value cast from outside the enumeration, since every named value returns
    // inside the switch.
    return QString();
}

// Returns false without writing when the column is out of range, and otherwise returns what the
// store's transaction reports. A committed call resets window size, start page, quick links, start
// count and skin choice along with the texts.
bool ResetToLanguage(SettingsStore &store, Language language)
{
    // The enumeration's underlying integer picks the column. Deutsch is 2, so it writes "Deutsch"
    // as the language, "8160" as the height and "7" as the settings font value.
    const auto column = static_cast<std::size_t>(language);
    // A value cast from an integer outside the enumeration would index past the three texts, so it
    // is refused before the store is touched.
    if (column >= kLanguageCount)
        return false;
    // One transaction: a language half written would leave windows in two languages and
    // settings half reset, with no record of which.
    return store.runTransaction([&store, column] {
        // Every row is saved under the application name with the selected column's text, and
        // because all rows land in one transaction their order does not matter. The chooser calls
        // this inside its own transaction together with the active-page reset, so there these
        // writes join that outer transaction and its outcome decides.
        for (const ResetValue &row : kResetValues)
            store.SaveSetting(QString::fromLatin1(kApplication), QString::fromUtf8(row.section),
                              QString::fromUtf8(row.key), QString::fromUtf8(row.text[column]));
    });
}

} // namespace orvana::modLanguage
