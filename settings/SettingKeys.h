#pragma once

/**
 * @file
 * Every section and key name of the settings store, named once.
 *
 * Code reads and writes the store only through these constants (with orvana::kApplication as
 * the application), so a name cannot drift between the part that writes a value and the parts
 * that read it. The store compares names case-folded, but every name here is always used
 * exactly as spelled.
 */

namespace orvana::keys {

// Section "Forsta Starten": the first-start marker; exactly "Ja" means a normal start.
inline constexpr char SectionFirstStart[] = "Forsta Starten";
inline constexpr char FirstStartStartad[] = "Startad";

// Section "Startup": window geometry in twips, start page, start count, active page.
inline constexpr char SectionStartup[] = "Startup";
inline constexpr char StartupHeight[] = "Height";
inline constexpr char StartupWidth[] = "Width";
inline constexpr char StartupTop[] = "Top";
inline constexpr char StartupLeft[] = "Left";
inline constexpr char StartupStartpage[] = "Startpage";
inline constexpr char StartupAntaluppstart[] = "Antaluppstart";
inline constexpr char StartupAktivWeb[] = "AktivWeb";

// Section "cboAddress": the address box. "0" is its initial text; the history entries are the
// keys "1" to the value of "Antal" (QString::number(n)).
inline constexpr char SectionCboAddress[] = "cboAddress";
inline constexpr char CboAddressAntal[] = "Antal";
inline constexpr char CboAddressText[] = "0";

// Section "Links": quick-link button N (1 to 4) has its caption under LinkCaption[N - 1] and
// its address under LinkAddress[N - 1].
inline constexpr char SectionLinks[] = "Links";
inline constexpr char Link1Caption[] = "Link 1a";
inline constexpr char Link2Caption[] = "Link 2a";
inline constexpr char Link3Caption[] = "Link 3a";
inline constexpr char Link4Caption[] = "Link 4a";
inline constexpr char Link1Address[] = "Link 1b";
inline constexpr char Link2Address[] = "Link 2b";
inline constexpr char Link3Address[] = "Link 3b";
inline constexpr char Link4Address[] = "Link 4b";
inline constexpr const char *LinkCaption[4] = {Link1Caption, Link2Caption, Link3Caption,
                                               Link4Caption};
inline constexpr const char *LinkAddress[4] = {Link1Address, Link2Address, Link3Address,
                                               Link4Address};

// Section "Settings": bookmark-panel address text and the address-bar animation.
inline constexpr char SectionSettings[] = "Settings";
inline constexpr char SettingsCboBook[] = "CboBook";
inline constexpr char SettingsAni[] = "Ani";
inline constexpr char SettingsSpeed[] = "Speed";

// Section "Browse": the settings dialog's two cache check boxes.
inline constexpr char SectionBrowse[] = "Browse";
inline constexpr char BrowseReadCache[] = "ReadCache";
inline constexpr char BrowseWriteCache[] = "WriteCache";

// Section "Skins": the skin in use and the main window's background.
inline constexpr char SectionSkins[] = "Skins";
inline constexpr char SkinsVald[] = "Vald";
inline constexpr char SkinsKatalog[] = "Katalog";
inline constexpr char SkinsColPic[] = "ColPic";
inline constexpr char SkinsBackcolor[] = "Backcolor";
inline constexpr char SkinsColorPicture[] = "ColorPicture";
inline constexpr char SkinsAnimation[] = "Animation";

// Section "Bookmarks": two markers the reset writes and nothing reads.
inline constexpr char SectionBookmarks[] = "Bookmarks";
inline constexpr char BookmarksBook1[] = "Book1";
inline constexpr char BookmarksBook2[] = "Book2";

// Section "BookmarkLists": the bookmark panel's two lists, kept for the next run. List L (1 or
// 2) has "List<L> Count" entries, in their order; entry N (from 1) is a "Folder" or a
// "Bookmark" under "List<L> <N> Kind", with its text under "List<L> <N> Text" and, for a
// bookmark, its address under "List<L> <N> Address". Entries beyond the count mean nothing.
inline constexpr char SectionBookmarkLists[] = "BookmarkLists";
inline constexpr char BookmarkListsCount[] = "List%1 Count";  // %1 the list
inline constexpr char BookmarkListsKind[] = "List%1 %2 Kind"; // %2 the entry
inline constexpr char BookmarkListsText[] = "List%1 %2 Text";
inline constexpr char BookmarkListsAddress[] = "List%1 %2 Address";
inline constexpr char BookmarkListsFolder[] = "Folder";
inline constexpr char BookmarkListsBookmark[] = "Bookmark";

// Section "Pages": the six browser pages' last addresses, each written as a navigation of its
// page completes ("Page 1" to "Page 6", PagesAddress with %1 the page), and "Running": "Ja"
// from the first address kept in a run until the run ends through the quit path, which
// removes the addresses and writes "Nej". A start that finds "Ja" follows a run that ended
// some other way (a crash, a kill).
inline constexpr char SectionPages[] = "Pages";
inline constexpr char PagesAddress[] = "Page %1";
inline constexpr char PagesRunning[] = "Running";

// Section "Postrel": the mail sender's identity.
inline constexpr char SectionPostrel[] = "Postrel";
inline constexpr char PostrelServer[] = "Server";
inline constexpr char PostrelEmail[] = "Email";
inline constexpr char PostrelName[] = "Name";

// Section "EmailChecker": the POP3 mail checker.
inline constexpr char SectionEmailChecker[] = "EmailChecker";
inline constexpr char EmailCheckerHost[] = "Host";
inline constexpr char EmailCheckerPort[] = "Port";
inline constexpr char EmailCheckerUserName[] = "UserName";
inline constexpr char EmailCheckerPassword[] = "Password";
inline constexpr char EmailCheckerIntervall[] = "Intervall";
inline constexpr char EmailCheckerEnabled[] = "Enabled";

// Section "CdPlayer": where the CD player's disc comes from. "Device" is a drive's device path
// or a disc image file (BIN/CUE, cdrdao TOC, Nero); missing or empty means the system's
// default drive. Read each time the player opens.
inline constexpr char SectionCdPlayer[] = "CdPlayer";
inline constexpr char CdPlayerDevice[] = "Device";

// Section "Language": the user-interface texts of the chosen language, plus "Language", the
// name of that language (written by every language reset, read by nothing).
inline constexpr char SectionLanguage[] = "Language";
inline constexpr char LanguageLanguage[] = "Language";
inline constexpr char LanguageAbout[] = "About";
inline constexpr char LanguageQuit[] = "Quit";
inline constexpr char LanguageSettings[] = "Settings";
inline constexpr char LanguageSettfont[] = "Settfont";
inline constexpr char LanguagePage[] = "Page";
inline constexpr char LanguageBookmarks[] = "Bookmarks";
inline constexpr char LanguageCountstart1[] = "Countstart1";
inline constexpr char LanguageCountstart2[] = "Countstart2";
inline constexpr char LanguageLoading[] = "Loading";
inline constexpr char LanguageNotloading[] = "Notloading";
inline constexpr char LanguageSettingsStartup[] = "SettingsStartup";
inline constexpr char LanguageSettingsStartPage[] = "SettingsStartPage";
inline constexpr char LanguageSettingsScreenSet[] = "SettingsScreenSet";
inline constexpr char LanguageSettingsScreenRes[] = "SettingsScreenRes";
inline constexpr char LanguageSettingsLoadSkin[] = "SettingsLoadSkin";
inline constexpr char LanguageSettingsStdSkin[] = "SettingsStdSkin";
inline constexpr char LanguageSettingsReset[] = "SettingsReset";
inline constexpr char LanguageFrmPostrelServer[] = "FrmPostrelServer";
inline constexpr char LanguageFrmPostrelEmail[] = "FrmPostrelEmail";
inline constexpr char LanguageFrmPostrelName[] = "FrmPostrelName";
inline constexpr char LanguageStartpage[] = "Startpage";
// The built-in start page's texts.
inline constexpr char LanguageStartWelcome[] = "StartWelcome";
inline constexpr char LanguageStartLinks[] = "StartLinks";
inline constexpr char LanguageStartHint[] = "StartHint";
inline constexpr char LanguageFrmAddlinkCaption[] = "FrmAddlinkCaption";
inline constexpr char LanguageFrmAddlinkNewaddress[] = "FrmAddlinkNewaddress";
inline constexpr char LanguageFrmAddlinkLinkbutton[] = "FrmAddlinkLinkbutton";
inline constexpr char LanguageFrmAddlinkLink[] = "FrmAddlinkLink";
inline constexpr char LanguageFrmAddlinkContinue[] = "FrmAddlinkContinue";
inline constexpr char LanguageFrmLoadSkinCaption[] = "FrmLoadSkinCaption";
inline constexpr char LanguageFrmLoadSkinSelect[] = "FrmLoadSkinSelect";
inline constexpr char LanguageFrmLoadSkinBakPic[] = "FrmLoadSkinBakPic";
inline constexpr char LanguageFrmLoadSkinColor[] = "FrmLoadSkinColor";
inline constexpr char LanguageFrmLoadSkinPicture[] = "FrmLoadSkinPicture";
inline constexpr char LanguageOK[] = "OK";
inline constexpr char LanguageCancel[] = "Cancel";
inline constexpr char LanguageFrmAboutCaption[] = "FrmAboutCaption";
inline constexpr char LanguageFrmAboutRubrik[] = "FrmAboutRubrik";
inline constexpr char LanguageFrmAboutCancel[] = "FrmAboutCancel";
inline constexpr char LanguageFrmAboutav[] = "FrmAboutav";
inline constexpr char LanguageMyEmail[] = "MyEmail";
inline constexpr char LanguageSave[] = "Save";
inline constexpr char LanguageAddress[] = "address";
inline constexpr char LanguageBooktext[] = "Booktext";
inline constexpr char LanguageFrmPostrelCaption[] = "FrmPostrelCaption";
inline constexpr char LanguageFrmPostrelEmailaddress[] = "FrmPostrelEmailaddress";
inline constexpr char LanguageFrmPostrelSubject[] = "FrmPostrelSubject";
inline constexpr char LanguageFrmPostrelMessage[] = "FrmPostrelMessage";
inline constexpr char LanguageFrmPostrelSend[] = "FrmPostrelSend";
inline constexpr char LanguageFrmPostrelCancel[] = "FrmPostrelCancel";
inline constexpr char LanguageFrmLoadSkinView[] = "FrmLoadSkinView";
inline constexpr char LanguageFrmLoadSkinSelPath[] = "FrmLoadSkinSelPath";
inline constexpr char LanguageFrmNykatalogCaption[] = "FrmNykatalogCaption";
inline constexpr char LanguageFrmNykatalogName[] = "FrmNykatalogName";

} // namespace orvana::keys
