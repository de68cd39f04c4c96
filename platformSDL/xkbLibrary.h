// xkbLibrary.h -- libxkbcommon opened on first use: the one header the key tables call it through.
#pragma once

#include "platform/lazyLibrary.h"

// libxkbcommon's declarations give the types and signatures; no call reaches
// its symbols directly (only a window's character table needs it, so a
// program without one never loads it).
#include <xkbcommon/xkbcommon.h>

/// Every libxkbcommon function the engine calls (each needs its redirect below).
#define OMBRASTEL_XKB_FUNCTIONS(X) \
   X(xkb_context_new)              \
   X(xkb_context_unref)            \
   X(xkb_keymap_new_from_names)    \
   X(xkb_keymap_mod_get_index)     \
   X(xkb_keymap_unref)             \
   X(xkb_state_key_get_level)      \
   X(xkb_state_key_get_one_sym)    \
   X(xkb_state_key_get_utf32)      \
   X(xkb_state_new)                \
   X(xkb_state_unref)              \
   X(xkb_state_update_mask)

/// libxkbcommon, opened by the first call.  While it is not there, calls
/// answer as the library answers a failure (null contexts).
extern LazyLibrary gXkbLibrary;

OMBRASTEL_XKB_FUNCTIONS(OMBRASTEL_LAZY_DECLARE_ENTRY)

// Calls keep the library's names; each one goes through its entry.
#define xkb_context_new ombrastelxkb_context_new
#define xkb_context_unref ombrastelxkb_context_unref
#define xkb_keymap_new_from_names ombrastelxkb_keymap_new_from_names
#define xkb_keymap_mod_get_index ombrastelxkb_keymap_mod_get_index
#define xkb_keymap_unref ombrastelxkb_keymap_unref
#define xkb_state_key_get_level ombrastelxkb_state_key_get_level
#define xkb_state_key_get_one_sym ombrastelxkb_state_key_get_one_sym
#define xkb_state_key_get_utf32 ombrastelxkb_state_key_get_utf32
#define xkb_state_new ombrastelxkb_state_new
#define xkb_state_unref ombrastelxkb_state_unref
#define xkb_state_update_mask ombrastelxkb_state_update_mask
