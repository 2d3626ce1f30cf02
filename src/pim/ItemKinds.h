// Item kinds: what a PIM item is, and the item words of the command line's
// "new" (note and voice name kinds this program does not make).
#pragma once

constexpr int ITEMKIND_NONE = 0;
constexpr int ITEMKIND_APPOINTMENT = 1;
constexpr int ITEMKIND_CONTACT = 2;
constexpr int ITEMKIND_TASK = 3;
constexpr int ITEMKIND_NOTE = 4;
constexpr int ITEMKIND_VOICE = 5;
