// qelText.h -- splitting script argument texts into words and points.
#pragma once

#include "math/point.h"

// Words are maximal runs of characters other than blank, tab and newline.

/// The number of words; 0 for an empty or null text.
U32 qelGetWordCount(const char* text);
/// The index-th word (from 0), or " " when the text has no such word.  The
/// result lives in one shared 4096-byte buffer that the next call
/// overwrites; a longer word is cut to 4095 characters.
const char* qelGetWord(const char* text, S32 index);
/// Steps through the words of a text in one pass: the start of the first word
/// at or after cursor (not terminated: it ends at a separator or at the text's
/// end, where number readers stop anyway) and its length, with cursor moved
/// past it; null when no word is left.  A loop over every word steps with this,
/// since qelGetWord searches from the text's start at each call and a loop of
/// it over a long list would take time in the square of the list's length.
const char* qelNextWord(const char*& cursor, U32& length);
/// Words index and index + 1 as numbers when the text has more than index + 1 words, else (0, 0).
Point2F qelParsePoint2F(const char* text, S32 index);
/// Words index .. index + 2 as numbers when the text has more than index + 2 words, else (0, 0, 0).
Point3F qelParsePoint3F(const char* text, S32 index);
