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
/// Words index and index + 1 as numbers when the text has more than index + 1 words, else (0, 0).
Point2F qelParsePoint2F(const char* text, S32 index);
/// Words index .. index + 2 as numbers when the text has more than index + 2 words, else (0, 0, 0).
Point3F qelParsePoint3F(const char* text, S32 index);
