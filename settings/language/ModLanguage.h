#pragma once

#include <QString>

namespace orvana {

class SettingsStore;

/// The languages the user interface exists in.
enum class Language { English, Svenska, Deutsch };

/**
 * @brief The language tables, which double as the settings reset.
 *
 * There is no run-time lookup of texts: choosing a language writes every user-interface text
 * into section "Language" of the store, where each window reads its captions when it loads.
 * The same writes put the starting value of most other settings back (window size, start
 * page, quick links, start count, skin choice), so a language choice is also a reset. Keys
 * the reset does not write (window position, active page, animation, cache, skin folder and
 * background, mail settings, address history) keep whatever they hold.
 */
namespace modLanguage {

using orvana::Language;

/// The name a language goes by in the store and in the chooser: "English", "Svenska" or
/// "Deutsch". Empty for a value outside the enumeration.
QString languageName(Language language);

/**
 * Writes the texts and starting settings of @p language into @p store as one transaction:
 * either every value reaches the store or none does, so a failed write or a crash midway
 * leaves the previous language and settings complete. Returns whether the reset was
 * committed; on false the store has already reported the write failure through its problem
 * reporter and holds exactly what it held before. A value outside the enumeration writes
 * nothing and returns false. Inside another transaction of the store the writes join it, and
 * the outer transaction decides.
 */
bool ResetToLanguage(SettingsStore &store, Language language);

} // namespace modLanguage
} // namespace orvana
