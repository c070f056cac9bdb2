// A channel's current value as the user reads it: a front position never reached is no
// number, a date-time is a date, a model time a time, any other value a number in the
// channel's own width and decimals.
#pragma once

#include <QString>

#include <string>

class TChannels;

// The channel holds a front position, or a value reckoned from one, whose front was never
// reached: its number is the never-reached mark, not a position. Reckoned from the
// metallurgical length (209): its reserve (210) and the solidification constant (460), and
// the largest and the centre's local solidification time (322, 323) when they hold 0 (no
// node, or not the centre, solidified); from the pool: 461 itself.
bool NikdyNedosazeno(const TChannels& channels, int kanal);

// The current value of the channel for a field: "nedosaženo" for a front never reached,
// the output's date and time as "dd.mm.yyyy hh:mm:ss", the model time as "hh:mm:ss.zzz",
// any other value "%*.*f" with the channel's width and decimals and the separator.
QString TextHodnotyKanalu(const TChannels& channels, int kanal, char decSep);

class TChannel;
// The output's time when its file kept only the date (a result read again): the date and
// "čas neuložen", or "neuloženo" without a date; empty for an output that has its time.
std::string TextDataBezCasu(const TChannel& cas);
