#pragma once

#include <QByteArray>

namespace orvana {

class SettingsStore;

/// The page built into the program that the language reset makes the start page: the
/// program's name, the four quick links as the store holds them now, and where to choose
/// another start page, in the language whose texts the store holds. UTF-8 HTML that needs
/// nothing from outside, so it opens on a machine without a network.
QByteArray startPageHtml(const SettingsStore &store);

} // namespace orvana
