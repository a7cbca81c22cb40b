// How the candidate store lays out its nodes: the links, the node
// sizes' fixed parts, the marks kept in the links.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qv {

// All guess nodes (record liste) live in one pool of SIZERATEN-byte nodes,
// all answer-code nodes (record liste_o_f) in one pool of SIZEMOGELN-byte
// nodes. A link is the 32-bit number of a node in its pool, 1 for the
// first; 0 is nil. Guess node: allocation link at byte 0, guess link at 4,
// solution link at 8, data entry k (1..) at byte 11 + k. Answer-code node:
// 8 bytes of links (unused: the pool is walked in order), data entry k at
// byte 7 + k.
using ptr = uint32_t;
using ptr_o_f = uint32_t;
constexpr uint32_t NIL = 0;
// The static node ANFANG (the opening guess) as a link.
constexpr ptr ANFANG_PTR = 0xFFFFFFFFu;
constexpr int LINKBYTES_RATEN = 12;
constexpr int LINKBYTES_MOGELN = 8;
// Bytes readable behind the last node of a pool, so that the scoring may
// load whole 16-byte words from any node's data.
constexpr std::size_t kPoolMargin = 64;
// Threads for a walk over the guess pool: one for every 65,536 nodes
// (some 100 us of a walk, a few times what waking a thread takes), so
// that a short walk does not cost more in wake-ups than it gains.
constexpr int64_t pool_nodes_per_thread = 65536;

// The pool is in allocation order, so the allocation chain is the pool
// read backwards and its link is free for two things. Its top bit tells
// whether the node has left the guess list, so that walks over the pool
// in order know the list's nodes (set when a guess is played or pruned;
// the list of the last two secrets is not marked). Its other 31 bits are
// the node's rank: the guess list runs in the order of
// (listRank - listRank(VERS)) mod 2^31, so that the list's nodes found in pool
// order can be put in list order without walking the list.
constexpr uint32_t kLeftGuessList = 0x80000000u;
constexpr uint32_t kRankMask = 0x7FFFFFFFu;
constexpr uint32_t kRankSpacing = 16;  // between neighbours of the first list
// Likewise the top bit of the solution link tells a node that is no
// possible secret (any more); its link is then not followed.
constexpr uint32_t kNoSecret = 0x80000000u;

// The shuffle buckets of the preparation (the entries of MISCHFELD): a
// large store keeps only their counters, one block taken for the
// preparation (charged to the budget, or to the fixed part when the store
// fills the budget) and given back after it; null outside.
constexpr int32_t kShuffleBuckets = 1310720;

// The last data entry of an answer-code node holds its class for the
// current trial, or kCodeOut once the code is out.
constexpr uint8_t kCodeOut = 0xFF;

}  // namespace qv
