#pragma once

#include <QString>

#include <fluidsynth.h>

namespace orvana {

/**
 * FluidSynth's functions, taken from the library the first time a MIDI file is played.
 *
 * Linked into the program, the library would come into every run together with the dozen
 * sound and codec libraries it needs (PulseAudio, JACK, SDL, sndfile and its codecs), although
 * most runs never play a MIDI file. The members carry the library's own names and types; the
 * header is used for those only.
 */
struct FluidSynthLibrary
{
    decltype(&::fluid_set_log_function) fluid_set_log_function = nullptr;
    decltype(&::new_fluid_settings) new_fluid_settings = nullptr;
    decltype(&::delete_fluid_settings) delete_fluid_settings = nullptr;
    decltype(&::fluid_settings_setstr) fluid_settings_setstr = nullptr;
    decltype(&::fluid_settings_setnum) fluid_settings_setnum = nullptr;
    decltype(&::fluid_settings_setint) fluid_settings_setint = nullptr;
    decltype(&::fluid_settings_getint) fluid_settings_getint = nullptr;
    decltype(&::new_fluid_synth) new_fluid_synth = nullptr;
    decltype(&::delete_fluid_synth) delete_fluid_synth = nullptr;
    decltype(&::fluid_synth_sfload) fluid_synth_sfload = nullptr;
    decltype(&::fluid_synth_get_active_voice_count) fluid_synth_get_active_voice_count = nullptr;
    decltype(&::new_fluid_player) new_fluid_player = nullptr;
    decltype(&::delete_fluid_player) delete_fluid_player = nullptr;
    decltype(&::fluid_player_add) fluid_player_add = nullptr;
    decltype(&::fluid_player_play) fluid_player_play = nullptr;
    decltype(&::fluid_player_get_status) fluid_player_get_status = nullptr;
    decltype(&::fluid_player_get_total_ticks) fluid_player_get_total_ticks = nullptr;
    decltype(&::fluid_player_get_current_tick) fluid_player_get_current_tick = nullptr;
    decltype(&::new_fluid_file_renderer) new_fluid_file_renderer = nullptr;
    decltype(&::delete_fluid_file_renderer) delete_fluid_file_renderer = nullptr;
    decltype(&::fluid_file_renderer_process_block) fluid_file_renderer_process_block = nullptr;

    /// The functions, loaded on the first call and kept for the run; nullptr when the library
    /// or one of its functions cannot be found, with the reason in @p error.
    static const FluidSynthLibrary *get(QString *error = nullptr);
};

} // namespace orvana
