#pragma once

// Small C-string helpers of the INI reader. Positions count from 1. In trimleft,
// trimright, trim and mid the destination may be the source buffer itself. White
// space is the C locale's: space, tab, LF, VT, FF and CR; bytes of 0x80 and above
// never are.

// src without its leading white space; returns the new length.
int trimleft(char* dst, const char* src);

// src without its trailing white space; returns the new length.
int trimright(char* dst, const char* src);

// src without white space at either end; returns the new length.
int trim(char* dst, const char* src);

// The count bytes of src that begin at position start (at least 1). A count of 0,
// or one that reaches past the end, takes the rest; a negative count gives an
// empty text. Returns the number of bytes copied.
int mid(char* dst, const char* src, int start, int count);

// Position of the first occurrence of find that begins at or after position start,
// or 0 when there is none.
int instr(const char* s, const char* find, int start);

// src with the first occurrence of find at or after position start replaced by rep;
// returns the length of find. Without an occurrence returns 0 and leaves dst as it
// was.
int repstr(char* dst, const char* src, const char* find, const char* rep, int start);

// path with everything after the last "." of its file name replaced by ext, or with
// "." and ext appended when the file name has no "." (a dot in a folder name is not
// an extension); returns dst.
char* reext(const char* path, const char* ext, char* dst);
