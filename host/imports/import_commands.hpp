#pragma once
// The native commands that bring files into the interface: the open-file
// dialogs (pick_csv, pick_kivora_file, pick_image, pick_apkg), the reading of
// dropped files (read_dropped_file) and the Anki package readers
// (parse_anki_decks, parse_dropped_apkg, and parse_apkg_bytes for a package
// whose bytes the page sends itself, as its raw byte argument).
//
// None of them fails towards the interface: a dismissed dialog or an unreadable
// file gives null (the Anki readers give {"error": message}). Only a missing or
// non-string `path` argument fails the call itself.

#include <vector>

#include "command_table.hpp"

namespace kivora {

std::vector<NamedCommand> importCommands();

}  // namespace kivora
