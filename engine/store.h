// The candidate store's budget table and the capacity row of the
// conditions screen. The store itself (the pools, the lists, the secret
// table) is a game's: see engine/codebreaker.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/game_types.h"
#include "engine/node_layout.h"

namespace qv {

// Budget in bytes and label ("  1 MiB" .. "  2 GiB") of memory choice 1..8
// (any other choice counts as 8).
int32_t SPEICHER_BUDGET(int choice);
const char* SPEICHER_LABEL(int choice);

// One five-character cell of the capacity row: " -   " for at most 1, a
// blank and the digit for 2..9, the two digits for 10..36, then three blanks.
std::string KAPAZITAET_ZELLE(uint8_t value);

// The capacity row from (35, 8): the cells of lengths 2..9 of the table,
// the last without its trailing blanks (37 characters).
std::string KAPAZITAET_ZEILE(const Arr<uint8_t, 1, 10>& table);

}  // namespace qv
