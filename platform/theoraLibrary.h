// theoraLibrary.h -- libtheoradec opened on first use: the one header movie code calls Theora through.
#pragma once

#include "platform/lazyLibrary.h"

// Theora's declarations give the types and signatures; no call reaches its
// symbols directly (the engine does not link libtheoradec, whose own
// dependencies are many: only a movie needs it).
#include <theora/theoradec.h>

/// Every Theora function the engine calls (each needs its redirect below).
#define OMBRASTEL_THEORA_FUNCTIONS(X) \
   X(th_comment_clear)                \
   X(th_comment_init)                 \
   X(th_decode_alloc)                 \
   X(th_decode_free)                  \
   X(th_decode_headerin)              \
   X(th_decode_packetin)              \
   X(th_decode_ycbcr_out)             \
   X(th_granule_frame)                \
   X(th_info_clear)                   \
   X(th_info_init)                    \
   X(th_packet_iskeyframe)            \
   X(th_setup_free)

/// libtheoradec, opened by the first Theora call.  While it is not there,
/// calls answer as Theora answers a failure (-1, null).
extern LazyLibrary gTheoraLibrary;

OMBRASTEL_THEORA_FUNCTIONS(OMBRASTEL_LAZY_DECLARE_ENTRY)

// Calls keep Theora's names; each one goes through its entry.
#define th_comment_clear ombrastelth_comment_clear
#define th_comment_init ombrastelth_comment_init
#define th_decode_alloc ombrastelth_decode_alloc
#define th_decode_free ombrastelth_decode_free
#define th_decode_headerin ombrastelth_decode_headerin
#define th_decode_packetin ombrastelth_decode_packetin
#define th_decode_ycbcr_out ombrastelth_decode_ycbcr_out
#define th_granule_frame ombrastelth_granule_frame
#define th_info_clear ombrastelth_info_clear
#define th_info_init ombrastelth_info_init
#define th_packet_iskeyframe ombrastelth_packet_iskeyframe
#define th_setup_free ombrastelth_setup_free
