/*
 * Loads the FluidSynth shared library at run time and fills one FluidSynthLibrary with pointers to
 * its functions. get keeps the table, the failure text and the outcome in function-local statics.
 * The lambda that initialises loaded runs only on the first call, which the language performs once
 * even if several threads call at the same time. Every later call returns the same table, or
 * nullptr together with the same failure text.
 */
#include "FluidSynthLibrary.h"

#include <QLibrary>

#include <type_traits>

namespace orvana {

const FluidSynthLibrary *FluidSynthLibrary::get(QString *error)
{
    static FluidSynthLibrary api;
    static QString failure;
    static const bool loaded = [] {
        // The library the program was built against, by its versioned name; it stays loaded.
        QLibrary library(QStringLiteral(FLUIDSYNTH_SONAME));
        // QLibrary's text says why the file could not be found or loaded.
        if (!library.load()) {
            failure = library.errorString();
            return false;
        }
        // all stays true only if every name resolves. Every name is still looked up after a
        // failure, but only the first missing name is kept in failure.
        bool all = true;
        const auto resolve = [&](auto &function, const char *name) {
            // resolve gives an untyped pointer; it is cast to the member's own pointer type, taken
            // from the header's declaration.
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(
                library.resolve(name));
            if (!function && all) {
                // The message names the library file and the missing function.
                failure = QStringLiteral("%1 has no %2")
                              .arg(library.fileName(), QString::fromLatin1(name));
                all = false;
            }
        };
        resolve(api.fluid_set_log_function, "fluid_set_log_function");
        resolve(api.new_fluid_settings, "new_fluid_settings");
        resolve(api.delete_fluid_settings, "delete_fluid_settings");
        resolve(api.fluid_settings_setstr, "fluid_settings_setstr");
        resolve(api.fluid_settings_setnum, "fluid_settings_setnum");
        resolve(api.fluid_settings_setint, "fluid_settings_setint");
        resolve(api.fluid_settings_getint, "fluid_settings_getint");
        resolve(api.new_fluid_synth, "new_fluid_synth");
        resolve(api.delete_fluid_synth, "delete_fluid_synth");
        resolve(api.fluid_synth_sfload, "fluid_synth_sfload");
        resolve(api.fluid_synth_get_active_voice_count, "fluid_synth_get_active_voice_count");
        resolve(api.new_fluid_player, "new_fluid_player");
        resolve(api.delete_fluid_player, "delete_fluid_player");
        resolve(api.fluid_player_add, "fluid_player_add");
        resolve(api.fluid_player_play, "fluid_player_play");
        resolve(api.fluid_player_get_status, "fluid_player_get_status");
        resolve(api.fluid_player_get_total_ticks, "fluid_player_get_total_ticks");
        resolve(api.fluid_player_get_current_tick, "fluid_player_get_current_tick");
        resolve(api.new_fluid_file_renderer, "new_fluid_file_renderer");
        resolve(api.delete_fluid_file_renderer, "delete_fluid_file_renderer");
        resolve(api.fluid_file_renderer_process_block, "fluid_file_renderer_process_block");
        return all;
    }();
    if (!loaded && error)
        *error = failure;
    // A table with any unresolved member is never handed out: callers get either a complete table
    // or nullptr.
    return loaded ? &api : nullptr;
}

} // namespace orvana
