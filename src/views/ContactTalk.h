// The Talk key on a contact: its preferred entry (else its first number)
// decides: a telephone number is dialled, an e-mail address gets a new
// message, a web page opens in the browser; anything else, and every entry
// when one-touch dialling is off or the device has no phone, opens the
// contact's card.
#pragma once

#include "pim/OutlookMobileContact.h"
#include "utilities/CeString.h"

enum class TalkAction { Nothing, Dial, Mail, Web, Card };

// What Talk does with the entry `id` holding `value`.
TalkAction ChooseTalkAction(CEPROPID id, const WCHAR* value, BOOL oneTouchDial, BOOL hasPhone);

// "mailto:?to=" and the address, percent-encoded so that nothing in it adds
// recipients, headers or a body; an address longer than 256 characters is
// refused (empty result).
CeString MailtoAddress(const WCHAR* address);

// Carries the action out for the contact (`name` shown with a call).
// TRUE when something was launched or shown.
BOOL TalkToContact(HWND owner, CEOID oid, CEPROPID id, const WCHAR* value, const WCHAR* name, BOOL oneTouchDial,
                   BOOL hasPhone);
